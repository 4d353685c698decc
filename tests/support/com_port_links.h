#pragma once
// A temporary folder of COMn links that, once installed, is the program's port map.

#include "platform/serial_port_map.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace pelzot::test {

class ComPortLinks {
public:
    ComPortLinks();
    ~ComPortLinks();
    ComPortLinks(const ComPortLinks &) = delete;
    ComPortLinks &operator=(const ComPortLinks &) = delete;

    QString folder() const { return links.path(); }
    // Makes the link "COMn" (or any other name) in the folder, pointing to `target`.
    void link(const QString &name, const QString &target);
    void link(int number, const QString &target) { link(QStringLiteral("COM%1").arg(number), target); }
    // Builds a map of the folder and the given system devices, and makes it the program's map until
    // the next install or the end of this object. The map sees the folder as it is at each scan.
    void install(const QStringList &systemDevices = {});
    // The devices the system reports from now on, to the installed map's next scan.
    void setSystemDevices(const QStringList &devices) { systemDevices_ = devices; }

private:
    QTemporaryDir links;
    QStringList systemDevices_;
    std::unique_ptr<SerialPortMap> map;
};

} // namespace pelzot::test
