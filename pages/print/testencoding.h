#pragma once
// "Кодировки": character tables in a memo, printed line by line, to see how the driver and the
// register map characters.
#include "shell/page.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmTestEncoding : public TPage {
    Q_OBJECT
public:
    explicit TfmTestEncoding(QWidget* parent = nullptr);

    // The tables the generator buttons put into the memo.
    static QStringList CodePageLines();
    static QStringList DeviceCodePageLines();
    static QStringList ArmenianLines();

private:
    QPlainTextEdit* Memo;
    QLabel* lblLineCount;
    QSpinBox* seFontType;
    QPushButton* btnStop;
};
