/*
 * Tests SerialPortMap, which gives COM-style numbers to serial devices. Numbered links in a ports
 * folder claim their numbers first, then the devices reported by a lister fill the free numbers,
 * in a fixed order by kind and then by number. Assignments are kept across rescan calls, so a
 * device that is gone leaves its number free for its return. The ComPortLinks and PseudoTerminal
 * helpers supply a real links folder and device, and programPortMap can be swapped for a test map.
 */
#include "platform/serial_port_map.h"

#include "support/com_port_links.h"
#include "support/pseudo_terminal.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace pelzot {
namespace {

using test::ComPortLinks;
using test::PseudoTerminal;

// A system that always reports the same devices.
SerialPortMap::DeviceLister reporting(const QStringList &devices)
{
    // The list is captured by value, so the lister keeps answering the same devices after the
    // caller's list is gone.
    return [devices] { return devices; };
}

// The devices of ports 1 to `count`, "" for a port without one.
QStringList devicesOfPorts(const SerialPortMap &map, int count)
{
    // Port numbers start at 1; a free number contributes an empty string.
    QStringList devices;
    for (int number = 1; number <= count; ++number)
        devices << map.deviceFor(number);
    return devices;
}

TEST(SerialPortMap, NumbersReportedDevicesByKindThenNumber)
{
    // Within a kind, numbers sort numerically (ttyS2 before ttyS10). Kinds follow the order in the
    // expectation. The repeated ttyS2 gets one number, so seven devices fill ports 1 to 7 and port
    // 8 stays empty.
    const SerialPortMap map(QStringLiteral("/nonexistent/ports"),
                            reporting({"/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyS10", "/dev/ttyS2",
                                       "/dev/ttyUSB0", "/dev/ttyAMA0", "/dev/rfcomm0", "/dev/ttyS2"}));
    EXPECT_EQ(devicesOfPorts(map, 8),
              QStringList({"/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0",
                           "/dev/rfcomm0", "/dev/ttyAMA0", ""}));
}

TEST(SerialPortMap, LinkedNumbersComeFirstAndTheOtherDevicesFillTheFreeNumbers)
{
    ComPortLinks links;
    links.link(2, QStringLiteral("/dev/ttyUSB7"));
    links.link(4, QStringLiteral("/dev/missing-adapter"));
    const SerialPortMap map(links.folder(),
                            reporting({"/dev/ttyS0", "/dev/ttyUSB7", "/dev/ttyS1", "/dev/ttyUSB0"}));
    // ttyUSB7 keeps only its linked number; a link to a missing device still takes its number, so
    // unplugging one adapter renumbers no other.
    EXPECT_EQ(devicesOfPorts(map, 6), QStringList({"/dev/ttyS0", "/dev/ttyUSB7", "/dev/ttyS1",
                                                   "/dev/missing-adapter", "/dev/ttyUSB0", ""}));
}

TEST(SerialPortMap, DeviceReachedThroughAChainOfLinksGetsNoSecondNumber)
{
    // The alias is a link to the reported terminal device, so the map must resolve it and see that
    // both name one device.
    const PseudoTerminal terminal;
    ComPortLinks links;
    const QString alias = QDir(links.folder()).filePath(QStringLiteral("by-id-adapter"));
    ASSERT_TRUE(QFile::link(terminal.device(), alias));
    links.link(5, alias);
    const SerialPortMap map(links.folder(), reporting({terminal.device()}));
    EXPECT_EQ(map.deviceFor(5), alias);
    EXPECT_EQ(map.deviceFor(1), QString());
}

TEST(SerialPortMap, OnlyLinksNamedExactlyComAndANumberCount)
{
    ComPortLinks links;
    // Each name fails in a different way: a leading zero, lower case, no number, a non-digit,
    // another prefix, zero, a negative number, or a trailing blank.
    for (const char *name : {"COM03", "com6", "COM", "COMx", "LPT1", "COM0", "COM-1", "COM7 "})
        links.link(QString::fromLatin1(name), QStringLiteral("/dev/ttyUSB9"));
    // Numbers above 50 are honoured, as COM51 shows.
    links.link(51, QStringLiteral("/dev/ttyUSB51"));
    const SerialPortMap map(links.folder(), reporting({}));
    EXPECT_EQ(devicesOfPorts(map, 50), QStringList(50, QString()));
    EXPECT_EQ(map.deviceFor(51), QStringLiteral("/dev/ttyUSB51"));
}

TEST(SerialPortMap, ComNamesAskTheSameNumbers)
{
    // Names passed to deviceFor follow the same strict form as link names; a number too large to
    // parse simply finds nothing.
    const SerialPortMap map(QStringLiteral("/nonexistent/ports"),
                            reporting({"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2"}));
    const struct {
        const char *name;
        const char *device;
    } cases[] = {{"COM1", "/dev/ttyS0"},
                 {"COM3", "/dev/ttyS2"},
                 {"COM4", ""},
                 {"COM03", ""},
                 {"com1", ""},
                 {"COM", ""},
                 {"", ""},
                 {"COM0", ""},
                 {"COM-1", ""},
                 {" COM1", ""},
                 {"COM99999999999", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(map.deviceFor(QString::fromLatin1(c.name)), QString::fromLatin1(c.device)) << c.name;
    EXPECT_EQ(map.deviceFor(0), QString());
    EXPECT_EQ(map.deviceFor(-1), QString());
}

TEST(SerialPortMap, ADeviceKeepsItsNumberAcrossScansAndANewOneTakesTheLowestFreeNumber)
{
    ComPortLinks links;
    QStringList reported{"/dev/ttyUSB1", "/dev/ttyUSB3"};
    // The lister captures the list by reference, so each rescan sees the list as the loop last set
    // it.
    SerialPortMap map(links.folder(), [&reported] { return reported; });
    ASSERT_EQ(devicesOfPorts(map, 2), QStringList({"/dev/ttyUSB1", "/dev/ttyUSB3"}));

    const struct {
        const char *what;
        QStringList reported;
        std::vector<std::pair<int, const char *>> links;
        QStringList ports;
    } scans[] = {
        {"a device that sorts first comes in behind the others",
         {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB3"},
         {},
         {"/dev/ttyUSB1", "/dev/ttyUSB3", "/dev/ttyUSB0", "", ""}},
        {"a gone device keeps its number free for its return",
         {"/dev/ttyUSB0", "/dev/ttyUSB3", "/dev/ttyACM0"},
         {},
         {"", "/dev/ttyUSB3", "/dev/ttyUSB0", "/dev/ttyACM0", ""}},
        {"and gets it back",
         {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB3", "/dev/ttyACM0"},
         {},
         {"/dev/ttyUSB1", "/dev/ttyUSB3", "/dev/ttyUSB0", "/dev/ttyACM0", ""}},
        {"a new link takes its number, and the device there moves to the lowest free one",
         {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB3", "/dev/ttyACM0"},
         {{2, "/dev/serial/by-id/usb-adapter"}},
         {"/dev/ttyUSB1", "/dev/serial/by-id/usb-adapter", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyUSB3"}},
    };
    // Scans run in order on one map, and each expectation depends on the numbers the previous
    // scans assigned. In the last scan the link takes 2, numbers 1, 3 and 4 stay with their
    // devices, so ttyUSB3 moves to 5.
    for (const auto &scan : scans) {
        reported = scan.reported;
        for (const auto &[number, target] : scan.links)
            links.link(number, QString::fromLatin1(target));
        map.rescan();
        EXPECT_EQ(devicesOfPorts(map, 5), scan.ports) << scan.what;
    }
}

TEST(SerialPortMap, ReplacedMapServesTheRunUntilItIsTakenBack)
{
    // Captured before the swap, so the test can check that clearing the replacement returns this
    // same object.
    const SerialPortMap &own = programPortMap();
    SerialPortMap replacement(QStringLiteral("/nonexistent/ports"), reporting({"/dev/ttyS9"}));
    setProgramPortMap(&replacement);
    EXPECT_EQ(&programPortMap(), &replacement);
    EXPECT_EQ(programPortMap().deviceFor(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS9"));
    // The replacement is taken back before it leaves scope, so the program map never outlives it.
    setProgramPortMap(nullptr);
    EXPECT_EQ(&programPortMap(), &own);
}

} // namespace
} // namespace pelzot
