#include "link/com_port_probe.h"

#include "platform/serial_port_map.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelzot {

namespace {

bool isCharacterDevice(const QByteArray &path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

// Someone else holding the port (an exclusive open) or a lack of rights still means it is there.
bool meansPortExists(int openError)
{
    return openError == EBUSY || openError == EACCES || openError == EPERM;
}

} // namespace

QString PortDeviceName(int number)
{
    return programPortMap().deviceFor(number);
}

bool ProbeComPort(int number)
{
    if (number == 0)
        return false;
    const QString device = PortDeviceName(number);
    if (device.isEmpty())
        return false;
    // A link to an ordinary file is no port, even though it opens.
    const QByteArray path = QFile::encodeName(device);
    if (!isCharacterDevice(path))
        return false;
    const int descriptor = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return meansPortExists(errno);
    ::close(descriptor);
    return true;
}

} // namespace pelzot
