/*
 * Reads and edits the text of a settings file directly in its bytes. nextLine splits the bytes
 * into lines, and findSection walks them once. In that pass it finds the first header of the
 * wanted section, the first matching key inside it, and the end of the section's last non-blank
 * line. value and setValue both start from that result. setValue splices bytes only at the spot it
 * found, so every other byte stays as it was.
 */
#include "platform/ini_text.h"

#include <QString>
#include <algorithm>
#include <utility>

namespace pelzot {

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

bool isBlank(char c)
{
    // The cast keeps Latin-1 bytes from 0x80 up, which are negative as char, from counting as
    // blank. NUL is not blank, so trimming never removes it; value cuts at NUL itself.
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    // Widening to Latin-1 QStrings lets the case-insensitive compare also fold accented letters,
    // so "É" matches "é".
    return QString::compare(QString::fromLatin1(a), QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

// The name of a section header line, or nothing for any other line.
std::optional<QByteArrayView> sectionName(QByteArrayView line)
{
    line = trimmed(line);
    if (line.isEmpty() || line.front() != '[')
        return std::nullopt;
    line = line.sliced(1);
    const qsizetype close = line.indexOf(']');
    // With no "]", the name runs to the line end: "[ Main" gives "Main", and "[ Main ]x" gives
    // "Main" as well.
    return trimmed(close >= 0 ? line.first(close) : line);
}

} // namespace

IniText::IniText(QByteArray bytes) : bytes_(std::move(bytes)) {}

std::optional<IniText::Line> IniText::nextLine(qsizetype begin) const
{
    if (begin >= bytes_.size())
        return std::nullopt;
    Line line;
    line.begin = begin;
    const qsizetype lf = bytes_.indexOf('\n', begin);
    line.end = lf >= 0 ? lf + 1 : bytes_.size();
    line.contentEnd = lf >= 0 ? lf : bytes_.size();
    // A CR is dropped only before an LF. A last line without LF keeps its CR in the content, where
    // trimming removes it as a blank. Example: "a=1\r\n" from 0 gives contentEnd 3 and end 5.
    if (lf >= 0 && line.contentEnd > begin && bytes_[line.contentEnd - 1] == '\r')
        --line.contentEnd;
    return line;
}

QByteArrayView IniText::content(const Line &line) const
{
    return QByteArrayView(bytes_).sliced(line.begin, line.contentEnd - line.begin);
}

std::optional<IniText::Section> IniText::findSection(QByteArrayView section, QByteArrayView key) const
{
    std::optional<Section> found;
    // The scan stops at the first header after the found section, so later sections of the same
    // name are never looked at.
    for (auto line = nextLine(0); line; line = nextLine(line->end)) {
        const QByteArrayView text = content(*line);
        if (const auto name = sectionName(text)) {
            if (found)
                break;
            if (sameName(*name, section))
                found = Section{*line, line->end, std::nullopt};
            continue;
        }
        if (!found)
            continue;
        if (!trimmed(text).isEmpty())
            found->lastContentLineEnd = line->end;
        const qsizetype equals = text.indexOf('=');
        // Only the first "=" splits the line, so "a=b=c" has the value "b=c". Once a key is found,
        // later lines of the same name are skipped.
        if (!found->key && equals >= 0 && sameName(trimmed(text.first(equals)), key))
            found->key = KeyLine{*line, line->begin + equals + 1};
    }
    return found;
}

std::optional<QByteArray> IniText::value(QByteArrayView section, QByteArrayView key) const
{
    const auto found = findSection(section, key);
    if (!found || !found->key)
        return std::nullopt;
    const KeyLine &keyLine = *found->key;
    QByteArrayView text =
        QByteArrayView(bytes_).sliced(keyLine.valueBegin, keyLine.line.contentEnd - keyLine.valueBegin);
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);
    const QByteArrayView result = trimmed(text);
    // The cut comes after trimming, so up to 2047 bytes of text remain apart from the surrounding
    // blanks.
    return result.first(std::min(result.size(), MaxValueLength)).toByteArray();
}

void IniText::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    const auto found = findSection(section, key);
    if (!found) {
        // A text whose last line has no line end gets CR LF first, so the new header starts on its
        // own line.
        if (!bytes_.isEmpty() && !bytes_.endsWith('\n'))
            bytes_ += LineEnd;
        bytes_ += '[' + section.toByteArray() + ']' + LineEnd + key.toByteArray() + '=' +
                  value.toByteArray() + LineEnd;
        return;
    }
    if (found->key) {
        const KeyLine &keyLine = *found->key;
        // Everything from just after "=" through the old line end is replaced. The key name stays,
        // and an LF-only line now ends in CR LF.
        bytes_.replace(keyLine.valueBegin, keyLine.line.end - keyLine.valueBegin,
                       value.toByteArray() + LineEnd);
        return;
    }
    // After the section's last non-blank line, so that blank lines before the next section stay
    // where they are.
    QByteArray added = key.toByteArray() + '=' + value.toByteArray() + LineEnd;
    const qsizetype at = found->lastContentLineEnd;
    // The last content line may be the final line with no line end; a CR LF in front keeps the new
    // key off that line.
    if (at > 0 && bytes_[at - 1] != '\n')
        added.prepend(LineEnd);
    bytes_.insert(at, added);
}

} // namespace pelzot
