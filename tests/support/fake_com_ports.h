#pragma once
// COM names for fake serial devices: a temporary folder of links COM1, COM2, ... to the devices,
// installed as the program's port map for the lifetime of the object.

#include "platform/serial_port_map.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace pelzot::test {

class FakeComPorts {
public:
    // COMn is linked to devices[n - 1]; a device that does not exist makes a dangling link.
    explicit FakeComPorts(const QStringList &devices);
    ~FakeComPorts();
    FakeComPorts(const FakeComPorts &) = delete;
    FakeComPorts &operator=(const FakeComPorts &) = delete;

private:
    QTemporaryDir folder;
    std::unique_ptr<SerialPortMap> map;
};

} // namespace pelzot::test
