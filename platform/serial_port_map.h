#pragma once
// Which device a port number means on Linux, where serial devices have no "COMn" names.
//
// Port n is first the device that a link named "COMn" in the link folder points to, so a user can
// give an adapter a fixed number. The numbers that no link takes go, lowest first, to the serial
// devices the system reports and no link already names, ordered by kind (ttyS, ttyUSB, ttyACM, then
// the others by name) and then by their number.

#include <QMap>
#include <QString>
#include <QStringList>

namespace pelzot {

class SerialPortMap {
public:
    // linkFolder: the folder of COMn links; systemDevices: device paths of the serial ports the system
    // reports.
    SerialPortMap(const QString &linkFolder, const QStringList &systemDevices);

    QString deviceFor(int number) const;             // "" when port n has no device
    QString deviceFor(const QString &comName) const; // "COM3" -> device; "" for no COM name or no device

private:
    // Port number -> the path its COMn link points to (which need not exist).
    QMap<int, QString> linkedDevices;
    // The system's devices that no link names, in the order they take the free numbers.
    QStringList unlinkedDevices;
};

// The map of this run: built once, on first use, from the folder "ports" beside the program file and
// the devices QSerialPortInfo reports; every user of COM names asks this one.
const SerialPortMap &programPortMap();
// Tests replace the map of the run (nullptr goes back to the program's own).
void setProgramPortMap(const SerialPortMap *map);

} // namespace pelzot
