/*
 * Makes port links in a temporary folder and installs a map of that folder, together with a list
 * of system devices, as the program's port map until the next install or destruction.
 */
#include "support/com_port_links.h"

#include <QFile>
#include <stdexcept>

namespace pelzot::test {

ComPortLinks::ComPortLinks()
{
    if (!links.isValid())
        throw std::runtime_error("no temporary folder for port links");
}

ComPortLinks::~ComPortLinks()
{
    setProgramPortMap(nullptr);
}

void ComPortLinks::link(const QString &name, const QString &target)
{
    if (!QFile::link(target, links.filePath(name)))
        throw std::runtime_error("cannot make port link " + name.toStdString());
}

void ComPortLinks::install(const QStringList &systemDevices)
{
    systemDevices_ = systemDevices;
    // The lambda reads systemDevices_ at each scan, so setSystemDevices works without
    // reinstalling. The old map is freed only after the new one is installed.
    auto next = std::make_unique<SerialPortMap>(links.path(), [this] { return systemDevices_; });
    setProgramPortMap(next.get());
    map = std::move(next);
}

} // namespace pelzot::test
