// The log file: line format, lazy open, rotation, the switched-off log and concurrent writers.
#include "driver/logfile.h"

#include <QtTest>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Group 1 is the local timestamp with milliseconds. Group 2 is an id of at least eight digits,
// which threadsNeverInterleave expects to be one per writing thread. Group 3 is the level tag with
// its trailing blank, INFO padded to five characters. Group 4 is the text.
const QRegularExpression linePattern(QStringLiteral(
    R"(^\[(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3})\] \[(\d{8,})\] (\[TRACE\] |\[ INFO\] |\[ERROR\] |\[DEBUG\] )(.*)$)"));

// A missing or unreadable file reads as empty, which readLines turns into no lines.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The file's lines, each required to end in CR LF.
QStringList readLines(const QString& path)
{
    const QByteArray data = readFile(path);
    if (data.isEmpty())
        return {};
    // A file not ending in CR LF becomes a single marker entry, so the comparison fails with a
    // readable value.
    if (!data.endsWith("\r\n"))
        return {QStringLiteral("<no CR LF at the end>")};
    QStringList lines = QString::fromUtf8(data).split(QStringLiteral("\r\n"));
    // Splitting "a\r\nb\r\n" gives a, b and an empty string after the last CR LF; that empty entry
    // is dropped.
    lines.removeLast();
    return lines;
}

// The text after the level tag of each line.
QStringList texts(const QString& path)
{
    QStringList out;
    for (const QString& line : readLines(path)) {
        const auto m = linePattern.match(line);
        // A line that does not match is kept with a marker rather than skipped, so it changes the
        // list and fails the comparison.
        out << (m.hasMatch() ? m.captured(4) : QStringLiteral("<malformed: %1>").arg(line));
    }
    return out;
}

QStringList filesIn(const QString& dir)
{
    // Sorted by name so the listing can be compared with a sorted expectation.
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// init gives each test a fresh temporary folder and cleanup removes it, so files from one test
// never show up in another test's folder listing.
class TestLogFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void appendsToExistingFile();
    void createsMissingFolder();
    void rotation_data();
    void rotation();
    void sizeLimitInMebibytes();
    void unusableFolderIsSkipped();
    void offLogLeavesNoFile_data();
    void offLogLeavesNoFile();
    void enabledWithoutNameWritesNothing();
    void togglingClosesFile();
    void newNameSwitchesFile();
    void threadsNeverInterleave();
    void globalLogger();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestLogFile::initTestCase()
{
    // A zone away from UTC, so a stamp taken from the wrong clock shows.
    qputenv("TZ", "<+03>-3");
}

void TestLogFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestLogFile::cleanup()
{
    m_dir.reset();
}

// Level 4 is the Error overload that takes an exception. Its expected text is the message, a
// blank, then the exception's what().
void TestLogFile::lineFormat_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("text");
    QTest::newRow("trace") << 0 << "[TRACE] " << "порт COM1";
    QTest::newRow("info") << 1 << "[ INFO] " << "plain";
    QTest::newRow("error") << 2 << "[ERROR] " << "сбой";
    QTest::newRow("debug") << 3 << "[DEBUG] " << "";
    QTest::newRow("error with exception") << 4 << "[ERROR] " << "открытие порта нет доступа";
}

void TestLogFile::lineFormat()
{
    QFETCH(int, level);
    QFETCH(QString, tag);
    QFETCH(QString, text);

    TLogFile log;
    log.SetFileName(path(QStringLiteral("app.log")));
    log.SetEnabled(true);
    // before and after bracket the write. The stamp must fall between them, with 1 ms of slack on
    // each side.
    const QDateTime before = QDateTime::currentDateTime();
    switch (level) {
    case 0: log.Trace(text); break;
    case 1: log.Info(text); break;
    case 2: log.Error(text); break;
    case 3: log.Debug(text); break;
    case 4: log.Error(QStringLiteral("открытие порта"), std::runtime_error("нет доступа")); break;
    }
    const QDateTime after = QDateTime::currentDateTime();

    const QByteArray raw = readFile(path(QStringLiteral("app.log")));
    // Exactly one line is expected, ended by CR LF.
    QVERIFY2(raw.endsWith("\r\n") && raw.count('\n') == 1, raw.constData());
    // The raw bytes are checked, so a non-UTF-8 encoding of the Cyrillic text fails before the
    // pattern match.
    QVERIFY2(raw.contains(text.toUtf8()), "text is not UTF-8");
    const auto m = linePattern.match(QString::fromUtf8(raw.chopped(2)));
    QVERIFY2(m.hasMatch(), raw.constData());
    QCOMPARE(m.captured(3), tag);
    QCOMPARE(m.captured(4), text);

    // Local clock, millisecond precision.
    QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
    QVERIFY(stamp.isValid());
    QVERIFY2(stamp >= before.addMSecs(-1) && stamp <= after.addMSecs(1), qPrintable(m.captured(1)));
}

// An existing file is appended to, not truncated: the old line must stay first.
void TestLogFile::appendsToExistingFile()
{
    const QString name = path(QStringLiteral("app.log"));
    {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[01.01.2020 00:00:00.000] [00000001] [ INFO] old\r\n");
    }
    TLogFile log;
    log.SetFileName(name);
    log.SetEnabled(true);
    log.Info(QStringLiteral("new"));
    QCOMPARE(texts(name), QStringList({"old", "new"}));
}

void TestLogFile::createsMissingFolder()
{
    // Neither a nor b exists beforehand; the log must create both folders.
    const QString name = path(QStringLiteral("a/b/app.log"));
    TLogFile log;
    log.SetFileName(name);
    log.SetEnabled(true);
    log.Info(QStringLiteral("x"));
    QCOMPARE(texts(name), QStringList({"x"}));
}

void TestLogFile::rotation_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("lines");
    // "suffix=markers of its lines, oldest first"; the suffix is empty for the log itself.
    QTest::addColumn<QStringList>("expected");

    // Every line is longer than the 100-byte limit, so every write rotates.
    QTest::newRow("count 3: the fourth rotation drops the oldest")
        << 3 << qint64(100) << 4 << QStringList({"=", ".1.log=L4", ".2.log=L3", ".3.log=L2"});
    QTest::newRow("count 1") << 1 << qint64(100) << 3 << QStringList({"=", ".1.log=L3"});
    // With a count of 0 there is no rotation even above the limit.
    QTest::newRow("limit without count: the file keeps growing")
        << 0 << qint64(100) << 3 << QStringList({"=L1 L2 L3"});
    QTest::newRow("count without limit: no rotation") << 3 << qint64(0) << 3 << QStringList({"=L1 L2 L3"});
    QTest::newRow("below the limit") << 3 << qint64(100000) << 3 << QStringList({"=L1 L2 L3"});
}

// Each line is "L<n> " plus 100 x characters, over the 100-byte limit, and the rotation comes
// after the write. For count 3 and four lines: L1 moves to .1; then L2 to .1 and L1 to .2; then L3
// to .1, L2 to .2 and L1 to .3. L4 then drops L1 and leaves the log itself empty.
void TestLogFile::rotation()
{
    QFETCH(int, count);
    QFETCH(qint64, limit);
    QFETCH(int, lines);
    QFETCH(QStringList, expected);

    const QString base = QStringLiteral("app.log");
    TLogFile log;
    log.SetFileName(path(base));
    log.SetEnabled(true);
    log.SetMaxFileCount(count);
    log.SetMaxFileSizeBytes(limit);
    for (int i = 1; i <= lines; ++i)
        log.Info(QStringLiteral("L%1 %2").arg(i).arg(QString(100, u'x')));

    QStringList expectedFiles;
    for (const QString& entry : expected) {
        // The suffix comes before '=' and the markers after it. "=" alone means the log must exist
        // but hold no lines, since its name still goes into expectedFiles.
        const QString suffix = entry.section(u'=', 0, 0);
        const QStringList markers = entry.section(u'=', 1).split(u' ', Qt::SkipEmptyParts);
        expectedFiles << base + suffix;
        QStringList got;
        for (const QString& t : texts(path(base + suffix)))
            got << t.section(u' ', 0, 0);
        QCOMPARE(got, markers);
    }
    expectedFiles.sort();
    // The folder must hold exactly these names, so a rotated file beyond the count fails.
    QCOMPARE(filesIn(m_dir->path()), expectedFiles);
}

void TestLogFile::sizeLimitInMebibytes()
{
    // Three lines stay between 10^6 and 2^20 bytes: a limit taken as a megabyte would rotate.
    const QString name = path(QStringLiteral("app.log"));
    TLogFile log;
    log.SetFileName(name);
    log.SetEnabled(true);
    log.SetMaxFileCount(3);
    // The size is given in mebibytes, so 1 means 1048576 bytes. Each line is 340000 characters
    // plus about 47 bytes of stamp, id, tag and CR LF, so three lines come to about 1020141 bytes
    // and four to about 1360188. Only the fourth passes 2^20.
    log.SetMaxFileSize(1);
    const QString text(340000, u'm');
    for (int i = 0; i < 3; ++i)
        log.Info(text);
    QCOMPARE(filesIn(m_dir->path()), QStringList({"app.log"}));
    log.Info(text);
    QCOMPARE(filesIn(m_dir->path()), QStringList({"app.log", "app.log.1.log"}));
    // After the rotation the log is empty and all four lines are in .1.
    QCOMPARE(QFileInfo(name).size(), 0);
    QCOMPARE(readLines(path(QStringLiteral("app.log.1.log"))).size(), 4);
}

void TestLogFile::unusableFolderIsSkipped()
{
    // A plain file where the folder should be: the lines are dropped, nothing is raised.
    QFile blocker(path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TLogFile log;
    log.SetFileName(path(QStringLiteral("blocker/app.log")));
    log.SetEnabled(true);
    log.Info(QStringLiteral("lost"));
    // Only the blocker remains: no folder or file was created, and Info returned normally.
    QCOMPARE(filesIn(m_dir->path()), QStringList({"blocker"}));

    // Logging goes on once the name is usable.
    log.SetFileName(path(QStringLiteral("app.log")));
    log.Info(QStringLiteral("kept"));
    QCOMPARE(texts(path(QStringLiteral("app.log"))), QStringList({"kept"}));
}

void TestLogFile::offLogLeavesNoFile_data()
{
    QTest::addColumn<bool>("enableFirst");
    QTest::newRow("never enabled") << false;
    QTest::newRow("enabled, then disabled") << true;
}

void TestLogFile::offLogLeavesNoFile()
{
    QFETCH(bool, enableFirst);
    TLogFile log;
    log.SetFileName(path(QStringLiteral("sub/app.log")));
    // A 1-byte limit with a count of 2 would rotate on each write, so this also checks that a
    // switched-off log does no rotation.
    log.SetMaxFileSizeBytes(1);
    log.SetMaxFileCount(2);
    if (enableFirst) {
        log.SetEnabled(true);
        log.SetEnabled(false);
    }
    log.Trace(QStringLiteral("t"));
    log.Info(QStringLiteral("i"));
    log.Error(QStringLiteral("e"));
    log.Error(QStringLiteral("e"), std::runtime_error("x"));
    log.Debug(QStringLiteral("d"));
    // Not even the sub folder may be created.
    QVERIFY(QDir(m_dir->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

void TestLogFile::enabledWithoutNameWritesNothing()
{
    const QString saved = QDir::currentPath();
    // The working folder is switched to the temporary one, so a file written under a relative or
    // default name would appear there.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    {
        // The log is destroyed inside this block, before the folder is listed.
        TLogFile log;
        log.SetEnabled(true);
        log.SetMaxFileSizeBytes(1);
        log.SetMaxFileCount(2);
        log.Info(QStringLiteral("i"));
        log.Error(QStringLiteral("e"), std::runtime_error("x"));
    }
    // The old working folder is restored before the comparison, so a failing comparison does not
    // leave it changed.
    QDir::setCurrent(saved);
    QCOMPARE(filesIn(m_dir->path()), QStringList());
}

void TestLogFile::togglingClosesFile()
{
    // Were the file kept open, the second line would go to the deleted file.
    const QString name = path(QStringLiteral("app.log"));
    TLogFile log;
    log.SetFileName(name);
    log.SetEnabled(true);
    log.Info(QStringLiteral("first"));
    log.SetEnabled(false);
    QVERIFY(QFile::remove(name));
    log.SetEnabled(true);
    log.Info(QStringLiteral("second"));
    QCOMPARE(texts(name), QStringList({"second"}));
}

// A new name while enabled moves later lines to the new file without switching the log off and on.
void TestLogFile::newNameSwitchesFile()
{
    TLogFile log;
    log.SetFileName(path(QStringLiteral("a.log")));
    log.SetEnabled(true);
    log.Info(QStringLiteral("to a"));
    log.SetFileName(path(QStringLiteral("b.log")));
    log.Info(QStringLiteral("to b"));
    QCOMPARE(texts(path(QStringLiteral("a.log"))), QStringList({"to a"}));
    QCOMPARE(texts(path(QStringLiteral("b.log"))), QStringList({"to b"}));
}

void TestLogFile::threadsNeverInterleave()
{
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 300;
    TLogFile log;
    log.SetFileName(path(QStringLiteral("app.log")));
    log.SetEnabled(true);
    // Rotation runs under the writers too; the count keeps every line.
    log.SetMaxFileSizeBytes(64 * 1024);
    log.SetMaxFileCount(100);

    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&log, t] {
            // u'A' + t gives the letters A to H, one per thread, so a line's letter names its
            // writer.
            const QString text(400, QChar(u'A' + t));
            for (int i = 0; i < linesPerThread; ++i)
                log.Info(text);
        });
    }
    for (auto& th : threads)
        th.join();

    const QStringList files = filesIn(m_dir->path());
    QVERIFY(files.size() > 2);
    // A file numbered 100 would mean the count had been reached and lines could have been dropped.
    QVERIFY(!files.contains(QStringLiteral("app.log.100.log")));
    QHash<QChar, QSet<QString>> idsByWriter;
    int total = 0;
    for (const QString& file : files) {
        for (const QString& line : readLines(path(file))) {
            const auto m = linePattern.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line.left(80)));
            const QString text = m.captured(4);
            QCOMPARE(text.size(), 400);
            QCOMPARE(text, QString(400, text.front()));
            // Each writer's lines must share one id, and the eight writers must have eight
            // different ids.
            idsByWriter[text.front()].insert(m.captured(2));
            ++total;
        }
    }
    QCOMPARE(total, threadCount * linesPerThread);
    QCOMPARE(idsByWriter.size(), threadCount);
    QSet<QString> allIds;
    for (const auto& ids : std::as_const(idsByWriter)) {
        QCOMPARE(ids.size(), 1);
        allIds += ids;
    }
    QCOMPARE(allIds.size(), threadCount);
}

void TestLogFile::globalLogger()
{
    const QString name = path(QStringLiteral("app.log"));
    TLogFile& a = GlobalLogger();
    // Repeated calls return the same logger.
    QCOMPARE(&GlobalLogger(), &a);
    a.SetFileName(name);
    a.SetEnabled(true);
    a.Info(QStringLiteral("before"));

    // A new logger starts switched off and without a file.
    FreeLogFile();
    // This call goes to a new logger, and "after" must not reach the file.
    GlobalLogger().Info(QStringLiteral("after"));
    QVERIFY(!GlobalLogger().Enabled());
    QCOMPARE(GlobalLogger().FileName(), QString());
    QCOMPARE(texts(name), QStringList({"before"}));
    // Frees the logger created after the first FreeLogFile as well.
    FreeLogFile();
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_logfile.moc"
