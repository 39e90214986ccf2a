// The wizard's model-family branches against registers of each family: the logical table numbers,
// the format version's place, the registration run's table writes on the cash-core layout, the
// work-mode page's reads on model 19 and the format page's firmware question.
#include "modalhelper.h"
#include "testenv.h"
#include "wizardtest.h"

#include "protocol/ffd.h"
#include "protocol/innrnm.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/fn/fn.h"
#include "vkkt/ofd/ofd.h"
#include "wizard/controller/controller.h"
#include "wizard/controller/driverops.h"
#include "wizard/pages/ffdversion.h"
#include "wizard/pages/fiscalizationbefore.h"
#include "wizard/pages/workmode.h"
#include "zelmor/driversettings.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace wizardtest;

namespace {

const QString INN10 = QStringLiteral("7728168971");
const QString Serial = QStringLiteral("0012345678");
// The command codes as the register's log shows them.
const QString BuildRegistration = QStringLiteral("FF 0F");
const QString BuildReregistration = QStringLiteral("FF 10");
const QString GetECRStatus = QStringLiteral("11");

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }
vkkt::FiscalStorage* fn(vkkt::Device& d) { return d.module<vkkt::FiscalStorage>(); }

QVariant cell(int table, int field)
{
    QVariant v;
    device()->control([&](vkkt::Device& d) { v = d.tables().value(table, 1, field); });
    return v;
}

void setCell(int table, int field, const QVariant& value)
{
    int rc = -1;
    device()->control([&](vkkt::Device& d) { rc = d.tables().setValue(table, 1, field, value); });
    QCOMPARE(rc, 0);
}

vkkt::TableLayout layout() { return device()->profile().layout; }

vkkt::FnRegistration lastRegistration()
{
    vkkt::FnRegistration r;
    device()->control([&](vkkt::Device& d) { r = fn(d)->registrations().value(fn(d)->registrations().size() - 1); });
    return r;
}

QVector<zelmor::ffd::Tlv> lastDocument()
{
    QByteArray tlv;
    device()->control([&](vkkt::Device& d) { tlv = fn(d)->document(fn(d)->lastDocumentNumber())->tlv; });
    return zelmor::ffd::parse(tlv).value_or(QVector<zelmor::ffd::Tlv>());
}

QStringList log()
{
    QStringList codes;
    for (const QString& line : device()->commandLog())
        codes << line.section(QStringLiteral(" -> "), 0, 0);
    return codes;
}

int checkedBits(const QWidget& page, const QString& prefix, int count)
{
    int bits = 0;
    for (int bit = 0; bit < count; ++bit)
        if (auto* c = page.findChild<QCheckBox*>(prefix + QString::number(bit)); c && c->isChecked())
            bits |= 1 << bit;
    return bits;
}

TRegParams record(bool firstTime, bool newFN)
{
    TRegParams p = sampleRecord(firstTime, newFN, INN10, Serial);
    p.WorkMode = 0x04; // automatic: the automat number goes into the report
    p.AutomatNumber = QStringLiteral("A-19");
    p.WorkModeEx = 0x02;
    return p;
}

} // namespace

class TestModelFamilies : public QObject {
    Q_OBJECT

    void useProfile(const QString& profile)
    {
        device()->setProfile(profile);
        device()->control([](vkkt::Device& d) {
            d.state().serialNumber = Serial;
            d.tables().setValue(d.modelProfile().layout.fnTable, 1, 1, Serial);
            d.module<vkkt::OfdModel>()->setDelayMs(0);
        });
        device()->clearCommandLog();
    }

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        CreateDriver();
    }
    void cleanup()
    {
        device()->clearInjections();
        DisconnectDriver();
        Controller().Reset();
    }
    void cleanupTestCase()
    {
        FreeDriver();
        device()->setProfile(QStringLiteral("fn"));
    }

    // What the shared operations learn from each register.
    void tableNumbers_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("t18");
        QTest::addColumn<int>("t19");
        QTest::addColumn<int>("t24");
        QTest::addColumn<bool>("flag28");
        QTest::addColumn<bool>("model19");
        QTest::newRow("fn") << "fn" << 18 << 19 << 24 << false << false;
        QTest::newRow("fn20") << "fn20" << 25 << 26 << 27 << false << false;
        QTest::newRow("fn19") << "fn19" << 18 << 19 << 16 << true << true;
        QTest::newRow("core") << "core" << 18 << 19 << 16 << true << false;
    }
    void tableNumbers()
    {
        QFETCH(QString, profile);
        useProfile(profile);
        QTEST(Driver().CorrectTableNumber(18), "t18");
        QTEST(Driver().CorrectTableNumber(19), "t19");
        QTEST(Driver().CorrectTableNumber(24), "t24");
        QCOMPARE(Driver().CorrectTableNumber(17), 17);
        QTEST(IsModelFlag28(), "flag28");
        QTEST(UsesFlag28Layout(), "flag28");
        QTEST(IsModel19(), "model19");
        // The logical numbers reach the model's tables.
        setCell(Driver().CorrectTableNumber(24), 1, QStringLiteral("AUT-1"));
        QCOMPARE(Driver().ReadTableStr(24, 1, 1), QStringLiteral("AUT-1"));
    }

    // Where the format version is written and read back. The cash-core layout sets the next
    // version in table 10 field 29 (1.0 as 0) and reads the one in force from field 4, which only
    // a registration changes; the administrator's password suffices for both writes.
    void formatVersion_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("writtenTable");
        QTest::addColumn<int>("writtenField");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("readBack");
        QTest::newRow("fn 1.05") << "fn" << 2 << 17 << 17 << 2 << 2;
        QTest::newRow("fn20 1.05") << "fn20" << 2 << 17 << 17 << 2 << 2;
        QTest::newRow("fn19 1.05") << "fn19" << 2 << 10 << 29 << 2 << 4;
        QTest::newRow("fn19 1.0") << "fn19" << 1 << 10 << 29 << 0 << 4;
        QTest::newRow("core 1.05") << "core" << 2 << 10 << 29 << 2 << 4;
    }
    void formatVersion()
    {
        QFETCH(QString, profile);
        QFETCH(int, code);
        QFETCH(int, writtenTable);
        QFETCH(int, writtenField);
        QFETCH(int, written);
        QFETCH(int, readBack);
        useProfile(profile);
        WriteFFDCode(code);
        QCOMPARE(cell(writtenTable, writtenField).toInt(), written);
        QCOMPARE(ReadFFDCode(), readBack);
    }

    // The registration run on each register: the tables written where the layout has them, the
    // report built from them (automat number, extended modes, format version in force), and a
    // re-registration with reasons of format 1.2.
    void registrationRun_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("automatTable");
        QTest::newRow("fn") << "fn" << 24;
        QTest::newRow("fn20") << "fn20" << 27;
        QTest::newRow("fn19") << "fn19" << 16;
        QTest::newRow("core") << "core" << 16;
    }
    void registrationRun()
    {
        QFETCH(QString, profile);
        QFETCH(int, automatTable);
        useProfile(profile);
        const vkkt::TableLayout l = layout();
        PerformRegistration(record(true, false));
        DisconnectDriver();
        QVERIFY2(log().contains(BuildRegistration), qPrintable(log().join(u',')));
        QCOMPARE(cell(l.fnTable, 7).toString(), QStringLiteral("ООО Ромашка"));
        QCOMPARE(cell(l.ofdTable, 1).toString(), QStringLiteral("k-server.example.ru"));
        QCOMPARE(cell(automatTable, 1).toString(), QStringLiteral("A-19"));
        QCOMPARE(cell(l.workModeEx.table, l.workModeEx.field).toInt(), 2);
        QCOMPARE(lastRegistration().workModeEx, 2u);
        const auto doc = lastDocument();
        const zelmor::ffd::Tlv* automat = zelmor::ffd::find(doc, 1036);
        QVERIFY(automat);
        QCOMPARE(zelmor::ffd::toString(*automat), QStringLiteral("A-19"));
        const zelmor::ffd::Tlv* version = zelmor::ffd::find(doc, 1209);
        QVERIFY(version);
        QCOMPARE(zelmor::ffd::toUInt(*version), 2u);
        QCOMPARE(cell(l.ffd.table, l.ffd.field).toInt(), 2); // in force now

        TRegParams again = record(false, false);
        again.FFD = 4;
        again.ReasonCode = 0;
        again.ReasonCodesEx = 0x80000004u;
        device()->clearCommandLog();
        PerformRegistration(again);
        DisconnectDriver();
        QVERIFY2(log().contains(BuildReregistration), qPrintable(log().join(u',')));
        QCOMPARE(quint32(cell(l.reasonMask.table, l.reasonMask.field).toLongLong()), 0x80000004u);
        QCOMPARE(lastRegistration().reasonCodeEx, 0x80000004u);
        QCOMPARE(cell(l.ffd.table, l.ffd.field).toInt(), 4);
        QCOMPARE(ReadFFDCode(), 4);
    }

    // A new FN: the cash-core layout reports it as a re-registration, the others as a registration.
    void fnReplacement_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("build");
        QTest::newRow("fn") << "fn" << BuildRegistration;
        QTest::newRow("fn20") << "fn20" << BuildRegistration;
        QTest::newRow("fn19") << "fn19" << BuildReregistration;
        QTest::newRow("core") << "core" << BuildReregistration;
    }
    void fnReplacement()
    {
        QFETCH(QString, profile);
        QFETCH(QString, build);
        useProfile(profile);
        PerformRegistration(record(true, false));
        device()->control([](vkkt::Device& d) { fn(d)->replace(true); });
        device()->clearCommandLog();
        PerformRegistration(record(false, true));
        DisconnectDriver();
        QVERIFY2(log().contains(build), qPrintable(log().join(u',')));
        int registrations = 0;
        device()->control([&](vkkt::Device& d) { registrations = int(fn(d)->registrations().size()); });
        QCOMPARE(registrations, 1);
    }

    // Table initialisation keeps what the FN registered, in whichever table the model keeps it.
    void initTableKeepsRegistration_data()
    {
        QTest::addColumn<QString>("profile");
        for (const char* p : {"fn", "fn20", "fn19", "core"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void initTableKeepsRegistration()
    {
        QFETCH(QString, profile);
        useProfile(profile);
        QCOMPARE(Driver().GetShortECRStatus(), 0); // connected first: only InitTable acts on the cells below
        const vkkt::TableLayout l = layout();
        if (l.workModeEx.field > l.fnFields && l.workModeEx.table == l.fnTable)
            QSKIP("the model has no extended modes");
        setCell(l.workModeEx.table, l.workModeEx.field, 0x91);
        setCell(l.reasonMask.table, l.reasonMask.field, 0x05);
        setCell(l.fnTable, 7, QStringLiteral("ООО Ромашка"));
        setCell(1, 3, 0); // a setting of the user's, which goes back to its factory value
        QCOMPARE(Driver().InitTable(), 0);
        QCOMPARE(cell(l.fnTable, 7).toString(), QStringLiteral("ООО Ромашка"));
        QCOMPARE(cell(l.workModeEx.table, l.workModeEx.field).toInt(), 0x91);
        QCOMPARE(cell(l.reasonMask.table, l.reasonMask.field).toInt(), 0x05);
        QCOMPARE(cell(1, 3).toInt(), 1);
    }

    // A re-registration's work-mode page fills the automat number and the extended modes from the
    // register, except on model 19.
    void workModePage_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("automat");
        QTest::addColumn<int>("workModeEx");
        QTest::newRow("fn") << "fn" << "AB-1234" << 0x91;
        QTest::newRow("fn20") << "fn20" << "AB-1234" << 0x91;
        QTest::newRow("fn19") << "fn19" << "" << 0;
        QTest::newRow("core") << "core" << "AB-1234" << 0x91;
    }
    void workModePage()
    {
        QFETCH(QString, profile);
        QFETCH(QString, automat);
        QFETCH(int, workModeEx);
        useProfile(profile);
        const vkkt::TableLayout l = layout();
        setCell(l.automatTable, 1, QStringLiteral("AB-1234"));
        setCell(l.workModeEx.table, l.workModeEx.field, 0x91);
        TRegParams& p = Controller().RegParams;
        p.FirstTime = false;
        p.FFD = 4;
        p.OFDEnabled = true;
        TfmWorkMode page;
        page.OnShow();
        QVERIFY(!Driver().Connected());
        QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("edtAutomatNumber"))->text(), automat);
        QCOMPARE(checkedBits(page, QStringLiteral("chkWorkModeEx"), 8), workModeEx);
    }

    // The format page asks the firmware's version only of a register without the cash-core layout;
    // the second family's firmware knows format 1.2.
    void formatPageFirmwareCheck_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("statusAsked");
        QTest::newRow("fn") << "fn" << true;
        QTest::newRow("fn20") << "fn20" << true;
        QTest::newRow("fn19") << "fn19" << false;
        QTest::newRow("core") << "core" << false;
    }
    void formatPageFirmwareCheck()
    {
        QFETCH(QString, profile);
        QFETCH(bool, statusAsked);
        useProfile(profile);
        TfmFFD page;
        page.OnShow();
        page.findChild<QComboBox*>(QStringLiteral("cbbFFD"))->setCurrentIndex(1);
        device()->clearCommandLog();
        Boxes boxes;
        page.Next();
        QCOMPARE(boxes.seen, QStringList());
        // The page's connection asks the status once of its own, to know the register's model
        // and firmware; the page's own question is the second.
        QCOMPARE(log().count(GetECRStatus), statusAsked ? 2 : 1);
        QCOMPARE(Controller().RegParams.FFD, 4);
    }

    // The stand-alone register takes the model from --profile: a firmware file it makes carries
    // that model's number; an unknown name is refused.
    void profileOption_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("fn20") << "fn20" << 0 << "модель 20,";
        QTest::newRow("fn19") << "fn19" << 0 << "модель 19,";
        QTest::newRow("core") << "core" << 0 << "модель 130,";
        QTest::newRow("unknown") << "fn21" << 2 << "неизвестная модель: fn21";
    }
    void profileOption()
    {
        QFETCH(QString, profile);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QProcess vkkt;
        vkkt.start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/vkkt"),
                   {QStringLiteral("--data"), dir.filePath(QStringLiteral("data")), QStringLiteral("--profile"), profile,
                    QStringLiteral("--make-firmware"), dir.filePath(QStringLiteral("fw.bin")), QStringLiteral("--firmware-version"),
                    QStringLiteral("D.9"), QStringLiteral("--firmware-build"), QStringLiteral("1")});
        QVERIFY(vkkt.waitForFinished(20000));
        QCOMPARE(vkkt.exitCode(), exitCode);
        const QString text = QString::fromUtf8(vkkt.readAllStandardOutput() + vkkt.readAllStandardError());
        QVERIFY2(text.contains(says), qPrintable(text));
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("fw.bin"))), exitCode == 0);
    }
};

QTEST_MAIN(TestModelFamilies)
#include "tst_modelfamilies.moc"
