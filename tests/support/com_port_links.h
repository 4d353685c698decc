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
    // Builds a map of the folder as it is now and the given system devices, and makes it the
    // program's map until the next install or the end of this object.
    void install(const QStringList &systemDevices = {});

private:
    QTemporaryDir links;
    std::unique_ptr<SerialPortMap> map;
};

} // namespace pelzot::test
