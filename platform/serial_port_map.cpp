#include "platform/serial_port_map.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <tuple>
#include <utility>
#include <vector>

namespace pelzot {

namespace {

// The port number of a COM name ("COM12" -> 12), or 0 when the text is no COM name. Lower case,
// leading zeros and signs are refused so that one number has one name, also among the links.
int comNumber(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^COM([1-9][0-9]{0,8})$"));
    const auto match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A link and a reported device name the same device when they resolve to the same file; a path
// that does not resolve stands for itself.
QString identity(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// Sort key of a device: its kind (ttyS, ttyUSB, ttyACM, then the others by name), then its number.
struct DeviceOrder {
    int kindRank;
    QString kind;
    long long number;
    QString path;

    explicit DeviceOrder(const QString &device) : path(device)
    {
        const QString name = QFileInfo(device).fileName();
        qsizetype digitsFrom = name.size();
        while (digitsFrom > 0 && name[digitsFrom - 1].isDigit())
            --digitsFrom;
        kind = name.left(digitsFrom);
        const QString digits = name.mid(digitsFrom);
        number = digits.isEmpty() ? -1 : digits.left(18).toLongLong();
        static const QStringList knownKinds{QStringLiteral("ttyS"), QStringLiteral("ttyUSB"),
                                            QStringLiteral("ttyACM")};
        const auto known = knownKinds.indexOf(kind);
        kindRank = known >= 0 ? static_cast<int>(known) : static_cast<int>(knownKinds.size());
        if (known >= 0)
            kind.clear();
    }

    bool operator<(const DeviceOrder &other) const
    {
        return std::tie(kindRank, kind, number, path) <
               std::tie(other.kindRank, other.kind, other.number, other.path);
    }
};

std::atomic<SerialPortMap *> replacedMap{nullptr};

QStringList reportedSerialDevices()
{
    QStringList devices;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        devices << port.systemLocation();
    return devices;
}

} // namespace

SerialPortMap::SerialPortMap(QString linkFolder, DeviceLister systemDevices)
    : linkFolder_(std::move(linkFolder)), systemDevices_(std::move(systemDevices))
{
    rescan();
}

void SerialPortMap::rescan()
{
    linkedDevices_.clear();
    QSet<QString> linkedIdentities;
    const QDir folder(linkFolder_);
    for (const QFileInfo &entry :
         folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const int number = comNumber(entry.fileName());
        if (number == 0 || !entry.isSymLink())
            continue;
        const QString target = entry.symLinkTarget();
        linkedDevices_.insert(number, target);
        linkedIdentities.insert(identity(target));
    }

    std::vector<DeviceOrder> ordered;
    QSet<QString> seen = linkedIdentities;
    for (const QString &device : systemDevices_()) {
        const QString id = identity(device);
        if (device.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        ordered.emplace_back(device);
    }
    std::sort(ordered.begin(), ordered.end());

    // Numbers already given are kept, unless a link has taken one since; then the others take the
    // lowest free numbers in their order.
    reportedDevices_.clear();
    std::vector<const DeviceOrder *> unnumbered;
    for (const DeviceOrder &device : ordered) {
        const int number = numbers_.value(identity(device.path));
        if (number > 0 && !linkedDevices_.contains(number))
            reportedDevices_.insert(number, device.path);
        else
            unnumbered.push_back(&device);
    }
    for (const DeviceOrder *device : unnumbered) {
        const int number = lowestFreeNumber();
        numbers_.insert(identity(device->path), number);
        reportedDevices_.insert(number, device->path);
    }
}

int SerialPortMap::lowestFreeNumber() const
{
    QSet<int> taken(linkedDevices_.keyBegin(), linkedDevices_.keyEnd());
    for (const int number : numbers_)
        taken.insert(number);
    int number = 1;
    while (taken.contains(number))
        ++number;
    return number;
}

QString SerialPortMap::deviceFor(int number) const
{
    if (const auto linked = linkedDevices_.constFind(number); linked != linkedDevices_.constEnd())
        return *linked;
    return reportedDevices_.value(number);
}

QString SerialPortMap::deviceFor(const QString &comName) const
{
    const int number = comNumber(comName);
    return number == 0 ? QString() : deviceFor(number);
}

SerialPortMap &programPortMap()
{
    if (SerialPortMap *replaced = replacedMap.load())
        return *replaced;
    static SerialPortMap programMap(QCoreApplication::applicationDirPath() + QStringLiteral("/ports"),
                                    reportedSerialDevices);
    return programMap;
}

void setProgramPortMap(SerialPortMap *map)
{
    replacedMap.store(map);
}

} // namespace pelzot
