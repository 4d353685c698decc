#pragma once
// A private-profile settings file on disk (see ini_text.h for the text itself).
//
// - Making the object stores the path only. The file is read at the first read or write, once, and
//   reading never creates or changes it. A missing file, section or key gives the default; so does a
//   file that cannot be read (a folder, a device, no read permission). The file is read whole, up to
//   MaxFileSize, a bound against absurd files only; of a larger file only the first MaxFileSize
//   bytes are read.
// - The writes change the copy in memory only. Flush puts them into the file; every write, flush
//   and sync on the way is checked, and any failure raises EIniFileException "Unable to write to
//   <path>". A save that would make the file larger than MaxFileSize is refused, as the next
//   reading would see only part of it; so is the save of a file that was not read whole, whose
//   unread bytes it would lose.
//   - A symbolic link is followed to the file it leads to, which is saved; the link stays. The
//     folder meant below is that file's.
//   - Normally the file is replaced in one atomic step: a new file in the same folder, written,
//     flushed to disk and renamed over the old one. A failure, a crash or a power loss leaves the
//     old file as it was. The new file is another inode: a hard link to the old one keeps the old
//     content, and the file's owner and group become those of a file the saving user makes there
//     (its permission bits are kept).
//   - When the user may write the file but not replace it, the file is written in place: in a
//     folder where the user may not make files (a program folder installed read-only, with the
//     settings file opened to its users), and in a sticky folder (mode 1777) for a file that
//     neither the file's nor the folder's owner saves, as only they may rename over it there. That
//     cannot be one atomic step. The room for a longer content is reserved first, so a full disk,
//     or a file-size limit below the new length, refuses the save before a byte of the file is
//     changed. A write that fails after that (an I/O error, a file-size limit below the old length,
//     a file system that cannot reserve room) is undone by writing the old content back, which can
//     fail in its turn; and a crash or a power loss in the middle of the write can leave the file
//     part new, part old.
// - Names are Latin-1 texts, values are written and read as Latin-1.

#include "platform/ini_text.h"

#include <QString>
#include <optional>

namespace pelzot {

class IniFile {
public:
    static constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;

    explicit IniFile(QString fileName);

    const QString &FileName() const { return fileName_; }

    // The value with surrounding blanks removed, at most 2047 characters; a key with an empty value
    // gives the empty text.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal, or hexadecimal after "$", or after "0x"/"0X" in a text longer than two characters;
    // the default for an empty text or one that is no integer of this range.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // Whether ReadInteger, with 1 or 0 as its default, gives anything but 0.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // A decimal number with "." or "," as separator, exponent form accepted; the default for an empty
    // text or one that is no number of this range.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    // The value is kept as given, also when it is empty.
    void WriteString(const QString &section, const QString &key, const QString &value);
    // "1" or "0".
    void WriteBool(const QString &section, const QString &key, bool value);

    // Writes the file when a write was made since the last Flush; see above for the failures.
    void Flush();

private:
    struct Loaded {
        IniText text{QByteArray()};
        // The bytes as read, for undoing a write in place that fails half-way.
        QByteArray original;
        bool complete = true;
    };

    Loaded &loaded() const;
    [[noreturn]] void failWrite() const;

    QString fileName_;
    mutable std::optional<Loaded> loaded_;
    bool changed_ = false;
};

// A write beyond the process's file-size limit ("ulimit -f") ends the process with SIGXFSZ unless
// the signal is ignored; ignored, the write fails, and Flush reports it as it reports any failed
// write. Each program calls this once at its start.
void ignoreFileSizeLimitSignal();

} // namespace pelzot
