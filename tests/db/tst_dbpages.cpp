// The receipt database pages against the embedded register: a document found and printed again,
// a shift walked as a control tape and as a list of totals, with its endings.
#include "pages/db/db.h"
#include "pages/db/dbsession.h"

#include "../receipt/receipttest.h"
#include "protocol/resultcodes.h"
#include "shell/datetimetext.h"
#include "shell/errorbox.h"
#include "zelmor/driversettings.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace receipttest;
using zelmor::Currency;

namespace {

// One item of a receipt by the FN path paid in cash; its FD number.
qint64 receipt(int sign, const char* price)
{
    static const int legacy[] = {0, 0, 2, 1, 3};
    const Currency sum = *Currency::parse(QString::fromLatin1(price));
    TDriver& D = Driver();
    D.setCheckType(legacy[sign]);
    if (D.OpenCheck() != 0)
        return -1;
    D.setCheckType(sign);
    D.setQuantity(1);
    D.setPrice(sum);
    D.setSumm1Enabled(false);
    D.setTaxValueEnabled(false);
    D.setTax1(4);
    D.setDepartment(1);
    D.setPaymentTypeSign(4);
    D.setPaymentItemSign(1);
    D.setStringForPrinting(QStringLiteral("Товар"));
    if (D.FNOperation() != 0)
        return -1;
    D.setSumm1(sum);
    for (int i = 2; i <= 16; ++i)
        D.setProperty(QStringLiteral("Summ%1").arg(i), 0);
    D.setTaxType(1);
    D.setStringForPrinting(QString());
    return D.FNCloseCheckEx() == 0 ? D.DocumentNumber() : -1;
}

int countOf(const QStringList& l, const QString& code)
{
    return int(std::count(l.begin(), l.end(), code));
}

} // namespace

class TstDBPages : public QObject {
    Q_OBJECT
    QStringList errors;
    QList<qint64> receipts; // shift 1: a sale, a sale return, a purchase

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        freshState(errors);
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
        // The driver keeps the documents as they pass.
        zelmor::DatabaseSettings keep = zelmor::loadDatabaseSettings();
        keep.keepDocuments = true;
        zelmor::saveDatabaseSettings(keep);
        registerAndOpenShift();
        TDriver& D = Driver();
        D.setSumm1(Currency::fromUnits(1000));
        QCOMPARE(D.CashIncome(), 0);
        receipts << receipt(1, "10.50") << receipt(2, "3.00") << receipt(3, "7.25");
        QVERIFY(!receipts.contains(-1));
        // Shift 2 holds its opening document only.
        QCOMPARE(D.PrintReportWithCleaning(), 0);
        QCOMPARE(D.OpenSession(), 0);
    }
    void cleanupTestCase() { FreeDriver(); }
    void cleanup() { device()->clearInjections(); }

    void findAndPrint()
    {
        TfmDB page;
        auto* number = child<QLineEdit>(&page, "edtDocumentNumber");
        auto* sign = child<QLineEdit>(&page, "edtFiscalSign");
        auto* moment = child<QLineEdit>(&page, "edtDateTime");
        auto* shift = child<QLineEdit>(&page, "edtSessionNumber");
        auto* summ = child<QLineEdit>(&page, "edtSumm");
        auto* text = child<QPlainTextEdit>(&page, "memDocument");
        QCOMPARE(number->text(), QStringLiteral("0"));

        TDriver& D = Driver();
        D.setDocumentNumber(receipts[0]);
        QCOMPARE(D.FNFindDocument(), 0);
        const QString fiscalSign = D.FiscalSignAsString();
        const QString when = DateTimeText(D.Date(), D.Time());

        number->setText(QString::number(receipts[0]));
        click(&page, "btnFindDocument");
        QCOMPARE(D.ResultCode(), 0);
        QCOMPARE(sign->text(), fiscalSign);
        QCOMPARE(moment->text(), when);
        QCOMPARE(shift->text(), QStringLiteral("1"));
        QCOMPARE(summ->text(), D.AmountToStr(*Currency::parse(QStringLiteral("10.50"))));
        QVERIFY2(text->toPlainText().contains(QStringLiteral("Товар")), qPrintable(text->toPlainText()));

        // Not there: every result field empties.
        number->setText(QStringLiteral("9999"));
        click(&page, "btnFindDocument");
        QCOMPARE(D.ResultCode(), int(zelmor::E_DOCNOTFOUND));
        for (QLineEdit* e : {sign, moment, shift, summ})
            QVERIFY(e->text().isEmpty());
        QVERIFY(text->toPlainText().isEmpty());

        // Printed again: the copy is on the tape; only the sign and the moment are shown.
        device()->clearPrintTape();
        number->setText(QString::number(receipts[1]));
        click(&page, "btnPrintDocument");
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(!sign->text().isEmpty());
        QVERIFY(!moment->text().isEmpty());
        QVERIFY(shift->text().isEmpty() && summ->text().isEmpty() && text->toPlainText().isEmpty());
        QVERIFY2(device()->printTape().join(u'\n').contains(QStringLiteral("Товар")), qPrintable(device()->printTape().join(u'\n')));

        // A number that is no number: the conversion error, nothing sent.
        number->setText(QStringLiteral("12a"));
        device()->clearCommandLog();
        click(&page, "btnFindDocument");
        QCOMPARE(errors.size(), 1);
        QVERIFY(sent().isEmpty());
        errors.clear();
    }

    void readFromFN()
    {
        QTemporaryDir dir;
        TfmDB page;
        child<QLineEdit>(&page, "edtDBFilePath")->setText(dir.path());
        click(&page, "btnReadDocumentsFromFN");
        TDriver& D = Driver();
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(D.DocumentCount() >= receipts.last());
        QVERIFY2(child<QPlainTextEdit>(&page, "memDocument")->toPlainText().endsWith(QString::number(D.DocumentCount())),
                 qPrintable(child<QPlainTextEdit>(&page, "memDocument")->toPlainText()));
        // The folder now answers by itself for the shift.
        child<QLineEdit>(&page, "edtDocumentNumber")->setText(QString::number(receipts[2]));
        click(&page, "btnFindDocument");
        QCOMPARE(child<QLineEdit>(&page, "edtSumm")->text(), D.AmountToStr(*Currency::parse(QStringLiteral("7.25"))));
    }

    void shiftTotals()
    {
        TfmDBSession page;
        auto* memo = child<QPlainTextEdit>(&page, "Memo");
        auto* shift = child<QLineEdit>(&page, "edtSessionNumber");
        QCOMPARE(shift->text(), QStringLiteral("1"));
        Boxes boxes;
        click(&page, "btnSessionTotals");
        TDriver& D = Driver();
        QCOMPARE(D.ResultCode(), 0); // the end of the shift was cleared
        const QStringList l = lines(memo);
        QCOMPARE(l.size(), 4 * 3);
        const char* words[] = {"ПРИХОД", "ВОЗВРАТ ПРИХОДА", "РАСХОД"};
        const char* totals[] = {"10,50", "3,00", "7,25"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(l[4 * i], QStringLiteral("СМЕНА 1/ФД %1").arg(receipts[i]));
            QVERIFY2(l[4 * i + 1].endsWith(QStringLiteral("  КАССОВЫЙ ЧЕК/") + QString::fromUtf8(words[i])), qPrintable(l[4 * i + 1]));
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d  ")).match(l[4 * i + 1]).hasMatch(), qPrintable(l[4 * i + 1]));
            QCOMPARE(QString(l[4 * i + 2]).replace(u'.', u','), QStringLiteral("ИТОГ =") + QString::fromUtf8(totals[i]));
            QCOMPARE(l[4 * i + 3], QString());
        }
        QVERIFY(boxes.seen.isEmpty());

        // Shift 2 has its opening only: nothing listed, and no "not found" either.
        shift->setText(QStringLiteral("2"));
        click(&page, "btnSessionTotals");
        QVERIFY(lines(memo).isEmpty());
        QVERIFY(boxes.seen.isEmpty());

        shift->setText(QStringLiteral("77"));
        click(&page, "btnSessionTotals");
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].endsWith(QStringLiteral("|Нет найденных документов")), qPrintable(boxes.seen[0]));
        QVERIFY(errors.isEmpty());
    }

    void controlTape()
    {
        TfmDBSession page;
        auto* shift = child<QLineEdit>(&page, "edtSessionNumber");
        auto* stop = child<QPushButton>(&page, "btnStop");
        TDriver& D = Driver();
        const QString feed = codeText(MethodId::FeedDocument);
        const QString finish = codeText(MethodId::FinishDocument);
        Boxes boxes;

        // The whole of shift 1: every document printed, each followed by a feed, then one finish.
        device()->clearCommandLog();
        device()->clearPrintTape();
        click(&page, "btnPrintTape");
        QCOMPARE(D.ResultCode(), 0);
        QStringList log = sent();
        const int documents = countOf(log, feed);
        QVERIFY2(documents >= 4, qPrintable(log.join(u' '))); // the opening, three receipts, the closing report
        QCOMPARE(countOf(log, finish), 1);
        QVERIFY(!stop->isEnabled());
        QVERIFY(device()->printTape().join(u'\n').contains(QStringLiteral("Товар")));

        // An empty shift: the message, and no finish.
        shift->setText(QStringLiteral("77"));
        device()->clearCommandLog();
        click(&page, "btnPrintTape");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(countOf(sent(), finish), 0);
        boxes.seen.clear();

        // A printing error after the first document: the error stays shown, nothing finishes,
        // and no "not found".
        shift->setText(QStringLiteral("1"));
        device()->injectResult(codeOf(MethodId::FeedDocument), 0x6B, 1);
        device()->clearCommandLog();
        click(&page, "btnPrintTape");
        QCOMPARE(D.ResultCode(), 0x6B);
        QCOMPARE(countOf(sent(), finish), 0);
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(!stop->isEnabled());

        // "Прервать" ends the walk after the document in progress; what was printed is finished.
        QTimer::singleShot(0, stop, [stop] {
            QVERIFY(stop->isEnabled());
            stop->click();
        });
        device()->clearCommandLog();
        click(&page, "btnPrintTape");
        log = sent();
        QVERIFY2(countOf(log, feed) >= 1 && countOf(log, feed) < documents, qPrintable(log.join(u' ')));
        QCOMPARE(countOf(log, finish), 1);
        QCOMPARE(D.ResultCode(), 0);
        QVERIFY(!stop->isEnabled());
        QVERIFY(errors.isEmpty());
    }
};

QTEST_MAIN(TstDBPages)
#include "tst_dbpages.moc"
