#pragma once
// Which device a port number means on Linux, where serial devices have no "COMn" names.
//
// Port n is first the device that a link named "COMn" in the link folder points to, so a user can
// give an adapter a fixed number. The numbers that no link takes go to the serial devices the
// system reports and no link already names: at the first scan, lowest first, in the order of their
// kind (ttyS, ttyUSB, ttyACM, then the others by name) and then of their number. A device keeps its
// number for the life of the map, also while it is gone, so that a port once chosen keeps its name
// and a device that comes back gets its number again; a device seen for the first time at a later
// scan takes the lowest number that no link and no device seen before holds.

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelzot {

class SerialPortMap {
public:
    // The device paths of the serial ports the system reports at that moment.
    using DeviceLister = std::function<QStringList()>;

    // linkFolder: the folder of COMn links. Scans once.
    SerialPortMap(QString linkFolder, DeviceLister systemDevices);

    // Reads the links and the system's devices anew.
    void rescan();

    QString deviceFor(int number) const;             // "" when port n has no device
    QString deviceFor(const QString &comName) const; // "COM3" -> device; "" for no COM name or no device

private:
    int lowestFreeNumber() const;

    const QString linkFolder_;
    const DeviceLister systemDevices_;
    // Port number -> the path its COMn link points to (which need not exist).
    QMap<int, QString> linkedDevices_;
    // Port number -> the path of a device the system reports now and no link names.
    QMap<int, QString> reportedDevices_;
    // The number of every device that has had one, present or not, by the file it resolves to.
    QMap<QString, int> numbers_;
};

// The map of the run: made on first use from the folder "ports" beside the program file and the
// devices QSerialPortInfo reports; every user of COM names asks this one.
SerialPortMap &programPortMap();
// Tests replace the map of the run (nullptr goes back to the program's own).
void setProgramPortMap(SerialPortMap *map);

} // namespace pelzot
