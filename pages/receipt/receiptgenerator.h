#pragma once
// The load generator of "Тестовые чеки" without its window: shifts of FN receipts of items whose
// attributes are exact, random or cycle with the receipt number, driven through the driver with
// its port locked. Random values come from a seeded generator, so a run can be repeated.
#include "protocol/currency.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <random>

class TDriver;

// How an attribute gets its value.
enum TApplyType { atExact = 0, atRandom = 1, atCycle = 2 };

struct TTestReceiptParams {
    int ReceiptType = 1; // 1 приход, 2 возврат прихода, 3 расход, 4 возврат расхода
    int ReceiptTypeApplyType = atExact;
    int Department = 0;
    int DepartmentApplyType = atExact;
    double Quantity = 1;
    bool RandomQuantity = false;
    zelmor::Currency Price = zelmor::Currency::fromUnits(100);
    bool RandomPrice = false;
    int OperationCount = 1;
    bool RandomOperationCount = false;
    int ReceiptCount = 1;
    bool RandomReceiptCount = false;
    bool CloseDay = false;
    int DayCount = 1;
    bool UnlimitedDayCount = false;
    int PaymentType = 1; // 1..16
    int PaymentApplyType = atExact;
    int SNO = 1;      // the tax system's bit
    int SNOIndex = 0; // its entry in the list (bit number)
    int SNOApplyType = atExact;
    QString PositionName;
    bool PositionAddNumber = true;
    int Tax = 1; // 1..6
    int TaxApplyType = atExact;
    int ItemType = 1; // 1..7
    int ItemTypeApplyType = atExact;
    int ItemSignIndex = 0; // entry of the item sign list
    int ItemSignApplyType = atExact;
    bool RequestDocStatus = false; // find each receipt in the FN and ask for the exchange status
};

struct TReceiptTestState {
    int DayCount = 0;
    int RecCount = 0;
    QDateTime StartTime; // invalid until the first run
    qint64 LastDocument = 0; // the last receipt's fiscal document number
};

// 1, 2, …, Limit, 1, 2, … for N = 1, 2, …
int GetCycleValue(int N, int Limit);
// Receipt type 1..4 as the older commands' CheckType.
int CheckTypeToOldType(int T);
// The tax system's bit for its 1-based number.
int SetSNO(int N);
// The codes of the item sign list, in its order.
const QVector<int>& ItemSignCodes();
// Why the parameters cannot run (empty when they can).
QString ValidateParams(const TTestReceiptParams& P);
// The elapsed time of a run as "hh:mm:ss", with the days before it once past 24 hours.
QString ElapsedText(qint64 Seconds);

class TReceiptGenerator {
public:
    // Wait pauses between busy retries and after each item (the window keeps working there) and
    // says whether to go on; Progress is told after each receipt.
    TReceiptGenerator(TDriver& D, const TTestReceiptParams& P, quint32 Seed, std::function<bool(int DelayMs)> Wait,
                      std::function<void()> Progress = {});

    // The whole run with the port locked (and given back at the end in any case). A refusal of the
    // register, a stop and bad parameters end it with the silent abort; State counts what was done.
    void Run(TReceiptTestState& State);
    bool Stopped() const { return FStopped; }

private:
    void Shift(TReceiptTestState& State);
    void Receipt(TReceiptTestState& State, int Number, int Type);
    void Item(int Number, int Item, int Type);
    // Checked call, retried while the register answers one of the busy codes.
    void Call(int (TDriver::*Method)(), std::initializer_list<int> Busy);
    void Check(int Code);
    bool GoOn(int DelayMs);
    int Random(int Low, int High); // Low..High
    double Uniform();              // [0, 1)
    // The value by its apply type: the exact one, a random one Low..High, or the cycle up to it.
    int Pick(int ApplyType, int Exact, int Low, int High, int Number);

    TDriver& FDriver;
    TTestReceiptParams FParams;
    std::mt19937 FRandom;
    std::function<bool(int)> FWait;
    std::function<void()> FProgress;
    bool FStopped = false;
};
