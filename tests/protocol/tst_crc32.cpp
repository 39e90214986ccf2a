// The CRC-32 every stored record, index entry, archive file and firmware image is checked with: its
// known values, and a CRC continued over pieces equals the one over the whole.
#include "protocol/crc32.h"

#include <QtTest>

class TstCrc32 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void known_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("crc");
        QTest::newRow("empty") << QByteArray() << 0u;
        QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
        QTest::newRow("one zero byte") << QByteArray(1, '\0') << 0xD202EF8Du;
        QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
    }
    void known()
    {
        QFETCH(QByteArray, data);
        QFETCH(quint32, crc);
        QCOMPARE(Crc32(data), crc);
        QCOMPARE(Crc32(0, data.constData(), data.size()), crc);
    }

    void continued()
    {
        QByteArray data(100000, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 7 + i / 251);
        const quint32 whole = Crc32(data);
        for (const int cut : {0, 1, 13, 4096, 99999, 100000}) {
            const quint32 head = Crc32(0, data.constData(), cut);
            QCOMPARE(Crc32(head, data.constData() + cut, data.size() - cut), whole);
        }
    }
};

QTEST_GUILESS_MAIN(TstCrc32)
#include "tst_crc32.moc"
