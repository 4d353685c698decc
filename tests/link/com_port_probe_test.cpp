/*
 * Tests ProbeComPort, which says whether a port number leads to a character device, and
 * PortDeviceName, which gives the device the port map holds for a number. Each test registers
 * targets in the fixture's ComPortLinks and calls install() before it probes. The targets are a
 * pseudo-terminal, a missing path or plain file in the temporary folder, or the folder itself.
 * Further tests check that probing leaves no descriptor open and finds ports held by another
 * connection, held exclusively or without rights. One test also checks that fifty missing ports
 * fail quickly.
 */
#include "link/com_port_probe.h"

#include "support/com_port_links.h"
#include "support/ordinary_user.h"
#include "support/pseudo_terminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pelzot {
namespace {

using test::ComPortLinks;
using test::PseudoTerminal;

// Each entry in /proc/self/fd is one open descriptor of this process, so equal counts before and
// after probing mean a probe closed what it opened.
qsizetype openDescriptorCount()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

// Each test gets a fresh pseudo-terminal, a temporary folder for missing devices and plain files,
// and its own link set.
class ComPortProbe : public ::testing::Test {
protected:
    PseudoTerminal terminal;
    QTemporaryDir other;
    ComPortLinks links;
};

TEST_F(ComPortProbe, FindsCharacterDevicesOnlyAndNothingForPortZero)
{
    const QString plainFile = other.filePath(QStringLiteral("plain"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    links.link(1, terminal.device());
    links.link(2, other.filePath(QStringLiteral("unplugged")));
    links.link(3, plainFile);
    links.link(4, other.path());
    links.link(QStringLiteral("COM0"), terminal.device());
    links.install();

    // Port 1 is the terminal, 2 a missing file, 3 a plain file, 4 a folder and 5 never linked.
    // COM0 is linked by name to the terminal, yet port 0 must still count as absent, as must -1.
    const struct {
        int number;
        bool exists;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {0, false}, {-1, false}};
    for (const auto &c : cases)
        EXPECT_EQ(ProbeComPort(c.number), c.exists) << "port " << c.number;
}

TEST_F(ComPortProbe, DeviceNameIsWhatTheMapSays)
{
    links.link(3, terminal.device());
    // The device given to install() comes out as port 1, the lowest number left unlinked, while
    // ports 2 and 0 map to nothing and give an empty name.
    links.install({QStringLiteral("/dev/ttyS0")});
    EXPECT_EQ(PortDeviceName(3), terminal.device());
    EXPECT_EQ(PortDeviceName(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(PortDeviceName(2), QString());
    EXPECT_EQ(PortDeviceName(0), QString());
}

TEST_F(ComPortProbe, LeavesNoPortOpen)
{
    links.link(1, terminal.device());
    links.link(2, other.filePath(QStringLiteral("unplugged")));
    links.install();
    // Counted after install(), so only descriptors that the probes leave open would change it.
    const qsizetype before = openDescriptorCount();
    EXPECT_TRUE(ProbeComPort(1));
    EXPECT_FALSE(ProbeComPort(2));
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST_F(ComPortProbe, FindsAPortHeldByAConnectionAndLeavesTheConnectionWorking)
{
    links.link(7, terminal.device());
    links.install();
    // The connection keeps the terminal open through the probe, as the program's own connection
    // would.
    QSerialPort connection(PortDeviceName(7));
    ASSERT_TRUE(connection.open(QIODevice::ReadWrite)) << connection.errorString().toStdString();

    EXPECT_TRUE(ProbeComPort(7));

    EXPECT_TRUE(connection.isOpen());
    // Bytes sent through the connection after the probe must reach the terminal's other end
    // unchanged.
    const QByteArray request("\x0a\x03\x00\x01", 4);
    connection.write(request);
    ASSERT_TRUE(connection.waitForBytesWritten(2000));
    const auto received = terminal.read(std::chrono::milliseconds(2000));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(received.data()), qsizetype(received.size())),
              request);
}

TEST_F(ComPortProbe, FindsAPortHeldExclusivelyOrWithoutRights)
{
    // An exclusive hold answers "busy" and missing rights "denied", except to root, who passes both
    // and simply opens the port: so the probe runs as an unprivileged user.
    const QByteArray device = QFile::encodeName(terminal.device());
    // Non-blocking, so opening the terminal does not wait for a carrier; this descriptor is used
    // to change the device's rights and its exclusive flag.
    const int holder = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    struct stat original {};
    ASSERT_EQ(::fstat(holder, &original), 0);
    links.link(1, terminal.device());
    links.install();
    const struct {
        const char *what;
        mode_t mode;
        bool exclusive;
    } cases[] = {
        {"held exclusively", 0666, true},
        {"without rights", 0, false},
    };
    std::vector<int> codes;
    for (const auto &c : cases) {
        ASSERT_EQ(::fchmod(holder, c.mode), 0);
        if (c.exclusive) {
            ASSERT_EQ(::ioctl(holder, TIOCEXCL), 0);
        }
        // The probe runs as an unprivileged user, and the exit code 0 means the port was found;
        // TIOCNXCL then lifts the exclusive hold before the next case.
        codes.push_back(test::exitCodeAsOrdinaryUser([] { return ProbeComPort(1) ? 0 : 1; }));
        ::ioctl(holder, TIOCNXCL);
    }
    ::fchmod(holder, original.st_mode & 07777);
    ::close(holder);
    // Results are looked at only after the device's mode is restored and the holder closed, so a
    // skip leaves the terminal as it was.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == test::CannotRunAsOrdinaryUser)
            GTEST_SKIP() << "no unprivileged user to run as, and root opens any port";
        EXPECT_EQ(codes[i], 0) << cases[i].what << ": the port was not found";
    }
}

TEST_F(ComPortProbe, FiftyMissingPortsFailAtOnce)
{
    // Fifty distinct paths that do not exist, one for each port number the probe accepts.
    for (int number = 1; number <= 50; ++number)
        links.link(number, other.filePath(QStringLiteral("unplugged%1").arg(number)));
    links.install();
    QElapsedTimer clock;
    clock.start();
    for (int number = 1; number <= 50; ++number)
        EXPECT_FALSE(ProbeComPort(number));
    // Generous: a missing device fails without any wait, so this is far below a second.
    EXPECT_LT(clock.elapsed(), 2000);
}

} // namespace
} // namespace pelzot
