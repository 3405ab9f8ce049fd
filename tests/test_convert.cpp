// The shared number conversions: a wrong rounding or a locale-dependent point
// sends a wrong byte to the radio or shows a wrong frequency.
#include <QtTest>
#include <clocale>
#include <cmath>
#include <limits>

#include "platform/convert.h"

using namespace Platform;

// Checks the conversions between text and numbers that the Platform namespace offers, in both
// directions, with tables of edge cases. Qt Test calls each _data slot first and then runs the
// slot of the same name once per row, so a new case is just a new row. A locale with a decimal
// comma is requested once, before the first table, and stays in force for the whole run. Where a
// conversion reports success as a bool, the slots also check that a refused input leaves the
// output variable as it was.
class TestConvert : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void textToByte_data();
    void textToByte();
    void isNumeric_data();
    void isNumeric();
    void leadingNumber_data();
    void leadingNumber();
    void toInt16_data();
    void toInt16();
    void textToInt16_data();
    void textToInt16();
    void shortNum_data();
    void shortNum();
    void shortNumSingle();
    void freqFormat_data();
    void freqFormat();
    void freqFormatText_data();
    void freqFormatText();
};

void TestConvert::initTestCase()
{
    // The conversions must not follow a locale with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library keeps its own locale apart from Qt's default, so both are set. Systems spell
    // the German one differently, and the first name that setlocale accepts ends the loop. With
    // none of them installed the C locale stays as it was, and the rows then test only the Qt
    // side.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
    for (const char* n : names)
        if (std::setlocale(LC_NUMERIC, n))
            break;
}

void TestConvert::textToByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("255") << "255" << true << 255;
    // Exact halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4. The range applies to
    // the rounded value, so 255.49 becomes 255 and passes, but 255.5 becomes 256 and is refused.
    QTest::newRow("2.5 to even") << "2.5" << true << 2;
    QTest::newRow("3.5 to even") << "3.5" << true << 4;
    QTest::newRow("42.5") << "42.5" << true << 42;
    QTest::newRow("43.5") << "43.5" << true << 44;
    QTest::newRow("255.49") << "255.49" << true << 255;
    QTest::newRow("255.5 rounds out") << "255.5" << false << 0;
    QTest::newRow("256") << "256" << false << 0;
    // The same order holds at the lower end: -0.4 and -0.5 both round to 0 and are accepted, while
    // -0.6 rounds to -1 and is refused.
    QTest::newRow("-0.4") << "-0.4" << true << 0;
    QTest::newRow("-0.5 to even zero") << "-0.5" << true << 0;
    QTest::newRow("-0.6") << "-0.6" << false << 0;
    QTest::newRow("-1") << "-1" << false << 0;
    QTest::newRow("hex FF") << "&HFF" << true << 255;
    QTest::newRow("hex lower") << "&h2a" << true << 42;
    QTest::newRow("hex 100") << "&H100" << false << 0;
    QTest::newRow("hex without digits") << "&H" << false << 0;
    QTest::newRow("blanks around") << " \t12 " << true << 12;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("point first") << ".6" << true << 1;
    QTest::newRow("point last") << "9." << true << 9;
    QTest::newRow("exponent") << "1E2" << true << 100;
    // A parser that followed the German locale would read 1.5 here and return 2, so this row
    // catches a locale that leaks in.
    QTest::newRow("comma is no point") << "1,5" << false << 0;
    QTest::newRow("abc") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank only") << "  " << false << 0;
    QTest::newRow("lone point") << "." << false << 0;
    QTest::newRow("two points") << "1.2.3" << false << 0;
    QTest::newRow("trailing letters") << "12abc" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
}

void TestConvert::textToByte()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // -99 lies outside the byte range, so an output left alone cannot be mistaken for a converted
    // value.
    int out = -99;
    QCOMPARE(Platform::textToByte(text, out), ok);
    if (ok)
        QCOMPARE(out, value);
    else
        QCOMPARE(out, -99);
}

void TestConvert::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");

    // Being numeric has nothing to do with range: 256 counts here although textToByte refuses it.
    QTest::newRow("out of byte range") << "256" << true;
    QTest::newRow("negative") << " -12.5 " << true;
    QTest::newRow("hex") << "&H8000" << true;
    QTest::newRow("custom ctcss") << "67.0" << true;
    QTest::newRow("dcs text") << "D023" << false;
    QTest::newRow("lone point") << "." << false;
    QTest::newRow("two points") << "4..5" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank inside") << "1 2" << false;
}

void TestConvert::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(Platform::isNumeric(text), numeric);
    double v = -1;
    // textToNumber has to agree with isNumeric on each row. The parsed value itself is not
    // compared here, only that a refusal leaves v at -1.
    QCOMPARE(Platform::textToNumber(text, v), numeric);
    if (!numeric)
        QCOMPARE(v, -1.0);
}

void TestConvert::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("leading blanks") << "  412.347xyz" << 412.347;
    QTest::newRow("negative") << "-3.5" << -3.5;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("blank stops") << "12 34" << 12.0;
    QTest::newRow("exponent") << "1e3x" << 1000.0;
    // An E with no digits behind it does not belong to the number, so 2E reads as 2, while 1e3x
    // reads as 1000 and stops at the x.
    QTest::newRow("bare E stops") << "2E" << 2.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("hex stops") << "&H1FG" << 31.0;
    // Read as a signed 16-bit number, &HFFFF would be -1; the expected result is 65535.
    QTest::newRow("hex four digits unsigned") << "&HFFFF" << 65535.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("largest id") << "4294967295" << 4294967295.0;
    QTest::newRow("tone text") << "D023" << 0.0;
    QTest::newRow("chtot 30") << "30" << 30.0;
}

void TestConvert::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Platform::leadingNumber(text), value);
}

void TestConvert::toInt16_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("2.5") << 2.5 << true << 2;
    QTest::newRow("3.5") << 3.5 << true << 4;
    QTest::newRow("-2.5") << -2.5 << true << -2;
    QTest::newRow("-3.5") << -3.5 << true << -4;
    QTest::newRow("670.0") << 670.0 << true << 670;
    QTest::newRow("max") << 32767.0 << true << 32767;
    QTest::newRow("max + 0.4") << 32767.4 << true << 32767;
    // Rounding to even makes the two limits differ: 32767.5 goes to 32768 and is out, yet -32768.5
    // goes to -32768 and still fits.
    QTest::newRow("max + 0.5") << 32767.5 << false << 0;
    QTest::newRow("min - 0.5 to even") << -32768.5 << true << -32768;
    QTest::newRow("min - 0.6") << -32768.6 << false << 0;
    // NaN compares false with both limits, so a check that only asks whether the value is too
    // small or too large would let it through.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << 0;
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << false << 0;
}

void TestConvert::toInt16()
{
    QFETCH(double, v);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int16_t out = 123;
    QCOMPARE(Platform::toInt16(v, out), ok);
    QCOMPARE(int(out), ok ? value : 123);
}

void TestConvert::textToInt16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("defband 1") << "1" << true << 1;
    QTest::newRow("half") << "12.5" << true << 12;
    QTest::newRow("negative") << "-32768" << true << -32768;
    QTest::newRow("too big") << "40000" << false << 0;
    QTest::newRow("letter") << "x" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("hex") << "&H7FFF" << true << 32767;
}

void TestConvert::textToInt16()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int16_t out = 123;
    QCOMPARE(Platform::textToInt16(text, out), ok);
    QCOMPARE(int(out), ok ? value : 123);
}

void TestConvert::shortNum_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("text");

    QTest::newRow("1.7") << 170 / 100.0 << "1.7";
    QTest::newRow("1.65") << 165 / 100.0 << "1.65";
    QTest::newRow("1.66") << 1.66 << "1.66";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 400.0 << "400";
    QTest::newRow("preset") << 462.5625 << "462.5625";
    QTest::newRow("negative") << -2.5 << "-2.5";
    // The sum is 0.30000000000000004 as a double. The next row needs all ten digits of its number,
    // so the precision must be at least ten digits but short of the seventeen that show the noise.
    QTest::newRow("sum noise hidden") << 0.1 + 0.2 << "0.3";
    QTest::newRow("large id") << 4294967295.0 << "4294967295";
}

void TestConvert::shortNum()
{
    QFETCH(double, v);
    QFETCH(QString, text);
    QCOMPARE(Platform::shortNum(v), text);
}

void TestConvert::shortNumSingle()
{
    // Snapped frequencies are single precision: 7 digits, no binary tail.
    QCOMPARE(Platform::shortNumSingle(400.0f + 2469 * 5 / 1000.0f), QString("412.345"));
    // As a double, 1.7f is about 1.70000004768; cut to seven digits it reads 1.7 again.
    QCOMPARE(Platform::shortNumSingle(1.7f), QString("1.7"));
    QCOMPARE(Platform::shortNumSingle(0.0f), QString("0"));
}

void TestConvert::freqFormat_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("text");

    QTest::newRow("raster point") << 412.345 << "412.34500";
    QTest::newRow("band base") << 400.0 << "400.00000";
    QTest::newRow("zero") << 0.0 << "000.00000";
    QTest::newRow("small") << 5.0 << "005.00000";
    QTest::newRow("6.25k raster") << 412.00625 << "412.00625";
    QTest::newRow("preset") << 462.5625 << "462.56250";
    QTest::newRow("four digits") << 1000.0 << "1000.00000";
    // Halves go up here, not to even as in toInt16: to even, 412.000025 would end in 2. The
    // nearest double can lie a little below the decimal half, so the decimal value has to decide.
    QTest::newRow("half goes up") << 412.000025 << "412.00003";
    QTest::newRow("half of decimal value") << 1.000005 << "001.00001";
    QTest::newRow("below half") << 412.0000249 << "412.00002";
    QTest::newRow("tiny half") << 0.000005 << "000.00001";
    // The carry runs through every digit and widens the whole part from three places to four.
    QTest::newRow("carry") << 999.999995 << "1000.00000";
    QTest::newRow("more decimals cut") << 435.123456 << "435.12346";
    QTest::newRow("negative") << -5.0 << "-005.00000";
}

void TestConvert::freqFormat()
{
    QFETCH(double, mhz);
    QFETCH(QString, text);
    QCOMPARE(Platform::freqFormat(mhz), text);
}

void TestConvert::freqFormatText_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");

    QTest::newRow("typed") << "435.5" << "435.50000";
    QTest::newRow("already formatted") << "412.34500" << "412.34500";
    // Text that is no number comes back unchanged, so a half-typed entry is not lost.
    QTest::newRow("not a number stays") << "4..5" << "4..5";
    QTest::newRow("empty stays") << "" << "";
    QTest::newRow("hex") << "&H1F4" << "500.00000";
}

void TestConvert::freqFormatText()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(Platform::freqFormatText(in), out);
}

QTEST_GUILESS_MAIN(TestConvert)
#include "test_convert.moc"
