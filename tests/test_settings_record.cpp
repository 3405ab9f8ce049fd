// The settings record: every option lands on its own bit of A or B, the band
// only in B's low bits, the count in C; the 'S' request; and a reply applied to
// the option indexes (the band of the radio ignored, the count capped).
#include "link/module1.h"
#include "link/settings_record.h"
#include <QtTest>

using namespace Module1;
using Link::SettingsFault;
// Lets the enum travel in a QVariant, as the fault column needs. The macro must stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Link::SettingsFault)

namespace {

// The length is passed because frames hold zero bytes, at which a plain C string would end.
QByteArray sent() { return QByteArray(reinterpret_cast<const char *>(SendBuf), SendLen); }

// Gives the address of the global index behind an option name, so loops can set or read options by
// name. An unknown name yields a null pointer, and callers dereference the result directly.
int16_t *option(const QString &name)
{
    static const QMap<QString, int16_t *> map = {
        {"normalmode", &normalmode}, {"txen", &txen},     {"busytxdis", &busytxdis},
        {"dtmfen", &dtmfen},         {"bluetooth", &bluetooth}, {"voicebrc", &voicebrc},
        {"sos", &sos},               {"fm", &fm},         {"autolock", &autolock},
        {"tot", &tot},               {"agingtest", &agingtest},
    };
    return map.value(name);
}

// The names must match the keys of the map in option(); a new option needs an entry in both.
const QStringList kOptions = {"normalmode", "txen",     "busytxdis", "dtmfen",
                              "bluetooth",  "voicebrc", "sos",       "fm",
                              "autolock",   "tot",      "agingtest"};

// Adds the bytes as unsigned values and keeps the low eight bits: the all-on frame adds up to
// 0x275 and gives 0x75.
uint8_t sum8(const QByteArray &b)
{
    unsigned s = 0;
    for (char c : b)
        s += static_cast<uint8_t>(c);
    return static_cast<uint8_t>(s);
}

} // namespace

class TestSettingsRecord : public QObject
{
    Q_OBJECT
private slots:
    void init() { Module1::reset(); }

    void frameExamples_data()
    {
        QTest::addColumn<int>("allOptions");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QByteArray>("frame");
        // Bytes 4 to 6 carry A, B and C. With the options off A is still 0x13, and 22 is 0x16; the
        // last byte is 0x58+0x06+0x13+0x16 = 0x87.
        QTest::newRow("all off, band 0, 22") << 0 << 0 << "22" << QByteArray::fromHex("580600001300160087");
        QTest::newRow("all on, band 3, 25") << 1 << 3 << "25" << QByteArray::fromHex("58060000ffff190075");
        // An index of 2 (text not in the list) is not 1: every bit stays clear.
        QTest::newRow("all at 2, band 1, 1") << 2 << 1 << "1" << QByteArray::fromHex("580600001301010073");
    }
    void frameExamples()
    {
        QFETCH(int, allOptions);
        QFETCH(int, band);
        QFETCH(QString, count);
        QFETCH(QByteArray, frame);
        for (const QString &o : kOptions)
            *option(o) = static_cast<int16_t>(allOptions);
        freqband = static_cast<int16_t>(band);
        // Starts at a wrong value, so the comparison with None passes only if a successful call
        // writes the fault.
        SettingsFault fault = SettingsFault::Parameter;
        QVERIFY(Link::pack_set_cmd(count, &fault));
        QCOMPARE(fault, SettingsFault::None);
        QCOMPARE(SendLen, int16_t(9));
        QCOMPARE(sent().toHex(), frame.toHex());
    }

    // One option at a time: a swapped or shared bit shows here.
    void oneBitPerOption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        // 0x13 is A with no option on, so the row's own bit is the difference: 0x53 is 0x13 |
        // 0x40.
        QTest::newRow("normalmode") << "normalmode" << 0x53 << 0x00;
        QTest::newRow("txen") << "txen" << 0x93 << 0x00;
        QTest::newRow("busytxdis") << "busytxdis" << 0x17 << 0x00;
        QTest::newRow("bluetooth") << "bluetooth" << 0x1B << 0x00;
        QTest::newRow("dtmfen") << "dtmfen" << 0x33 << 0x00;
        // From here on the options sit in B and A keeps 0x13. The band's bits are left out of b
        // and added in the test.
        QTest::newRow("fm") << "fm" << 0x13 << 0x04;
        QTest::newRow("autolock") << "autolock" << 0x13 << 0x08;
        QTest::newRow("sos") << "sos" << 0x13 << 0x10;
        QTest::newRow("agingtest") << "agingtest" << 0x13 << 0x20;
        QTest::newRow("tot") << "tot" << 0x13 << 0x40;
        QTest::newRow("voicebrc") << "voicebrc" << 0x13 << 0x80;
    }
    void oneBitPerOption()
    {
        QFETCH(QString, name);
        QFETCH(int, a);
        QFETCH(int, b);
        *option(name) = 1;
        // A nonzero band shares B with the option under test, which shows that neither overwrites
        // the other: for fm, 0x04 | 2 = 0x06.
        freqband = 2;
        QVERIFY(Link::pack_set_cmd(QStringLiteral("7")));
        QCOMPARE(int(SendBuf[4]), a);
        QCOMPARE(int(SendBuf[5]), b | 2);
        QCOMPARE(int(SendBuf[6]), 7);
        // The checksum covers the eight bytes before it. For txen that is 0x58+0x06+0x93+0x02+0x07
        // = 0xFA.
        QCOMPARE(int(SendBuf[8]), int(sum8(sent().left(8))));

        // And back: the reply with these bytes sets exactly this option.
        Module1::reset();
        // A, B and C of the reply go in the first three receive slots. The reset came first, so a
        // 1 found afterwards is the reply's work and not left from packing.
        RxData[0] = static_cast<int16_t>(a);
        RxData[1] = static_cast<int16_t>(b);
        RxData[2] = 7;
        const Link::SettingsApplied r = Link::apply_set_reply();
        for (const QString &o : kOptions)
            QCOMPARE(int(*option(o)), o == name ? 1 : 0);
        QCOMPARE(r.modeChanged, name == QLatin1String("normalmode"));
        QCOMPARE(r.channelCount, 7);
    }

    void faultsBuildNothing_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("par1");
        QTest::addColumn<SettingsFault>("fault");
        // 0 and 26 lie just outside the range; frameExamples shows 1 and 25 accepted.
        QTest::newRow("count 0") << "0" << 0 << 0 << SettingsFault::ChannelCount;
        QTest::newRow("count 26") << "26" << 0 << 0 << SettingsFault::ChannelCount;
        QTest::newRow("count text") << "abc" << 0 << 0 << SettingsFault::ChannelCount;
        QTest::newRow("count empty") << "" << 0 << 0 << SettingsFault::ChannelCount;
        QTest::newRow("band 4") << "22" << 4 << 0 << SettingsFault::Band;
        QTest::newRow("band -1") << "22" << -1 << 0 << SettingsFault::Band;
        QTest::newRow("par1 256") << "22" << 0 << 256 << SettingsFault::Parameter;
    }
    void faultsBuildNothing()
    {
        QFETCH(QString, count);
        QFETCH(int, band);
        QFETCH(int, par1);
        QFETCH(SettingsFault, fault);
        freqband = static_cast<int16_t>(band);
        CmdPar1 = par1;
        // Marker values: a built frame has length 9 and starts with 0x58. Finding 42 and 0xAA
        // afterwards shows that the refused call left both alone.
        SendLen = 42;
        SendBuf[0] = 0xAA;
        SettingsFault got = SettingsFault::None;
        QVERIFY(!Link::pack_set_cmd(count, &got));
        QCOMPARE(got, fault);
        QCOMPARE(SendLen, int16_t(42));
        QCOMPARE(int(SendBuf[0]), 0xAA);
    }

    void readRequest()
    {
        QVERIFY(Link::pack_rdset_cmd());
        // The literals join into six bytes: 53 03, the two parameters, 04 and the sum,
        // 0x53+0x03+0x04 = 0x5A. Parameters 1 and 2 below raise it by 3 to 0x5D.
        QCOMPARE(sent().toHex(), QByteArray("530300000" "45a"));
        CmdPar1 = 1;
        CmdPar2 = 2;
        QVERIFY(Link::pack_rdset_cmd());
        QCOMPARE(sent().toHex(), QByteArray("530301020" "45d"));
    }

    void replyBandAndCount_data()
    {
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("defb");
        QTest::addColumn<int>("count");
        QTest::newRow("band bits 2, configured 0") << 0x02 << 22 << 0 << 22;
        QTest::newRow("band bits 0, configured 3") << 0x00 << 5 << 3 << 5;
        QTest::newRow("count 30 capped") << 0x00 << 30 << 0 << 25;
        QTest::newRow("count 255 capped") << 0x03 << 255 << 1 << 25;
        QTest::newRow("count 0 raised to 1") << 0x00 << 0 << 0 << 1;
    }
    void replyBandAndCount()
    {
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, defb);
        QFETCH(int, count);
        defband = static_cast<int16_t>(defb);
        // No row configures band 2, so the comparison fails unless the reply handling replaces
        // this value with defband.
        freqband = 2;
        RxData[0] = 0x13;
        RxData[1] = static_cast<int16_t>(b);
        RxData[2] = static_cast<int16_t>(c);
        const Link::SettingsApplied r = Link::apply_set_reply();
        QCOMPARE(int(freqband), defb);
        QCOMPARE(r.channelCount, count);
        // The limited count is also written back to the receive slot, so later readers of
        // RxData[2] see 25 for 30, and 1 for 0.
        QCOMPARE(int(RxData[2]), count);
    }

    void replyModeOnlyChangesOnce_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("normal -> pro") << 0 << 0x53 << 1 << true;
        QTest::newRow("pro -> normal") << 1 << 0x13 << 0 << true;
        QTest::newRow("pro stays") << 1 << 0x53 << 1 << false;
        QTest::newRow("normal stays") << 0 << 0x13 << 0 << false;
        // A mode index that is neither 0 nor 1 counts as normal: a clear bit keeps it.
        QTest::newRow("index 2, bit clear") << 2 << 0x13 << 2 << false;
        // The bit asks for 1 and the index is 2, so it is rewritten and reported as a change.
        QTest::newRow("index 2, bit set") << 2 << 0x53 << 1 << true;
    }
    void replyModeOnlyChangesOnce()
    {
        QFETCH(int, before);
        QFETCH(int, a);
        QFETCH(int, after);
        QFETCH(bool, changed);
        normalmode = static_cast<int16_t>(before);
        RxData[0] = static_cast<int16_t>(a);
        RxData[2] = 1;
        QCOMPARE(Link::apply_set_reply().modeChanged, changed);
        QCOMPARE(int(normalmode), after);
    }
};

QTEST_GUILESS_MAIN(TestSettingsRecord)
#include "test_settings_record.moc"
