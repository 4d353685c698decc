#include "link/kit_link.h"

#include "link/cal3300rs485.h"
#include "link/elflow_mfc.h"
#include "platform/extended.h"
#include "platform/float_edit.h"
#include "platform/number_text.h"

#include <QColor>
#include <QLabel>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace pelzot {

namespace {

namespace reg = kit_registers;

enum ClientTag { ReservoirFlowTag = 1, DilutionFlowTag = 2, TemperatureTag = 3 };

// The dilution flow below which the operator is warned, in extended precision: no 32-bit flow
// equals it, so the float nearest to 0.2 counts as above.
constexpr long double lowDilutionFlow = 0.2L;
const QColor clRed(255, 0, 0);
const QColor clLime(0, 255, 0);

// raw / 32000 x capacity in extended precision.
long double flowOf(std::uint16_t raw, float capacity)
{
    return static_cast<long double>(raw) / reg::fullScale * static_cast<long double>(capacity);
}

// The register value at index, 0 when the reply has fewer: what a handler takes never depends on a
// reply's length being what it expects.
std::uint16_t valueAt(const TRegValues &values, std::size_t index)
{
    return index < values.size() ? values[index] : 0;
}

// Four characters read as a hexadecimal number; nothing but hexadecimal digits of either case.
std::uint16_t hexHalf(const QString &digits)
{
    const bool allHexDigits = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return QStringLiteral("0123456789abcdefABCDEF").contains(c);
    });
    if (!allHexDigits)
        throw EConvertError(QStringLiteral("'$%1' is not a valid integer value").arg(digits));
    return static_cast<std::uint16_t>(digits.toUInt(nullptr, 16));
}

QString fourHexDigits(std::uint16_t value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

float HexToSingle(const QString &s)
{
    if (s.size() != 8)
        throw EIEEEMath(QStringLiteral("Invalid hex string for HexToSingle"));
    const std::uint32_t low = hexHalf(s.mid(4, 4));
    const std::uint32_t high = hexHalf(s.left(4));
    return std::bit_cast<float>(high << 16 | low);
}

float scaledFlow(std::uint16_t raw, float capacity)
{
    return narrowed<float>(flowOf(raw, capacity));
}

double roundToHundredths(double x)
{
    constexpr double hundredth = 0.01;
    const long double steps = std::nearbyint(static_cast<long double>(x) / hundredth);
    return narrowed<double>(steps * hundredth);
}

int tenthsToWholeDegrees(std::uint16_t raw)
{
    const int whole = raw / 10;
    const int tenths = raw % 10;
    return whole + ((tenths > 5 || (tenths == 5 && whole % 2 == 1)) ? 1 : 0);
}

std::int64_t tenthsOfDegrees(long double degrees)
{
    return roundedToEven(Extended(degrees) * Extended(10.0L));
}

QString temperatureReadingText(std::uint16_t raw)
{
    // Up to 999.9 the tenths show as they are; from 1000.0 on a fifth digit is rounded away.
    if (raw < 10000)
        return QStringLiteral("%1.%2").arg(raw / 10).arg(raw % 10);
    return QStringLiteral("%1.0").arg((raw + 5) / 10);
}

QString capacityUnitText(std::uint16_t index)
{
    // The power minus one as superscripts, as the form's other captions write it.
    static const QString texts[] = {
        QStringLiteral("(ln min\u207B\u00B9)"),  QStringLiteral("(mln h\u207B\u00B9)"),
        QStringLiteral("(mln min\u207B\u00B9)"), QStringLiteral("(ln h\u207B\u00B9)"),
        QStringLiteral("(m3n h\u207B\u00B9)"),   QStringLiteral("(mls min\u207B\u00B9)"),
        QStringLiteral("(mls h\u207B\u00B9)"),   QStringLiteral("(ls min\u207B\u00B9)"),
        QStringLiteral("(ls h\u207B\u00B9)"),    QStringLiteral("(m3s h\u207B\u00B9)"),
    };
    return index < std::size(texts) ? texts[index] : QString();
}

KitLink::KitLink(const ReadoutTargets &targets, KitState &kit)
    : mcPelzotRF(ModbusConnection1), mcPelzotDF(ModbusConnection1), mcPelzotTC(ModbusConnection1),
      targets_(targets), kit_(kit)
{
    const struct {
        ModbusClient &client;
        int tag;
        std::uint8_t address;
    } clients[] = {{mcPelzotRF, ReservoirFlowTag, kit_addresses::reservoirFlow},
                   {mcPelzotDF, DilutionFlowTag, kit_addresses::dilutionFlow},
                   {mcPelzotTC, TemperatureTag, kit_addresses::temperature}};
    for (const auto &c : clients) {
        c.client.setTag(c.tag);
        c.client.setServerAddress(c.address);
    }
}

void KitLink::mcPelzotTCHoldingRegistersRead(ModbusClient &Sender, const TTransactionInfo &Info,
                                             std::uint16_t StartReg, std::uint16_t /*RegCount*/,
                                             const TRegValues &RegValues)
{
    // A frame that was bad, for another server, mismatched or refused tells nothing about the
    // instrument and counts as no missing reply either.
    if (Info.ReplyStatus == ModbusReplyStatus::Success)
        handleRead(Sender.Tag(), StartReg, RegValues);
    else if (Info.ReplyStatus == ModbusReplyStatus::NoReply)
        countNoReply(Sender.Tag());
}

void KitLink::handleRead(int tag, std::uint16_t startReg, const TRegValues &values)
{
    const std::uint16_t raw = valueAt(values, 0);
    TELflowMfc *const flowPanel = tag == ReservoirFlowTag  ? targets_.ELflowMfcRF
                                  : tag == DilutionFlowTag ? targets_.ELflowMfcDF
                                                           : nullptr;
    const bool flowClient = flowPanel != nullptr;
    const float capacity = tag == ReservoirFlowTag ? kit_.RFCapacity : kit_.DFCapacity;
    switch (startReg) {
    case reg::measuredTemperature:
        targets_.Cal33PZtemp->setCaption(temperatureReadingText(raw));
        break;
    case reg::measuredFlow:
        if (flowClient)
            flowPanel->setValue(scaledFlow(raw, capacity));
        break;
    case reg::flowSetPoint:
        if (flowClient)
            (tag == ReservoirFlowTag ? kit_.LastRFSetPoint : kit_.LastDFSetPoint) =
                roundToHundredths(narrowed<double>(flowOf(raw, capacity)));
        break;
    case reg::capacityUnit:
        if (flowClient) {
            const QString unit = capacityUnitText(raw);
            const QString number = FloatToStr(static_cast<long double>(capacity));
            if (tag == ReservoirFlowTag)
                targets_.lblRflow->setText(QStringLiteral("Reservoir Flow ") + number + unit);
            else
                targets_.lblDflow->setText(QStringLiteral("    Dilution Flow ") + number + unit);
        }
        break;
    case reg::temperatureSetPoint:
        kit_.LastTempSetPoint = roundToHundredths(raw / 10.0);
        break;
    case reg::temperatureUpperLimit:
        targets_.Cal33PZtemp->setSetPointMax(tenthsToWholeDegrees(raw));
        targets_.edtTemp->setBoundUpper(targets_.Cal33PZtemp->SetPointMax());
        break;
    case reg::temperatureLowerLimit:
        targets_.Cal33PZtemp->setSetPointMin(tenthsToWholeDegrees(raw));
        targets_.edtTemp->setBoundLower(targets_.Cal33PZtemp->SetPointMin());
        break;
    case reg::capacity:
        if (flowClient)
            takeCapacity(tag, HexToSingle(fourHexDigits(raw) + fourHexDigits(valueAt(values, 1))));
        break;
    default:
        break;
    }
}

void KitLink::takeCapacity(int tag, float capacity)
{
    // Taken as it comes: an unusable capacity shows in the label and the bound, and Apply refuses
    // to scale a set-point with it.
    if (tag == ReservoirFlowTag) {
        kit_.RFCapacity = capacity;
        targets_.edtFlow->setBoundUpper(capacity);
    } else {
        kit_.DFCapacity = capacity;
        targets_.edtDilutionFlow->setBoundUpper(capacity);
    }
}

void KitLink::countNoReply(int tag)
{
    // Every fifth missing reply since start-up blanks the instrument's display; the next reading
    // writes it again.
    const auto count = [](int &fails, auto *panel) {
        if (++fails > 4) {
            panel->setCaption(QString());
            fails = 0;
        }
    };
    if (tag == ReservoirFlowTag)
        count(kit_.RFFailCount, targets_.ELflowMfcRF);
    else if (tag == DilutionFlowTag)
        count(kit_.DFFailCount, targets_.ELflowMfcDF);
    else if (tag == TemperatureTag)
        count(kit_.TCFailCount, targets_.Cal33PZtemp);
}

void KitLink::mcPelzotTCSingleRegisterWrite(ModbusClient & /*Sender*/, const TTransactionInfo &Info,
                                            std::uint16_t RegAddr, std::uint16_t /*RegValue*/)
{
    // Only the steps of the write-enable and write-disable sequences are acknowledged; the
    // set-point write itself is not.
    if (Info.ReplyStatus == ModbusReplyStatus::Success &&
        (RegAddr == reg::temperatureWriteMode || RegAddr == reg::temperatureWriteEnable ||
         RegAddr == reg::temperatureWriteDisable))
        kit_.WriteAcknowledged = true;
}

void KitLink::ELflowMfcDFUpdate(QObject *Sender)
{
    auto *panel = qobject_cast<TELflowMfc *>(Sender);
    if (!panel)
        throw EInvalidCast();
    const long double value = panel->Value();
    if (value < lowDilutionFlow && !panel->LowFlowWarned) {
        panel->LowFlowWarned = true;
        panel->setOnColor(clRed);
    } else if (value > lowDilutionFlow) {
        panel->LowFlowWarned = false;
        panel->setOnColor(clLime);
    }
}

} // namespace pelzot
