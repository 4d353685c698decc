/*
 * Turns a long double into its decimal digits and exponent, then rounds those digits or writes
 * them in fixed notation. decimalDigits gets correctly rounded digits from the C library,
 * rounded() cuts them to a count, and fixedDigits() reads them back place by place through
 * digitAt().
 */
#include "platform/decimal_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pelzot {

char DecimalDigits::digitAt(int position) const
{
    // With exponent 2 and digits "123" (12.3), position -1 maps to index 1, giving '2', the units
    // digit.
    const int index = position + exponent;
    return index >= 0 && index < int(digits.size()) ? digits[index] : '0';
}

DecimalDigits DecimalDigits::rounded(int kept) const
{
    DecimalDigits value = *this;
    if (value.isZero() || kept >= int(value.digits.size()))
        return value;
    if (kept < 0 || (kept == 0 && value.digits[0] < '5'))
        return {value.negative, {}, 0};
    const bool up = value.digits[kept] >= '5';
    value.digits.resize(kept);
    if (up) {
        int i = kept - 1;
        // The carry turns trailing nines into zeros. For example, "9996" with exponent 1 (9.996),
        // kept at 3, gives "1000" with exponent 2, which is trimmed below to "1" (10).
        while (i >= 0 && value.digits[i] == '9')
            value.digits[i--] = '0';
        if (i >= 0) {
            ++value.digits[i];
        } else {
            value.digits.insert(0, 1, '1');
            ++value.exponent;
        }
    }
    while (!value.digits.empty() && value.digits.back() == '0')
        value.digits.pop_back();
    return value;
}

std::string DecimalDigits::fixedDigits(int decimals) const
{
    std::string text;
    // Starts at the highest whole place, or at the units place alone when the value is below 1, so
    // the text begins with "0".
    for (int i = std::min(-exponent, -1); i < 0; ++i)
        text.push_back(isZero() ? '0' : digitAt(i));
    if (decimals > 0) {
        text.push_back('.');
        for (int i = 0; i < decimals; ++i)
            text.push_back(digitAt(i));
    }
    return text;
}

DecimalDigits decimalDigits(long double value, int significantDigits)
{
    DecimalDigits result;
    result.negative = std::signbit(value);
    if (value == 0)
        return result;
    // "d.ddd...e+X", correctly rounded by the C library. The separator between the first digit and
    // the rest follows the C library's locale, so it is skipped, not matched.
    std::vector<char> buffer(significantDigits + 32);
    std::snprintf(buffer.data(), buffer.size(), "%.*Le", significantDigits - 1, std::fabs(value));
    const char *p = buffer.data();
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            result.digits += *p;
    // The C form is d.ddd×10^X, whereas the struct keeps 0.dddd×10^(X+1). So 123 with three digits
    // gives "1.23e+02", which becomes "123" with exponent 3.
    result.exponent = std::atoi(p + 1) + 1;
    return result;
}

} // namespace pelzot
