/*
 * Sets up two kinds of scarce room for tests and undoes them on destruction. SmallDisk mounts a
 * size-limited tmpfs over a temporary folder, which fill packs to the last byte. FileSizeLimit
 * lowers the RLIMIT_FSIZE soft limit and restores the earlier limits.
 */
#include "support/scarce_room.h"

#include "platform/ini_file.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace pelzot::test {

SmallDisk::SmallDisk(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    mounted_ = folder_.isValid() && ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                                            MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

qint64 SmallDisk::fill() const
{
    const QByteArray path = QFile::encodeName(folder_.path() + QStringLiteral("/filler"));
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return -1;
    const QByteArray block(4096, 'f');
    qint64 size = 0;
    // Block by block, then byte by byte into the last room a block no longer fits.
    for (qsizetype chunk : {block.size(), qsizetype(1)}) {
        ssize_t written = 0;
        // Loops until write returns 0 or fails with anything but EINTR; once a whole block no
        // longer fits, 1-byte writes use up the rest.
        while ((written = ::write(descriptor, block.constData(), std::size_t(chunk))) > 0 || errno == EINTR)
            size += written > 0 ? written : 0;
    }
    ::close(descriptor);
    return size;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // Without ignoring the signal, a write past the limit would end the test process instead of
    // failing.
    ignoreFileSizeLimitSignal();
    if (::getrlimit(RLIMIT_FSIZE, &before_) != 0)
        return;
    rlimit limited = before_;
    // Only the soft limit changes, and the hard limit stays, so the destructor can raise it back.
    limited.rlim_cur = rlim_t(bytes);
    active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (active_)
        ::setrlimit(RLIMIT_FSIZE, &before_);
}

} // namespace pelzot::test
