// The additional payment dialogs: amounts parsed from their edits, kept across restarts.
#include "pages/print/expayments.h"
#include "shell/controlparams.h"
#include "shell/operation.h"
#include "testenv.h"

#include <QLineEdit>
#include <QtTest>

using zelmor::Currency;

class TstExPayments : public QObject {
    Q_OBJECT
    QStringList errors;

private Q_SLOTS:
    void initTestCase()
    {
        testenv::isolate();
        // Errors are collected instead of shown, so each test can count them and read their text.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        errors.clear();
        // Removing every stored key before each test makes each dialog start from empty amounts,
        // not from values an earlier test saved.
        OpenParamSettings()->remove(QString());
    }

    void amountsComeBackAfterARestart()
    {
        {
            // This dialog numbers its edits from 5 to 16, and an amount no edit has set yet is an
            // empty Currency.
            TfmExPayments2 d;
            QCOMPARE(d.First(), 5);
            QCOMPARE(d.Last(), 16);
            QCOMPARE(d.Summ(5), Currency());
            // The blank groups thousands and the comma marks the decimals, so "1 234,56" becomes
            // 123456 kopecks.
            d.Edit(5)->setText(QStringLiteral("1 234,56"));
            d.Edit(16)->setText(QStringLiteral("7"));
            // Accepting stores the edits; the dialog built after this scope closes has to read
            // them back.
            d.accept();
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.Summ(5), Currency::fromKopecks(123456));
        }
        TfmExPayments2 d;
        QCOMPARE(d.Edit(5)->text(), QStringLiteral("1 234,56"));
        QCOMPARE(d.Summ(5), Currency::fromKopecks(123456)); // parsed again on creation
        QCOMPARE(d.Summ(16), Currency::fromUnits(7));
        QVERIFY(errors.isEmpty());
    }

    // Edits parse in order: those before a bad one are stored, and the dialog stays open.
    void badAmountKeepsTheDialogOpen()
    {
        TfmExPayments d;
        d.Edit(3)->setText(QStringLiteral("10"));
        d.Edit(4)->setText(QStringLiteral("десять"));
        d.Edit(5)->setText(QStringLiteral("5"));
        // The result is set to Rejected first, so a result still Rejected after accept shows the
        // dialog did not close.
        d.setResult(QDialog::Rejected);
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.Summ(3), Currency::fromUnits(10));
        // Edit 5 comes after the bad edit 4, so it is never parsed and its amount stays empty.
        QCOMPARE(d.Summ(5), Currency());
        QCOMPARE(errors.size(), 1);
        // The error names the field by its quoted label.
        QVERIFY2(errors[0].contains(QStringLiteral("\"Сумма 4\"")), qPrintable(errors[0]));
    }
};

QTEST_MAIN(TstExPayments)
#include "tst_expayments.moc"
