// The number <-> text conversions the whole program shares. None of them looks
// at the process locale: the decimal separator is always '.'.
#pragma once
#include <QString>
#include <cstdint>

namespace Platform {

// The text as a whole reads as a number: optional blanks, an optional sign,
// decimal digits with an optional point and exponent ("1.5", "-.5", "1E3"),
// optional blanks; or "&H" and hexadecimal digits (unsigned: "&HFFFF" is
// 65535). Empty, "." and "abc" do not.
bool textToNumber(const QString& s, double& out);
bool isNumeric(const QString& s);

// The number at the start of the text (leading blanks skipped, reading stops at
// the first character that cannot continue it; "&H" = hexadecimal). A text that
// does not start with a number gives 0.
double leadingNumber(const QString& s);

// Whole-number conversions: halves go to the even neighbour, then the result
// must fit the range, else false and `out` is left alone.
bool toByte(double v, int& out);          // 0..255
bool toInt16(double v, int16_t& out);     // -32768..32767
bool textToByte(const QString& s, int& out);
bool textToInt16(const QString& s, int16_t& out);

// Shortest decimal text of a number: 1.7, 1.66, 0, 400, -2.5.
QString shortNum(double v);
// The same for single-precision values (at most 7 significant digits).
QString shortNumSingle(float v);

// "000.00000": at least three integer digits, exactly five decimals, rounded
// half away from zero on the number's decimal form (412.345 -> "412.34500").
QString freqFormat(double mhz);
// The same for a cell text: a text that reads as a number is formatted, any
// other text comes back unchanged.
QString freqFormatText(const QString& text);

} // namespace Platform
