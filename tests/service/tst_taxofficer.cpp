// The tax inspector's pages against the embedded register: with a fiscal memory the
// fiscalization, its parameters, the ranges and the reports on the tape; with an FN every
// command refused. The irreversible fiscalization is always asked first, and the password box
// comes only when the password was not entered yet.
#include "pages/service/taxofficer.h"
#include "pages/service/taxofficer2.h"

#include "../receipt/receipttest.h"
#include "screenshot.h"
#include "protocol/resultcodes.h"
#include "shell/errorbox.h"
#include "vkkt/shift/shift.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

using namespace receipttest;
using namespace zelmor;

namespace {

const QString Inn = QStringLiteral("7700000009");
const QString Irreversible = QStringLiteral("Фискализацию аппарата нельзя отменить.\r\nВы хотите продолжить?");
constexpr int Inspector = 777;

QString passwordQuestion(int password)
{
    return QStringLiteral("Будет введен пароль налогового инспектора (%1)\r\n"
                          "В случае ошибки принтер будет заблокирован до ввода правильного пароля.\r\nПродолжить?")
        .arg(password);
}

QString text(QObject* page, const char* name) { return child<QLineEdit>(page, name)->text(); }
void setText(QObject* page, const char* name, const QString& value) { child<QLineEdit>(page, name)->setText(value); }

// A register of the given model, fresh, with the driver connected to it anew.
void fresh(const QString& profile, QStringList& errors)
{
    freshState(errors);
    device()->setProfile(profile);
    FreeDriver();
    Driver().Connect();
    device()->clearPrintTape();
    device()->clearCommandLog();
}

// A closed shift of the register with a sale of `kopecks` and nothing else, on the day `day`.
void shiftWithSale(int day, qint64 kopecks)
{
    QVERIFY(device()->setClockOffset(day * 24LL * 3600 * 1000));
    TDriver& D = Driver();
    const int password = D.Password();
    D.setPassword(30);
    QCOMPARE(D.OpenSession(), 0);
    device()->control([kopecks](vkkt::Device& d) {
        vkkt::Receipt r;
        vkkt::ReceiptItem i;
        i.amount = Currency::fromKopecks(kopecks);
        r.items = {i};
        r.payments[0] = i.amount;
        QCOMPARE(d.module<vkkt::ShiftModel>()->addReceipt(r), 0);
    });
    QCOMPARE(D.PrintReportWithCleaning(), 0);
    D.setPassword(password);
}

bool onTape(const QString& start, const QString& end = {})
{
    for (const QString& l : device()->printTape())
        if (l.trimmed().startsWith(start) && l.trimmed().endsWith(end))
            return true;
    return false;
}

// The long status, asked with the administrator's password.
bool blocked()
{
    TDriver& D = Driver();
    const int password = D.Password();
    D.setPassword(30);
    const bool b = D.GetECRStatus() == 0 && D.IsBlockedByWrongTaxPassword();
    D.setPassword(password);
    return b;
}

int mode()
{
    TDriver& D = Driver();
    const int password = D.Password();
    D.setPassword(30);
    const int m = D.GetShortECRStatus() == 0 ? D.ECRMode() : -1;
    D.setPassword(password);
    return m;
}

int sentCount(MethodId id) { return int(sent().count(codeText(id))); }

// Answers the message boxes in turn with the given buttons (No past the end) and records each
// as "title|text", with its default button.
class Answers : public QObject {
public:
    explicit Answers(QList<QMessageBox::StandardButton> answers) : answers(std::move(answers))
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == last)
                return;
            last = box;
            seen << box->windowTitle() + u'|' + box->text();
            defaults << (box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton);
            const auto answer = this->answers.isEmpty() ? QMessageBox::No : this->answers.takeFirst();
            box->button(answer)->click();
        });
        timer.start();
    }
    QList<QMessageBox::StandardButton> answers;
    QStringList seen;
    QList<QMessageBox::StandardButton> defaults;
    QPointer<QMessageBox> last;
    QTimer timer;
};

} // namespace

class TstTaxOfficer : public QObject {
    Q_OBJECT
    QStringList errors;
    std::unique_ptr<vkkt::DeviceLease> lease;

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void cleanup()
    {
        device()->setClockOffset(0);
        Driver().setPassword(30);
    }
    void cleanupTestCase()
    {
        FreeDriver();
        device()->setProfile(QStringLiteral("fn"));
    }

    // A register with an FN refuses every button of both pages as an unknown command; the
    // fiscalization is still asked first, though the FN model does not block on a password.
    void fnRegisterRefuses_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<QByteArray>("button");
        for (const char* b : {"btnFiscalization", "btnGetFiscalizationParameters", "btnGetRangeDatesAndSessions", "btnFiscalReportForDatesRange",
                              "btnFiscalReportForSessionRange", "btnInterruptFullReport", "btnPrintOperationalTaxReport"})
            QTest::newRow(b) << false << QByteArray(b);
        for (const char* b : {"btnGetShortReportInSessionRange", "btnGetShortReportInDatesRange", "btnReadEKLZActivizationParams"})
            QTest::newRow(b) << true << QByteArray(b);
    }
    void fnRegisterRefuses()
    {
        QFETCH(bool, second);
        QFETCH(QByteArray, button);
        fresh(QStringLiteral("fn"), errors);
        TfmTaxOfficer page1;
        TfmTaxOfficer2 page2;
        QWidget* page = second ? static_cast<QWidget*>(&page2) : &page1;
        setText(&page1, "edtRNM", MakeRNM(QStringLiteral("1"), Inn, device()->serialNumber()));
        setText(&page1, "edtINN", Inn);
        Boxes boxes(QMessageBox::Yes);
        click(page, button.constData());
        QCOMPARE(Driver().ResultCode(), int(D_NOTSUPPORTED));
        QVERIFY(device()->printTape().isEmpty());
        QStringList expected;
        if (button == "btnFiscalization")
            expected << QStringLiteral("Внимание!|") + Irreversible;
        if (second) // "НИ 2" asks for the password on every model
            expected << QStringLiteral("Внимание!|") + passwordQuestion(30);
        QCOMPARE(boxes.seen, expected);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // Each row: the answers to the two questions, the new password typed and whether the RNM is
    // right; what reaches the register and what the page shows.
    void fiscalization_data()
    {
        QTest::addColumn<bool>("yesIrreversible");
        QTest::addColumn<bool>("yesPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<bool>("rightRnm");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("errorBox");
        QTest::newRow("done") << true << true << "777" << true << 1 << 0 << false;
        QTest::newRow("not irreversible after all") << false << true << "777" << true << 0 << -1 << false;
        QTest::newRow("password not to be entered") << true << false << "777" << true << 0 << -1 << false;
        QTest::newRow("new password with a point") << true << true << "7.5" << true << 0 << -1 << true;
        QTest::newRow("no new password") << true << true << "" << true << 0 << -1 << true;
        QTest::newRow("wrong RNM") << true << true << "777" << false << 1 << int(D_BADPARAM) << false;
    }
    void fiscalization()
    {
        QFETCH(bool, yesIrreversible);
        QFETCH(bool, yesPassword);
        QFETCH(QString, newPassword);
        QFETCH(bool, rightRnm);
        QFETCH(int, sent);
        QFETCH(int, result);
        QFETCH(bool, errorBox);
        fresh(QStringLiteral("fm"), errors);
        TDriver& D = Driver();
        D.setPassword(0); // the factory tax password; the driver has not entered it yet
        D.setEnteredTaxPassword(-1);
        TfmTaxOfficer page;
        setText(&page, "edtNewPasswordTI", newPassword);
        QString rnm = MakeRNM(QStringLiteral("1"), Inn, device()->serialNumber());
        if (!rightRnm)
            rnm.back() = QChar(u'0' + (rnm.back().digitValue() + 1) % 10);
        setText(&page, "edtRNM", rnm);
        setText(&page, "edtINN", Inn);
        setText(&page, "edtFreeRegistration", QStringLiteral("old"));
        Answers answers({yesIrreversible ? QMessageBox::Yes : QMessageBox::No, yesPassword ? QMessageBox::Yes : QMessageBox::No});
        click(&page, "btnFiscalization");
        QStringList asked{QStringLiteral("Внимание!|") + Irreversible};
        if (yesIrreversible)
            asked << QStringLiteral("Внимание!|") + passwordQuestion(0);
        QCOMPARE(answers.seen, asked);
        QCOMPARE(answers.defaults.first(), QMessageBox::No);
        QCOMPARE(sentCount(MethodId::Fiscalization), sent);
        QCOMPARE(!errors.isEmpty(), errorBox);
        errors.clear();
        if (sent == 0) {
            QCOMPARE(text(&page, "edtFreeRegistration"), QStringLiteral("old"));
            return;
        }
        QCOMPARE(D.ResultCode(), result);
        if (result != 0) {
            QCOMPARE(text(&page, "edtFreeRegistration"), QString());
            QCOMPARE(text(&page, "edtDate"), QString());
            return;
        }
        QCOMPARE(child<QSpinBox>(&page, "seRegistrationNumber")->value(), 1);
        QCOMPARE(text(&page, "edtFreeRegistration"), QStringLiteral("15"));
        QCOMPARE(text(&page, "edtSessionNumber"), QStringLiteral("0"));
        QCOMPARE(text(&page, "edtDate"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // The driver knows the new password is the entered one.
        QCOMPARE(D.EnteredTaxPassword(), Inspector);
    }

    // A fiscal register with two shifts: its parameters, ranges and reports through both pages.
    void reportsOnTheTape()
    {
        fresh(QStringLiteral("fm"), errors);
        TDriver& D = Driver();
        TfmTaxOfficer page;
        TfmTaxOfficer2 page2;
        const QString rnm = MakeRNM(QStringLiteral("1"), Inn, device()->serialNumber());
        D.setPassword(0);
        setText(&page, "edtNewPasswordTI", QString::number(Inspector));
        setText(&page, "edtRNM", rnm);
        setText(&page, "edtINN", Inn);
        {
            Boxes yes(QMessageBox::Yes);
            click(&page, "btnFiscalization");
        }
        QCOMPARE(D.ResultCode(), 0);
        shiftWithSale(0, 12345);
        shiftWithSale(2, 50000);
        QVERIFY(device()->setClockOffset(0));
        D.setPassword(Inspector);

        // What the register holds, raw in the fields; the placeholder says when one is empty.
        setText(&page, "edtRNM", QString());
        QCOMPARE(child<QLineEdit>(&page, "edtRNM")->placeholderText(), QStringLiteral("не задан"));
        QCOMPARE(child<QLineEdit>(&page, "edtINN")->placeholderText(), QStringLiteral("не задан"));
        Boxes none(QMessageBox::No); // the password was entered: no question
        click(&page, "btnGetFiscalizationParameters");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(text(&page, "edtRNM"), rnm);
        QCOMPARE(text(&page, "edtINN"), Inn);
        QCOMPARE(text(&page, "edtNewPasswordTI"), QString::number(Inspector));
        child<QSpinBox>(&page, "seRegistrationNumber")->setValue(2);
        click(&page, "btnGetFiscalizationParameters");
        QCOMPARE(D.ResultCode(), int(D_NODATA));
        QCOMPARE(text(&page, "edtDate"), QString());
        QCOMPARE(text(&page, "edtSessionNumber"), QString());
        QCOMPARE(text(&page, "edtRNM"), rnm);

        click(&page, "btnGetRangeDatesAndSessions");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(child<QSpinBox>(&page, "seFirstSessionNumber")->value(), 1);
        QCOMPARE(child<QSpinBox>(&page, "seLastSessionNumber")->value(), 2);
        QCOMPARE(child<QDateEdit>(&page, "dtpLastSessionDate")->date(), QDate::currentDate().addDays(2));

        // The long report by dates, stopped while it prints.
        child<QComboBox>(&page, "cbReportType")->setCurrentIndex(1);
        child<QDateEdit>(&page, "dtpFirstSessionDate")->setDate(QDate::currentDate().addDays(-3));
        child<QDateEdit>(&page, "dtpLastSessionDate")->setDate(QDate::currentDate().addDays(1));
        click(&page, "btnFiscalReportForDatesRange");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(child<QDateEdit>(&page, "dtpFirstSessionDate")->date(), QDate::currentDate());
        QCOMPARE(child<QSpinBox>(&page, "seLastSessionNumber")->value(), 1);
        QVERIFY(device()->setClockOffset(-3600 * 1000)); // the printer stands still
        click(&page, "btnInterruptFullReport");
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(onTape(QStringLiteral("ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ")));
        QVERIFY(onTape(QStringLiteral("ОТЧЕТ ПРЕРВАН")));
        click(&page, "btnInterruptFullReport");
        QCOMPARE(D.ResultCode(), int(D_WRONGSTATE));

        // The long report by shifts, printed to its end.
        QVERIFY(device()->setClockOffset(0));
        device()->clearPrintTape();
        child<QSpinBox>(&page, "seFirstSessionNumber")->setValue(1);
        child<QSpinBox>(&page, "seLastSessionNumber")->setValue(9);
        click(&page, "btnFiscalReportForSessionRange");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(child<QSpinBox>(&page, "seLastSessionNumber")->value(), 2);
        QVERIFY(device()->setClockOffset(60 * 1000));
        QCOMPARE(mode(), 4);
        QVERIFY(onTape(QStringLiteral("СМЕНА 0001"), QDate::currentDate().toString(QStringLiteral("dd.MM.yy"))));
        QVERIFY(onTape(QStringLiteral("СМЕНА 0002"), QDate::currentDate().addDays(2).toString(QStringLiteral("dd.MM.yy"))));
        QVERIFY(onTape(QStringLiteral("ИТОГ ПРОДАЖА"), QStringLiteral("=623.45")));
        QVERIFY(onTape(QStringLiteral("ОТЧЕТ ЗАВЕРШЕН")));
        click(&page, "btnPrintOperationalTaxReport");
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(onTape(QStringLiteral("ОПЕРАТИВНЫЙ ОТЧЕТ НИ")));

        // "НИ 2": the short report's sums, the activation of the control tape.
        child<QSpinBox>(&page2, "seFirstSessionNumber")->setValue(2);
        child<QSpinBox>(&page2, "seLastSessionNumber")->setValue(5);
        click(&page2, "btnGetShortReportInSessionRange");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(text(&page2, "edtSumm1"), D.AmountToStr(Currency::fromUnits(500)));
        QCOMPARE(text(&page2, "edtSumm3"), D.AmountToStr(Currency()));
        QCOMPARE(child<QSpinBox>(&page2, "seLastSessionNumber")->value(), 2);
        child<QDateEdit>(&page2, "dtpFirstSessionDate")->setDate(QDate::currentDate().addDays(5));
        child<QDateEdit>(&page2, "dtpLastSessionDate")->setDate(QDate::currentDate().addDays(6));
        click(&page2, "btnGetShortReportInDatesRange");
        QCOMPARE(D.ResultCode(), int(D_NODATA));
        QCOMPARE(text(&page2, "edtSumm1"), QString());
        click(&page2, "btnReadEKLZActivizationParams");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(text(&page2, "edtEKLZNumber").size(), 10);
        QCOMPARE(text(&page2, "edtSessionNumber"), QStringLiteral("0"));
        QCOMPARE(none.seen, QStringList());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QVERIFY(screenshot(&page, "taxofficer"));
        QVERIFY(screenshot(&page2, "taxofficer2"));
    }

    // A password not yet entered is asked for; a wrong one blocks the register until the right
    // one is given.
    void wrongPasswordBlocks()
    {
        fresh(QStringLiteral("fm"), errors);
        TDriver& D = Driver();
        TfmTaxOfficer2 page;
        D.setEnteredTaxPassword(0);
        D.setPassword(5);
        {
            Boxes no(QMessageBox::No);
            click(&page, "btnReadEKLZActivizationParams");
            QCOMPARE(no.seen, QStringList{QStringLiteral("Внимание!|") + passwordQuestion(5)});
        }
        QCOMPARE(sentCount(MethodId::ReadEKLZActivizationParams), 0);
        {
            Boxes yes(QMessageBox::Yes);
            click(&page, "btnReadEKLZActivizationParams");
        }
        QCOMPARE(D.ResultCode(), int(D_WRONGPASSWORD));
        QVERIFY(blocked());
        QCOMPARE(mode(), 5);
        D.setPassword(0);
        Boxes none(QMessageBox::No); // 0 is the entered password the driver knows
        click(&page, "btnGetShortReportInSessionRange");
        QCOMPARE(D.ResultCode(), int(D_NODATA)); // taken; the fiscal memory holds no shift yet
        QCOMPARE(none.seen, QStringList());
        QVERIFY(!blocked());
        QCOMPARE(mode(), 4);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
};

QTEST_MAIN(TstTaxOfficer)
#include "tst_taxofficer.moc"
