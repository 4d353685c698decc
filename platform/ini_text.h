#pragma once
// The text of a private-profile settings file, held as the file's bytes, read and changed key by
// key while every byte that no change touches stays as it is.
//
// - A line is the bytes up to LF; a CR before the LF belongs to the line end. The last line may
//   have no line end.
// - A line whose first non-blank byte is "[" starts a section; its name is what follows up to "]"
//   (or the line end), blanks trimmed. A line of a section with a "=" holds a key: the name is what
//   stands before the first "=", the value what follows it, both with blanks trimmed. Other lines
//   (comments, blank lines, lines before the first section) are no keys and are only carried.
// - Names are Latin-1 and match without regard to case. Only the first section of a name and the
//   first key of a name in it count, for reading and for writing.
// - A value ends at its first NUL byte, as a C-string reader sees it, and is cut to MaxValueLength
//   bytes.
// - Lines that setValue writes end in CR LF.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace pelzot {

class IniText {
public:
    static constexpr qsizetype MaxValueLength = 2047;

    explicit IniText(QByteArray bytes = {});

    const QByteArray &bytes() const { return bytes_; }

    // The value of the key, or nothing when the section or the key is missing; a key with an empty
    // value gives an empty value.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;

    // Replaces the key's value in its own line, or adds the key after the last non-blank line of its
    // section, or adds the section with the key at the end of the text.
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

private:
    struct Line {
        qsizetype begin = 0;
        qsizetype contentEnd = 0; // before the CR LF or LF
        qsizetype end = 0;        // after the line end
    };
    struct KeyLine {
        Line line;
        qsizetype valueBegin = 0; // after the "="
    };
    struct Section {
        Line header;
        qsizetype lastContentLineEnd = 0; // end of its last non-blank line
        std::optional<KeyLine> key;       // the first key of the wanted name
    };

    std::optional<Section> findSection(QByteArrayView section, QByteArrayView key) const;
    std::optional<Line> nextLine(qsizetype begin) const;
    QByteArrayView content(const Line &line) const;

    QByteArray bytes_;
};

} // namespace pelzot
