/*
 * Reads the numbers users type and writes values as fixed, scientific or general text. In reading,
 * blanks are trimmed and plainNumber checks the syntax and rebuilds the number as a C-locale
 * string. strtold_l then parses that string in the C locale, so the user's locale never changes
 * the decimal point. In writing, finiteDecimal takes the value's 18 significant digits and rounds
 * them to the place each notation needs. The digits are then laid out, and signed_ adds a minus
 * unless the shown value is zero.
 */
#include "platform/number_text.h"

#include "platform/decimal_digits.h"
#include "platform/errors.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace pelzot {

namespace {

EConvertError notANumber(const QString &text)
{
    return EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

bool isBlank(QChar c)
{
    // Every code from 0 to 32 counts as a blank: the space and all control characters, tabs and
    // line breaks among them.
    return c.unicode() <= ' ';
}

QString trimmedBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The number as a C-locale string ("-1.5e3"), or an empty string when the text is no plain decimal
// number: an optional sign, digits with at most one decimal separator, an optional exponent.
std::string plainNumber(const QString &text)
{
    std::string result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        result += char(text[i++].unicode());
    int mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        result += char(text[i++].unicode());
        ++mantissaDigits;
    }
    // Either separator becomes ".", which is what the C locale reads: "29,96" becomes "29.96".
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        result += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            result += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    // A sign or separator alone ("-", ".", "+,") has no digits and is refused; ".5" and "5." pass
    // with one digit each.
    if (mantissaDigits == 0)
        return {};
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        result += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            result += char(text[i++].unicode());
        int exponentDigits = 0;
        while (i < n && isDigit(text[i])) {
            result += char(text[i++].unicode());
            ++exponentDigits;
        }
        // An exponent mark without digits, as in "1e" or "1e+", refuses the whole text.
        if (exponentDigits == 0)
            return {};
    }
    // Anything left over refuses the text: "1.2.3", "1 5" and non-ASCII digits all stop the scan
    // early.
    if (i != n)
        return {};
    return result;
}

locale_t cLocale()
{
    // Made once on first use and kept for the run.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Converts the trimmed text; the error names `shown`.
long double convert(const QString &trimmed, const QString &shown)
{
    const std::string number = plainNumber(trimmed);
    if (number.empty())
        throw notANumber(shown);
    errno = 0;
    char *end = nullptr;
    const long double value = strtold_l(number.c_str(), &end, cLocale());
    // A value beyond the extended range comes back as infinity, so "1e5000" is refused just as bad
    // syntax is.
    if (end != number.c_str() + number.size() || std::isinf(value) || std::isnan(value))
        throw notANumber(shown);
    return value;
}

// The 18 significant digits of every finite extended value lie between 10^4933 and 10^-4968:
// beyond this many decimals, either way, the place of rounding moves no more and a fixed text gains
// nothing but zeros, so the decimals are capped here before any arithmetic with them.
constexpr int decimalsThatMatter = 5000;

// Every text written starts from the value's 18 significant digits.
DecimalDigits finiteDecimal(long double value)
{
    // Only finite values have digits; FloatToStr handles NaN and infinities before it gets here.
    if (!std::isfinite(value))
        throw EInvalidOp();
    return decimalDigits(value, 18);
}

QString signed_(const DecimalDigits &value, const std::string &text)
{
    // A value that rounds to zero loses its sign: -0.004 with 2 decimals shows "0.00".
    return QString::fromLatin1(((value.negative && !value.isZero()) ? "-" : "") + text);
}

} // namespace

long double StrToFloat(const QString &text)
{
    // The trimmed text is parsed, but the error names the text as given.
    return convert(trimmedBlanks(text), text);
}

long double FloatEditTextToFloat(const QString &text)
{
    QString stripped = text;
    const qsizetype percent = stripped.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        stripped.remove(percent, 1);
    stripped = trimmedBlanks(stripped);
    // Whole runs go: "12e-" becomes "12", and "%" or "-" alone leaves an empty text that reads 0.
    while (!stripped.isEmpty() && QStringLiteral("+-Ee.,").contains(stripped.back()))
        stripped.chop(1);
    // Stripping can expose blanks: "12 e" becomes "12 " and then "12".
    stripped = trimmedBlanks(stripped);
    if (stripped.isEmpty())
        return 0;
    return convert(stripped, text);
}

QString FixedText(long double value, int givenDecimals, bool trimTrailingZeroes)
{
    const int decimals = std::clamp(givenDecimals, -decimalsThatMatter, decimalsThatMatter);
    const DecimalDigits exact = finiteDecimal(value);
    // The exponent counts the digits before the point, so this keeps the significant digits up to
    // the wanted decimal: 37.46 with 1 decimal has exponent 2, keeps 3 digits, and shows 37.5.
    const DecimalDigits shown = exact.rounded(exact.exponent + decimals);
    std::string text = shown.fixedDigits(decimals);
    if (trimTrailingZeroes && decimals > 0) {
        // With decimals above 0 the text holds a ".", so the loop stops there at the latest:
        // "20.000" becomes "20." and then "20".
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return signed_(shown, text);
}

QString ScientificText(long double value, int significantDigits)
{
    const DecimalDigits shown = finiteDecimal(value).rounded(significantDigits);
    // digitAt(-exponent) is the first significant digit: 62.51 with 3 digits rounds to "625" with
    // exponent 2, giving "6.25" and "E+01".
    std::string text(1, shown.digitAt(-shown.exponent));
    text += '.';
    for (int i = 1; i < significantDigits; ++i)
        text += shown.digitAt(i - shown.exponent);
    // Zero is forced to exponent 0, so it shows "E+00".
    const int exponent = shown.isZero() ? 0 : shown.exponent - 1;
    char tail[16];
    // Two exponent digits at least, more when needed: 1e-300 gives "E-300".
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return signed_(shown, text + tail);
}

QString NonFiniteText(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return {};
}

QString FloatToStr(long double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // Fifteen digits hide the noise of the 18: a double's 0.1, read as extended
    // 0.1000000000000000055, shows as "0.1".
    constexpr int precision = 15;
    const DecimalDigits shown = finiteDecimal(value).rounded(precision);
    if (shown.isZero())
        return QStringLiteral("0");
    std::string text;
    // 1e15 has exponent 16 and goes scientific as "1E15"; 0.0001 has exponent -3 and stays fixed,
    // while 0.000015 has exponent -4 and shows "1.5E-5".
    if (shown.exponent > precision || shown.exponent < -3) {
        text = shown.digits.substr(0, 1);
        if (shown.digits.size() > 1)
            text += '.' + shown.digits.substr(1);
        text += 'E' + std::to_string(shown.exponent - 1);
    } else {
        // For 0.0015 (digits "15", exponent -2) this gives "0", and the fraction loop adds "0015".
        // For 1500 (exponent 4) the integer loop writes four digits and no fraction is left.
        if (shown.exponent <= 0)
            text = "0";
        for (int i = -shown.exponent; i < 0; ++i)
            text += shown.digitAt(i);
        std::string fraction;
        for (int i = 0; i < int(shown.digits.size()) - shown.exponent; ++i)
            fraction += shown.digitAt(i);
        if (!fraction.empty())
            text += '.' + fraction;
    }
    return signed_(shown, text);
}

} // namespace pelzot
