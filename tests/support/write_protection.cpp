/*
 * Write-protects a path while the object lives: as root (effective uid 0) it sets the immutable
 * attribute with chattr, otherwise it clears every write permission bit. The constructor then
 * checks whether writing is really refused. If not, it undoes the attempt and leaves active()
 * false. The destructor undoes only a protection that took effect.
 */
#include "support/write_protection.h"

#include <QFile>
#include <QProcess>
#include <unistd.h>
#include <utility>

namespace pelzot::test {

namespace {

bool runChattr(const QString &flag, const QString &path)
{
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {flag, path});
    // A timeout, a crash or a nonzero exit all count as failure.
    return chattr.waitForFinished(10000) && chattr.exitStatus() == QProcess::NormalExit &&
           chattr.exitCode() == 0;
}

constexpr QFileDevice::Permissions WriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

} // namespace

WriteProtection::WriteProtection(QString path) : path_(std::move(path))
{
    byAttribute_ = geteuid() == 0;
    if (byAttribute_)
        runChattr(QStringLiteral("+i"), path_);
    else
        QFile::setPermissions(path_, QFile::permissions(path_) & ~WriteBits);
    // The outcome of chattr or setPermissions is not trusted. Only a refused write check sets
    // active_, and without it the destructor skips lift().
    active_ = access(QFile::encodeName(path_).constData(), W_OK) != 0;
    if (!active_)
        lift();
}

WriteProtection::~WriteProtection()
{
    if (active_)
        lift();
}

void WriteProtection::lift()
{
    if (byAttribute_)
        runChattr(QStringLiteral("-i"), path_);
    else
        QFile::setPermissions(path_,
                              QFile::permissions(path_) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

} // namespace pelzot::test
