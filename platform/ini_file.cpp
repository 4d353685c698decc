#include "platform/ini_file.h"

#include "platform/errors.h"
#include "platform/number_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>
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

} // namespace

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
    const Loaded &content = loaded();
    if (!content.complete)
        failWrite();
    // The replacement is a rename, which the folder alone permits: a file that is itself write
    // protected must refuse the save as a write into it would. QSaveFile refuses it too, but does
    // not promise to.
    const QFileInfo existing(fileName_);
    if (existing.exists() && !existing.isWritable())
        failWrite();
    QSaveFile file(fileName_);
    // Only where no new file may be made beside it; the file itself is then written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(content.text.bytes()) != content.text.bytes().size() ||
        !file.commit())
        failWrite();
    changed_ = false;
}

} // namespace pelzot
