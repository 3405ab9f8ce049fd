/*
 * Checks the two frame builders by filling the shared Module1 globals, calling a builder and
 * comparing SendBuf and SendLen with bytes written out by hand. The expected frames show the
 * layout: command, count, two parameters, data, then the low byte of the sum of all bytes before
 * it. Since the globals outlive a test, they are reset before every row.
 */
#include "link/frames.h"
#include "link/module1.h"
#include <QtTest>

using namespace Module1;

static QByteArray sent()
{
    return QByteArray(reinterpret_cast<const char *>(SendBuf), SendLen);
}

class TestFrames : public QObject
{
    Q_OBJECT
private slots:
    void init() { Module1::reset(); }

    void pcCmd_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("68h") << 0x68 << 0 << 0 << QByteArray::fromHex("680300000570");
        // The sum is 69+03+FF+FF+05 = 26F hex, of which the frame keeps 6F.
        QTest::newRow("checksum wraps") << 0x69 << 255 << 255 << QByteArray::fromHex("6903ffff056f");
        QTest::newRow("params") << 0x41 << 3 << 7 << QByteArray::fromHex("410303070553");
    }
    void pcCmd()
    {
        QFETCH(int, cmd);
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(QByteArray, bytes);
        CmdPar1 = p1;
        CmdPar2 = p2;
        QVERIFY(Link::pack_pc_cmd(cmd));
        QCOMPARE(SendLen, int16_t(6));
        QCOMPARE(sent(), bytes);
    }

    void dataCmd()
    {
        const int16_t data[] = {1, 0, 0};
        QVERIFY(Link::pack_Data_Cmd(0x66, data, 3, 3));
        QCOMPARE(SendLen, int16_t(8));
        // The count byte covers the parameters and the data, 2 + 3 = 5, and the whole frame is 3
        // longer. The 00 00 parameters rely on the reset in init().
        QCOMPARE(sent(), QByteArray::fromHex("66050000010000" "6c"));

        CmdPar1 = 2;
        CmdPar2 = 9;
        QVERIFY(Link::pack_Data_Cmd(0x50, data, 3, 0));
        QCOMPARE(sent(), QByteArray::fromHex("500202095d"));
    }

    void dataCmdOverDataWord()
    {
        for (int i = 0; i < 21; ++i)
            DataWord[i] = static_cast<int16_t>(i);
        QVERIFY(Link::pack_Data_Cmd(0x10, 21));
        QCOMPARE(SendLen, int16_t(26));
        QCOMPARE(int(SendBuf[1]), 23);
        // Data starts at index 4 with one byte per word, so word 20 is the last before the
        // checksum.
        QCOMPARE(int(SendBuf[4 + 20]), 20);
    }

    // A refused request builds nothing and leaves SendLen as it was.
    void refusals_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("value");
        QTest::newRow("n beyond DataWord") << 0x10 << 0 << 22 << 0;
        QTest::newRow("n beyond buffer") << 0x10 << 0 << 29 << 0;
        QTest::newRow("negative n") << 0x10 << 0 << -1 << 0;
        QTest::newRow("cmd 256") << 256 << 0 << 1 << 0;
        QTest::newRow("CmdPar1 -1") << 0x10 << -1 << 1 << 0;
        QTest::newRow("data 300") << 0x10 << 0 << 1 << 300;
        QTest::newRow("data -1") << 0x10 << 0 << 1 << -1;
    }
    void refusals()
    {
        QFETCH(int, cmd);
        QFETCH(int, p1);
        QFETCH(int, n);
        QFETCH(int, value);
        SendLen = 6;
        CmdPar1 = p1;
        DataWord[0] = static_cast<int16_t>(value);
        QVERIFY(!Link::pack_Data_Cmd(cmd, n));
        QCOMPARE(SendLen, int16_t(6));
    }

    void pcCmdRefusesOutOfRange()
    {
        // An accepted command would set 6, so 8 surviving proves nothing was built.
        SendLen = 8;
        CmdPar2 = 256;
        QVERIFY(!Link::pack_pc_cmd(0x41));
        QCOMPARE(SendLen, int16_t(8));
        // Back in range, so the next refusal can come from the command alone.
        CmdPar2 = 0;
        QVERIFY(!Link::pack_pc_cmd(-1));
        QCOMPARE(SendLen, int16_t(8));
    }
};

QTEST_GUILESS_MAIN(TestFrames)
#include "test_frames.moc"
