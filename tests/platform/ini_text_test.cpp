/*
 * Checks IniText, which works on the bytes of an ini file. value finds a key's value in a section
 * and tells an absent key from an empty one; setValue changes the key's line or adds one. Each
 * case is built from a byte string, and the tests compare byte-for-byte, with line endings and
 * NULs made visible in failure messages through shown.
 */
#include "platform/ini_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

using namespace pelzot;

namespace {

// The explicit size keeps embedded NUL bytes from the "s" literals, which a plain C string would
// cut off.
QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// CR, LF and NUL are spelled out so failure messages show the line endings and cut-off points.
std::string shown(const QByteArray &text)
{
    std::string result;
    for (const char c : text) {
        if (c == '\r')
            result += "\\r";
        else if (c == '\n')
            result += "\\n";
        else if (c == '\0')
            result += "\\0";
        else
            result += c;
    }
    return result;
}

} // namespace

TEST(IniText, ValueIsTheFirstKeyOfTheFirstMatchingSectionWithBlanksTrimmed)
{
    using namespace std::string_literals;
    struct Case {
        std::string file;
        const char *section;
        const char *key;
        // nullopt means the key is absent, which differs from a present but empty value.
        std::optional<const char *> value;
    } cases[] = {
        {"[Pelzot]\r\nTemp=35.26\r\n", "Pelzot", "Temp", "35.26"},
        {"[pelzot]\r\nTEMP=5", "Pelzot", "Temp", "5"},
        {"[Pelzot]\nTemp=5\nFlow=6\n", "Pelzot", "Flow", "6"},
        {"  [ Pelzot ]  ; mine\r\n  Temp \t=  5 7 \t\r\n", "Pelzot", "Temp", "5 7"},
        {"[Pelzot]\r\nTemp=\r\n", "Pelzot", "Temp", ""},
        {"[Pelzot]\r\nTemp=   \r\n", "Pelzot", "Temp", ""},
        {"[Pelzot]\r\nTemp=a=b\r\n", "Pelzot", "Temp", "a=b"},
        {"[Pelzot]\r\nTemp=1\r\nTemp=2\r\n", "Pelzot", "Temp", "1"},
        {"[Pelzot]\r\nTemp=1\r\n[Pelzot]\r\nFlow=2\r\n", "Pelzot", "Flow", std::nullopt},
        {"[Pelzot]\r\n;Temp=9\r\n#Temp=8\r\nTemp=5\r\n", "Pelzot", "Temp", "5"},
        {"[Pelzot]\r\nTemperature=1\r\nTemp\r\n", "Pelzot", "Temp", std::nullopt},
        {"[Other]\r\nTemp=1\r\n[Pelzot]\r\nFlow=2\r\n", "Pelzot", "Temp", std::nullopt},
        {"Temp=1\r\n[Pelzot]\r\n", "Pelzot", "Temp", std::nullopt},
        {"[Pelzot]\r\nTemp=1\r\n", "Pelzot", "Flow", std::nullopt},
        {"[Pelzot]\r\nTemp=1\r\n", "Other", "Temp", std::nullopt},
        {"", "Pelzot", "Temp", std::nullopt},
        {"[Pelzot]\r\nTemp=5\0junk\r\n"s, "Pelzot", "Temp", "5"},
        {"[Pelzot]\r\nTemp= \0 6\r\n"s, "Pelzot", "Temp", ""},
        {"[Pelz\xd6t]\r\nK\xe9y=\xe9\xff\r\n", "PELZ\xf6T", "k\xc9Y", "\xe9\xff"},
    };
    for (const auto &c : cases) {
        const IniText text(bytes(c.file));
        const auto value = text.value(c.section, c.key);
        // Each failure shows the file it came from, written by shown.
        SCOPED_TRACE(shown(bytes(c.file)));
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_EQ(*value, QByteArray(*c.value));
        }
    }
}

TEST(IniText, ValueIsCutAfter2047Bytes)
{
    // A 3000-byte value is read back as its first 2047 bytes.
    const QByteArray longValue(3000, '7');
    const IniText text("[Pelzot]\r\nTemp=" + longValue + "\r\n");
    EXPECT_EQ(text.value("Pelzot", "Temp"), longValue.first(2047));
}

TEST(IniText, SetValueChangesOnlyTheLineOfTheKeyOrAddsOneLine)
{
    struct Write {
        const char *section;
        const char *key;
        const char *value;
    };
    struct Case {
        const char *before;
        std::initializer_list<Write> writes;
        const char *after;
    } cases[] = {
        // A missing file, a missing section, a missing key.
        {"",
         {{"Pelzot", "Temp", "40"}, {"Pelzot", "Pbar", "29.96"}},
         "[Pelzot]\r\nTemp=40\r\nPbar=29.96\r\n"},
        {"[Other]\r\nA=1", {{"Pelzot", "Temp", "40"}}, "[Other]\r\nA=1\r\n[Pelzot]\r\nTemp=40\r\n"},
        {"[Other]\nA=1\n", {{"Pelzot", "Temp", "40"}}, "[Other]\nA=1\n[Pelzot]\r\nTemp=40\r\n"},
        {"[Pelzot]", {{"Pelzot", "Temp", "40"}}, "[Pelzot]\r\nTemp=40\r\n"},
        {"[Pelzot]\r\nTemp=1", {{"Pelzot", "Flow", "6"}}, "[Pelzot]\r\nTemp=1\r\nFlow=6\r\n"},
        {"[Pelzot]\r\nTemp=1\r\n\r\n[Other]\r\nA=1\r\n",
         {{"Pelzot", "Flow", "6"}},
         "[Pelzot]\r\nTemp=1\r\nFlow=6\r\n\r\n[Other]\r\nA=1\r\n"},
        {"[Pelzot]\r\n; mine\r\n\r\n", {{"Pelzot", "Flow", "6"}}, "[Pelzot]\r\n; mine\r\nFlow=6\r\n\r\n"},
        // An existing key keeps its line, its place and its spelling.
        {"; c\xe9\r\n[Pelzot]\r\nTemp=1\r\nX=\xe9\r\n[Other]\r\nTemp=1\r\n",
         {{"Pelzot", "Temp", "2"}},
         "; c\xe9\r\n[Pelzot]\r\nTemp=2\r\nX=\xe9\r\n[Other]\r\nTemp=1\r\n"},
        {"[pelzot]\r\n TEMP = 1 \r\nFlow=6\r\n",
         {{"Pelzot", "Temp", "2"}},
         "[pelzot]\r\n TEMP =2\r\nFlow=6\r\n"},
        {"[Pelzot]\nTemp=1\nFlow=2\n", {{"Pelzot", "Temp", "3"}}, "[Pelzot]\nTemp=3\r\nFlow=2\n"},
        {"[Pelzot]\r\nTemp=1", {{"Pelzot", "Temp", "3"}}, "[Pelzot]\r\nTemp=3\r\n"},
        {"[Pelzot]\r\nTemp=1\r\nTemp=2\r\n", {{"Pelzot", "Temp", "3"}}, "[Pelzot]\r\nTemp=3\r\nTemp=2\r\n"},
        {"[Pelzot]\r\nTemp=1\r\n", {{"Pelzot", "Temp", ""}}, "[Pelzot]\r\nTemp=\r\n"},
        {"[Pelzot]\r\nTemp=1\r\n", {{"Pelzot", "Temp", "1"}}, "[Pelzot]\r\nTemp=1\r\n"},
    };
    for (const auto &c : cases) {
        IniText text{QByteArray(c.before)};
        for (const auto &write : c.writes)
            text.setValue(write.section, write.key, write.value);
        // Both sides pass through shown, so a mismatch prints readable line endings.
        EXPECT_EQ(shown(text.bytes()), shown(c.after)) << shown(c.before);
        // Every value written reads back as written.
        for (const auto &write : c.writes)
            EXPECT_EQ(text.value(write.section, write.key), QByteArray(write.value)) << shown(c.before);
    }
}
