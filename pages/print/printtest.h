#pragma once
// "Тесты": printing with the port lock shared by several programs, the print speed, and a
// sample of every font.
#include "shell/page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TfmPrintTest : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintTest(QWidget* parent = nullptr);

private:
    void PrintWithLock();
    void SpeedTest();
    void FontTest();

    QPushButton* btnStartPrintWithLock;
    QPushButton* btnStopPrintWithLock;
    QCheckBox* chbStopOnError;
    QLabel* lblPassCount;
    QLabel* lblErrorCount;
    QLabel* lblCommandsPerSecond;
    QLabel* lblErrorPercent;
    QLabel* lblTestTime;
    QLabel* lblCommandTime;
    QSpinBox* sePrintCount;
    QPushButton* btnStopSpeedPrintTest;
    QLabel* lblSpeed;
};
