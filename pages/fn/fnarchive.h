#pragma once
// "Архив ФН": the FN's archive for a range of documents into a file the driver writes, and the
// FN's sale notifications into the notification archive file, each then confirmed to the FN.
#include "shell/page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TDriver;
class TFNNotificationArchive;

class TfmFNArchive : public TPage {
    Q_OBJECT
public:
    explicit TfmFNArchive(QWidget* parent = nullptr);
    void EnableButtons(bool Value) override;
    void UpdatePage() override;

    // "Arc_" with the FN serial as 16 digits and the two numbers.
    static QString ArchiveFileName(const QString& SerialNumber, int First, int Last);
    // The whole percent of Done out of Total, without overflow.
    static int Percent(qint64 Done, qint64 Total);
    // The format version the notification archive's header names: where the model keeps it.
    int GetFFDVersion();

private:
    void SaveArchive();
    void UnloadNotifications();
    // Reads notifications into the archive; the count read.
    int ReadNotifications(TFNNotificationArchive& Archive, int First, int Count, bool All);
    void SetProgress(int Value);

    QSpinBox* seFirstDocumentNumber;
    QSpinBox* seLastDocumentNumber;
    QCheckBox* chkIncludeMarkingOnly;
    QProgressBar* Progress;
    QLabel* lblPercent;
    QPushButton* btnStop;
    QLineEdit* edtFirstNotification;
    QLineEdit* edtNotificationCount;
    QCheckBox* chkDownloadAll;
    bool FLoopRunning = false;
};
