/*
 * Tests text-to-number and number-to-text conversion. FloatEditTextToFloat reads what is typed
 * into a field, forgiving leftovers of typing. StrToFloat only trims blanks. FixedText,
 * ScientificText and FloatToStr format numbers. Both readers throw EConvertError with a message
 * that names the text. Every result must match the same long double literal exactly, and the C
 * library's numeric locale is changed in one test to show that none of these functions follow it.
 */
#include "platform/errors.h"
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <limits>

using namespace pelzot;

namespace {

// Returns the EConvertError message, or a marker text when nothing is thrown, so a missing throw
// fails with a readable difference rather than a crash.
QString conversionError(const QString &text, long double (*convert)(const QString &))
{
    try {
        convert(text);
    } catch (const EConvertError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Trailing exponent markers, signs, points and commas are stripped repeatedly ("1e+" loses "+"
// then "e"), and a percent sign is dropped at either end. Empty, blank or sign-only text reads as
// 0, and an exponent too small to represent reads as 0, while one too large is an error in the
// next test.
TEST(NumberText, FieldTextReadsAsTheNumberAfterStrippingWhatTypingLeavesBehind)
{
    struct Case {
        const char *text;
        long double value;
    } cases[] = {
        {"40", 40.0L},        {"29.96", 29.96L}, {"29,96", 29.96L},
        {" 5 ", 5.0L},        {"12e", 12.0L},    {"12E-", 12.0L},
        {"12.", 12.0L},       {"12,", 12.0L},    {"5+", 5.0L},
        {"%5", 5.0L},         {"5%", 5.0L},      {"", 0.0L},
        {"  ", 0.0L},         {"-", 0.0L},       {"e", 0.0L},
        {"-1.5e3", -1500.0L}, {"+.5", 0.5L},     {"6.25E+01", 62.5L},
        {"1e-99999", 0.0L},   {"1e5e", 1e5L},    {"1e+", 1.0L},
        {"%", 0.0L},          {"0012", 12.0L},   {"3.3306655685659823463e-22", 3.3306655685659823463e-22L},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatEditTextToFloat(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Rejected are non-finite words, hex, thousands grouping, a second point, doubled signs or percent
// signs, inner blanks and a leading exponent. The message quotes the text exactly as given.
TEST(NumberText, FieldTextThatIsNoPlainDecimalNumberIsAConversionErrorNamingTheText)
{
    const char *texts[] = {"nan", "inf", "-inf", "infinity", "1e99999", "0x10",  "1,234.5", "1.2.3", "abc",
                           "5%%", "--5", "5 5",  "e5",       "%%",      "1_000", "1e5.5",   "5 e5"};
    for (const char *text : texts) {
        const QString shown = QString::fromLatin1(text);
        EXPECT_EQ(conversionError(shown, FloatEditTextToFloat),
                  QStringLiteral("'%1' is not a valid floating point value").arg(shown))
            << text;
    }
}

// Unlike the field reader, "12e" and "%5" are errors here, yet a comma still reads as the decimal
// point.
TEST(NumberText, StrToFloatTrimsBlanksButStripsNothingAndRejectsAnEmptyText)
{
    EXPECT_EQ(StrToFloat(QStringLiteral(" 6.25E+01 ")), 62.5L);
    EXPECT_EQ(StrToFloat(QStringLiteral("2.37E+03")), 2370.0L);
    EXPECT_EQ(StrToFloat(QStringLiteral("29,96")), 29.96L);
    const char *texts[] = {"", " ", "12e", "%5", "5-", "nan", "inf", "0x10", "1e99999", "1,234.5"};
    for (const char *text : texts)
        EXPECT_EQ(conversionError(QString::fromLatin1(text), StrToFloat),
                  QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromLatin1(text)))
            << text;
}

// Switches the C library to a locale with a decimal comma, made for the test when none is installed.
class CommaLocale {
public:
    // setlocale with a null name only queries. Its returned pointer may be overwritten by later
    // calls, so the name is copied at once.
    CommaLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr))
    {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            return;
        // Auto-removal is switched off because the folder must outlive this constructor; the
        // destructor removes it.
        QTemporaryDir folder;
        folder.setAutoRemove(false);
        folder_ = folder.path();
        const QString made = folder_ + QStringLiteral("/de_DE.UTF-8");
        if (QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), made}) != 0)
            return;
        // LOCPATH makes the C library look for the compiled locale in the temporary folder.
        qputenv("LOCPATH", folder_.toLocal8Bit());
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        if (!folder_.isEmpty()) {
            qunsetenv("LOCPATH");
            QDir(folder_).removeRecursively();
        }
    }
    // Checks the C library's own decimal point, so the test skips whenever neither route produced
    // a comma locale.
    bool active() const { return std::localeconv()->decimal_point[0] == ','; }

private:
    std::string saved_;
    QString folder_;
};

// With a comma locale active, both "29.96" and "29,96" still read as 29.96, and all output uses a
// point.
TEST(NumberText, TextsIgnoreTheLocaleOfTheCLibrary)
{
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    EXPECT_EQ(StrToFloat(QStringLiteral("29.96")), 29.96L);
    EXPECT_EQ(StrToFloat(QStringLiteral("29,96")), 29.96L);
    EXPECT_EQ(FixedText(6.4072074L, 6, false), QStringLiteral("6.407207"));
    EXPECT_EQ(ScientificText(62.5101506661765L, 3), QStringLiteral("6.25E+01"));
    EXPECT_EQ(FloatToStr(1.5L), QStringLiteral("1.5"));
}

// Trimming drops trailing zeros and then a bare point. A result that rounds to zero never shows a
// minus sign ("-0.004" with two decimals gives "0.00"). A negative decimal count rounds left of
// the point: 1234 at -2 gives 1200, 5000 at -4 rounds half up to 10000. The int extremes must not
// overflow.
TEST(NumberText, FixedTextRoundsHalfAwayFromZeroAndTrimsWhereAsked)
{
    struct Case {
        long double value;
        int decimals;
        bool trim;
        const char *text;
    } cases[] = {
        {6.4072074494914700L, 6, false, "6.407207"},
        {6.4072074L, 6, false, "6.407207"},
        {400.4504375L, 2, true, "400.45"},
        {37.4775134919049L, 2, true, "37.48"},
        {40.0209874075555L, 2, true, "40.02"},
        {37.50L, 2, true, "37.5"},
        {6.0L, 1, true, "6"},
        {20.0L, 1, true, "20"},
        {1.00L, 2, true, "1"},
        {5.9959L, 1, true, "6"},
        {60.0L, 1, false, "60.0"},
        {30.0L, 1, false, "30.0"},
        {0.0L, 6, false, "0.000000"},
        {0.0L, 2, true, "0"},
        {-0.0L, 2, true, "0"},
        {-0.0L, 1, false, "0.0"},
        {-0.004L, 2, false, "0.00"},
        {0.5L, 0, false, "1"},
        {0.25L, 1, false, "0.3"},
        {-0.25L, 1, false, "-0.3"},
        {2.675L, 2, false, "2.68"}, // 2.67499999999999999996 in binary, 2.67500000000000000 in 18 digits
        {0.045L, 2, false, "0.05"},
        {9.995L, 2, true, "10"},
        {99.96L, 1, true, "100"},
        {-5.5L, 0, false, "-6"},
        {-0.748978574819119L, 1, true, "-0.7"},
        {15.0031693063485L, 1, true, "15"},
        {2.36889653144894L, 1, true, "2.4"},
        {123456789.125L, 2, false, "123456789.13"},
        {1e20L, 1, true, "100000000000000000000"},
        {0.000001L, 4, true, "0"},
        {0.00005L, 4, false, "0.0001"},
        // Rounded before the point, and at places far beyond any digit of the value.
        {1234.0L, -2, false, "1200"},
        {1234.0L, -4, false, "0"},
        {5000.0L, -4, false, "10000"},
        {-0.25L, std::numeric_limits<int>::min(), false, "0"},
        {30.0L, std::numeric_limits<int>::max(), true, "30"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals, c.trim), QString::fromLatin1(c.text))
            << static_cast<double>(c.value) << " with " << c.decimals;
    // 5000 decimals hold every digit of the smallest value; past them only zeros would follow.
    const long double smallest = std::numeric_limits<long double>::denorm_min();
    EXPECT_EQ(FixedText(smallest, std::numeric_limits<int>::max(), true),
              QStringLiteral("0.") + QString(4950, QLatin1Char('0')) + QStringLiteral("36451995318824746"));
    // Asking for int max decimals untrimmed yields exactly 5000 zeros, so the decimal count is
    // capped there.
    EXPECT_EQ(FixedText(30.0L, std::numeric_limits<int>::max(), false),
              QStringLiteral("30.") + QString(5000, QLatin1Char('0')));
}

// The mantissa is rounded to three significant digits, and a carry moves the exponent (9.995 gives
// 1.00E+01). The exponent is padded to two digits but grows to three when needed, and negative
// zero shows no sign.
TEST(NumberText, ScientificTextHasThreeDigitsAndAtLeastTwoExponentDigits)
{
    struct Case {
        long double value;
        const char *text;
    } cases[] = {
        {62.5101506661765L, "6.25E+01"},
        {2365.08248445327L, "2.37E+03"},
        {0.0L, "0.00E+00"},
        {-0.0L, "0.00E+00"},
        {13.1723042938160L, "1.32E+01"},
        {19.8424261873569L, "1.98E+01"},
        {29.4728211770347L, "2.95E+01"},
        {126.313143084640L, "1.26E+02"},
        {244.258439685512L, "2.44E+02"},
        {9.995L, "1.00E+01"},
        {0.001234L, "1.23E-03"},
        {1.5e-300L, "1.50E-300"},
        {-62.5L, "-6.25E+01"},
        {1.0L, "1.00E+00"},
        {1e100L, "1.00E+100"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScientificText(c.value, 3), QString::fromLatin1(c.text)) << static_cast<double>(c.value);
}

// At most 15 significant digits, trailing zeros dropped. Fixed form is used from 1E-4 up to just
// below 1E15, and scientific form otherwise, with no plus sign or padding in the exponent.
// 999999999999999.9 rounds to 1E15 at 15 digits and so switches form. A widened float shows its
// binary error (1.20000004768372), while 15 digits hide that of 0.1+0.2.
TEST(NumberText, FloatToStrShowsAtMostFifteenDigitsInFixedFormBetweenTheLimits)
{
    struct Case {
        long double value;
        const char *text;
    } cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {20.0L, "20"},
        {1.5L, "1.5"},
        {static_cast<long double>(1.2f), "1.20000004768372"},
        {static_cast<long double>(0.1f), "0.100000001490116"},
        {-0.748978574819119L, "-0.748978574819119"},
        {20.1145074367670L, "20.114507436767"},
        {0.0001L, "0.0001"},
        {0.00009999L, "9.999E-5"},
        {0.00001L, "1E-5"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.9L, "1E15"},
        {1e15L, "1E15"},
        {1.5e20L, "1.5E20"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {0.1L + 0.2L, "0.3"},
        {-20.0L, "-20"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text)) << static_cast<double>(c.value);
}

// Only the general form names infinities and NaN; the fixed and scientific formatters throw
// instead.
TEST(NumberText, NonFiniteValuesAreAnInvalidOperationInFixedAndScientificFormAndNamedInGeneralForm)
{
    constexpr long double infinity = std::numeric_limits<long double>::infinity();
    const struct {
        long double value;
        const char *general;
    } cases[] = {
        {infinity, "INF"}, {-infinity, "-INF"}, {std::numeric_limits<long double>::quiet_NaN(), "NAN"}};
    for (const auto &c : cases) {
        EXPECT_THROW(FixedText(c.value, 2, true), EInvalidOp);
        EXPECT_THROW(ScientificText(c.value, 3), EInvalidOp);
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.general));
    }
}
