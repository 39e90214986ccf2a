#pragma once
// The retail chain's text files: the register parameters the chain asks for, the registration
// data it prepares for a register, and the reports of a registration and of an FN closing.
// Written in CP1251 with CR LF; read as UTF-8 when the file starts with its BOM, else CP1251.
#include "wizard/controller/regparams.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct TX5KKTParamsRec {
    QString FactoryCode;
    QString KKTSerial;
    QString KKTModel;
    QString FNSerial;
    QString FNModel;
    QString KKTModelNumber;
    QString AutomatNumber;
};

struct TX5CloseFNRec {
    QString UserName;
    QString Address;
    QString PayPlace;
    QString INN;
    QString RNM;
    QString KKTSerial;
    int FFD = 0;
    int SessionNumber = 0;
    QString Cashier;
    QString CashierINN;
    QString FNSerial;
    QDateTime DateTime;
    int DocNumber = 0;
    QString FiscalSign;
};

enum TX5DocType { X5Registration = 1, X5ReRegistration = 2, X5CloseFN = 3, X5KKTParams = 4 };

// "yyyymmdd_TT_<factory code>_<factory number>.txt". Characters a file name cannot hold (path
// separators, ":" and the like, control characters) become "_", so the name never leaves the
// folder it is proposed in.
QString X5FileName(int docType, const QString& kktSerial, const QString& factoryCode, const QDateTime& dateTime);

// The FN model line for the rows "1.0", "1.05", "1.1" of the FN model list.
QString X5FNModel(int row);

QStringList X5KKTParamsLines(const TX5KKTParamsRec& r);
// From the record as read back after the run; the reason line only for a re-registration.
QStringList X5RegistrationReportLines(const TRegParams& p);
QStringList X5CloseFNReportLines(const TX5CloseFNRec& r);

// Each line in CP1251 followed by CR LF.
QByteArray X5EncodeLines(const QStringList& lines);
// UTF-8 after its BOM, otherwise CP1251; lines end at CR LF, LF or CR.
QStringList X5DecodeLines(const QByteArray& data);

// A chain file larger than this is not a registration data file.
constexpr qint64 X5MaxFileSize = 256 * 1024;

// Reads the registration data file's contents into p: the taxpayer, the OFD, the tax system, the
// agent and work-mode bits and the signs. p changes only when the whole file was read; otherwise
// the message that names the missing or malformed attribute is returned.
QString X5ReadRegParams(const QByteArray& data, TRegParams& p);

// The FFD rows of the X5 registration page, "1.0", "1.0 beta", "1.05", "1.1", as FFD codes.
int X5FFDCodeOfRow(int row);
