#include "link/panel_value_text.h"

#include "platform/decimal_digits.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelzot {

namespace {

// Every 32-bit float has at most this many significant digits in its exact decimal expansion.
constexpr int exactFloatDigits = 120;
constexpr int maxShownDecimals = 18;
constexpr int displayDigits = 4;
// Every finite float lies within 10^-46 and 10^39: beyond this many decimals, either way, the place
// of rounding moves no more, so the decimals are capped there before any arithmetic with them.
constexpr int decimalsThatMatter = 64;

std::string scientificText(const DecimalDigits &shown, int decimals)
{
    std::string text = shown.digits.substr(0, 1);
    if (shown.digits.size() > 1)
        text += '.' + shown.digits.substr(1);
    std::string exponent = std::to_string(shown.exponent - 1);
    if (decimals <= displayDigits && int(exponent.size()) < decimals)
        exponent.insert(0, decimals - exponent.size(), '0');
    return text + 'E' + exponent;
}

} // namespace

QString panelValueText(float value, int givenDecimals)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const int decimals = std::clamp(givenDecimals, -decimalsThatMatter, decimalsThatMatter);
    const DecimalDigits exact = decimalDigits(value, exactFloatDigits);
    // Rounding at the coarser place keeps min(4, digits before the point + decimals) digits.
    const DecimalDigits shown = exact.rounded(std::min(displayDigits, exact.exponent + decimals));
    const std::string sign = shown.negative && !shown.isZero() ? "-" : "";
    const bool fits = shown.exponent <= displayDigits;
    return QString::fromLatin1(sign + (fits ? shown.fixedDigits(std::min(decimals, maxShownDecimals))
                                            : scientificText(shown, decimals)));
}

} // namespace pelzot
