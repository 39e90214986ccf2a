#pragma once
// The registration data that the wizard's pages collect. "Byte" fields hold 255 when nothing
// was chosen.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

struct TRegParams {
    bool FirstTime = false;
    bool OFDEnabled = false;
    bool NewFN = false;
    QString INN;
    QString RNM;
    QString User;
    QString Cashier;
    QString Address;
    quint8 TaxSystem = 255;
    quint8 Agent = 255;
    quint8 WorkMode = 255; // bit 2: automatic mode
    quint8 WorkModeEx = 255;
    QString AutomatNumber;
    int ReasonCode = 255;
    int FFD = 255; // 2: FFD 1.05, 4: FFD 1.2
    QString TaxOfficeURL;
    QString SenderEmail;
    QString PayPlace;
    QString OFDName;
    QString OFDUrl;
    QString OFDINN;
    QString OFDServer;
    int OFDPort = 0;
    QString CashierINN;
    // Kept by ClearRegParams from here on, except the marking-code server at the end.
    QString X5FactoryCode;
    int DocType = 0;
    bool PrinterInAutomat = false;
    QString FNSerial;
    QString KKTSerial;
    QDateTime DateTime;
    int DocNumber = 0;
    QString FiscalSign;
    QString VersionKKT;
    bool LotterySign = false;
    bool GameSign = false;
    bool ExciseSign = false;
    bool DeliveryTradeSign = false;
    bool PayTerminalSign = false;
    quint32 ReasonCodesEx = 0;
    QString ServerKM;
    int PortKM = 0;
};

// Resets the data a job collects anew (the marking-code server too); the job flags and the run's
// results stay.
void ClearRegParams(TRegParams& p);
