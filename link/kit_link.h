#pragma once
// The Modbus link of PelzotCalcMB to the kit: the connection on the RS-485 line, the clients of the
// three instruments, and what every reply means: which register turns into which panel reading,
// field bound, label caption or remembered set-point. All of it on the GUI thread.

#include "link/kit_addresses.h"
#include "link/kit_state.h"
#include "platform/errors.h"
#include "platform/modbus_client.h"
#include "platform/modbus_connection.h"

#include <QString>
#include <cstdint>

class QLabel;
class QObject;

namespace pelzot {

class FloatEdit;
class TCal3300rs485;
class TELflowMfc;

// A text that HexToSingle cannot take.
class EIEEEMath : public Exception {
public:
    using Exception::Exception;
};

// The 32-bit IEEE 754 float whose bit pattern the eight hexadecimal digits give, the first four
// the high half. Throws EIEEEMath "Invalid hex string for HexToSingle" for a text that is not eight
// characters long, and EConvertError "'$xxxx' is not a valid integer value" for a half that is no
// hexadecimal number, the low half being read first.
float HexToSingle(const QString &s);

// The register values and what they stand for.
namespace kit_registers {
inline constexpr std::uint16_t measuredTemperature = 28;
inline constexpr std::uint16_t measuredFlow = 32;
inline constexpr std::uint16_t flowSetPoint = 33;
inline constexpr std::uint16_t flowSetPointPrepare = 34;
// What is written to register 34 just before the set-point is read.
inline constexpr std::uint16_t flowSetPointPrepareValue = 400;
inline constexpr std::uint16_t capacityUnit = 47;
inline constexpr std::uint16_t temperatureSetPoint = 127;
inline constexpr std::uint16_t temperatureUpperLimit = 148;
inline constexpr std::uint16_t temperatureLowerLimit = 150;
inline constexpr std::uint16_t temperatureWriteMode = 768;
// The temperature controller's write mode before a set-point write (writes allowed) and after it.
inline constexpr std::uint16_t temperatureWriteModeBegin = 5;
inline constexpr std::uint16_t temperatureWriteModeEnd = 6;
inline constexpr std::uint16_t temperatureWriteEnable = 5376;
inline constexpr std::uint16_t temperatureWriteDisable = 5632;
// The capacity as a 32-bit float in two registers, the high half first; 8168 hexadecimal.
inline constexpr std::uint16_t capacity = 33128;
// A flow register holds this for the controller's full capacity.
inline constexpr std::uint16_t fullScale = 32000;
} // namespace kit_registers

// A flow register's value in the capacity's unit, computed in extended precision and rounded once to
// a 32-bit float; a result beyond the float's range is an infinity.
float scaledFlow(std::uint16_t raw, float capacity);
// x rounded to hundredths: the quotient by 0.01 (as a double, a little above 0.01) in extended
// precision, taken to the nearest integer with ties to even, times that 0.01.
double roundToHundredths(double x);
// A temperature register's tenths of a degree rounded to the nearest degree, ties to even.
int tenthsToWholeDegrees(std::uint16_t raw);
// A temperature in tenths of a degree, as the set-point register takes it: degrees x 10 in checked
// extended precision, to the nearest integer with ties to even.
std::int64_t tenthsOfDegrees(long double degrees);
// The measured temperature of register 28: one decimal, at most four significant digits.
QString temperatureReadingText(std::uint16_t raw);
// The unit text of a capacity unit index; empty for an index of 10 and above.
QString capacityUnitText(std::uint16_t index);

// What the replies write: the instruments' panels, the two capacity labels and the calculator's
// three bounded fields.
struct ReadoutTargets {
    TELflowMfc *ELflowMfcRF;
    TELflowMfc *ELflowMfcDF;
    TCal3300rs485 *Cal33PZtemp;
    QLabel *lblRflow;
    QLabel *lblDflow;
    FloatEdit *edtFlow;
    FloatEdit *edtDilutionFlow;
    FloatEdit *edtTemp;
};

class KitLink {
public:
    // Created closed, with each client's tag and server address. The targets and the state must
    // outlive the link. The owner binds the handlers below: the read handler to OnHoldingRegistersRead
    // of all three clients, the write handler to OnSingleRegisterWrite of mcPelzotTC only (the flow
    // controllers' write results mean nothing to the program), and the low-flow colour to OnUpdate of
    // the dilution-flow panel.
    KitLink(const ReadoutTargets &targets, KitState &kit);
    KitLink(const KitLink &) = delete;
    KitLink &operator=(const KitLink &) = delete;

    // Every read reply of every client.
    void mcPelzotTCHoldingRegistersRead(ModbusClient &Sender, const TTransactionInfo &Info,
                                        std::uint16_t StartReg, std::uint16_t RegCount,
                                        const TRegValues &RegValues);
    // The temperature controller's write confirmations.
    void mcPelzotTCSingleRegisterWrite(ModbusClient &Sender, const TTransactionInfo &Info,
                                       std::uint16_t RegAddr, std::uint16_t RegValue);
    // The low-flow colour of the dilution-flow panel, on every change of its display.
    void ELflowMfcDFUpdate(QObject *Sender);

    ModbusConnection ModbusConnection1;
    ModbusClient mcPelzotRF;
    ModbusClient mcPelzotDF;
    ModbusClient mcPelzotTC;

private:
    void handleRead(int tag, std::uint16_t startReg, const TRegValues &values);
    void countNoReply(int tag);
    void takeCapacity(int tag, float capacity);

    const ReadoutTargets targets_;
    KitState &kit_;
};

} // namespace pelzot
