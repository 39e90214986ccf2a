/*
 * Stores OFD templates as small XML files: an OFDParams root with one child element per template
 * field, written and read through the same Fields table. Finds the template folder, copies the
 * bundled examples into it when it holds no XML files, and lists its templates, giving a reason
 * for each file left out. Reading refuses non-regular files, files above the size bound, documents
 * with declarations, a wrong root and values that are too long.
 */
#include "wizard/pages/ofdtemplates.h"
#include "wizard/shell/guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <filesystem>

namespace {

const char* const RootName = "OFDParams";

// An empty override means the default folder under the application data location.
QString& folderOverride()
{
    static QString path;
    return path;
}

// Ties an element name to a pointer-to-member, so reading and writing walk one table and cannot
// drift apart.
struct Field {
    const char* name;
    QString TOfdTemplate::*member;
};

// The children in the order they are written.
const Field Fields[] = {
    {"OFDServer", &TOfdTemplate::OFDServer}, {"OFDPort", &TOfdTemplate::OFDPort},         {"OFDName", &TOfdTemplate::OFDName},
    {"OFDUrl", &TOfdTemplate::OFDUrl},       {"INNOFD", &TOfdTemplate::INNOFD},           {"TaxOfficeURL", &TOfdTemplate::TaxOfficeURL},
    {"ServerKM", &TOfdTemplate::ServerKM},   {"PortKM", &TOfdTemplate::PortKM},           {"SenderEmail", &TOfdTemplate::SenderEmail},
};

// Templates are a few hundred bytes. The bound keeps an element with thousands of attributes
// (whose check grows with their square) cheap to refuse.
constexpr qint64 MaxTemplateSize = 16 * 1024;
// Counted in characters and checked on each value after it is read.
constexpr int MaxFieldLength = 512;

bool isRegularFile(const QString& path)
{
    // A link to a FIFO or a device would block the window on open.
    std::error_code ec;
    // The error_code overload returns false for a missing or unreadable path instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(path.toStdU16String()), ec);
}

} // namespace

void WriteOfdTemplate(const QString& path, const TOfdTemplate& t)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing template as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        RaiseError(QStringLiteral("Не удалось сохранить шаблон \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QLatin1String(RootName));
    for (const Field& f : Fields)
        xml.writeTextElement(QLatin1String(f.name), t.*f.member);
    xml.writeEndElement();
    xml.writeEndDocument();
    // On a writer error, commit is never called and QSaveFile throws the temporary file away.
    if (xml.hasError() || !file.commit())
        RaiseError(QStringLiteral("Не удалось сохранить шаблон \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

TOfdTemplate ReadOfdTemplate(const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    QFile file(path);
    // A missing path passes this check and is reported by the open error below.
    if (QFileInfo::exists(path) && !isRegularFile(path))
        RaiseError(QStringLiteral("Не удалось открыть шаблон \"%1\": это не файл").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        RaiseError(QStringLiteral("Не удалось открыть шаблон \"%1\": %2").arg(name, file.errorString()));
    // Checked twice: the reported size first, then the bytes actually read, in case the file grew
    // in between.
    if (file.size() > MaxTemplateSize)
        RaiseError(QStringLiteral("Файл \"%1\" не является шаблоном ОФД: слишком большой").arg(name));
    // Read whole, at most the bound, so a file that grows meanwhile changes nothing.
    const QByteArray data = file.read(MaxTemplateSize + 1);
    if (data.size() > MaxTemplateSize)
        RaiseError(QStringLiteral("Файл \"%1\" не является шаблоном ОФД: слишком большой").arg(name));
    QXmlStreamReader xml(data);
    TOfdTemplate t;
    // A template declares nothing: a document type with entities could expand without end.
    while (!xml.atEnd() && !xml.isStartElement()) {
        xml.readNext();
        if (xml.isDTD() || xml.isEntityReference())
            RaiseError(QStringLiteral("Файл \"%1\" не является шаблоном ОФД: объявления в документе не допускаются").arg(name));
    }
    // With no element and no parse error the file is empty; with a parse error the report below
    // covers it.
    if (!xml.isStartElement()) {
        if (!xml.hasError())
            RaiseError(QStringLiteral("Файл \"%1\" не является шаблоном ОФД: нет данных").arg(name));
    } else if (xml.name() != QLatin1String(RootName)) {
        RaiseError(QStringLiteral("Файл \"%1\" не является шаблоном ОФД: корневой элемент \"%2\" вместо \"%3\"")
                       .arg(name, xml.name().toString(), QLatin1String(RootName)));
    } else {
        while (xml.readNextStartElement()) {
            QString TOfdTemplate::*member = nullptr;
            // Names are distinct, so at most one entry matches. A repeated child overwrites the
            // earlier one, and unknown children are skipped.
            for (const Field& f : Fields)
                if (xml.name() == QLatin1String(f.name))
                    member = f.member;
            if (member) {
                // SkipChildElements keeps the element's own text and ignores any nested elements.
                t.*member = xml.readElementText(QXmlStreamReader::SkipChildElements);
                if ((t.*member).size() > MaxFieldLength)
                    RaiseError(QStringLiteral("Файл \"%1\" не является шаблоном ОФД: значение \"%2\" длиннее %3 символов")
                                   .arg(name, xml.name().toString())
                                   .arg(MaxFieldLength));
            } else
                xml.skipCurrentElement();
        }
    }
    // Also catches a file cut off in the middle of an element.
    if (xml.hasError())
        RaiseError(QStringLiteral("Ошибка в шаблоне \"%1\", строка %2, позиция %3: %4")
                       .arg(name)
                       .arg(xml.lineNumber())
                       .arg(xml.columnNumber())
                       .arg(xml.errorString()));
    // Fields missing from the file stay empty.
    return t;
}

void SetOfdTemplateFolder(const QString& path) { folderOverride() = path; }

int SeedOfdTemplates(const QString& folder)
{
    QDir dir(folder);
    // Copies only into a folder with no XML files, so user templates never get examples added
    // among them; removing every template brings the examples back.
    if (!dir.entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty())
        return 0;
    int copied = 0;
    const QDir examples(QStringLiteral(":/ofdtemplates"));
    for (const QString& file : examples.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        const QString target = dir.filePath(file);
        // A copy that fails, such as onto an existing file, is skipped and not counted.
        if (!QFile::copy(examples.filePath(file), target))
            continue;
        // Resources are read-only, and so would the copies be.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        ++copied;
    }
    return copied;
}

QString OfdTemplateFolder()
{
    QString folder = folderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Templates");
    if (!QDir().mkpath(folder))
        RaiseError(QStringLiteral("Не удалось создать папку шаблонов \"%1\"").arg(QDir::toNativeSeparators(folder)));
    // Runs on each call, and its count is ignored.
    SeedOfdTemplates(folder);
    return QDir(folder).absolutePath();
}

QString PreferredTemplateMark() { return QStringLiteral("ТАЛВИР (ОФД-Я)"); }

void PutPreferredTemplateFirst(QStringList& paths)
{
    // Walks from the end down to index 1 and moves the first match it finds to the front; index 0
    // is not tested because it is already first. Example: [a, b*, c*] with * marking the preferred
    // text becomes [c*, a, b*].
    for (qsizetype i = paths.size() - 1; i > 0; --i)
        if (paths.at(i).contains(PreferredTemplateMark())) {
            paths.move(i, 0);
            return;
        }
}

QStringList ListOfdTemplates(const QString& folder, QStringList* skipped)
{
    const QDir dir(folder);
    QStringList paths;
    // Hidden and system files are listed too, so they appear among the skipped files with a reason
    // instead of simply vanishing.
    const QDir::Filters all = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString& file : dir.entryList({QStringLiteral("*.xml")}, all, QDir::Name | QDir::IgnoreCase)) {
        const QString path = dir.filePath(file);
        const QFileInfo info(path);
        QString why;
        if (!isRegularFile(path))
            why = QStringLiteral("не файл");
        else if (info.isHidden())
            why = QStringLiteral("скрытый файл");
        else if (!info.isReadable())
            why = QStringLiteral("нет доступа на чтение");
        else if (info.completeBaseName().trimmed().isEmpty())
            why = QStringLiteral("нет имени");
        if (why.isEmpty())
            paths << path;
        else if (skipped)
            *skipped << QStringLiteral("%1 (%2)").arg(file, why);
    }
    PutPreferredTemplateFirst(paths);
    return paths;
}
