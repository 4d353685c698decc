#pragma once
// Conversions between numbers and the texts the user reads and types.
//
// Texts are always written with "." as decimal separator; in reading, "," is a decimal separator
// too, and there is no thousands separator. Every text written rounds half away from zero on the
// value's decimal form of 18 significant digits, so that a value shows the same digits whichever
// way its binary form happens to lie next to a half.

#include <QString>

namespace pelzot {

// A plain decimal number with an optional exponent, blanks around it ignored ("29,96", " 5 ",
// "-1.5e3"). Raises EConvertError "'<text>' is not a valid floating point value" for anything else:
// an empty text, "nan", "inf", hexadecimal numbers, a value beyond the extended range.
long double StrToFloat(const QString &text);

// The reading of a float edit field's text: as StrToFloat after the first "%" is removed, blanks
// are trimmed and trailing "+", "-", "E", "e" and decimal separators are stripped ("12e" reads 12),
// and with an empty text reading as 0. The error names the text as given.
long double FloatEditTextToFloat(const QString &text);

// Fixed notation with the given number of decimals ("6.407207"); trimmed, trailing zeros and then
// a trailing "." are dropped ("37.5", "20"). A value that shows as zero carries no sign. More than
// 5000 decimals, either way, count as 5000: beyond, no value's text changes but by zeros.
QString FixedText(long double value, int decimals, bool trimTrailingZeroes);

// Scientific notation with the given number of significant digits and at least two exponent digits
// ("6.25E+01" for 62.51 with 3 digits, "0.00E+00" for 0).
QString ScientificText(long double value, int significantDigits);

// General notation: at most 15 significant digits, no trailing zeros, a "." only when a fraction
// remains; scientific ("1E15", "1.5E-5") only from 1e15 up and below 0.0001. A value that is not
// finite is written as NonFiniteText writes it.
QString FloatToStr(long double value);

// "NAN" for a value that is not a number, "INF" or "-INF" for an infinity, and an empty text for a
// finite value.
QString NonFiniteText(long double value);

} // namespace pelzot
