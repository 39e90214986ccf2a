#pragma once
// "Настройки ОФД": the OFD's server, name, web address and INN, the tax service's address, the
// marking-code server and the sender's e-mail, with templates that fill them in.
#include "wizard/controller/regparams.h"
#include "wizard/pages/ofdtemplates.h"
#include "wizard/shell/parampage.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmOFDParams : public TParamPage {
    Q_OBJECT
public:
    explicit TfmOFDParams(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

    // The row of the template list that carries no file.
    static constexpr int NoTemplate = 1000;

    // What the buttons do once a file is chosen.
    void LoadTemplate(const QString& path);
    void SaveTemplate(const QString& path) const;
    const QStringList& TemplateFiles() const { return FFileList; }

private:
    TOfdTemplate Values() const;
    void SetValues(const TOfdTemplate& t);
    void ReadCurrentValues();
    void TemplateChosen(int row);
    void OpenTemplate();
    void SaveTemplateAs();
    void WriteOFDLink(const QString& server, int port);

    QComboBox* cbTemplate;
    QLineEdit* edtOFDServer;
    QLineEdit* edtOFDPort;
    QLineEdit* edtOFDName;
    QLineEdit* edtOFDUrl;
    QLineEdit* edtINNOFD;
    QLineEdit* edtTaxOfficeURL;
    QLabel* lblServerKM;
    QLineEdit* edtServerKM;
    QLabel* lblPortKM;
    QLineEdit* edtPortKM;
    QLineEdit* edtSenderEmail;
    QPushButton* btnOpenTemplate;
    QPushButton* btnSaveTemplate;

    // The values shown when the page opened (the list's first row brings them back).
    TRegParams FDefRegParams;
    QStringList FFileList;
    // The list row whose values the fields hold (a failed load goes back to it).
    int FShownRow = 0;
    // The files left out of the list that the user was told about.
    QStringList FSkippedTold;
};
