#include "platform/ini_file.h"

#include "platform/errors.h"
#include "platform/number_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pelzot {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits only, and within the range of int.
std::optional<int> integerOf(const QString &digits, int base, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (base == 16 ? !isHexDigit(c) : !isDecimalDigit(c))
            return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    const qulonglong limit = qulonglong(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (!ok || magnitude > limit)
        return std::nullopt;
    return negative ? int(-qlonglong(magnitude)) : int(magnitude);
}

std::optional<int> integerOf(const QString &text)
{
    if (text.size() > 2 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
        return integerOf(text.mid(2), 16, false);
    if (text.startsWith(QLatin1Char('$')))
        return integerOf(text.mid(1), 16, false);
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        return integerOf(text.mid(1), 10, text.startsWith(QLatin1Char('-')));
    return integerOf(text, 10, false);
}

// The file that a save writes: the end of the chain of symbolic links that starts at fileName, or
// fileName itself when it is no link or the chain does not end.
QString savedFile(const QString &fileName)
{
    QFileInfo file(fileName);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? fileName : file.filePath();
}

// Whether a new file made beside the file may be renamed over it: the folder must take new files,
// and in a sticky folder (mode 1777, as /tmp) only the owner of the file or of the folder may
// rename over a file.
bool replaceable(const QString &fileName)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    struct stat folderStatus {};
    if (::access(folder.constData(), W_OK | X_OK) != 0 || ::stat(folder.constData(), &folderStatus) != 0)
        return false;
    struct stat fileStatus {};
    if (!(folderStatus.st_mode & S_ISVTX) ||
        ::stat(QFile::encodeName(fileName).constData(), &fileStatus) != 0)
        return true;
    const uid_t user = ::geteuid();
    return fileStatus.st_uid == user || folderStatus.st_uid == user;
}

// A new file beside the old one, written, synced and renamed over it; false, with the old file as
// it was, when any step fails.
bool replaceAtomically(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile's commit neither checks the flush of its buffer nor the sync to disk: after a failed
    // flush it would rename a cut-off file over the old one. Without a commit, the new file is
    // removed when `file` goes.
    return file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0 && file.commit();
}

// Every byte written from the start of the file on, short writes continued; false at a failure.
bool writeFromStart(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(descriptor, bytes.constData() + done, std::size_t(bytes.size() - done), off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Room for `size` bytes, so that writing them cannot fail for want of space or at the file-size
// limit. A file system that cannot reserve room promises nothing, and the write goes ahead.
bool reserveRoom(int descriptor, qsizetype size)
{
    int result = 0;
    do
        result = ::fallocate(descriptor, 0, 0, off_t(size));
    while (result != 0 && errno == EINTR);
    return result == 0 || errno == EOPNOTSUPP;
}

// The file overwritten with `after`, cut to its length and synced. A failure before the overwrite
// leaves the file as it was; one during or after it is undone by writing `before` back.
bool writeInPlace(const QString &fileName, const QByteArray &before, const QByteArray &after)
{
    const int descriptor = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const auto cutTo = [descriptor](qsizetype size) { return ::ftruncate(descriptor, off_t(size)) == 0; };
    if (after.size() > before.size() && !reserveRoom(descriptor, after.size())) {
        // A reservation that failed half-way may have lengthened the file.
        cutTo(before.size());
        ::close(descriptor);
        return false;
    }
    const bool written = writeFromStart(descriptor, after) && cutTo(after.size()) && ::fsync(descriptor) == 0;
    if (!written) {
        writeFromStart(descriptor, before);
        cutTo(before.size());
        ::fsync(descriptor);
    }
    return ::close(descriptor) == 0 && written;
}

} // namespace

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

IniFile::Loaded &IniFile::loaded() const
{
    if (loaded_)
        return *loaded_;
    loaded_ = Loaded{};
    const QFileInfo info(fileName_);
    if (!info.exists())
        return *loaded_;
    loaded_->complete = false;
    // Only a regular file is opened: a folder cannot be read, and a pipe or device could block the
    // reading or never end it.
    QFile file(fileName_);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return *loaded_;
    // A byte more than the file's size shows whether it really ends there (it may have grown).
    QByteArray bytes = file.read(std::min(file.size(), MaxFileSize) + 1);
    const bool readWhole =
        file.error() == QFileDevice::NoError && file.atEnd() && bytes.size() <= MaxFileSize;
    if (bytes.size() > MaxFileSize)
        bytes.truncate(MaxFileSize);
    loaded_->original = bytes;
    loaded_->text = IniText(std::move(bytes));
    loaded_->complete = readWhole;
    return *loaded_;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto value = loaded().text.value(section.toLatin1(), key.toLatin1());
    return value ? QString::fromLatin1(*value) : defaultValue;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    return integerOf(ReadString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    try {
        const double value = double(StrToFloat(text));
        return std::isfinite(value) ? value : defaultValue;
    } catch (const EConvertError &) {
        return defaultValue;
    }
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    loaded().text.setValue(section.toLatin1(), key.toLatin1(), value.toLatin1());
    changed_ = true;
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::failWrite() const
{
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fileName_));
}

void IniFile::Flush()
{
    if (!changed_)
        return;
    Loaded &content = loaded();
    const QByteArray &bytes = content.text.bytes();
    // A file that the next reading would not see whole is never written.
    if (!content.complete || bytes.size() > MaxFileSize)
        failWrite();
    // Through a link, the file it leads to is saved, and the link stays.
    const QString target = savedFile(fileName_);
    // The replacement is a rename, which the folder alone permits: a file that is itself write
    // protected must refuse the save as a write into it would. QSaveFile refuses it too, but does
    // not promise to.
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isWritable())
        failWrite();
    const bool written = replaceable(target)
                             ? replaceAtomically(target, bytes)
                             : existing.exists() && writeInPlace(target, content.original, bytes);
    if (!written)
        failWrite();
    content.original = bytes;
    changed_ = false;
}

} // namespace pelzot
