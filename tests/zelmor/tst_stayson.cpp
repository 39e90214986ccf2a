// The embedded register is a box that stays on while programs come and go: zelmorctl opens a
// receipt, adds items and closes it in separate processes, and a marking code is sent, checked,
// accepted and sold across processes; only a process killed with a receipt open is a power cut,
// which cancels it at the next start.
#include "testenv.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

// Passed as KKTRegistrationNumber with the INN in initTestCase, and every later test relies on
// that registration having succeeded.
const QString Rnm = QStringLiteral("0000000001063583"); // over the INN below and no factory number

// Outcome of one zelmorctl run. status stays -1 unless the process exited normally within the
// timeout, and out holds stdout followed by stderr, so a hang or crash is told apart from a
// non-zero exit code.
struct Ctl {
    int status = -1;
    QString out;
};

} // namespace

// Drives zelmorctl as separate child processes that share the environment captured in
// initTestCase. Register state must therefore survive between runs, and slots run in declared
// order against the same register.
class TstStaysOn : public QObject {
    Q_OBJECT

    QProcessEnvironment m_env;

    // Starts zelmorctl from ZELMOR_TEST_BIN with the test environment, putting set Password=30
    // before the caller's arguments. The QProcess is parented to the test object, but callers
    // delete it themselves once done.
    QProcess* start(const QStringList& args)
    {
        auto* p = new QProcess(this);
        p->setProcessEnvironment(m_env);
        p->start(qEnvironmentVariable("ZELMOR_TEST_BIN") + QStringLiteral("/zelmorctl"), QStringList{QStringLiteral("set"), QStringLiteral("Password=30")} + args);
        return p;
    }
    // Runs one zelmorctl command to completion, waiting at most 30 seconds for it.
    Ctl ctl(const QStringList& args)
    {
        QProcess* p = start(args);
        Ctl c;
        // A timeout or a crash leaves status at -1, so every check for status == 0 fails instead
        // of reading an exit code that does not apply.
        if (p->waitForFinished(30000) && p->exitStatus() == QProcess::NormalExit)
            c.status = p->exitCode();
        // Output is read even on failure so the QVERIFY2 messages can show what the program said.
        c.out = QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError());
        delete p;
        return c;
    }
    // The value zelmorctl printed for `get NAME`.
    static QString value(const Ctl& c, const QString& name)
    {
        // The first line of the form NAME=... wins; for Summ1 the line Summ1=125.5 gives 125.5. A
        // missing name yields an empty string, which toInt turns into 0.
        for (const QString& line : c.out.split(u'\n'))
            if (line.startsWith(name + u'='))
                return line.mid(name.size() + 1);
        return {};
    }
    // Arguments for one FNOperation sale line: quantity 1 at the given price, tax 1, department 1,
    // payment type 4. paymentItem defaults to 1, and the marking test passes 33.
    QStringList item(const QString& name, const QString& price, int paymentItem = 1)
    {
        return {QStringLiteral("CheckType=1"), QStringLiteral("StringForPrinting=") + name, QStringLiteral("Price=") + price,
                QStringLiteral("Quantity=1"), QStringLiteral("Tax1=1"), QStringLiteral("Department=1"), QStringLiteral("PaymentTypeSign=4"),
                QStringLiteral("PaymentItemSign=%1").arg(paymentItem), QStringLiteral("call"), QStringLiteral("FNOperation")};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The environment is captured after isolate, so whatever isolate sets in this process
        // reaches every child started later.
        QTemporaryDir& dir = testenv::isolate();
        m_env = QProcessEnvironment::systemEnvironment();
        // Registers the register once for the whole run; the receipts and documents below need it.
        const Ctl reg = ctl({QStringLiteral("INN=7728168971"), QStringLiteral("KKTRegistrationNumber=") + Rnm, QStringLiteral("TaxType=1"),
                             QStringLiteral("WorkMode=0"), QStringLiteral("call"), QStringLiteral("FNBuildRegistrationReport")});
        QVERIFY2(reg.status == 0, qPrintable(reg.out));
        Q_UNUSED(dir);
    }

    void receiptAcrossPrograms()
    {
        // Open, each sale and the close are separate processes, so the open receipt and its lines
        // must persist in the register between them.
        Ctl c = ctl({QStringLiteral("CheckType=0"), QStringLiteral("call"), QStringLiteral("OpenCheck")});
        QVERIFY2(c.status == 0, qPrintable(c.out));
        c = ctl(item(QStringLiteral("Хлеб"), QStringLiteral("45.5")));
        QVERIFY2(c.status == 0, qPrintable(c.out));
        c = ctl(item(QStringLiteral("Молоко"), QStringLiteral("80")));
        QVERIFY2(c.status == 0, qPrintable(c.out));
        // Subtotal of the two lines: 45.5 + 80 = 125.5.
        c = ctl({QStringLiteral("call"), QStringLiteral("CheckSubTotal"), QStringLiteral("get"), QStringLiteral("Summ1")});
        QVERIFY2(c.status == 0 && value(c, QStringLiteral("Summ1")) == u"125.5", qPrintable(c.out));
        // Paying 200 against 125.5 must give change 74.5, and the document number is read from the
        // same run.
        c = ctl({QStringLiteral("Summ1=200"), QStringLiteral("TaxType=1"), QStringLiteral("call"), QStringLiteral("FNCloseCheckEx"), QStringLiteral("get"),
                 QStringLiteral("Change"), QStringLiteral("DocumentNumber")});
        QVERIFY2(c.status == 0 && value(c, QStringLiteral("Change")) == u"74.5", qPrintable(c.out));
        const QString number = value(c, QStringLiteral("DocumentNumber"));
        // Finding the closed receipt by the number FNCloseCheckEx printed, in yet another process,
        // shows the sum was stored and not just held in one program.
        c = ctl({QStringLiteral("DocumentNumber=") + number, QStringLiteral("call"), QStringLiteral("FNFindDocument"), QStringLiteral("get"),
                 QStringLiteral("Summ1")});
        QVERIFY2(c.status == 0 && value(c, QStringLiteral("Summ1")) == u"125.5", qPrintable(c.out));
    }

    void markingCodeAcrossPrograms()
    {
        // Built from string pieces so the \x1d bytes stay as they are, then handed over as hex so
        // those bytes and the special characters survive the command line.
        const QByteArray code = "0104601234567893215aB&c!dEf%gHi\x1d" "91EE07\x1d" "92" + QByteArray(88, 'Q');
        const QString hex = QStringLiteral("BarcodeHex=") + QString::fromLatin1(code.toHex());
        // The same code goes through send, check and accept in three separate processes, so the
        // register must keep it between them.
        Ctl c = ctl({hex, QStringLiteral("ItemStatus=1"), QStringLiteral("call"), QStringLiteral("FNSendItemBarcode")});
        QVERIFY2(c.status == 0, qPrintable(c.out));
        c = ctl({hex, QStringLiteral("ItemStatus=1"), QStringLiteral("call"), QStringLiteral("FNCheckItemBarcode")});
        QVERIFY2(c.status == 0, qPrintable(c.out));
        c = ctl({QStringLiteral("call"), QStringLiteral("FNAcceptMakringCode")});
        QVERIFY2(c.status == 0, qPrintable(c.out));
        c = ctl({QStringLiteral("CheckType=0"), QStringLiteral("call"), QStringLiteral("OpenCheck")});
        QVERIFY2(c.status == 0, qPrintable(c.out));
        // The sale happens in a later process than the acceptance and uses payment item 33 instead
        // of the default 1.
        c = ctl(item(QStringLiteral("Обувь"), QStringLiteral("1500"), 33));
        QVERIFY2(c.status == 0, qPrintable(c.out));
        c = ctl({QStringLiteral("Summ1=1500"), QStringLiteral("TaxType=1"), QStringLiteral("call"), QStringLiteral("FNCloseCheckEx"), QStringLiteral("get"),
                 QStringLiteral("DocumentNumber")});
        QVERIFY2(c.status == 0, qPrintable(c.out));
        // The code went with the item into the document.
        c = ctl({QStringLiteral("DocumentNumber=") + value(c, QStringLiteral("DocumentNumber")), QStringLiteral("RequestDocumentType=0"),
                 QStringLiteral("ShowTagNumber=1"), QStringLiteral("call"), QStringLiteral("FNGetDocumentAsString"), QStringLiteral("get"),
                 QStringLiteral("StringForPrinting")});
        // The whole output is searched for (1163) rather than one get value, with ShowTagNumber=1
        // set for the document request.
        QVERIFY2(c.status == 0 && c.out.contains(QStringLiteral("(1163)")), qPrintable(c.out));
    }

    // Killed with a receipt open, the program took the register down with it: the next start
    // cancels the receipt, counts it cancelled, and the shift goes on.
    void killedProgramIsAPowerCut()
    {
        // Reads operation register 76 in its own process; the test only relies on it rising by
        // exactly one per receipt cancelled at start.
        const auto cancelled = [&] {
            const Ctl c = ctl({QStringLiteral("RegisterNumber=76"), QStringLiteral("call"), QStringLiteral("GetOperationReg"), QStringLiteral("get"),
                               QStringLiteral("ContentsOfOperationRegister")});
            return value(c, QStringLiteral("ContentsOfOperationRegister")).toInt();
        };
        const int before = cancelled();
        // One process opens a receipt, sells a line, then waits 60 seconds, so it is still alive
        // with the receipt open when it is killed.
        QProcess* p = start(QStringList{QStringLiteral("CheckType=0"), QStringLiteral("call"), QStringLiteral("OpenCheck"), QStringLiteral("set")}
                            + item(QStringLiteral("Сыр"), QStringLiteral("300")) + QStringList{QStringLiteral("wait"), QStringLiteral("60000")});
        QByteArray out;
        QElapsedTimer t;
        t.start();
        // Polls in 100 ms steps for at most 20 seconds until the sale's result line appears,
        // stopping early if the process has already ended.
        while (!out.contains("FNOperation: 0") && t.elapsed() < 20000 && p->state() != QProcess::NotRunning) {
            p->waitForReadyRead(100);
            out += p->readAllStandardOutput();
        }
        // The kill must come after FNOperation reported 0, otherwise a different state would be
        // tested. SIGKILL then gives the program no chance to close or cancel the receipt itself.
        QVERIFY2(out.contains("FNOperation: 0"), out.constData());
        ::kill(pid_t(p->processId()), SIGKILL);
        p->waitForFinished(5000);
        delete p;
        // This fresh start is where the receipt left open by the killed program must be cancelled;
        // ECRMode 2 is what the test expects afterwards.
        const Ctl st = ctl({QStringLiteral("call"), QStringLiteral("GetShortECRStatus"), QStringLiteral("get"), QStringLiteral("ECRMode")});
        QVERIFY2(st.status == 0 && value(st, QStringLiteral("ECRMode")).toInt() == 2, qPrintable(st.out));
        // Exactly one more cancelled receipt than before the kill.
        QCOMPARE(cancelled(), before + 1);
        // A program that ends normally with a receipt open leaves it open: it is no power cut.
        Ctl c = ctl({QStringLiteral("CheckType=0"), QStringLiteral("call"), QStringLiteral("OpenCheck")});
        QVERIFY2(c.status == 0, qPrintable(c.out));
        c = ctl({QStringLiteral("call"), QStringLiteral("GetShortECRStatus"), QStringLiteral("get"), QStringLiteral("ECRMode")});
        // ECRMode 8 here, not 2, shows the receipt stayed open after a normal exit, and the
        // cancelled count must not have moved.
        QVERIFY2(value(c, QStringLiteral("ECRMode")).toInt() == 8, qPrintable(c.out));
        QCOMPARE(cancelled(), before + 1);
        // Cancels the open receipt by hand so the register is not left with a receipt open.
        c = ctl({QStringLiteral("call"), QStringLiteral("SysAdminCancelCheck")});
        QVERIFY2(c.status == 0, qPrintable(c.out));
    }
};

QTEST_GUILESS_MAIN(TstStaysOn)
#include "tst_stayson.moc"
