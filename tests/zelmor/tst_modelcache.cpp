// A new connection to a register the driver has met before costs a question of who it is, not
// the whole model: what was learned is kept in the driver's user data under the model and its
// firmware, and learned again when either changes.
#include "testenv.h"
#include "vkktserver.h"
#include "vkkt/core/device.h"
#include "vkkt/core/registry.h"
#include "vkkt/service/firmware.h"
#include "zelmor/driversettings.h"
#include "zelmor/modelparams.h"
#include "zelmor/zelmor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelmor;

namespace {

std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(embeddedDataPath()); }

// The command codes the register heard, oldest first ("FC", "11", "F7", ...).
QStringList heard()
{
    QStringList codes;
    for (const QString& entry : device()->commandLog())
        codes << entry.section(u' ', 0, 0);
    return codes;
}

// A program's connection: a driver object of its own, one status call, then its model parameter
// 32 (the model number) as the driver answers it.
int connectAsNewProgram(int& modelParam)
{
    Zelmor d;
    const int rc = d.GetShortECRStatus();
    d.setModelParamNumber(32);
    modelParam = d.ReadModelParamValue() == 0 ? d.ModelParamValue().toInt() : -1;
    return rc;
}

} // namespace

class TstModelCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testenv::isolate(); }
    void init()
    {
        device()->setProfile(QStringLiteral("fn"));
        QFile::remove(modelCachePath());
    }

    // A program that only sends its command sends nothing before it. One that asks about the
    // model learns it the first time; later it asks the long status only (the link names the
    // embedded register's model).
    void laterConnectionsAskWhoItIs()
    {
        int model = 0;
        device()->clearCommandLog();
        QCOMPARE(connectAsNewProgram(model), 0);
        QCOMPARE(heard().value(0), QStringLiteral("10"));
        QVERIFY(heard().count(QStringLiteral("F7")) > 50);
        QCOMPARE(model, device()->modelProfile().modelId);
        QVERIFY(QFile::exists(modelCachePath()));
        for (int i = 0; i < 2; ++i) {
            device()->clearCommandLog();
            QCOMPARE(connectAsNewProgram(model), 0);
            QCOMPARE(heard(), QStringList({QStringLiteral("10"), QStringLiteral("11")}));
            QCOMPARE(model, device()->modelProfile().modelId);
        }
        device()->clearCommandLog();
        {
            Zelmor d;
            QCOMPARE(d.GetShortECRStatus(), 0);
        }
        QCOMPARE(heard(), QStringList{QStringLiteral("10")});
        // Connecting on purpose asks at once.
        device()->clearCommandLog();
        {
            Zelmor d;
            QCOMPARE(d.Connect(), 0);
            QVERIFY(heard().contains(QStringLiteral("11")));
            device()->clearCommandLog();
            d.setModelParamNumber(32);
            QCOMPARE(d.ReadModelParamValue(), 0);
            QCOMPARE(heard(), QStringList());
        }
    }

    // What makes the driver learn again: another model, another program, another register.
    void changedIdentityLearnsAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("learns");
        QTest::newRow("the same register") << "" << false;
        QTest::newRow("another model") << "profile" << true;
        QTest::newRow("a firmware update") << "firmware" << true;
        QTest::newRow("another register of the model") << "serial" << true;
    }
    void changedIdentityLearnsAgain()
    {
        QFETCH(QString, change);
        QFETCH(bool, learns);
        int model = 0;
        QCOMPARE(connectAsNewProgram(model), 0);
        if (change == u"profile")
            device()->setProfile(QStringLiteral("kiosk"));
        device()->control([&change](vkkt::Device& d) {
            if (change == u"firmware") {
                auto& fw = d.module<vkkt::FirmwareStore>()->installed;
                fw.version = QStringLiteral("C.9");
                fw.build = 41999;
                fw.date = QDate(2026, 11, 1);
            } else if (change == u"serial") {
                d.state().serialNumber = QStringLiteral("0000000000004242");
            }
        });
        device()->clearCommandLog();
        QCOMPARE(connectAsNewProgram(model), 0);
        QCOMPARE(heard().contains(QStringLiteral("F7")), learns);
        QCOMPARE(model, device()->modelProfile().modelId);
        // Back to the first identity: it is still known.
        if (change == u"profile") {
            device()->setProfile(QStringLiteral("fn"));
            device()->clearCommandLog();
            QCOMPARE(connectAsNewProgram(model), 0);
            QVERIFY(!heard().contains(QStringLiteral("F7")));
            QCOMPARE(model, 110);
        }
        device()->control([](vkkt::Device& d) {
            d.module<vkkt::FirmwareStore>()->installed = {};
            d.state().serialNumber.clear();
        });
    }

    // A kept model that does not check out is never served: learned again and kept anew.
    void damagedCacheIsLearnedAgain_data()
    {
        QTest::addColumn<QByteArray>("damage"); // what replaces the first occurrence of "params"
        QTest::newRow("a flipped value") << QByteArray("flip");
        QTest::newRow("not a cache") << QByteArray("garbage");
        QTest::newRow("cut short") << QByteArray("cut");
    }
    void damagedCacheIsLearnedAgain()
    {
        QFETCH(QByteArray, damage);
        int model = 0;
        QCOMPARE(connectAsNewProgram(model), 0);
        QFile f(modelCachePath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray text = f.readAll();
        if (damage == "flip") {
            // The value of the first parameter, a hex digit inside "params".
            const qsizetype at = text.indexOf("\"params\": \"") + 20;
            text[at] = text[at] == '0' ? '1' : '0';
        } else if (damage == "garbage") {
            text = "\x01\x02not json";
        } else {
            text.chop(text.size() / 2);
        }
        f.resize(0);
        f.write(text);
        f.close();
        device()->clearCommandLog();
        QCOMPARE(connectAsNewProgram(model), 0);
        QVERIFY(heard().count(QStringLiteral("F7")) > 50);
        QCOMPARE(model, 110);
        QVERIFY(QFile(modelCachePath()).open(QIODevice::ReadOnly));
        QFile again(modelCachePath());
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(ModelCache::parse(again.readAll()).size(), 1);
    }

    // Over a wire the register tells its model by its metrics: a later connection asks them and
    // the long status; the server switched to another model is learned again.
    void overTcp()
    {
        QTemporaryDir dir;
        Server server;
        QVERIFY(server.start(dir.path(), false));
        // The lines of the server's command log of each command code, "profile" ending the list.
        const auto logged = [&server](const char* code) {
            server.proc.readAllStandardOutput();
            server.proc.write("log\nprofile\n");
            QByteArray out;
            QElapsedTimer t;
            t.start();
            while (!QRegularExpression(QStringLiteral("\n(fn|kiosk)\n")).match(QString::fromLatin1(out)).hasMatch() && t.elapsed() < 5000) {
                server.proc.waitForReadyRead(100);
                out += server.proc.readAllStandardOutput();
            }
            return int(out.count(QByteArray("\n") + code + ' ') + (out.startsWith(QByteArray(code) + ' ') ? 1 : 0));
        };
        const auto connectOnce = [&server] {
            Zelmor d;
            d.setConnectionType(6);
            d.setIPAddress(QStringLiteral("127.0.0.1"));
            d.setTCPPort(server.tcpPort);
            d.setModelParamNumber(32);
            return d.ReadModelParamValue();
        };
        QCOMPARE(connectOnce(), 0);
        const int learned = logged("F7");
        QVERIFY(learned > 50);
        QCOMPARE(connectOnce(), 0);
        QCOMPARE(logged("F7"), learned);
        QCOMPARE(logged("FC"), 2);
        QCOMPARE(logged("11"), 2);
        QCOMPARE(server.console("profile kiosk"), QStringLiteral("ok"));
        QCOMPARE(connectOnce(), 0);
        QVERIFY(logged("F7") > learned);
        server.stop();
    }

    // The file keeps each value with its type, and no more entries than it holds.
    void cacheFile()
    {
        QHash<int, QVariant> values{{1, true}, {32, qlonglong(110)}, {99, QStringLiteral("ТЕКСТ")}, {7, QVariant()}};
        QList<ModelCache::Entry> entries;
        for (int i = 0; i < ModelCache::MaxEntries + 3; ++i)
            entries.append({QStringLiteral("key %1").arg(i), values});
        const QList<ModelCache::Entry> back = ModelCache::parse(ModelCache::write(entries));
        QCOMPARE(back.size(), ModelCache::MaxEntries);
        QCOMPARE(back.first().key, QStringLiteral("key 0"));
        QCOMPARE(back.first().values.value(1).typeId(), QMetaType::Bool);
        QCOMPARE(back.first().values.value(32), QVariant(qlonglong(110)));
        QCOMPARE(back.first().values.value(99), QVariant(QStringLiteral("ТЕКСТ")));
        QVERIFY(back.first().values.contains(7));
        QVERIFY(!back.first().values.value(7).isValid());
    }
};

QTEST_GUILESS_MAIN(TstModelCache)
#include "tst_modelcache.moc"
