#include "platform/number_text.h"

#include "platform/errors.h"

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
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        result += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            result += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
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
        if (exponentDigits == 0)
            return {};
    }
    if (i != n)
        return {};
    return result;
}

locale_t cLocale()
{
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
    if (end != number.c_str() + number.size() || std::isinf(value) || std::isnan(value))
        throw notANumber(shown);
    return value;
}

// A finite value as decimal digits: value = (negative ? -1 : 1) × 0.d1d2d3... × 10^exponent. A zero
// value has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

Decimal toDecimal18(long double value)
{
    Decimal result;
    result.negative = std::signbit(value);
    if (value == 0)
        return result;
    // "d.ddddddddddddddddde+X": 18 significant digits, correctly rounded. The separator between the
    // first digit and the rest follows the C library's locale, so it is skipped, not matched.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            result.digits += *p;
    result.exponent = std::atoi(p + 1) + 1;
    return result;
}

// Keeps the first `kept` digits, rounding half away from zero on the next digit.
Decimal rounded(Decimal value, int kept)
{
    if (value.isZero() || kept >= int(value.digits.size()))
        return value;
    if (kept < 0 || (kept == 0 && value.digits[0] < '5')) {
        value.digits.clear();
        return value;
    }
    const bool up = value.digits[kept] >= '5';
    value.digits.resize(kept);
    if (up) {
        int i = kept - 1;
        while (i >= 0 && value.digits[i] == '9')
            value.digits[i--] = '0';
        if (i >= 0) {
            ++value.digits[i];
        } else {
            value.digits.insert(value.digits.begin(), '1');
            ++value.exponent;
        }
    }
    while (!value.digits.empty() && value.digits.back() == '0')
        value.digits.pop_back();
    return value;
}

// The digit standing `position` places after the leading "0." of the decimal form (0 for none).
char digitAt(const Decimal &value, int position)
{
    const int index = position + value.exponent;
    return index >= 0 && index < int(value.digits.size()) ? value.digits[index] : '0';
}

Decimal finiteDecimal(long double value)
{
    if (!std::isfinite(value))
        throw EInvalidOp();
    return toDecimal18(value);
}

QString signed_(const Decimal &value, const std::string &text)
{
    return QString::fromLatin1(((value.negative && !value.isZero()) ? "-" : "") + text);
}

} // namespace

long double StrToFloat(const QString &text)
{
    return convert(trimmedBlanks(text), text);
}

long double FloatEditTextToFloat(const QString &text)
{
    QString stripped = text;
    const qsizetype percent = stripped.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        stripped.remove(percent, 1);
    stripped = trimmedBlanks(stripped);
    while (!stripped.isEmpty() && QStringLiteral("+-Ee.,").contains(stripped.back()))
        stripped.chop(1);
    stripped = trimmedBlanks(stripped);
    if (stripped.isEmpty())
        return 0;
    return convert(stripped, text);
}

QString FixedText(long double value, int decimals, bool trimTrailingZeroes)
{
    const Decimal exact = finiteDecimal(value);
    const Decimal shown = rounded(exact, exact.exponent + decimals);
    std::string text;
    if (shown.exponent <= 0 || shown.isZero())
        text = "0";
    for (int i = -shown.exponent; i < 0; ++i)
        text += digitAt(shown, i);
    std::string fraction;
    for (int i = 0; i < decimals; ++i)
        fraction += digitAt(shown, i);
    if (trimTrailingZeroes)
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    if (!fraction.empty())
        text += '.' + fraction;
    return signed_(shown, text);
}

QString ScientificText(long double value, int significantDigits)
{
    const Decimal shown = rounded(finiteDecimal(value), significantDigits);
    std::string text(1, digitAt(shown, -shown.exponent));
    text += '.';
    for (int i = 1; i < significantDigits; ++i)
        text += digitAt(shown, i - shown.exponent);
    const int exponent = shown.isZero() ? 0 : shown.exponent - 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return signed_(shown, text + tail);
}

QString FloatToStr(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    constexpr int precision = 15;
    const Decimal shown = rounded(finiteDecimal(value), precision);
    if (shown.isZero())
        return QStringLiteral("0");
    std::string text;
    if (shown.exponent > precision || shown.exponent < -3) {
        text = shown.digits.substr(0, 1);
        if (shown.digits.size() > 1)
            text += '.' + shown.digits.substr(1);
        text += 'E' + std::to_string(shown.exponent - 1);
    } else {
        if (shown.exponent <= 0)
            text = "0";
        for (int i = -shown.exponent; i < 0; ++i)
            text += digitAt(shown, i);
        std::string fraction;
        for (int i = 0; i < int(shown.digits.size()) - shown.exponent; ++i)
            fraction += digitAt(shown, i);
        if (!fraction.empty())
            text += '.' + fraction;
    }
    return signed_(shown, text);
}

} // namespace pelzot
