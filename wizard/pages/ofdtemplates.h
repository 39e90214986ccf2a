#pragma once
// OFD templates: small XML files with the OFD page's nine values, kept in the wizard's template
// folder. The program ships a few examples and puts them there when the folder has none.
#include <QString>
#include <QStringList>

struct TOfdTemplate {
    QString OFDServer;
    QString OFDPort;
    QString OFDName;
    QString OFDUrl;
    QString INNOFD;
    QString TaxOfficeURL;
    QString ServerKM;
    QString PortKM;
    QString SenderEmail;

    bool operator==(const TOfdTemplate&) const = default;
};

// Raise with the file's or the XML reader's message.
void WriteOfdTemplate(const QString& path, const TOfdTemplate& t);
TOfdTemplate ReadOfdTemplate(const QString& path);

// The user's template folder (the wizard's data folder, then "Templates"); created when missing
// and given the shipped examples when it holds no template. Raises when it cannot be created.
QString OfdTemplateFolder();
// Tests put the folder elsewhere; an empty path restores the user's.
void SetOfdTemplateFolder(const QString& path);
// Copies the shipped examples into folder when it holds no "*.xml"; returns how many.
int SeedOfdTemplates(const QString& folder);

// The marker of the template offered first.
QString PreferredTemplateMark();
// The "*.xml" files of folder, by name; the last one whose path holds the marker comes first.
// Only readable regular files that are not hidden are listed; the others go to skipped as
// "name (reason)".
QStringList ListOfdTemplates(const QString& folder, QStringList* skipped = nullptr);
void PutPreferredTemplateFirst(QStringList& paths);
