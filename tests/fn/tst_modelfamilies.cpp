// The test bench's model-family branches against registers of each family: what the register
// answers about itself, where the fiscalization page writes and reads back, which field the
// archive page takes the format version from, and the OFD page's extended view.
#include "pages/fn/fnarchive.h"
#include "userdata.h"
#include "pages/fn/fnfiscalization.h"
#include "pages/fn/fnofd.h"

#include "fntest.h"
#include "protocol/ffd.h"
#include "protocol/innrnm.h"
#include "vkkt/fn/fn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace fntest;

namespace {

const QString Inn = QStringLiteral("7700000009");

// The last document of the FN, parsed.
QVector<zelmor::ffd::Tlv> lastDocument()
{
    QByteArray tlv;
    device()->control([&](vkkt::Device& d) {
        const vkkt::FiscalStorage* fn = d.module<vkkt::FiscalStorage>();
        tlv = fn->document(fn->lastDocumentNumber())->tlv;
    });
    return zelmor::ffd::parse(tlv).value_or(QVector<zelmor::ffd::Tlv>());
}

vkkt::FnRegistration lastRegistration()
{
    vkkt::FnRegistration r;
    device()->control([&](vkkt::Device& d) { r = d.module<vkkt::FiscalStorage>()->registrations().last(); });
    return r;
}

} // namespace

class TstModelFamilies : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;

    void useProfile(const QString& profile)
    {
        device()->setProfile(profile);
        device()->clearCommandLog();
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        freshState(errors);
        if (device()->serialNumber().isEmpty())
            device()->control([](vkkt::Device& d) { d.state().serialNumber = QStringLiteral("0012345678"); });
    }
    void cleanup() { QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n'))); }
    void cleanupTestCase()
    {
        device()->setProfile(QStringLiteral("fn"));
        FreeDriver();
    }

    // What the wrapper's model questions get from each register.
    void registerAnswers_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("type2");
        QTest::addColumn<bool>("cashCore");
        QTest::addColumn<int>("fsTable");
        QTest::addColumn<int>("ofdTable");
        QTest::addColumn<int>("automatTable");
        QTest::newRow("fn") << "fn" << 110 << false << false << 18 << 19 << 24;
        QTest::newRow("fn20") << "fn20" << 20 << true << false << 25 << 26 << 27;
        QTest::newRow("fn19") << "fn19" << 19 << true << true << 18 << 19 << 16;
        QTest::newRow("core") << "core" << 130 << false << true << 18 << 19 << 16;
    }
    void registerAnswers()
    {
        QFETCH(QString, profile);
        QFETCH(int, model);
        QFETCH(bool, type2);
        QFETCH(bool, cashCore);
        QFETCH(int, fsTable);
        QFETCH(int, ofdTable);
        QFETCH(int, automatTable);
        useProfile(profile);
        TDriver& D = Driver();
        QCOMPARE(D.GetModelID(), model);
        QCOMPARE(D.IsModelType2(), type2);
        QCOMPARE(D.CapCashCore(), cashCore);
        QCOMPARE(D.FSTableNumber(), fsTable);
        QCOMPARE(D.ReadIntParam(73), ofdTable);
        QCOMPARE(D.ReadIntParam(75), automatTable);
        QCOMPARE(D.GetDeviceMetrics(), 0);
        QCOMPARE(D.UModel(), model);
        // The logical tables 18 and 19 reach the model's own.
        setTableValue(fsTable, 4, QStringLiteral("9999000011112222"));
        QCOMPARE(D.ReadTableStr(18, 1, 4), QStringLiteral("9999000011112222"));
        setTableValue(ofdTable, 1, QStringLiteral("ofd.family.test"));
        QCOMPARE(D.ReadTableStr(19, 1, 1), QStringLiteral("ofd.family.test"));
    }

    // A registration from the page with an extended mode, the automat mode and a reason mask:
    // the second family gets no FN-table writes; the cash-core register takes them under the
    // numbers the page uses and keeps them in its core table. The FN takes what the register's
    // layout holds.
    void fiscalizationPage_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("tableWrites");
        QTest::addColumn<int>("automatTable");
        QTest::addColumn<quint32>("workModeEx");
        QTest::addColumn<quint32>("reasonMask");
        QTest::newRow("fn") << "fn" << true << 24 << 2u << 0x81u;
        QTest::newRow("fn20") << "fn20" << false << 27 << 0u << 0u;
        QTest::newRow("fn19") << "fn19" << false << 16 << 0u << 0u;
        QTest::newRow("core") << "core" << true << 16 << 2u << 0x81u;
    }
    void fiscalizationPage()
    {
        QFETCH(QString, profile);
        QFETCH(bool, tableWrites);
        QFETCH(int, automatTable);
        QFETCH(quint32, workModeEx);
        QFETCH(quint32, reasonMask);
        useProfile(profile);
        userdata::fill(*device());
        TfmFNFiscalization page;
        child<QComboBox>(&page, "cbINNType")->setCurrentIndex(1);
        child<QLineEdit>(&page, "edtINN")->setText(Inn);
        child<QLineEdit>(&page, "edtKKTRegistrationNumber")->setText(MakeRNM(QStringLiteral("1"), Inn, device()->serialNumber()));
        child<QCheckBox>(&page, "chbTax0")->setChecked(true);
        child<QCheckBox>(&page, "chbWorkMode2")->setChecked(true);
        child<QLineEdit>(&page, "edtAutomatNumber")->setText(QStringLiteral("A-77"));
        child<QCheckBox>(&page, "chkWorkModeEx1")->setChecked(true);
        click(&page, "btnFNBuildRegistrationReport");
        QCOMPARE(Driver().ResultCode(), 0);

        QCOMPARE(tableValue(automatTable, 1).toString(), QStringLiteral("A-77"));
        const auto doc = lastDocument();
        const zelmor::ffd::Tlv* automat = zelmor::ffd::find(doc, 1036);
        QVERIFY(automat);
        QCOMPARE(zelmor::ffd::toString(*automat), QStringLiteral("A-77"));
        QCOMPARE(lastRegistration().workModeEx, workModeEx);
        const QStringList writes = sent().filter(codeText(MethodId::WriteTable));
        // The automat number always; the extended modes only where the page writes the FN table.
        QCOMPARE(writes.size(), tableWrites ? 3 : 1);

        // A re-registration with a reason mask: written and used only where the page writes it.
        child<QLineEdit>(&page, "edtReasonCodeEx")->setText(QStringLiteral("129"));
        child<QCheckBox>(&page, "chbWorkMode2")->setChecked(false);
        click(&page, "btnFNBuildReregistrationReport");
        QCOMPARE(Driver().ResultCode(), 0);
        QCOMPARE(lastRegistration().reasonCodeEx, reasonMask);
    }

    // The result request fills an empty OFD INN from the FN table, except on the second family.
    void fiscalizationResultFallback_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("fallback");
        QTest::newRow("fn") << "fn" << true;
        QTest::newRow("fn20") << "fn20" << false;
        QTest::newRow("fn19") << "fn19" << false;
        QTest::newRow("core") << "core" << true;
    }
    void fiscalizationResultFallback()
    {
        QFETCH(QString, profile);
        QFETCH(bool, fallback);
        useProfile(profile);
        TDriver& D = Driver();
        D.setINN(Inn);
        D.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), Inn, device()->serialNumber()));
        D.setTaxType(1);
        D.setWorkMode(0);
        userdata::fill(*device());
        QCOMPARE(D.FNBuildRegistrationReport(), 0);
        // Set after the registration: the FN's answer has none.
        setTableValue(D.FSTableNumber(), 12, QStringLiteral("7704358518"));

        TfmFNFiscalization page;
        click(&page, "btnFNGetFiscalizationResult");
        QCOMPARE(D.ResultCode(), 0);
        const QString text = lines(child<QPlainTextEdit>(&page, "Memo")).join(u'\n');
        QCOMPARE(text.contains(QStringLiteral("7704358518")), fallback);
    }

    // The version the notification archive's header names.
    void archiveFormatVersion_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("expected");
        // Table 17 field 17 := 3, then table 10: field 4 := 4, field 29 := 2. Where 29 and 17/17
        // are one setting, both read 2.
        QTest::newRow("fn: T17 F17") << "fn" << 3;
        QTest::newRow("fn20: T10 F29") << "fn20" << 2;
        QTest::newRow("fn19: T10 F4") << "fn19" << 4;
        QTest::newRow("core: T17 F17") << "core" << 2;
    }
    void archiveFormatVersion()
    {
        QFETCH(QString, profile);
        QFETCH(int, expected);
        useProfile(profile);
        device()->control([](vkkt::Device& d) {
            QCOMPARE(d.tables().setValue(17, 1, 17, 3), 0);
            QCOMPARE(d.tables().setValue(10, 1, 4, 4), 0);
            QCOMPARE(d.tables().setValue(10, 1, 29, 2), 0);
        });
        TfmFNArchive page;
        QCOMPARE(page.GetFFDVersion(), expected);
    }

    // The extended exchange status reads the OFD settings from the model's tables; a cash-core
    // register has no such block.
    void ofdExtendedStatus_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("block");
        QTest::newRow("fn") << "fn" << true;
        QTest::newRow("fn20") << "fn20" << true;
        QTest::newRow("fn19") << "fn19" << false;
        QTest::newRow("core") << "core" << false;
    }
    void ofdExtendedStatus()
    {
        QFETCH(QString, profile);
        QFETCH(bool, block);
        useProfile(profile);
        const vkkt::TableLayout layout = device()->profile().layout;
        setTableValue(layout.fnTable, 12, QStringLiteral("7704358518"));
        setTableValue(layout.ofdTable, 1, QStringLiteral("ofd.family.test"));
        setTableValue(layout.ofdTable, 2, 7790);
        TfmFNOFD page;
        click(&page, "btnFNGetInfoExchangeStatusEx");
        QCOMPARE(Driver().ResultCode(), 0);
        const QStringList memo = lines(child<QPlainTextEdit>(&page, "Memo"));
        QCOMPARE(memo.contains(QStringLiteral(" ИНН ОФД    : 7704358518")), block);
        QCOMPARE(memo.contains(QStringLiteral(" Сервер ОФД : ofd.family.test")), block);
        QCOMPARE(memo.contains(QStringLiteral(" Порт ОФД   : 7790")), block);
        QCOMPARE(memo.contains(QStringLiteral(" Лог обмена с ОФД")), block);
    }
};

QTEST_MAIN(TstModelFamilies)
#include "tst_modelfamilies.moc"
