/*
 * Turns text into numbers and numbers into text without using the process locale. The readers
 * share scanNumber: textToNumber demands that the whole text is used up, while leadingNumber takes
 * what it can from the start. The byte and 16-bit readers add rounding and a range check, and
 * report failure through their result. In the other direction, freqFormat rounds on decimal digits
 * held as text, so binary fractions do not disturb the fifth decimal.
 */
#include "platform/convert.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - '0';
    if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
    return -1;
}

// Reads the longest number starting at s[pos]. On success sets `value` and
// moves `pos` past the last character used.
bool scanNumber(const QString& s, qsizetype& pos, double& value)
{
    const qsizetype n = s.size();
    qsizetype i = pos;
    if (i + 1 < n && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h')) {
        qsizetype j = i + 2;
        double v = 0;
        while (j < n && hexValue(s[j]) >= 0) {
            v = v * 16 + hexValue(s[j]);
            ++j;
        }
        // "&H" with no hexadecimal digit after it is a failure; pos stays where it was.
        if (j == i + 2)
            return false;
        value = v;
        pos = j;
        return true;
    }
    const qsizetype start = i;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" fail.
    qsizetype digits = 0;
    while (i < n && isDigit(s[i])) { ++i; ++digits; }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0)
        return false;
    // The exponent only counts when digits follow it ("2E" reads as 2).
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < n && isDigit(s[j])) {
            while (j < n && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    // Only the slice found above is converted, so trailing text cannot spoil it. A value too large
    // for a double, such as "1E999", is refused here.
    double v = QLocale::c().toDouble(QStringView(s).mid(start, i - start), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    pos = i;
    return true;
}

// Adds one unit to the last place of a string of decimal digits.
void incrementDigits(QString& digits)
{
    // The carry runs leftwards through the nines: "1299" becomes "1300". If it runs off the front,
    // the text grows by one digit: "999" becomes "1000".
    for (qsizetype k = digits.size() - 1; k >= 0; --k) {
        if (digits[k] == u'9') {
            digits[k] = u'0';
        } else {
            digits[k] = QChar(digits[k].unicode() + 1);
            return;
        }
    }
    digits.prepend(u'1');
}

} // namespace

bool textToNumber(const QString& s, double& out)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    double v = 0;
    if (!scanNumber(s, i, v))
        return false;
    while (i < n && isBlank(s[i])) ++i;
    // Anything left after the trailing blanks makes the whole text no number: "12 MHz" fails here,
    // though leadingNumber reads it as 12.
    if (i != n)
        return false;
    out = v;
    return true;
}

bool isNumeric(const QString& s)
{
    double v;
    return textToNumber(s, v);
}

double leadingNumber(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    double v = 0;
    if (!scanNumber(s, i, v))
        return 0;
    return v;
}

bool toByte(double v, int& out)
{
    if (!std::isfinite(v))
        return false;
    // Rounding comes before the range check: 254.5 gives 254 and passes, 255.5 gives 256 and
    // fails, and -0.5 gives zero and passes.
    double r = std::nearbyint(v);
    if (r < 0 || r > 255)
        return false;
    out = static_cast<int>(r);
    return true;
}

bool toInt16(double v, int16_t& out)
{
    if (!std::isfinite(v))
        return false;
    double r = std::nearbyint(v);
    if (r < -32768 || r > 32767)
        return false;
    out = static_cast<int16_t>(r);
    return true;
}

bool textToByte(const QString& s, int& out)
{
    double v;
    return textToNumber(s, v) && toByte(v, out);
}

bool textToInt16(const QString& s, int16_t& out)
{
    double v;
    return textToNumber(s, v) && toInt16(v, out);
}

QString shortNum(double v)
{
    if (v == 0)
        return QStringLiteral("0"); // also for -0
    // Fifteen digits hide binary noise: 0.1 + 0.2 comes out as 0.3. Upper case affects the
    // exponent letter, as in 1E+20.
    return QString::number(v, 'g', 15).toUpper();
}

QString shortNumSingle(float v)
{
    if (v == 0)
        return QStringLiteral("0");
    return QString::number(static_cast<double>(v), 'g', 7).toUpper();
}

QString freqFormat(double mhz)
{
    if (!std::isfinite(mhz))
        return QString();
    const bool negative = std::signbit(mhz) && mhz != 0;
    // The value as 15 significant decimal digits, the way it is shown
    // elsewhere, so 412.345 rounds as the decimal 412.345, not as the binary
    // 412.34499999999997.
    const QString e = QString::number(std::fabs(mhz), 'e', 14); // d.ddddddddddddddde±XX
    // Splits the text into 15 bare digits and a power of ten: 412.345 gives "412345000000000" and
    // 2, so keep is 2 + 1 + 5 = 8.
    const qsizetype ePos = e.indexOf(u'e');
    QString mant = e.left(ePos);
    mant.remove(u'.');
    const int exp10 = e.mid(ePos + 1).toInt();

    // Keep the digits down to the fifth decimal; the next one rounds.
    const int keep = exp10 + 1 + 5;
    QString units; // the value in units of 0.00001, as decimal digits
    if (keep <= 0) {
        // No digit reaches the fifth decimal. With keep at 0 the first digit is the rounding
        // digit, so 0.000005 becomes one unit; with keep below 0 the value is under a tenth of a
        // unit and gives zero.
        units = (keep == 0 && mant[0] >= u'5') ? QStringLiteral("1") : QStringLiteral("0");
    } else if (keep >= mant.size()) {
        // From 1E9 up, the 15 digits end at or before the fifth decimal, so zeros fill the gap and
        // nothing is rounded.
        units = mant + QString(keep - mant.size(), u'0');
    } else {
        units = mant.left(keep);
        if (mant[keep] >= u'5')
            incrementDigits(units);
    }
    // Eight digits are three integer places and five decimals: 1.5 gives "150000", padded to
    // "00150000" and shown as "001.50000".
    if (units.size() < 8)
        units = QString(8 - units.size(), u'0') + units;
    QString out = units.left(units.size() - 5) + u'.' + units.right(5);
    if (negative)
        out.prepend(u'-');
    return out;
}

QString freqFormatText(const QString& text)
{
    double v;
    if (!textToNumber(text, v))
        return text;
    return freqFormat(v);
}

} // namespace Platform
