// The test bench's driver wrapper against the embedded virtual register.
#include "driver/untdriver.h"

#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"
#include "protocol/wire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using zelmor::Currency;

namespace {

// Every helper and test reaches the virtual register through this lookup on the embedded data
// path, so command log, print tape, injections and profile changes made in one place are seen by
// the others.
std::shared_ptr<vkkt::Device> device()
{
    return vkkt::deviceFor(zelmor::embeddedDataPath());
}

// The command codes the device received, oldest first: "F6", "1F", "FF02" (log lines "FF 02 -> 00").
QStringList receivedCodes()
{
    // Each log entry's left half (before " -> ") is split on spaces; a leading FE or FF byte is
    // joined with the next byte, so "FF 02 -> 00" yields "FF02", "1F 01 -> 00" yields "1F", and a
    // lone "FF" stays "FF".
    QStringList codes;
    for (const QString& entry : device()->commandLog()) {
        const QStringList bytes = entry.section(QStringLiteral(" -> "), 0, 0).split(u' ', Qt::SkipEmptyParts);
        // An entry with nothing before the arrow adds no code.
        if (bytes.isEmpty())
            continue;
        const bool prefixed = (bytes[0] == u"FE" || bytes[0] == u"FF") && bytes.size() > 1;
        codes << (prefixed ? bytes[0] + bytes[1] : bytes[0]);
    }
    return codes;
}

// Connects the driver, which learns the model then; the log starts after that.
TDriver& connectedDriver()
{
    // Connect's result is not checked here; tests that need a working link assert on later calls
    // instead.
    TDriver& d = Driver();
    d.Connect();
    // Clearing after Connect keeps the model-learning exchange out of receivedCodes, so tests
    // compare only the commands their own calls send.
    device()->clearCommandLog();
    return d;
}

// Runs an operation; true when it ended with the silent abort.
bool aborted(const std::function<void()>& op)
{
    // Only EAbort is caught: any other exception leaves this helper and fails the calling test,
    // which is how a wrong exception type shows up.
    try {
        op();
    } catch (const EAbort&) {
        return true;
    }
    return false;
}

// One capability accessor: name becomes the data row's tag, param is the model parameter number
// the accessor must leave in ModelParamNumber, isBool picks the comparison, call runs the
// accessor.
struct Query {
    const char* name;
    int param;
    bool isBool;
    std::function<QVariant(TDriver&)> call;
};

// #N turns the accessor's name into the row name; the lambda wraps its result in a QVariant so
// Boolean and integer accessors share one list.
#define BOOLQ(N, P) Query{#N, P, true, [](TDriver& d) { return QVariant(d.N()); }}
#define INTQ(N, P) Query{#N, P, false, [](TDriver& d) { return QVariant(d.N()); }}

const std::vector<Query>& queries()
{
    // Built once on first use; capabilityQueries_data and capabilityQueries both index this same
    // vector, so rows and entries stay matched. CapEJournal and GetCapEJournal both map to
    // parameter 34.
    static const std::vector<Query> q{
        BOOLQ(CapJrnSensor, 1), BOOLQ(CapJrnOpticalSensor, 2), BOOLQ(CapJrnLeverSensor, 3),
        BOOLQ(CapRecSensor, 4), BOOLQ(CapRecOpticalSensor, 5), BOOLQ(CapRecLeverSensor, 6),
        BOOLQ(CapSlpDocumentHiSensor, 7), BOOLQ(CapSlpDocumentLoSensor, 8), BOOLQ(CapCoverSensor, 9),
        BOOLQ(CapEKLZOverflowSensor, 10), BOOLQ(CapTaxCalc, 11), INTQ(TaxCalcField, 12),
        BOOLQ(CapCashDrawerAsPresenter, 13), BOOLQ(CapCashDrawerSensor, 14), BOOLQ(CapPrsPaperInSensor, 15),
        BOOLQ(CapPrsPaperOutSensor, 16), BOOLQ(CapPresenter, 17), BOOLQ(CapPresenterCommands, 18),
        BOOLQ(CapBillAcceptor, 19), BOOLQ(CapSlip, 20), BOOLQ(CapNonfiscalDocument, 21),
        BOOLQ(CapJournal, 22), BOOLQ(CapTaxKeyboard, 23), INTQ(Font1Width, 24), INTQ(Font2Width, 25),
        BOOLQ(SwapLineBytes, 26), INTQ(FirstDrawLine, 27), BOOLQ(CapCashCore, 28), INTQ(InnDigitCount, 29),
        INTQ(RnmDigitCount, 30), INTQ(GetModelID, 32), BOOLQ(CapEJournal, 34), BOOLQ(GetCapEJournal, 34),
        BOOLQ(CapCutterPresent, 35), INTQ(DefaultTaxPassword, 36), INTQ(DefaultSysPassword, 37),
        INTQ(LongRnmDigitCount, 38), INTQ(LongSerialDigitCount, 39), BOOLQ(CapTaxPasswordLock, 40),
        BOOLQ(CapInnLeadingZeros, 41), BOOLQ(CapRnmLeadingZeros, 42), BOOLQ(CapAltProtocol, 44),
        BOOLQ(CapWrapNonFiscalString, 45), BOOLQ(CapWrapWithFontNonFiscapString, 46),
        BOOLQ(CapWrapFiscalString, 47), BOOLQ(CapWrapWithFontFiscalString, 48), BOOLQ(CapChiefCashier, 49),
        BOOLQ(CapLastPrintResult, 50), BOOLQ(CapLoadBlockGraphics, 51), BOOLQ(CapErrorDescription, 52),
        INTQ(MaxCmdLength, 53), BOOLQ(CapPrintFlagsGraphics, 54), INTQ(MaxLineWidth, 55), BOOLQ(CapSKNO, 57),
        BOOLQ(CapFN, 71), INTQ(FSTableNumber, 72),
    };
    return q;
}

} // namespace

// Each foo_data slot feeds the slot foo of the same name through QtTest's naming rule.
class TestUntDriver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void accessorKeepsOneObject();
    void creationFailure();
    void concurrentCreation();

    void modelParams_data();
    void modelParams();
    void modelFollowsTheRegister();
    void modelParamErrors_data();
    void modelParamErrors();
    void capabilityQueries_data();
    void capabilityQueries();

    void correctTableNumber_data();
    void correctTableNumber();
    void tableReadWrite();
    void readTableStrMapsLogicalTable();
    void readTableDef_data();
    void readTableDef();
    void tableErrorsAbort_data();
    void tableErrorsAbort();

    void tags_data();
    void tags();

    void amountToStr_data();
    void amountToStr();
    void printStringWidth_data();
    void printStringWidth();
    void printText_data();
    void printText();
    void printTextRetry_data();
    void printTextRetry();

    void sendCommand();
    void sendCommandDoesNotCheck();
};

void TestUntDriver::initTestCase()
{
    testenv::isolate();
}

// Runs before every test so receivedCodes and printTape report only what that test caused.
void TestUntDriver::init()
{
    device()->clearInjections();
    device()->clearCommandLog();
    device()->clearPrintTape();
}

// After FreeDriver the next Driver() call builds a new object; injections are cleared again
// because a test may leave an injected result with uses still left.
void TestUntDriver::cleanup()
{
    // Every test starts from a driver with default properties.
    FreeDriver();
    device()->clearInjections();
}

void TestUntDriver::accessorKeepsOneObject()
{
    // Holds only because cleanup freed the previous test's driver.
    QVERIFY(!DriverExists());
    TDriver& d = Driver();
    QVERIFY(DriverExists());
    QCOMPARE(&Driver(), &d);
    d.setTableNumber(7);
    QCOMPARE(Driver().TableNumber(), 7);
    FreeDriver();
    QVERIFY(!DriverExists());
    // TableNumber is 7 on the freed object; 1 here proves a fresh object with defaults was built.
    QCOMPARE(Driver().TableNumber(), 1); // a new object with default properties
}

void TestUntDriver::creationFailure()
{
    int calls = 0;
    // The factory always throws, counting calls; the previous factory is kept for restoring at the
    // end.
    const DriverFactory previous = SetDriverFactory([&calls]() -> std::unique_ptr<TDriver> {
        ++calls;
        throw std::runtime_error("класс не зарегистрирован");
    });
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            Driver();
            QFAIL("no exception");
        } catch (const EAbort&) {
            QFAIL("silent abort instead of an error message");
        } catch (const std::runtime_error& e) {
            // The accessor must turn the factory's error into a runtime_error with its Russian
            // prefix, not into the silent abort.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Ошибка создания объекта драйвера: класс не зарегистрирован"));
        }
        QVERIFY(!DriverExists());
        // A failed creation leaves no object and caches no failure: attempt 2 calls the factory a
        // second time.
        QCOMPARE(calls, attempt); // the next call tries again
    }
    SetDriverFactory(previous);
    // With the old factory back, creation succeeds.
    Driver();
    QVERIFY(DriverExists());
}

void TestUntDriver::concurrentCreation()
{
    // Atomic because up to eight threads may run the factory at once.
    std::atomic<int> created{0};
    const DriverFactory previous = SetDriverFactory([&created] {
        ++created;
        QThread::msleep(20); // widen the window in which a second thread could start another
        return std::make_unique<TDriver>();
    });
    // Eight threads call Driver() together; each stores the address it got.
    std::vector<TDriver*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Driver(); });
    for (auto& t : threads)
        t.join();
    // Restored before the checks; the later Driver() calls return the existing object and do not
    // run the factory again.
    SetDriverFactory(previous);
    // Exactly one construction, and every thread got the same object.
    QCOMPARE(created.load(), 1);
    for (TDriver* p : seen)
        QCOMPARE(p, &Driver());
}

void TestUntDriver::modelParams_data()
{
    QTest::addColumn<int>("param");
    QTest::addColumn<bool>("isBool");
    // expected is a QVariant so Boolean and integer rows share one column.
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("72: FN table") << 72 << false << QVariant(18);
    QTest::newRow("73: OFD table") << 73 << false << QVariant(19);
    QTest::newRow("75: automat table") << 75 << false << QVariant(24);
    // The model id is taken from the device's own profile, not written in.
    QTest::newRow("32: model") << 32 << false << QVariant(device()->modelProfile().modelId);
    QTest::newRow("71: FN present") << 71 << true << QVariant(true);
    QTest::newRow("28: CashCore layout") << 28 << true << QVariant(false);
}

void TestUntDriver::modelParams()
{
    // The driver answers from the model it learned at connection: no exchange, and the result
    // line keeps the bytes of the command before.
    TDriver& d = connectedDriver();
    // A real exchange first, so ECRInput and ECROutput hold known bytes that the parameter read
    // must leave untouched.
    QCOMPARE(d.GetShortECRStatus(), 0);
    const QString input = d.ECRInput();
    const QString output = d.ECROutput();
    device()->clearCommandLog();
    QFETCH(int, param);
    QFETCH(bool, isBool);
    QFETCH(QVariant, expected);
    if (isBool)
        QCOMPARE(d.ReadBoolParam(param), expected.toBool());
    else
        QCOMPARE(d.ReadIntParam(param), expected.toInt());
    // An empty log proves the value came from the learned model with no exchange.
    QCOMPARE(receivedCodes(), QStringList());
    QCOMPARE(d.ResultCode(), 0);
    QCOMPARE(d.ECRInput(), input);
    QCOMPARE(d.ECROutput(), output);
}

void TestUntDriver::modelFollowsTheRegister()
{
    // A register switched to another model under the open link answers as the new model.
    TDriver& d = connectedDriver();
    QCOMPARE(d.ReadIntParam(72), 18);
    // Switched to the "fm" profile, parameter 72 reads 0 and CapFN turns false; back on "fn" it
    // turns true again.
    device()->setProfile(QStringLiteral("fm"));
    QCOMPARE(d.ReadIntParam(72), 0);
    QVERIFY(!d.CapFN());
    device()->setProfile(QStringLiteral("fn"));
    QVERIFY(d.CapFN());
    // A new connection asks who it is and takes the model it learned before.
    QCOMPARE(d.Disconnect(), 0);
    device()->clearCommandLog();
    // The read after Disconnect sends only code 11; value 19 comes from the model learned earlier,
    // with no F6 parameter question.
    QCOMPARE(d.ReadIntParam(73), 19);
    QCOMPARE(receivedCodes(), QStringList{QStringLiteral("11")});
}

void TestUntDriver::modelParamErrors_data()
{
    QTest::addColumn<int>("param");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<bool>("listingRefused"); // the register does not list its parameters
    QTest::addColumn<int>("injected");        // the register's answer to the parameter question
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("code");
    // Parameter 71 is a Boolean, so an integer read throws EConvertError without asking the
    // register.
    QTest::newRow("integer read of a Boolean: conversion error") << 71 << false << false << 0 << "convert" << 0;
    // 250 is a parameter this model lacks, so the driver asks with F6 and the register refuses
    // with 0x33.
    QTest::newRow("a parameter the model has not: the register refuses") << 250 << false << false << 0 << "abort" << 0x33;
    QTest::newRow("no listing: the register answers") << 72 << false << true << 0 << "none" << 0;
    // Traced: listing refused, param 71 read as Boolean, F6 answered with 0x37 once: EAbort,
    // ResultCode 0x37, log "F6".
    QTest::newRow("no listing: its refusal aborts") << 71 << true << true << 0x37 << "abort" << 0x37;
}

void TestUntDriver::modelParamErrors()
{
    QFETCH(int, param);
    QFETCH(bool, asBool);
    QFETCH(bool, listingRefused);
    QFETCH(int, injected);
    QFETCH(QString, outcome);
    QFETCH(int, code);
    // A register that will not list its model is one the driver has not met before.
    if (listingRefused) {
        // Removing the model cache and refusing F7 once means connecting learns no parameter list,
        // so every read must ask the register.
        QFile::remove(zelmor::modelCachePath());
        device()->injectResult(0xF7, 0x37, 1);
    }
    // The refused F7 happens inside this connect and is cleared from the log with it.
    connectedDriver();
    // Zero means no injection for that row.
    if (injected)
        device()->injectResult(0xF6, injected, 1);
    QString got = QStringLiteral("none");
    try {
        if (asBool)
            Driver().ReadBoolParam(param);
        else
            QCOMPARE(Driver().ReadIntParam(param), 18);
    } catch (const EAbort&) {
        got = QStringLiteral("abort");
    } catch (const EConvertError& e) {
        got = QStringLiteral("convert");
        QVERIFY(!QString::fromUtf8(e.what()).isEmpty());
    }
    QCOMPARE(got, outcome);
    QCOMPARE(Driver().ResultCode(), code);
    // Only what the model does not tell goes to the register.
    QCOMPARE(receivedCodes(), (listingRefused || code != 0) ? QStringList({"F6"}) : QStringList());
}

void TestUntDriver::capabilityQueries_data()
{
    QTest::addColumn<int>("index");
    // Only the index is stored in the row; the lambda stays in queries().
    for (std::size_t i = 0; i < queries().size(); ++i)
        QTest::newRow(queries()[i].name) << int(i);
}

void TestUntDriver::capabilityQueries()
{
    connectedDriver();
    QFETCH(int, index);
    const Query& q = queries()[std::size_t(index)];
    TDriver& d = Driver();
    // Reset to 0 so the next check proves the accessor itself set the parameter number.
    d.setModelParamNumber(0);
    const QVariant got = q.call(d);
    QCOMPARE(d.ModelParamNumber(), q.param);
    const vkkt::ModelParam* p = device()->modelProfile().param(q.param);
    // Fails if the profile does not define a parameter the list names.
    QVERIFY(p);
    const QVariant expected = p->value;
    if (q.isBool)
        QCOMPARE(got.toBool(), expected.toBool());
    else
        QCOMPARE(got.toInt(), expected.toInt());
}

void TestUntDriver::correctTableNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("expected");
    // With 0 the test expects ModelParamNumber to stay at the 0 it set.
    QTest::addColumn<int>("param"); // 0: no driver call
    QTest::newRow("17 unchanged, no call") << 17 << 17 << 0;
    QTest::newRow("1 unchanged, no call") << 1 << 1 << 0;
    // In this profile parameters 72, 73 and 75 hold 18, 19 and 24, so each resolved number equals
    // the input.
    QTest::newRow("18 from parameter 72") << 18 << 18 << 72;
    QTest::newRow("19 from parameter 73") << 19 << 19 << 73;
    QTest::newRow("24 from parameter 75") << 24 << 24 << 75;
}

void TestUntDriver::correctTableNumber()
{
    connectedDriver();
    QFETCH(int, number);
    QFETCH(int, expected);
    QFETCH(int, param);
    TDriver& d = Driver();
    d.setModelParamNumber(0);
    QCOMPARE(d.CorrectTableNumber(number), expected);
    // The parameter comes from the learned model: nothing goes to the register either way.
    QCOMPARE(receivedCodes(), QStringList());
    QCOMPARE(d.ModelParamNumber(), param);
}

void TestUntDriver::tableReadWrite()
{
    // Table 1, field 1: the register's number in the shop, 1..99.
    TDriver& d = Driver();
    // Writes 7, or 8 when the field already holds 7, so the write always changes the value and
    // shows up on reading.
    const qint64 old = d.ReadTableInt(1, 1, 1);
    const qint64 other = old == 7 ? 8 : 7;
    d.WriteTableInt(1, 1, 1, other);
    QCOMPARE(d.ReadTableInt(1, 1, 1), other);
    d.WriteTableInt(1, 1, 1, old);
    QCOMPARE(d.ReadTableInt(1, 1, 1), old);
    // Checked in the device's tables as well, not only through the driver's own read.
    QCOMPARE(device()->tables().intValue(1, 1, 1), old);
}

void TestUntDriver::readTableStrMapsLogicalTable()
{
    connectedDriver();
    TDriver& d = Driver();
    // FSTableNumber is read before the log is cleared, so its cost is not counted.
    const int fsTable = d.FSTableNumber();
    device()->clearCommandLog();
    // Field 13 of the FN table: the tax service's site.
    const QString site = d.ReadTableStr(18, 1, 13);
    QCOMPARE(site, device()->tables().stringValue(fsTable, 1, 13));
    QVERIFY(!site.isEmpty());
    QCOMPARE(receivedCodes(), QStringList({"1F"}));

    // Text beyond ASCII arrives whole.
    const QString name = d.ReadTableStr(2, 30, 2);
    QCOMPARE(name, device()->tables().stringValue(2, 30, 2));
    QVERIFY(!name.isEmpty());
}

void TestUntDriver::readTableDef_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("injected");
    QTest::addColumn<bool>("fallsBack");
    // A missing table and a register error (0x50 injected on 1F) both give the fallback; table 18
    // is read as table 18, with no mapping.
    QTest::newRow("no such table") << 200 << 1 << 0 << true;
    QTest::newRow("failing read") << 1 << 1 << 0x50 << true;
    QTest::newRow("successful read") << 1 << 1 << 0 << false;
    QTest::newRow("18 taken as given") << 18 << 5 << 0 << false;
}

void TestUntDriver::readTableDef()
{
    connectedDriver();
    QFETCH(int, table);
    QFETCH(int, field);
    QFETCH(int, injected);
    QFETCH(bool, fallsBack);
    if (injected)
        device()->injectResult(0x1F, injected, 1);
    // 777 only has to differ from any real table value so a fallback is recognisable.
    const qint64 fallback = 777;
    qint64 got = 0;
    // ReadTableDef must never abort, whatever the register answers.
    QVERIFY(!aborted([&] { got = Driver().ReadTableDef(table, 1, field, fallback); }));
    QCOMPARE(got, fallsBack ? fallback : device()->tables().intValue(table, 1, field));
    // Exactly one 1F in every row, including the missing table.
    QCOMPARE(receivedCodes(), QStringList({"1F"}));
}

void TestUntDriver::tableErrorsAbort_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("code");
    // Result codes are decimal: 93 for a missing table, 51 for an out-of-range value.
    QTest::newRow("ReadTableInt, no such table") << 0 << 200 << 93;
    QTest::newRow("ReadTableStr, no such table") << 1 << 200 << 93;
    QTest::newRow("WriteTableInt, no such table") << 2 << 200 << 93;
    // Table 1, field 1 takes 1..99, so writing 100 is refused.
    QTest::newRow("WriteTableInt, value out of range") << 3 << 1 << 51;
}

void TestUntDriver::tableErrorsAbort()
{
    QFETCH(int, op);
    QFETCH(int, table);
    QFETCH(int, code);
    TDriver& d = Driver();
    const bool stopped = aborted([&] {
        switch (op) {
        case 0: d.ReadTableInt(table, 1, 1); break;
        case 1: d.ReadTableStr(table, 1, 1); break;
        case 2: d.WriteTableInt(table, 1, 1, 1); break;
        case 3: d.WriteTableInt(table, 1, 1, 100); break;
        }
    });
    // Every table error ends in the silent abort, with the register's code kept in ResultCode.
    QVERIFY(stopped);
    QCOMPARE(d.ResultCode(), code);
}

void TestUntDriver::tags_data()
{
    QTest::addColumn<int>("op");
    // For -1 rows TagType must keep the 99 set before the call.
    QTest::addColumn<int>("tagType"); // -1: not set
    QTest::addColumn<QString>("code");
    QTest::newRow("AddTagByte") << 0 << 0 << "FF02";
    QTest::newRow("AddTagStr") << 1 << 7 << "FF02";
    QTest::newRow("AddTagUnixTime") << 2 << 6 << "FF02";
    QTest::newRow("AddTagVLN") << 3 << 3 << "FF02";
    QTest::newRow("SendTagStr") << 4 << 7 << "FF3F";
    QTest::newRow("SendTagStrOperation") << 5 << 7 << "FF40";
    QTest::newRow("SendTagUnixTime") << 6 << 6 << "FF3F";
    QTest::newRow("SendTagUnixTimeOperation") << 7 << 6 << "FF40";
    QTest::newRow("BeginSTLVTag") << 8 << -1 << "FF0B";
    QTest::newRow("SendSTLVTag") << 9 << -1 << "FF3D";
    QTest::newRow("SendSTLVTagOperation") << 10 << -1 << "FF3E";
}

void TestUntDriver::tags()
{
    connectedDriver();
    QFETCH(int, op);
    QFETCH(int, tagType);
    QFETCH(QString, code);
    TDriver& d = Driver();
    // 99 marks "unchanged", so the test sees which methods set TagType and to what.
    d.setTagType(99);
    // A fixed date and time keeps the sent bytes the same on every run.
    const QDateTime when(QDate(2026, 3, 1), QTime(12, 30, 0));
    const bool stopped = aborted([&] {
        switch (op) {
        case 0: d.AddTagByte(1001, 5); break;
        case 1: d.AddTagStr(1021, QStringLiteral("Кассир")); break;
        case 2: d.AddTagUnixTime(1098, when); break;
        case 3: d.AddTagVLN(1191, QStringLiteral("12345")); break;
        case 4: d.SendTagStr(1021, QStringLiteral("Кассир")); break;
        case 5: d.SendTagStrOperation(1191, QStringLiteral("x")); break;
        case 6: d.SendTagUnixTime(1098, when); break;
        case 7: d.SendTagUnixTimeOperation(1098, when); break;
        case 8: d.BeginSTLVTag(1223); break;
        case 9: d.SendSTLVTag(1223); break;
        case 10: d.SendSTLVTagOperation(1223); break;
        }
    });
    // The device may refuse a tag outside a document; a refusal must end in the silent abort.
    QCOMPARE(stopped, d.ResultCode() != 0);
    // Each tag method sends exactly one command, with the row's code.
    QCOMPARE(receivedCodes(), QStringList({code}));
    QCOMPARE(d.TagType(), tagType < 0 ? 99 : tagType);
}

void TestUntDriver::amountToStr_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("pointPosition");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole units, truncated") << "12.34" << false << "12";
    // Without the point position the amount is cut toward zero: -12.99 gives -12, not -13.
    QTest::newRow("whole units, negative truncated towards zero") << "-12.99" << false << "-12";
    QTest::newRow("two decimals") << "12.34" << true << "12.34";
    QTest::newRow("two decimals padded") << "7" << true << "7.00";
    // With two decimals half a kopeck rounds away from zero: 0.005 gives 0.01, -0.005 gives -0.01.
    QTest::newRow("half a kopeck rounds away from zero") << "0.005" << true << "0.01";
    QTest::newRow("negative half a kopeck") << "-0.005" << true << "-0.01";
    // A large amount must keep its last kopecks.
    QTest::newRow("large amount") << "10995116277.99" << true << "10995116277.99";
}

void TestUntDriver::amountToStr()
{
    QFETCH(QString, amount);
    QFETCH(bool, pointPosition);
    QFETCH(QString, expected);
    TDriver& d = Driver();
    d.setPointPosition(pointPosition);
    // Every row holds an amount Currency::parse accepts; the result is dereferenced without a
    // check.
    QCOMPARE(d.AmountToStr(*Currency::parse(amount)), expected);
}

void TestUntDriver::printStringWidth_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("fails");
    QTest::newRow("font 1") << 1 << false;
    QTest::newRow("font 2") << 2 << false;
    QTest::newRow("font 5") << 5 << false;
    QTest::newRow("failing call") << 1 << true;
}

void TestUntDriver::printStringWidth()
{
    QFETCH(int, font);
    QFETCH(bool, fails);
    TDriver& d = Driver();
    // An operator password the device refuses: only the administrator's gets the metrics.
    d.setPassword(12345);
    d.setSysAdminPassword(30);
    // The failing row has command 0x26 answer 0x50 once, so the call must abort.
    if (fails)
        device()->injectResult(0x26, 0x50, 1);
    int width = 0;
    const bool stopped = aborted([&] { width = d.GetPrintStringWidth(font); });
    QCOMPARE(stopped, fails);
    QCOMPARE(d.Password(), 12345);
    if (!fails) {
        // Font numbers start at 1, the metrics list at 0; the width is printWidth divided by
        // charWidth.
        const vkkt::FontMetrics m = device()->modelProfile().fonts.at(font - 1);
        QCOMPARE(width, m.printWidth / m.charWidth);
    }
}

void TestUntDriver::printText_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tape");
    QTest::addColumn<QStringList>("codes");

    // 24 a, 24 b and "cc", 50 characters: with font 7's width 24 it prints as chunks of 24, 24 and
    // 2.
    const QString long50 = QString(24, u'a') + QString(24, u'b') + QStringLiteral("cc");
    // Code 26 (the width question) comes first, then one 2F per printed chunk, empty chunks
    // included.
    QTest::newRow("empty middle line prints an empty chunk")
        << 2 << "first\n\nthird" << QStringList({"first", "", "third"}) << QStringList({"26", "2F", "2F", "2F"});
    QTest::newRow("CR LF, final line break adds no line")
        << 2 << "a\r\nb\r\n" << QStringList({"a", "b"}) << QStringList({"26", "2F", "2F"});
    QTest::newRow("long line in chunks of the width (font 7: 24)")
        << 7 << long50 << QStringList({QString(24, u'a'), QString(24, u'b'), "cc"})
        << QStringList({"26", "2F", "2F", "2F"});
    QTest::newRow("line of exactly the width is one chunk")
        << 7 << QString(24, u'x') << QStringList({QString(24, u'x')}) << QStringList({"26", "2F"});
    // Empty text still asks for the width, then prints nothing.
    QTest::newRow("empty text prints nothing") << 2 << "" << QStringList() << QStringList({"26"});
    // Font 0 sends the whole text in one FE3F and asks for no width.
    QTest::newRow("font 0: the whole text wrapped by the device")
        << 0 << "x\ny" << QStringList({"x", "y"}) << QStringList({"FE3F"});
}

void TestUntDriver::printText()
{
    connectedDriver();
    QFETCH(int, font);
    QFETCH(QString, text);
    QFETCH(QStringList, tape);
    QFETCH(QStringList, codes);
    Driver().PrintText(text, font);
    QCOMPARE(device()->printTape(), tape);
    QCOMPARE(receivedCodes(), codes);
}

void TestUntDriver::printTextRetry_data()
{
    QTest::addColumn<int>("injected");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<int>("attempts");
    // Codes 80 and 75 are retried, at most 5 attempts in all; any other code, such as 51, fails at
    // once.
    QTest::newRow("busy printing twice, then printed") << 80 << 2 << true << 3;
    QTest::newRow("buffer busy four times, printed on the fifth") << 75 << 4 << true << 5;
    QTest::newRow("busy five times: gives up") << 80 << 5 << false << 5;
    QTest::newRow("other error: no retry") << 51 << 1 << false << 1;
}

void TestUntDriver::printTextRetry()
{
    connectedDriver();
    QFETCH(int, injected);
    QFETCH(int, times);
    QFETCH(bool, printed);
    QFETCH(int, attempts);
    // The 2F command answers the injected code for the first times attempts, then succeeds.
    device()->injectResult(0x2F, injected, times);
    TDriver& d = Driver();
    QElapsedTimer timer;
    timer.start();
    const bool stopped = aborted([&] { d.PrintText(QStringLiteral("line"), 2); });
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(stopped, !printed);
    QCOMPARE(d.ResultCode(), printed ? 0 : injected);
    // Counts only print attempts; the 26 width question is excluded.
    QCOMPARE(receivedCodes().count(QStringLiteral("2F")), attempts);
    QCOMPARE(device()->printTape(), printed ? QStringList({"line"}) : QStringList());
    // 50 ms between attempts; none after the last.
    QVERIFY2(elapsed >= (attempts - 1) * 50 - 5, qPrintable(QString::number(elapsed)));
}

void TestUntDriver::sendCommand()
{
    connectedDriver();
    // ReadModelParamValue for parameter 72 as raw bytes.
    const zelmor::MethodInfo& m = zelmor::methodInfo(zelmor::MethodId::ReadModelParamValue);
    zelmor::FieldValues in;
    in.set(zelmor::PropId::ModelParamNumber, 72);
    // The frame is built from the method's field layout with parameter 72 set.
    const QByteArray frame = zelmor::wire::encodeCommand(m, 30, in);

    TDriver& d = Driver();
    d.setBinaryConversion(0); // the bytes must go out as hex whatever was set before
    QByteArray response;
    QCOMPARE(d.SendCommand(frame, response), 0);
    // The raw frame reaches the register as the parameter question F6.
    QCOMPARE(receivedCodes(), QStringList({"F6"}));

    quint8 error = 0xFF;
    int op = 0;
    zelmor::FieldValues out;
    // The answer is decoded after a zero byte is put in front of it; the error byte must be 0 and
    // the value 18.
    QVERIFY(zelmor::wire::decodeAnswer(m, QByteArray(1, '\0') + response, error, op, out));
    QCOMPARE(error, quint8(0));
    QCOMPARE(out.value(zelmor::PropId::ModelParamValue).toInt(), 18);

    // The one-argument form leaves the answer in TransferBytes.
    QCOMPARE(d.SendCommand(frame), 0);
    // TransferBytes holds the answer in hex, the same bytes the two-argument form returned.
    QCOMPARE(d.TransferBytes(), zelmor::wire::toHex(response));
}

void TestUntDriver::sendCommandDoesNotCheck()
{
    TDriver& d = Driver();
    // Preset so the test sees SendCommand clear the buffer even when the device refuses.
    QByteArray response("stale");
    int code = 0;
    // A command the device does not know: its error comes back as the result, no abort.
    QVERIFY(!aborted([&] { code = d.SendCommand(QByteArray("\xFE\x99\x1E\x00\x00\x00", 6), response); }));
    // The device's error code 55 is returned as it is; SendCommand does not turn it into an abort.
    QCOMPARE(code, 55);
    QCOMPARE(response, QByteArray());
}

// Runs the tests with a QCoreApplication and no widgets.
QTEST_GUILESS_MAIN(TestUntDriver)
#include "tst_untdriver.moc"
