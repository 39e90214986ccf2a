// Choosing a computer by name.
#include "shell/hostnamedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include "modalhelper.h"

#include <QtTest>

#include <functional>

namespace {


// Finds a push button of the dialog by its object name; returns null when there is none.
QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The dialog's name field is the combo box named cbComputerName.
QComboBox* combo(QWidget* dialog)
{
    return dialog->findChild<QComboBox*>(QStringLiteral("cbComputerName"));
}

} // namespace

class TestHostNameDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void validNames_data();
    void validNames();
    void prefilled();
    void okReturnsTrimmedName();
    void cancelKeepsName();
    void invalidNameKeepsDialogOpen_data();
    void invalidNameKeepsDialogOpen();
};

void TestHostNameDialog::validNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    QTest::newRow("localhost") << "localhost" << true;
    QTest::newRow("hyphen inside") << "kkt-1" << true;
    // Underscores are accepted in names.
    QTest::newRow("underscore, as Windows names have") << "CASH_01" << true;
    QTest::newRow("dotted") << "server.example.com" << true;
    // A single trailing dot is allowed, but a dot alone is not.
    QTest::newRow("trailing root dot") << "server.example.com." << true;
    // A label may hold up to 63 characters; 64 is refused below.
    QTest::newRow("label of 63") << QString(63, u'a') << true;
    QTest::newRow("IPv4") << "192.168.0.1" << true;
    QTest::newRow("IPv4 bounds") << "255.255.255.255" << true;
    QTest::newRow("IPv6 loopback") << "::1" << true;
    QTest::newRow("IPv6 full") << "2001:db8::8a2e:370:7334" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot alone") << "." << false;
    QTest::newRow("blank inside") << "my host" << false;
    QTest::newRow("leading hyphen") << "-abc" << false;
    QTest::newRow("trailing hyphen") << "abc-" << false;
    QTest::newRow("empty label") << "a..b" << false;
    QTest::newRow("label of 64") << QString(64, u'a') << false;
    // Five labels of 60 letters, each with its dot, plus a final letter make 306 characters, past
    // the limit of 253.
    QTest::newRow("longer than 253") << (QString(60, u'a') + u'.').repeated(5) + u'a' << false;
    QTest::newRow("Cyrillic") << QStringLiteral("касса") << false;
    QTest::newRow("IPv4 part above 255") << "256.1.1.1" << false;
    // Dotted names made only of numbers must be four parts, each at most 255.
    QTest::newRow("three numeric parts") << "1.2.3" << false;
    QTest::newRow("five numeric parts") << "1.2.3.4.5" << false;
    // IPv6 allows only one double colon, and only hex digit groups.
    QTest::newRow("two double colons") << "1::2::3" << false;
    QTest::newRow("not hex") << "gggg::1" << false;
    QTest::newRow("URL") << "http://host" << false;
    // A port after a colon is refused.
    QTest::newRow("port attached") << "host:4000" << false;
}

void TestHostNameDialog::validNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(IsValidHostName(name), valid);
}

void TestHostNameDialog::prefilled()
{
    // The dialog takes a parent, the name to show first and the title for its label.
    HostNameDialog dialog(nullptr, QStringLiteral("kkt-server"), QStringLiteral("Сервер печати"));
    QComboBox* c = combo(&dialog);
    QVERIFY(c);
    QVERIFY(c->isEditable());
    QCOMPARE(c->currentText(), QStringLiteral("kkt-server"));
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    QVERIFY(items.contains(QStringLiteral("localhost")));
    QVERIFY(items.contains(QSysInfo::machineHostName()));
    // localhost is listed once, not repeated.
    QCOMPARE(items.count(QStringLiteral("localhost")), 1);
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblTitle"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Сервер печати"));
    QVERIFY(button(&dialog, "btnCancel"));
    QCOMPARE(button(&dialog, "btnCancel")->text(), QStringLiteral("Отмена"));
}

void TestHostNameDialog::okReturnsTrimmedName()
{
    QString name = QStringLiteral("old");
    // The callback is set up before BrowseComputer shows the dialog, because that call returns
    // only after the dialog is closed.
    onModal([](QWidget* w) {
        combo(w)->setCurrentText(QStringLiteral("  192.168.1.10 "));
        button(w, "btnOK")->click();
    });
    // Blanks around the typed name are trimmed before it is written back into name.
    QVERIFY(BrowseComputer(nullptr, name, QStringLiteral("Компьютер")));
    QCOMPARE(name, QStringLiteral("192.168.1.10"));
}

void TestHostNameDialog::cancelKeepsName()
{
    QString name = QStringLiteral("old");
    onModal([](QWidget* w) {
        combo(w)->setCurrentText(QStringLiteral("other"));
        button(w, "btnCancel")->click();
    });
    // Cancel returns false and leaves name as it was.
    QVERIFY(!BrowseComputer(nullptr, name, QStringLiteral("Компьютер")));
    QCOMPARE(name, QStringLiteral("old"));
}

void TestHostNameDialog::invalidNameKeepsDialogOpen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("invalid") << "bad name!";
    // A name of blanks only trims to empty and must be refused as well.
    QTest::newRow("blanks only") << "   ";
}

void TestHostNameDialog::invalidNameKeepsDialogOpen()
{
    QFETCH(QString, typed);
    QString name = QStringLiteral("old");
    QString message;
    bool stillOpen = false;
    onModal([&](QWidget* dialog) {
        // The warning comes up over the dialog; note it, close it, then finish with a valid name.
        onModal(
            [&, dialog](QWidget* box) {
                if (auto* mb = qobject_cast<QMessageBox*>(box))
                    message = mb->text();
                box->close();
                // Queued with the dialog as context, so it runs after the warning's close has been
                // processed and while the dialog's own loop is running.
                QTimer::singleShot(0, dialog, [&, dialog] {
                    // If the bad name had closed the dialog it would no longer be visible here.
                    stillOpen = dialog->isVisible();
                    combo(dialog)->setCurrentText(QStringLiteral("good-name"));
                    button(dialog, "btnOK")->click();
                });
            },
            dialog);
        combo(dialog)->setCurrentText(typed);
        button(dialog, "btnOK")->click();
    });
    QVERIFY(BrowseComputer(nullptr, name, QStringLiteral("Компьютер")));
    QVERIFY(!message.isEmpty());
    // A name of blanks only is not required to appear in the message.
    if (!typed.trimmed().isEmpty())
        QVERIFY2(message.contains(typed), qPrintable(message));
    QVERIFY(stillOpen);
    QCOMPARE(name, QStringLiteral("good-name"));
}

QTEST_MAIN(TestHostNameDialog)
#include "tst_hostnamedialog.moc"
