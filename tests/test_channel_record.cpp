// The channel record: step counts on both rasters, code bytes with the invert
// fold, the custom CTCSS and 24-bit DCS values, the flag byte, the faults that
// must stop a write, and the decoding of replies (including the ones the row
// must ignore, and bytes of 80h or more).
#include "link/channel_record.h"
#include "link/module1.h"
#include "link/tone_tables.h"
#include "main/text_tables.h"
#include <QtTest>

using namespace Module1;
using Link::ChannelFault;
// Qt must know the type before a test data column can carry it. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Link::ChannelFault)

namespace {

// Copies the first SendLen bytes of the send buffer, so the result stays as it is when a later
// command fills the buffer again.
QByteArray sent() { return QByteArray(reinterpret_cast<const char *>(SendBuf), SendLen); }

// The check byte that ends a frame: the sum of the bytes before it, cut to 8 bits. For the read
// request 52 03 18 00 05 (hex) that is 72.
uint8_t sum8(const QByteArray &b)
{
    unsigned s = 0;
    for (char c : b)
        s += static_cast<uint8_t>(c);
    return static_cast<uint8_t>(s);
}

// The tone list of a mode, as the row-0 drop-downs hold it.
QStringList toneList(bool pro)
{
    if (pro) {
        ToneTables::init_tone_pro();
        ToneListLast = 267;
    } else {
        ToneTables::init_tone_normal();
        ToneListLast = 99;
    }
    QStringList l;
    for (int i = 0; i <= ToneListLast; ++i)
        l << ToneList[i];
    return l;
}

// Fills a complete row, narrow and low, so that a test needs to change just the fields it is
// about. The custom CTCSS of 67.0 goes out as 670, the 029e seen in many records; D023 as the DCS
// value is not a number and matters once CDCSS is chosen.
Link::ChannelRowTexts row(const QString &rx, int rxFlag, const QString &tx, int txFlag,
                          const QString &rxTone, const QString &txTone)
{
    Link::ChannelRowTexts r;
    r.rxFreq = rx;
    r.txFreq = tx;
    r.rxStepFlag = rxFlag;
    r.txStepFlag = txFlag;
    r.rxTone = rxTone;
    r.txTone = txTone;
    r.band = QStringLiteral("窄带");
    r.power = QStringLiteral("小");
    r.rxCtcss = r.txCtcss = QStringLiteral("67.0");
    r.rxDcs = r.txDcs = QStringLiteral("D023");
    return r;
}

} // namespace

// The type must be complete at this point, so the declaration follows the includes. It lets a
// whole row travel through one data column.
Q_DECLARE_METATYPE(Link::ChannelRowTexts)

class TestChannelRecord : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row and clears the shared state of Module1, since the packing and
    // decoding work on its global buffers and band limits.
    void init()
    {
        Module1::reset();
        TextTables::load_lang(true);
        BandBase = BandLower = 400;
        BandUpper = 500;
    }

    // 1 stands for the 6.25 kHz raster, also where both fit, and 0 for 5 kHz. 500 is 16000 steps
    // of 6.25 kHz above 400, hence 1; the band limits play no part, since 000.00000 also lies a
    // whole number of steps away and gives 1.
    void stepFlag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flag");
        QTest::newRow("462.5625 on 6.25 only") << "462.56250" << 1;
        QTest::newRow("409.75 on both") << "409.75000" << 1;
        QTest::newRow("412.345 on 5 only") << "412.34500" << 0;
        QTest::newRow("401.28 on 5") << "401.28" << 0;
        QTest::newRow("401.6 on 6.25") << "401.6" << 1;
        QTest::newRow("500 on both") << "500.00000" << 1;
        QTest::newRow("emptied transmit cell") << "000.00000" << 1;
    }
    void stepFlag()
    {
        QFETCH(QString, text);
        QFETCH(int, flag);
        QCOMPARE(Link::stepFlagForText(text, 400), flag);
    }

    // A record holds both step counts with the high byte first, the receive and transmit tone
    // bytes, the flag byte and two custom values. In the flag byte bits 0 and 1 are the receive
    // and transmit rasters, bits 3 and 4 the folds of the two tones.
    void encode_data()
    {
        QTest::addColumn<bool>("pro");
        QTest::addColumn<Link::ChannelRowTexts>("r");
        QTest::addColumn<QByteArray>("record");

        // 62.5625 MHz above the base is 10010 steps of 6.25 kHz, which is 271a. The flag byte 03
        // marks that raster for both sides.
        Link::ChannelRowTexts r = row("462.56250", 1, "462.56250", 1, "OFF", "OFF");
        QTest::newRow("462.5625, 67.0") << true << r << QByteArray::fromHex("271a271a000003029e029e");

        r = row("409.75000", 1, "412.34500", 0, "67.0", "D023");
        r.band = QStringLiteral("宽带");
        r.power = QStringLiteral("大");
        r.rxCtcss = QStringLiteral("254.1");
        // 131.75 becomes 1317.5 when multiplied by ten and is sent as 1318 (0526), while 131.25 in
        // the next row gives 1312 (0520): halves go to the even number.
        r.txCtcss = QStringLiteral("131.75");
        QTest::newRow("409.75, 412.345, wide, high") << true << r << QByteArray::fromHex("061809a501382509ed0526");

        // English words count while Chinese is loaded; inverted code and the custom entry fold by 105.
        r = row("401.28", 0, "401.6", 1, "I023", "自定义");
        r.band = QStringLiteral("wide");
        r.power = QStringLiteral("high");
        // I023 is at position 161 and the custom entry at 266. Less 105 they are sent as 56 (38)
        // and 161 (a1), with bits 3 and 4 set in the flag byte 3e to say so.
        r.rxCtcss = QStringLiteral("131.25");
        QTest::newRow("I023, custom, English words") << true << r << QByteArray::fromHex("0100010038a13e052002" "9e");

        // 563.835 is 32767 steps of 5 kHz, the largest count that is accepted. It lies above
        // BandUpper and still packs, so the upper limit is not tested here.
        r = row("500.00000", 1, "563.83500", 0, "OFF", "OFF");
        QTest::newRow("upper limit, largest count") << true << r << QByteArray::fromHex("3e807fff000001029e029e");

        r = row("400.00000", 1, "400.00000", 1, "CDCSS", "I023");
        // 1193046 is 123456 in hex. The lower 16 bits, 3456, take the place of the receive CTCSS,
        // and the high byte 12 follows after the transmit value, which makes 13 bytes instead of
        // 11. The tones are still folded by 105, but bits 3 and 4 stay clear.
        r.rxDcs = QStringLiteral("1193046");
        QTest::newRow("rx CDCSS, no invert bits") << true << r << QByteArray::fromHex("00000000a2380334560" "29e1200");

        r = row("400.00000", 1, "400.00000", 1, "D023", "CDCSS");
        r.rxCtcss = QStringLiteral("100");
        // The largest 24-bit value: ffff in the transmit value and ff in the last byte. The byte
        // before it belongs to the receive side, which has no DCS value here, and is 00.
        r.txDcs = QStringLiteral("16777215");
        QTest::newRow("tx CDCSS, rx high byte 00") << true << r << QByteArray::fromHex("0000000038a20303e8ffff00ff");

        r = row("400.00000", 1, "400.00000", 1, "CDCSS", "CDCSS");
        r.rxDcs = QStringLiteral("0");
        // The fraction is dropped, which leaves 65536: the lower 16 bits are 0 and the high byte
        // is 01.
        r.txDcs = QStringLiteral("65536.9");
        QTest::newRow("both CDCSS") << true << r << QByteArray::fromHex("00000000a2a2030000000000" "01");

        // In the shorter list D023 is at 39 (27) and D503 at 99 (63), the last position, so no
        // fold is needed.
        r = row("400.00000", 1, "400.00000", 1, "D023", "D503");
        QTest::newRow("normal mode positions") << false << r << QByteArray::fromHex("000000002763" "03029e029e");
    }
    void encode()
    {
        QFETCH(bool, pro);
        QFETCH(Link::ChannelRowTexts, r);
        QFETCH(QByteArray, record);
        const QStringList list = toneList(pro);
        CmdPar1 = 24;
        // Preset to a fault, so the comparison below proves that success writes None and does not
        // merely leave the variable alone.
        ChannelFault fault = ChannelFault::Parameter;
        QVERIFY(Link::pack_ch_cmd(r, list, list, &fault));
        QCOMPARE(fault, ChannelFault::None);
        // The length byte counts the two channel bytes and the record. With the start byte, the
        // length itself and the check byte the frame is 5 bytes longer than the record, so 11
        // bytes give a length of 13 and a frame of 16.
        QByteArray frame = QByteArray::fromHex("57") + char(record.size() + 2) + QByteArray::fromHex("1800")
            + record;
        frame.append(char(sum8(frame)));
        QCOMPARE(sent().toHex(), frame.toHex());
        QCOMPARE(int(SendLen), record.size() + 5);
    }

    // Each row spoils one field of a record that would otherwise pack, so the reported fault must
    // name that field and side.
    void faults_data()
    {
        QTest::addColumn<bool>("pro");
        QTest::addColumn<Link::ChannelRowTexts>("r");
        QTest::addColumn<int>("par1");
        QTest::addColumn<ChannelFault>("fault");
        const Link::ChannelRowTexts ok = row("400.00000", 1, "400.00000", 1, "OFF", "OFF");
        Link::ChannelRowTexts r = ok;
        QTest::newRow("channel 256") << true << r << 256 << ChannelFault::Parameter;
        r.txFreq = QStringLiteral("000.00000");
        QTest::newRow("emptied transmit cell") << true << r << 0 << ChannelFault::TxFrequency;
        r = ok;
        // One 5 kHz step below the base, which would be a count of -1.
        r.txFreq = QStringLiteral("399.99500");
        r.txStepFlag = 0;
        QTest::newRow("transmit below base") << true << r << 0 << ChannelFault::TxFrequency;
        r = ok;
        r.rxFreq = QStringLiteral("4OO.00000");
        QTest::newRow("receive not a number") << true << r << 0 << ChannelFault::RxFrequency;
        r = ok;
        r.rxFreq = QString();
        QTest::newRow("receive empty") << true << r << 0 << ChannelFault::RxFrequency;
        r = ok;
        // One step above the largest count: 163.84 MHz in steps of 5 kHz is 32768, which no longer
        // fits a signed 16-bit number.
        r.txFreq = QStringLiteral("563.84000");
        r.txStepFlag = 0;
        QTest::newRow("count 32768") << true << r << 0 << ChannelFault::TxFrequency;
        r = ok;
        r.rxTone = QStringLiteral("CDCSS");
        QTest::newRow("CDCSS with start-up D023") << true << r << 0 << ChannelFault::RxDcs;
        r = ok;
        r.txTone = QStringLiteral("CDCSS");
        // 16777216 is 2 to the power of 24, one more than the three bytes of a DCS value can hold.
        r.txDcs = QStringLiteral("16777216");
        QTest::newRow("DCS above 24 bits") << true << r << 0 << ChannelFault::TxDcs;
        r.txDcs = QStringLiteral("-1");
        QTest::newRow("DCS negative") << true << r << 0 << ChannelFault::TxDcs;
        r = ok;
        r.rxCtcss = QStringLiteral("3276.8");
        QTest::newRow("CTCSS tenfold 32768") << true << r << 0 << ChannelFault::RxCtcss;
        r = ok;
        // The tone is OFF, yet the custom CTCSS value must still be a number, because a record
        // without CDCSS carries it for both sides.
        r.txCtcss = QString();
        QTest::newRow("CTCSS empty") << true << r << 0 << ChannelFault::TxCtcss;
        r = ok;
        r.rxTone = QStringLiteral("69.3");
        QTest::newRow("professional tone in normal mode") << false << r << 0 << ChannelFault::RxTone;
        r = ok;
        // Tones are looked up with their exact spelling, so a small d is not found in the list.
        r.txTone = QStringLiteral("d023");
        QTest::newRow("lower-case code") << true << r << 0 << ChannelFault::TxTone;
    }
    void faults()
    {
        QFETCH(bool, pro);
        QFETCH(Link::ChannelRowTexts, r);
        QFETCH(int, par1);
        QFETCH(ChannelFault, fault);
        const QStringList list = toneList(pro);
        CmdPar1 = par1;
        // Marks in the length and the first buffer byte. A refused row must leave both as they
        // were, so that a faulty record does not replace what the buffer holds.
        SendLen = 42;
        SendBuf[0] = 0xAA;
        ChannelFault got = ChannelFault::None;
        QVERIFY(!Link::pack_ch_cmd(r, list, list, &got));
        QCOMPARE(got, fault);
        QCOMPARE(SendLen, int16_t(42));
        QCOMPARE(int(SendBuf[0]), 0xAA);
    }

    // Channel 24 goes out as 18 00, low byte first. The length 03 covers these two bytes and the
    // 05 after them.
    void readRequest()
    {
        CmdPar1 = 24;
        QVERIFY(Link::pack_rdch_cmd());
        QCOMPARE(sent().toHex(), QByteArray("5203180005" "72"));
    }

    // Custom CTCSS values come back divided by ten and without a trailing zero, so 029e (670)
    // reads 67 while the list entry reads 67.0. A value that was rounded for sending stays
    // rounded: 0526 gives 131.8.
    void decode_data()
    {
        QTest::addColumn<bool>("pro");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QStringList>("texts"); // rx, tx, rx tone, tx tone, rx custom, tx custom
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("high");

        QTest::newRow("6.25 raster") << true << QByteArray::fromHex("271a271a000003029e029e") << 11 << true
                                     << QStringList{"462.56250", "462.56250", "OFF", "OFF", "67", "67"}
                                     << false << false;
        QTest::newRow("5 kHz, codes, wide, high")
            << true << QByteArray::fromHex("061809a501382509ed0526") << 11 << true
            << QStringList{"409.75000", "412.34500", "67.0", "D023", "254.1", "131.8"} << true << true;
        // Both counts are 256, yet the frequencies differ: bit 0 is clear, so receive is 256 times
        // 5 kHz, or 401.28, and bit 1 is set, so transmit is 256 times 6.25 kHz, or 401.6.
        QTest::newRow("inverted and custom entry")
            << true << QByteArray::fromHex("0100010038a13e0520029e") << 11 << true
            << QStringList{"401.28000", "401.60000", "I023", "自定义", "131.2", "67"} << true << true;
        // Byte 162 (a2) with bit 3 set is position 162 + 105 = 267, the CDCSS entry. The receive
        // value then takes its high byte from byte 11, which gives 123456 in hex, or 1193046.
        QTest::newRow("CDCSS with its invert bit")
            << true << QByteArray::fromHex("00000000a2380b3456029e1200") << 13 << true
            << QStringList{"400.00000", "400.00000", "CDCSS", "D023", "1193046", "67"} << false << false;
        // Without the bit the same byte is position 162, which is I025. The value is then read as
        // CTCSS: 3456 in hex is 13398, shown as 1339.8.
        QTest::newRow("162 without invert bit is a list item")
            << true << QByteArray::fromHex("00000000a238033456029e1200") << 13 << true
            << QStringList{"400.00000", "400.00000", "I025", "D023", "1339.8", "67"} << false << false;
        // 56 + 105 is 161, but the normal list ends at 99. The tone text comes back empty, and the
        // rest of the reply is still decoded.
        QTest::newRow("normal mode, inverted code past the list")
            << false << QByteArray::fromHex("00000000380008029e029e") << 11 << true
            << QStringList{"400.00000", "400.00000", "", "OFF", "67", "67"} << false << false;
        // 65535 steps of 5 kHz are 327.675 MHz above the base. Taken as signed, ffff would be -1
        // and give 399.995.
        QTest::newRow("bytes of 80h and more are unsigned")
            << true << QByteArray::fromHex("ffff80000000" "00ffff8000") << 11 << true
            << QStringList{"727.67500", "563.84000", "OFF", "OFF", "6553.5", "3276.8"} << false << false;
        // Byte 12 is missing: what RxData held before (77h) is taken.
        QTest::newRow("12 bytes with 162 decoded")
            << true << QByteArray::fromHex("0000000000a213029e000105") << 12 << true
            << QStringList{"400.00000", "400.00000", "OFF", "CDCSS", "67", "7798785"} << false << false;
        // The accepted length depends on the tone bytes: 12 bytes pass when one of them is 162,
        // but 14 do not, and 12 without a 162 are ignored as well.
        QTest::newRow("14 bytes with 162 ignored")
            << true << QByteArray::fromHex("0000000000a213029e00010505") << 14 << false << QStringList{}
            << false << false;
        QTest::newRow("12 bytes without 162 ignored")
            << true << QByteArray::fromHex("271a271a000003029e029e00") << 12 << false << QStringList{}
            << false << false;
        QTest::newRow("empty ignored") << true << QByteArray() << 0 << false << QStringList{} << false << false;
    }
    void decode()
    {
        QFETCH(bool, pro);
        QFETCH(QByteArray, data);
        QFETCH(int, count);
        QFETCH(bool, decoded);
        QFETCH(QStringList, texts);
        QFETCH(bool, wide);
        QFETCH(bool, high);
        const QStringList list = toneList(pro);
        // Preset before the reply is copied in, so a 12-byte reply leaves it standing. It becomes
        // the high byte of the transmit DCS value: 770001 in hex is 7798785.
        RxData[12] = 0x77;
        for (int i = 0; i < data.size(); ++i)
            RxData[i] = static_cast<uint8_t>(data[i]);
        // The decoder goes by RxIdx for the length of the reply, not by what lies in the buffer.
        RxIdx = static_cast<int16_t>(count);
        Link::ChannelDecoded d;
        QCOMPARE(Link::decode_ch(list, list, d), decoded);
        if (!decoded)
            return;
        // The extra parentheses keep the commas of the list from being taken as separators between
        // macro arguments.
        QCOMPARE((QStringList{d.rxFreq, d.txFreq, d.rxTone, d.txTone, d.rxCustom, d.txCustom}), texts);
        QCOMPARE(d.wide, wide);
        QCOMPARE(d.high, high);
        QCOMPARE(d.rxCdcss, texts[2] == QLatin1String("CDCSS"));
        QCOMPARE(d.txCdcss, texts[3] == QLatin1String("CDCSS"));
    }

    // A short reply takes bytes 4..6 from the reply before, whose code bytes
    // are already list positions (folded by 105) and are folded again by the
    // old flag byte: a position past the list shows an empty cell.
    void shortReplyAfterFoldedCodes_data()
    {
        QTest::addColumn<QByteArray>("previous");
        QTest::addColumn<int>("previousCount");
        QTest::addColumn<QString>("rxTone");
        QTest::addColumn<QString>("txTone");
        // The first decode turns byte 4 from 162 into 267. The second adds 105 again and gets 372,
        // past the last entry at 267, hence the empty receive tone. The transmit byte has no fold
        // bit and stays D023.
        QTest::newRow("after CDCSS with its invert bit")
            << QByteArray::fromHex("00000000a2380b3456029e1200") << 13 << QString() << QStringLiteral("D023");
        // Receive goes from 56 to 161 and then to 266, the custom entry. Transmit goes from 161 to
        // 266 and then to 371, which is past the list.
        QTest::newRow("after I023 and the custom entry")
            << QByteArray::fromHex("0100010038a13e0520029e") << 11 << QStringLiteral("自定义") << QString();
    }
    void shortReplyAfterFoldedCodes()
    {
        QFETCH(QByteArray, previous);
        QFETCH(int, previousCount);
        QFETCH(QString, rxTone);
        QFETCH(QString, txTone);
        const QStringList list = toneList(true);
        for (int i = 0; i < previous.size(); ++i)
            RxData[i] = static_cast<uint8_t>(previous[i]);
        RxIdx = static_cast<int16_t>(previousCount);
        Link::ChannelDecoded d;
        QVERIFY(Link::decode_ch(list, list, d));

        // Four bytes replace just the two step counts. The tone bytes and the flag byte of the
        // first reply stay in RxData and are decoded a second time.
        const QByteArray shortReply = QByteArray::fromHex("271a271a");
        for (int i = 0; i < shortReply.size(); ++i)
            RxData[i] = static_cast<uint8_t>(shortReply[i]);
        RxIdx = 4;
        QVERIFY(Link::decode_ch(list, list, d));
        QCOMPARE(d.rxTone, rxTone);
        QCOMPARE(d.txTone, txTone);
    }

    // A record decoded and encoded again gives the same bytes (the custom DCS
    // side without its invert bit, as the record sends it).
    void decodeThenEncode()
    {
        const QStringList list = toneList(true);
        const QByteArray data = QByteArray::fromHex("00000000a23a0b3456030f1200");
        for (int i = 0; i < data.size(); ++i)
            RxData[i] = static_cast<uint8_t>(data[i]);
        RxIdx = 13;
        Link::ChannelDecoded d;
        QVERIFY(Link::decode_ch(list, list, d));
        Link::ChannelRowTexts r = row(d.rxFreq, 1, d.txFreq, 1, d.rxTone, d.txTone);
        // The decoder returns one custom text for each side, and its meaning follows the tone:
        // receive is CDCSS here, so it goes into the DCS field, while the transmit text 78.3 goes
        // into the CTCSS field.
        r.rxDcs = d.rxCustom;
        r.txCtcss = d.txCustom;
        QVERIFY(Link::pack_ch_cmd(r, list, list));
        // Skips the start byte, the length and the two channel bytes. The flag byte comes back as
        // 03 where the reply had 0b, because bit 3 is not sent with CDCSS.
        QCOMPARE(sent().mid(4, 13).toHex(), QByteArray::fromHex("00000000a23a033456030f1200").toHex());
    }
};

// These tests work on buffers and texts without any widget, so an application object without a
// user interface is enough.
QTEST_GUILESS_MAIN(TestChannelRecord)
#include "test_channel_record.moc"
