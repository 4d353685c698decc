/*
 * Links COM1, COM2 and so on to the given devices in a temporary folder, and installs a map of
 * that folder with no system devices until destruction.
 */
#include "support/fake_com_ports.h"

#include <QFile>
#include <stdexcept>

namespace pelzot::test {

FakeComPorts::FakeComPorts(const QStringList &devices)
{
    for (qsizetype i = 0; i < devices.size(); ++i)
        if (!QFile::link(devices[i], folder.filePath(QStringLiteral("COM%1").arg(i + 1))))
            throw std::runtime_error("cannot make a COM link");
    map = std::make_unique<SerialPortMap>(folder.path(), QStringList{});
    setProgramPortMap(map.get());
}

FakeComPorts::~FakeComPorts()
{
    setProgramPortMap(nullptr);
}

} // namespace pelzot::test
