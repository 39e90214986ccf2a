// "Полное состояние": the whole listing against the embedded register, how it ends (93 from the
// tables, any other code, 51 from the operation registers, "Прервать"), the battery line shared
// with the long status, and saving with filters that match files.
#include "connecttest.h"
#include "pages/connect/devicestatus.h"
#include "pages/connect/fullstatus.h"
#include "shell/format.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"
#include "zelmor/zelmor.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

using namespace connecttest;
using zelmor::MethodId;

namespace {
const QString Sep = separator(52);
const QString Silent = QString::fromUtf8(EAbort().what());

std::uint16_t codeOf(MethodId id) { return zelmor::methodInfo(id).code; }

int countStarting(const QStringList& l, const QString& prefix)
{
    return int(std::count_if(l.begin(), l.end(), [&](const QString& s) { return s.startsWith(prefix); }));
}

// What the register has, asked by a driver of the test's own.
struct Expected {
    int tables = 0;
    int operationRegisters = 0;
};
Expected askRegister()
{
    zelmor::Zelmor d;
    Expected e;
    for (int n = 1; n < 256; ++n) {
        d.setTableNumber(n);
        if (d.GetTableStruct() != 0)
            break;
        ++e.tables;
    }
    for (int i = 0; i < 256; ++i) {
        d.setRegisterNumber(i);
        if (d.GetOperationReg() != 0)
            break;
        ++e.operationRegisters;
    }
    return e;
}
} // namespace

class TstFullStatus : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    QStringList errors;

    void checkButtonsAtRest(TfmFullStatus& page)
    {
        QVERIFY(child<QPushButton>(&page, "btnRead")->isEnabled());
        QVERIFY(child<QPushButton>(&page, "btnSave")->isEnabled());
        QVERIFY(!child<QPushButton>(&page, "btnStop")->isEnabled());
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init() { freshState(errors); }
    void cleanupTestCase() { FreeDriver(); }

    void wholeListing()
    {
        const Expected e = askRegister();
        TfmFullStatus page;
        checkButtonsAtRest(page);
        click(&page, "btnRead");
        const QStringList l = lines(page.Memo());
        QCOMPARE(l.mid(0, 4), (QStringList{"", Sep, " Полное состояние", Sep}));
        for (const char* heading : {" Запрос состояния:", " Краткий запрос состояния:", " Параметры принтера:", " ТАБЛИЦЫ:",
                                       " ДЕНЕЖНЫЕ РЕГИСТРЫ:", " ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"})
            QCOMPARE(l.count(QString::fromUtf8(heading)), 1);
        QVERIFY(e.tables > 10);
        QCOMPARE(countStarting(l, " ТАБЛИЦА "), e.tables);
        QVERIFY(l.contains(" ТАБЛИЦА 2. Кассиры и администраторы. Рядов:30 Полей:3"));
        QVERIFY(l.contains(" 30.01. ПАРОЛЬ:30"));
        // The mode line of the full status: a blank and the number.
        QVERIFY(l.contains(" 4, Закрытая смена"));
        QVERIFY(l.contains(nameValue("Интерфейс подключения", "0", 24)));
        const int cash = int(l.indexOf(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
        QCOMPARE(l[cash + 1], separator(54));
        QVERIFY2(l[cash + 2].startsWith("   0."), qPrintable(l[cash + 2]));
        QVERIFY2(l[cash + 2 + 255].startsWith(" 255."), qPrintable(l[cash + 2 + 255]));
        const int ops = int(l.indexOf(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
        QCOMPARE(l[ops - 1], Sep);
        QCOMPARE(l[ops - 2], QString());
        // Up to the register's last operation register (51 after it), then the closing line.
        QVERIFY(e.operationRegisters > 0);
        QCOMPARE(l.size(), ops + 2 + e.operationRegisters + 1);
        QCOMPARE(l.last(), Sep);
        // A normal end: success in the result line, and the bytes of the last register read.
        TDriver& d = Driver();
        QCOMPARE(d.ResultCode(), 0);
        zelmor::FieldValues in;
        in.set(zelmor::PropId::RegisterNumber, e.operationRegisters - 1);
        const QByteArray last = zelmor::wire::encodeCommand(zelmor::methodInfo(MethodId::GetOperationReg), quint32(d.Password()), in);
        QCOMPARE(d.ECRInput(), zelmor::wire::toHex(last));
        QVERIFY2(d.ECROutput().startsWith(QStringLiteral("00 ")), qPrintable(d.ECROutput()));
        checkButtonsAtRest(page);
        QVERIFY(errors.isEmpty());
    }

    // How the listing ends: 93 anywhere in the tables is their normal end; another code ends
    // everything with the abort's message last.
    void endings_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("registersListed");
        QTest::addColumn<QString>("last");
        QTest::newRow("93 for the first table") << int(MethodId::GetTableStruct) << 93 << true << Sep;
        QTest::newRow("93 for a field") << int(MethodId::GetFieldStruct) << 93 << true << Sep;
        QTest::newRow("93 reading a cell") << int(MethodId::ReadTable) << 93 << true << Sep;
        QTest::newRow("another code in the tables") << int(MethodId::ReadTable) << 1 << false << Silent;
        QTest::newRow("a cash register fails")
            << int(MethodId::GetCashReg) << 0x37 << false
            << QStringLiteral("<Прервано в результате ошибки: 55 %1>").arg(zelmor::resultCodeDescription(0x37));
        QTest::newRow("51 from the first operation register") << int(MethodId::GetOperationReg) << 51 << true << Sep;
        QTest::newRow("another code from an operation register") << int(MethodId::GetOperationReg) << 2 << true << Silent;
        QTest::newRow("the short status fails") << int(MethodId::GetShortECRStatus) << 0x37 << false << Silent;
    }
    void endings()
    {
        QFETCH(int, method);
        QFETCH(int, code);
        QFETCH(bool, registersListed);
        QFETCH(QString, last);
        device()->injectResult(codeOf(MethodId(method)), code, 1);
        TfmFullStatus page;
        click(&page, "btnRead");
        const QStringList l = lines(page.Memo());
        QCOMPARE(l.last(), last);
        QCOMPARE(l.contains(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"), registersListed);
        if (method == int(MethodId::GetTableStruct))
            QCOMPARE(countStarting(l, " ТАБЛИЦА "), 0);
        if (method == int(MethodId::GetOperationReg) && code == 51)
            QCOMPARE(l[l.indexOf(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:") + 2], Sep);
        // Only a listing that ended normally leaves success in the result line.
        QCOMPARE(Driver().ResultCode() == 0, last == Sep);
        checkButtonsAtRest(page);
        QVERIFY(errors.isEmpty());
    }

    // "Прервать" while the cash registers are listed: the stop line is last, and the page is
    // ready for the next run.
    void stopDuringTheCashRegisters()
    {
        TfmFullStatus page;
        auto* stop = child<QPushButton>(&page, "btnStop");
        bool pressed = false;
        bool stopWasEnabled = false;
        connect(page.Memo(), &QPlainTextEdit::textChanged, &page, [&] {
            if (pressed)
                return;
            if (page.Memo()->document()->lastBlock().text().startsWith(QStringLiteral("   3."))) {
                pressed = true;
                stopWasEnabled = stop->isEnabled();
                stop->click();
            }
        });
        click(&page, "btnRead");
        QVERIFY(pressed);
        QVERIFY(stopWasEnabled);
        const QStringList l = lines(page.Memo());
        QCOMPARE(l.last(), QStringLiteral("<Прервано пользователем>"));
        QVERIFY(l.contains(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
        QVERIFY(!l.contains(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
        QCOMPARE(countStarting(l, "   4."), 0); // nothing past the next check
        checkButtonsAtRest(page);

        // The next run starts with the flag cleared and runs to its end.
        click(&page, "btnRead");
        QCOMPARE(lines(page.Memo()).last(), Sep);
    }

    // Both pages show the same on the battery line: the charge above 80 % is no low battery.
    void batteryLineAgreesWithTheLongStatus()
    {
        device()->setProfile(QStringLiteral("fm"));
        TfmDeviceStatus status;
        click(&status, "btnLongRequest");
        TfmFullStatus full;
        click(&full, "btnRead");
        const QString label = QStringLiteral("Батарея ФП заряжена более 80 %");
        const QString expected = Driver().IsBatteryLow() ? QStringLiteral("[нет]") : QStringLiteral("[да]");
        QVERIFY(lines(status.Memo()).contains(nameValue(label, expected, 33)));
        QVERIFY(lines(full.Memo()).contains(nameValue(label, expected, 33)));
        // Without FN the fiscal memory lines are there, the short part reports its error codes.
        QVERIFY(lines(full.Memo()).contains(nameValue("Ошибка ФП", "0", 24)));
    }

    // The filters match files, and what is saved is the memo.
    void saveWithRealFilters()
    {
        TfmFullStatus page;
        click(&page, "btnRead");
        const QString path = testenv::isolate().path() + QStringLiteral("/status.txt");
        QStringList filters;
        QTimer::singleShot(200, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg) { // not the save dialog: out of the way, the test fails below
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            filters = dlg->nameFilters();
            dlg->setDirectory(QFileInfo(path).absolutePath());
            // Typed without the suffix: the text filter adds it.
            dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("status"));
            static_cast<QDialog*>(dlg)->accept();
        });
        click(&page, "btnSave");
        QVERIFY(!filters.isEmpty());
        QStringList patterns;
        for (const QString& f : filters) {
            const auto m = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(f);
            QVERIFY2(m.hasMatch(), qPrintable(f));
            patterns << m.captured(1).split(u' ');
        }
        QVERIFY(QDir::match(patterns.first(), QStringLiteral("status.txt")));
        QVERIFY(!QDir::match(patterns.first(), QStringLiteral("status.png")));
        QVERIFY(QDir::match(patterns.last(), QStringLiteral("status.png")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), page.Memo()->toPlainText() + u'\n');
    }
};

QTEST_MAIN(TstFullStatus)
#include "tst_fullstatus.moc"
