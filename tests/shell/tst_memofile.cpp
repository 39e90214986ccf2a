// Saving memo lines to a text file.
#include "shell/memofile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include "modalhelper.h"

#include <QtTest>

#include <functional>

namespace {

#ifdef Q_OS_WIN
// Expected bytes put this line end after every line: CR LF on Windows and LF elsewhere, so the
// tests expect WriteLinesToFile to end lines the platform's way.
const QByteArray Eol("\r\n");
#else
const QByteArray Eol("\n");
#endif

// Returns the whole file, or the marker "<missing>" when it cannot be opened, so an absent file
// never compares equal to the empty QByteArray that an empty save is expected to produce.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Creates or truncates the file with the given bytes. QVERIFY in a void helper only returns from
// the helper, so a failed open is recorded as a failure but the calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}


// Fills the save dialog: the typed name and, when given, a filter chosen the way a user does.
void answerSaveDialog(const QString& directory, const QString& typed, int filterIndex,
                      std::function<void(QWidget*)> then = {})
{
    // The lambda goes to onModal with everything captured by value, so directory, typed,
    // filterIndex and then are still valid after answerSaveDialog has returned. A widget that is
    // not a QFileDialog is closed and nothing else is done to it.
    onModal([=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        // A relative typed name such as "report" is resolved against this directory, so every save
        // lands in the test's temporary folder.
        dialog->setDirectory(directory);
        // The filter is changed with Down key presses, as a user would change it, and not by
        // setting currentIndex. From index 0 with filterIndex 1 that is one press. A negative
        // index, or a combo already at or past the target, leaves the filter as it is.
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (combo && filterIndex >= 0) {
            combo->setFocus();
            while (combo->currentIndex() < filterIndex)
                QTest::keyClick(combo, Qt::Key_Down);
        }
        // A null name means cancel. The filter has already been handled, so dialogCancel passes -1
        // to leave it alone.
        if (typed.isNull()) {
            dialog->reject();
            return;
        }
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit)
            edit->setText(typed);
        // The callback runs after the name is typed but before accept. A test can use it to arm
        // another handler for a message box that the accept may open over the dialog.
        if (then)
            then(dialog);
        static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
    });
}

} // namespace

class TestMemoFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writeLines_data();
    void writeLines();
    void writeFailure();
    void dialogSuffix_data();
    void dialogSuffix();
    void dialogAsksBeforeReplacingTheSuffixedFile();
    void dialogCancel();
    void dialogWriteFailureShowsError();
    void fromMemo();
};

void TestMemoFile::initTestCase()
{
    // Makes Qt show its own widget-based QFileDialog instead of the platform dialog, so the combo
    // and edit above can be found by their object names.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void TestMemoFile::writeLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    // No lines give a zero-byte file, but one empty line still gives a line end. Every line is
    // terminated, including the last.
    QTest::newRow("none") << QStringList() << QByteArray();
    QTest::newRow("one empty line") << QStringList{QString()} << Eol;
    QTest::newRow("UTF-8, every line ended")
        << QStringList{QStringLiteral(" Статус ФН"), QStringLiteral(" ---"), QStringLiteral("№ 1")}
        << QByteArray(" \xd0\xa1\xd1\x82\xd0\xb0\xd1\x82\xd1\x83\xd1\x81 \xd0\xa4\xd0\x9d") + Eol
               + " ---" + Eol + "\xe2\x84\x96 1" + Eol;
}

void TestMemoFile::writeLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("memo.txt"));
    // A longer file is replaced, not overwritten in part.
    writeBytes(path, QByteArray(500, 'x'));
    // An empty returned string means success. Any other value is the error text, which
    // writeFailure checks.
    QCOMPARE(WriteLinesToFile(path, lines), QString());
    QCOMPARE(fileBytes(path), bytes);
    // Nothing left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("memo.txt")});
}

void TestMemoFile::writeFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain"));
    // A regular file named "plain" is used as a parent folder below, so creating anything under it
    // must fail.
    writeBytes(plain, "keep");
    // A file in place of the folder fails for any user, root included.
    for (const QString& path : {plain + QStringLiteral("/memo.txt"),
                                dir.filePath(QStringLiteral("no/such/folder/memo.txt"))}) {
        // One path fails because a parent is a regular file and the other because the folders do
        // not exist. In both cases the message must contain the path in native separators, for
        // example with backslashes on Windows.
        const QString error = WriteLinesToFile(path, {QStringLiteral("a")});
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        // A failed write leaves no file behind at the target.
        QVERIFY(!QFile::exists(path));
    }
    QCOMPARE(fileBytes(plain), QByteArray("keep"));
}

void TestMemoFile::dialogSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter"); // 0 text files, 1 all files
    QTest::addColumn<QString>("written");

    // Per the rows, ".txt" is added only when the text filter is chosen and the typed name has no
    // suffix of its own. Under "all files" the name is kept exactly as typed.
    QTest::newRow("text filter adds .txt") << "report" << 0 << "report.txt";
    QTest::newRow("all files keeps the name") << "report" << 1 << "report";
    QTest::newRow("own suffix kept") << "report.log" << 0 << "report.log";
    QTest::newRow(".txt not doubled") << "report.txt" << 0 << "report.txt";
    QTest::newRow("Cyrillic name") << "отчет" << 0 << "отчет.txt";
}

void TestMemoFile::dialogSuffix()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The handler is armed before SaveMemoToFile opens the dialog. The suggested name "memo.txt"
    // is then typed over by the handler.
    answerSaveDialog(dir.path(), typed, filter);
    QVERIFY(SaveMemoToFile(nullptr, {QStringLiteral("a"), QStringLiteral("б")},
                           QStringLiteral("memo.txt")));
    // Exactly one file exists afterwards, so the suffix decision produced a single name and no
    // extra file was created.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(fileBytes(dir.filePath(written)), "a" + Eol + "\xd0\xb1" + Eol);
}

void TestMemoFile::dialogAsksBeforeReplacingTheSuffixedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("report.txt"));
    writeBytes(target, "old");
    bool asked = false;
    // Typing "report" under the text filter makes the target report.txt, which already exists. The
    // callback arms a second handler, passing the dialog as its second argument, for the question
    // the accept is expected to raise.
    answerSaveDialog(dir.path(), QStringLiteral("report"), 0, [&asked](QWidget* dialog) {
        onModal(
            [&asked](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // Records only that the modal was a message box. Its text is not checked.
                asked = box != nullptr;
                // Yes confirms the replacement. Anything else is just closed, and the later check
                // on the file contents would then fail.
                if (box && box->button(QMessageBox::Yes))
                    box->button(QMessageBox::Yes)->click();
                else
                    w->close();
            },
            dialog);
    });
    // An empty suggested name is allowed, because the dialog's typed name decides the target.
    QVERIFY(SaveMemoToFile(nullptr, {QStringLiteral("new")}, QString()));
    QVERIFY(asked);
    // The old contents "old" are replaced entirely, not appended to.
    QCOMPARE(fileBytes(target), "new" + Eol);
}

void TestMemoFile::dialogCancel()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A null name with filter -1 makes the handler reject the dialog without touching the filter.
    answerSaveDialog(dir.path(), QString(), -1);
    QVERIFY(!SaveMemoToFile(nullptr, {QStringLiteral("a")}, QStringLiteral("memo.txt")));
    // A cancelled save returns false and creates no file at all.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestMemoFile::dialogWriteFailureShowsError()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain"));
    writeBytes(plain, "keep");
    QString shown;
    // The typed absolute path lies under a regular file, so the dialog accepts it but the write
    // fails. The callback then expects a message box over the dialog.
    answerSaveDialog(dir.path(), plain + QStringLiteral("/memo.txt"), 0, [&shown](QWidget* dialog) {
        onModal(
            [&shown](QWidget* w) {
                // The text is read before the box is closed. Closing also handles any other modal
                // that appears.
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    shown = box->text();
                w->close();
            },
            dialog);
    });
    QVERIFY(!SaveMemoToFile(nullptr, {QStringLiteral("a")}, QString()));
    QVERIFY2(shown.contains(QStringLiteral("memo.txt")), qPrintable(shown));
    // The failed save leaves the blocking file's contents untouched.
    QCOMPARE(fileBytes(plain), QByteArray("keep"));
}

void TestMemoFile::fromMemo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPlainTextEdit memo;
    // The text holds three lines, the middle one empty. Each line is written with its own Eol, so
    // the blank middle line becomes two line ends in a row.
    memo.setPlainText(QStringLiteral(" a\n\n b"));
    answerSaveDialog(dir.path(), QStringLiteral("memo"), 0);
    QVERIFY(SaveMemoToFile(nullptr, &memo, QString()));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("memo.txt"))), " a" + Eol + Eol + " b" + Eol);

    // An empty memo gives a zero-byte file, not one line end. Unlike the "one empty line" row of
    // writeLines, it is saved as no lines at all.
    QPlainTextEdit empty;
    answerSaveDialog(dir.path(), QStringLiteral("empty"), 0);
    QVERIFY(SaveMemoToFile(nullptr, &empty, QString()));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("empty.txt"))), QByteArray());
}

QTEST_MAIN(TestMemoFile)
#include "tst_memofile.moc"
