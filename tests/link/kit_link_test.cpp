// What the kit's replies do to the readout: the link's requests go over a pseudo-terminal to the fake
// instruments, and the link's own handlers take the replies on the GUI thread.
#include "link/cal3300rs485.h"
#include "link/elflow_mfc.h"
#include "link/kit_link.h"
#include "link/readout_panels.h"
#include "platform/fitted_label.h"
#include "platform/float_edit.h"
#include "support/com_port_links.h"
#include "support/kit_simulator.h"
#include "support/recorded_message_boxes.h"

#include <QTest>
#include <QWidget>
#include <bit>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>

using namespace pelzot;
using Kit = test::KitSimulator;

namespace {

// The colours the panels' OnColor reports: red marks a low dilution flow and lime a normal one.
const QColor red(255, 0, 0);
const QColor lime(0, 255, 0);
// The tail that every unit text ends with, so expected labels can be written as prefix + unit +
// perMinute.
const QString perMinute = QStringLiteral("\u207B\u00B9)");

// Equal as a float reads, with every NaN equal to every other.
bool sameFloat(long double actual, float expected)
{
    // The NaN test runs on the long double itself. Any other value is narrowed to float and
    // compared bit for bit, so a bound or value derived from a float capacity must narrow back to
    // exactly that float.
    return (std::isnan(actual) && std::isnan(expected)) ||
           std::bit_cast<std::uint32_t>(static_cast<float>(actual)) == std::bit_cast<std::uint32_t>(expected);
}

FloatEdit *boundedField(QWidget *parent, long double lower, long double upper)
{
    // The bounds are set before they are enabled. Tests then read BoundLower and BoundUpper to see
    // what the link changed.
    auto *field = new FloatEdit(parent);
    field->setBoundLower(lower);
    field->setBoundUpper(upper);
    field->setBoundsEnabled(true);
    return field;
}

// The readout of the form, its three bounded fields with the form's designed bounds, and the link
// open on the kit's line through COM1.
class KitLinkTest : public ::testing::Test {
protected:
    KitLinkTest()
    {
        // The port link to the simulator is made and installed, and the handlers are bound, all
        // before the connection is activated. This way the connection opens onto the fake kit and
        // every result from then on passes through a counting handler.
        ports.link(1, kit.device());
        ports.install();
        bindCountedHandlers();
        link.ModbusConnection1.setActive(true);
    }

    // Queues the read and waits until its result has been handled.
    void read(ModbusClient &client, std::uint16_t reg, std::uint16_t count = 1)
    {
        const int before = handled;
        client.readHoldingRegisters(reg, count);
        // A result only counts once a handler has run, so this waits up to 5000 ms for the counter
        // to move. An ASSERT failing here ends only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled > before; }, 5000)) << "read of " << reg;
    }

    // Queues reads of the registers one right behind the other and waits until every result has
    // been handled.
    void readInARow(ModbusClient &client, std::initializer_list<std::uint16_t> regs)
    {
        const int before = handled;
        for (const std::uint16_t reg : regs)
            client.readHoldingRegisters(reg, 1);
        // Every read is queued before the wait begins, so the requests go out back to back and the
        // wait ends once as many results as registers have been handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled >= before + int(regs.size()); }, 5000));
    }

    // Sets the instrument's register and reads it.
    void readValue(ModbusClient &client, std::uint8_t server, std::uint16_t reg, std::uint16_t value)
    {
        kit.setRegister(server, reg, value);
        read(client, reg);
    }

    // Queues the write and waits until the result has been handled; a client without result
    // handling is followed by a read, whose result comes after the write's.
    void write(ModbusClient &client, std::uint16_t reg, std::uint16_t value)
    {
        const int before = handled;
        client.writeSingleRegister(reg, value);
        // Only the temperature client has a write handler, so a write on another client never
        // moves the counter. The trailing read's result arrives after the write's, so waiting for
        // it also waits for the write.
        if (!client.OnSingleRegisterWrite)
            client.readHoldingRegisters(kit_registers::measuredTemperature, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled > before; }, 5000)) << "write of " << reg;
    }

    // Members are built in declaration order: the simulator, the port links and the message-box
    // recorder come before the form, and state comes before the link that takes it by reference.
    // On teardown the link is destroyed first.
    test::KitSimulator kit;
    test::ComPortLinks ports;
    test::RecordedMessageBoxes boxes;
    QWidget form;
    ReadoutPanels panels{&form};
    // The three instrument panels are owned by ReadoutPanels; these are plain pointers into it,
    // fixed for the test's life.
    TELflowMfc *const rf = panels.ELflowMfcRF;
    TELflowMfc *const df = panels.ELflowMfcDF;
    TCal3300rs485 *const temp = panels.Cal33PZtemp;
    // The starting label texts, which a later test checks survive flow-register replies that came
    // on the wrong client.
    FittedLabel *const lblRflow =
        new FittedLabel(QStringLiteral("Reservoir Flow  (ml\u00A0min\u207B\u00B9)"), &form);
    FittedLabel *const lblDflow =
        new FittedLabel(QStringLiteral("   Dilution Flow      (l\u00A0min\u207B\u00B9)"), &form);
    // The form's designed bounds: 30 to 60 degrees for temperature and 0 to 20 for each flow. The
    // link overwrites them from the instruments' limits and capacities.
    FloatEdit *const edtTemp = boundedField(&form, 30, 60);
    FloatEdit *const edtFlow = boundedField(&form, 0, 20);
    FloatEdit *const edtDilutionFlow = boundedField(&form, 0, 20);
    // The link writes capacities, set points, fail counts and the write acknowledgement here, and
    // tests read and preset them directly. The starting capacities are 20, as the
    // unit-before-capacity test and the wrong-client test show.
    KitState state;
    KitLink link{{rf, df, temp, lblRflow, lblDflow, edtFlow, edtDilutionFlow, edtTemp}, state};

private:
    // The link's handlers bound as the form binds them, each result counted on its way.
    void bindCountedHandlers()
    {
        // All three clients report to the same read handler, which tells them apart by sender; the
        // counter is bumped before the handler runs.
        for (ModbusClient *client : {&link.mcPelzotRF, &link.mcPelzotDF, &link.mcPelzotTC})
            client->OnHoldingRegistersRead = [this](ModbusClient &sender, const TTransactionInfo &info,
                                                    std::uint16_t startReg, std::uint16_t regCount,
                                                    const TRegValues &values) {
                ++handled;
                link.mcPelzotTCHoldingRegistersRead(sender, info, startReg, regCount, values);
            };
        // Only the temperature client gets a write handler, which is why write() adds a read for
        // the others.
        link.mcPelzotTC.OnSingleRegisterWrite = [this](ModbusClient &sender, const TTransactionInfo &info,
                                                       std::uint16_t regAddr, std::uint16_t regValue) {
            ++handled;
            link.mcPelzotTCSingleRegisterWrite(sender, info, regAddr, regValue);
        };
        // The dilution panel's update is wired as the form wires it, but it is no Modbus result,
        // so it is not counted.
        df->OnUpdate = [this](QObject *sender) { link.ELflowMfcDFUpdate(sender); };
    }

    // Only ever increases. The helpers compare it with its value taken before they queue anything.
    int handled = 0;
};

} // namespace

TEST_F(KitLinkTest, CapacityAndUnitMakeTheLabelAndTheCapacityIsTheFieldsUpperBound)
{
    const struct {
        bool reservoir;
        std::uint16_t high;
        std::uint16_t low;
        std::uint16_t unit;
        QString label;
    } cases[] = {
        {true, 0x3F99, 0x999A, 2, QStringLiteral("Reservoir Flow 1.20000004768372(mln min") + perMinute},
        {true, 0x41A0, 0x0000, 10, QStringLiteral("Reservoir Flow 20")},
        {false, 0x3F99, 0x999A, 0, QStringLiteral("    Dilution Flow 1.20000004768372(ln min") + perMinute},
        {false, 0x41A0, 0x0000, 2, QStringLiteral("    Dilution Flow 20(mln min") + perMinute},
    };
    // The capacity is read first as two registers, then the unit. The label joins its prefix, the
    // capacity as text and the unit text. Unit 10 has no unit text, so that label ends at "20".
    for (const auto &c : cases) {
        const std::uint8_t server = c.reservoir ? Kit::reservoirFlow : Kit::dilutionFlow;
        ModbusClient &client = c.reservoir ? link.mcPelzotRF : link.mcPelzotDF;
        kit.setRegister(server, kit_registers::capacity, c.high);
        kit.setRegister(server, kit_registers::capacity + 1, c.low);
        kit.setRegister(server, kit_registers::capacityUnit, c.unit);
        read(client, kit_registers::capacity, 2);
        read(client, kit_registers::capacityUnit);

        // High word first, as HexToSingle reads the bits: 0x3F99 and 0x999A give the float nearest
        // 1.2, written as "1.20000004768372".
        const float capacity = std::bit_cast<float>(std::uint32_t{c.high} << 16 | c.low);
        EXPECT_EQ(c.reservoir ? state.RFCapacity : state.DFCapacity, capacity) << c.label.toStdString();
        EXPECT_EQ((c.reservoir ? edtFlow : edtDilutionFlow)->BoundUpper(), capacity) << c.label.toStdString();
        EXPECT_EQ((c.reservoir ? lblRflow : lblDflow)->text(), c.label);
    }
    EXPECT_EQ(edtFlow->BoundLower(), 0);
    EXPECT_EQ(edtDilutionFlow->BoundLower(), 0);
}

TEST_F(KitLinkTest, AUnitReadBeforeAnyCapacityShowsTheInitialCapacity)
{
    // Only the unit is read here, so the label is built from the starting DFCapacity of 20.
    read(link.mcPelzotDF, kit_registers::capacityUnit);
    EXPECT_EQ(lblDflow->text(), QStringLiteral("    Dilution Flow 20(ln min") + perMinute);
    EXPECT_EQ(edtDilutionFlow->BoundUpper(), 20);
}

TEST_F(KitLinkTest, MeasuredFlowIsScaledWithTheCapacityKnownWhenTheReplyIsHandled)
{
    // With the starting capacity of 20, raw 16000 gives 10.
    readValue(link.mcPelzotRF, Kit::reservoirFlow, kit_registers::measuredFlow, 16000);
    EXPECT_EQ(rf->Value(), 10.0f);
    EXPECT_FALSE(rf->Caption().isEmpty());
    readValue(link.mcPelzotRF, Kit::reservoirFlow, kit_registers::measuredFlow, 0);
    EXPECT_EQ(rf->Value(), 0.0f);

    kit.setRegister(Kit::dilutionFlow, kit_registers::capacity, 0x3F99);
    kit.setRegister(Kit::dilutionFlow, kit_registers::capacity + 1, 0x999A);
    // The new capacity of about 1.2 applies to the later measured-flow reply: 16000 × 1.2 / 32000
    // = 0.6. The reservoir panel keeps its 0, because each client's capacity is kept apart.
    read(link.mcPelzotDF, kit_registers::capacity, 2);
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::measuredFlow, 16000);
    EXPECT_EQ(df->Value(), 0.6f);
    EXPECT_EQ(rf->Value(), 0.0f);
}

TEST_F(KitLinkTest, FlowSetPointsAreKeptRoundedToHundredthsWithHalvesGoingDown)
{
    const struct {
        std::uint16_t raw;
        double setPoint;
    } cases[] = {{9600, 6.0}, {200, 0.12}, {600, 0.37}, {1400, 0.87}};
    // At capacity 20, raw 9600 → 6.0, 600 → 0.375 → 0.37 and 1400 → 0.875 → 0.87, the halves going
    // down as in the helper test.
    for (const auto &c : cases) {
        readValue(link.mcPelzotRF, Kit::reservoirFlow, kit_registers::flowSetPoint, c.raw);
        EXPECT_EQ(state.LastRFSetPoint, c.setPoint) << c.raw;
    }
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::flowSetPoint, 600);
    EXPECT_EQ(state.LastDFSetPoint, 0.37);
    // The dilution set point lands only in LastDFSetPoint; the reservoir's last value stays.
    EXPECT_EQ(state.LastRFSetPoint, 0.87);
}

TEST_F(KitLinkTest, TemperatureLimitsRoundToWholeDegreesWithTiesToEven)
{
    const struct {
        std::uint16_t raw;
        int degrees;
    } cases[] = {{605, 60}, {615, 62}, {625, 62}};
    // Each upper limit sets both the panel's maximum and the field's upper bound. The lower limit
    // is 300 raw lower, e.g. 315 → 31.5 → 32 = 62 − 30, and ties also go to even for it.
    for (const auto &c : cases) {
        readValue(link.mcPelzotTC, Kit::temperature, kit_registers::temperatureUpperLimit, c.raw);
        EXPECT_EQ(temp->SetPointMax(), c.degrees) << c.raw;
        EXPECT_EQ(edtTemp->BoundUpper(), c.degrees) << c.raw;
        readValue(link.mcPelzotTC, Kit::temperature, kit_registers::temperatureLowerLimit, c.raw - 300);
        EXPECT_EQ(temp->SetPointMin(), c.degrees - 30) << c.raw;
        EXPECT_EQ(edtTemp->BoundLower(), c.degrees - 30) << c.raw;
    }
}

TEST_F(KitLinkTest, AnUpperLimitThatComesJustAfterItsTimeOutNeverBecomesTheLowerLimit)
{
    // The upper-limit reply is held 1030 ms while the lower-limit read is queued right behind it.
    // After both results are handled, the late 650 has been used neither as the upper limit (60
    // stays) nor as the answer to the lower-limit read (30 stays).
    kit.setRegister(Kit::temperature, kit_registers::temperatureUpperLimit, 650);
    kit.setReplyDelay(Kit::temperature, kit_registers::temperatureUpperLimit,
                      std::chrono::milliseconds{1030});
    readInARow(link.mcPelzotTC, {kit_registers::temperatureUpperLimit, kit_registers::temperatureLowerLimit});
    EXPECT_EQ(edtTemp->BoundLower(), 30);
    EXPECT_EQ(temp->SetPointMin(), 30);
    EXPECT_EQ(edtTemp->BoundUpper(), 60) << "the late reply is dropped";
}

TEST_F(KitLinkTest, MeasuredTemperatureShowsOneDecimalWithAtMostFourSignificantDigits)
{
    const struct {
        std::uint16_t raw;
        const char *caption;
    } cases[] = {{0, "0.0"}, {453, "45.3"}, {1000, "100.0"}, {12345, "1235.0"}};
    for (const auto &c : cases) {
        // Same text as temperatureReadingText: 12345 → "1235.0".
        readValue(link.mcPelzotTC, Kit::temperature, kit_registers::measuredTemperature, c.raw);
        EXPECT_EQ(temp->Caption(), QString::fromLatin1(c.caption)) << c.raw;
    }
}

TEST_F(KitLinkTest, TemperatureRegistersCountWhicheverClientReportsThem)
{
    // Temperature registers count whichever client they came through: 777 shows as "77.7", 555 →
    // 55.5 → 56 and 245 → 24.5 → 24, ties going to even.
    readValue(link.mcPelzotRF, Kit::reservoirFlow, kit_registers::measuredTemperature, 777);
    EXPECT_EQ(temp->Caption(), QStringLiteral("77.7"));
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::temperatureSetPoint, 455);
    EXPECT_EQ(state.LastTempSetPoint, 45.5);
    readValue(link.mcPelzotRF, Kit::reservoirFlow, kit_registers::temperatureUpperLimit, 555);
    EXPECT_EQ(temp->SetPointMax(), 56);
    EXPECT_EQ(edtTemp->BoundUpper(), 56);
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::temperatureLowerLimit, 245);
    EXPECT_EQ(temp->SetPointMin(), 24);
    EXPECT_EQ(edtTemp->BoundLower(), 24);
}

TEST_F(KitLinkTest, FlowRegistersReportedByTheTemperatureClientChangeNothing)
{
    // These first reads set the panels to what the simulator starts with, 10 and 5, as the later
    // checks show. Everything afterwards must leave those values untouched.
    read(link.mcPelzotRF, kit_registers::measuredFlow);
    read(link.mcPelzotDF, kit_registers::measuredFlow);
    const QString rfShown = rf->Caption();
    const QString dfShown = df->Caption();
    // A copy of the whole state to compare the set points against afterwards.
    const KitState before = state;
    for (const auto &[reg, value] :
         {std::pair{kit_registers::measuredFlow, 1000}, std::pair{kit_registers::flowSetPoint, 1000},
          std::pair{kit_registers::capacityUnit, 5}}) {
        readValue(link.mcPelzotTC, Kit::temperature, reg, static_cast<std::uint16_t>(value));
    }
    kit.setRegister(Kit::temperature, kit_registers::capacity, 0x3F99);
    kit.setRegister(Kit::temperature, kit_registers::capacity + 1, 0x999A);
    // A capacity of about 1.2 coming through the temperature client must not become either flow's
    // capacity, bound or label, as the checks below confirm.
    read(link.mcPelzotTC, kit_registers::capacity, 2);

    EXPECT_EQ(rf->Value(), 10.0f);
    EXPECT_EQ(df->Value(), 5.0f);
    EXPECT_EQ(rf->Caption(), rfShown);
    EXPECT_EQ(df->Caption(), dfShown);
    EXPECT_EQ(state.LastRFSetPoint, before.LastRFSetPoint);
    EXPECT_EQ(state.LastDFSetPoint, before.LastDFSetPoint);
    EXPECT_EQ(state.RFCapacity, 20.0f);
    EXPECT_EQ(state.DFCapacity, 20.0f);
    EXPECT_EQ(edtFlow->BoundUpper(), 20);
    EXPECT_EQ(edtDilutionFlow->BoundUpper(), 20);
    EXPECT_EQ(lblRflow->text(), QStringLiteral("Reservoir Flow  (ml\u00A0min\u207B\u00B9)"));
    EXPECT_EQ(lblDflow->text(), QStringLiteral("   Dilution Flow      (l\u00A0min\u207B\u00B9)"));
}

TEST_F(KitLinkTest, EveryFifthNoReplyOfAnInstrumentBlanksItsDisplayKeepingTheLowFlowColour)
{
    // Raw 160 at capacity 20 gives 0.1, below the low-flow threshold, so the panel is red before
    // the failures start.
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::measuredFlow, 160);
    const QString shown = df->Caption();
    ASSERT_EQ(df->OnColor(), red);

    // Every kind of read counts, and successes in between reset nothing.
    kit.setSilent(Kit::dilutionFlow, true);
    read(link.mcPelzotDF, kit_registers::measuredFlow);
    read(link.mcPelzotDF, kit_registers::flowSetPoint);
    kit.setSilent(Kit::dilutionFlow, false);
    read(link.mcPelzotDF, kit_registers::measuredFlow);
    kit.setSilent(Kit::dilutionFlow, true);
    read(link.mcPelzotDF, kit_registers::capacityUnit);
    read(link.mcPelzotDF, kit_registers::capacity, 2);
    kit.setSilent(Kit::dilutionFlow, false);
    read(link.mcPelzotDF, kit_registers::measuredFlow);
    // Four no-replies, across reads of different registers, with a success between them: the count
    // is 4 and the display is unchanged.
    EXPECT_EQ(state.DFFailCount, 4);
    EXPECT_EQ(df->Caption(), shown);

    // Another instrument's no-reply is its own.
    kit.setSilent(Kit::reservoirFlow, true);
    // The reservoir's no-reply raises RFFailCount only.
    read(link.mcPelzotRF, kit_registers::measuredFlow);
    EXPECT_EQ(state.RFFailCount, 1);
    EXPECT_EQ(df->Caption(), shown);

    kit.setSilent(Kit::dilutionFlow, true);
    // The fifth dilution no-reply blanks the caption and resets the count to 0. The red colour
    // stays, since no new flow has come in.
    read(link.mcPelzotDF, kit_registers::measuredFlow);
    EXPECT_EQ(df->Caption(), QString());
    EXPECT_EQ(state.DFFailCount, 0);
    EXPECT_EQ(df->OnColor(), red);

    kit.setSilent(Kit::dilutionFlow, false);
    // The next success shows the value again; the register still holds 160, so the text matches
    // the earlier one.
    read(link.mcPelzotDF, kit_registers::measuredFlow);
    EXPECT_EQ(df->Caption(), shown);
}

TEST_F(KitLinkTest, RepliesThatAreBadMisaddressedMismatchedOrRefusedCountForNothing)
{
    read(link.mcPelzotDF, kit_registers::measuredFlow);
    read(link.mcPelzotTC, kit_registers::measuredTemperature);
    const QString dfShown = df->Caption();
    const QString tempShown = temp->Caption();
    // Preset to 4: counting even one of these replies would reach five and blank the display, so
    // the count and caption checks would catch it.
    state.DFFailCount = 4;
    state.TCFailCount = 4;
    for (const auto status : {ModbusReplyStatus::BadFrame, ModbusReplyStatus::OtherServer,
                              ModbusReplyStatus::Mismatch, ModbusReplyStatus::ExceptionReply}) {
        const TTransactionInfo info{status};
        // The handler is called directly with each non-success status. Payloads of zeros would set
        // a zero flow or a zero capacity if they were taken.
        link.mcPelzotTCHoldingRegistersRead(link.mcPelzotDF, info, kit_registers::measuredFlow, 1, {0});
        link.mcPelzotTCHoldingRegistersRead(link.mcPelzotDF, info, kit_registers::capacity, 2, {0, 0});
        link.mcPelzotTCHoldingRegistersRead(link.mcPelzotTC, info, kit_registers::measuredTemperature, 1,
                                            {0});
    }
    EXPECT_EQ(state.DFFailCount, 4);
    EXPECT_EQ(state.TCFailCount, 4);
    EXPECT_EQ(df->Value(), 5.0f);
    EXPECT_EQ(df->Caption(), dfShown);
    EXPECT_EQ(temp->Caption(), tempShown);
    EXPECT_EQ(state.DFCapacity, 20.0f);
}

TEST_F(KitLinkTest, TheDilutionFlowTurnsRedBelowPointTwoAndLimeAboveIt)
{
    ASSERT_EQ(df->OnColor(), lime);
    // Raw 160 → 0.1 and raw 240 → 0.15 are both below 0.2, so the panel is red and LowFlowWarned
    // is set.
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::measuredFlow, 160);
    EXPECT_EQ(df->Value(), 0.1f);
    EXPECT_EQ(df->OnColor(), red);
    EXPECT_TRUE(df->LowFlowWarned);
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::measuredFlow, 240);
    EXPECT_EQ(df->OnColor(), red);
    EXPECT_TRUE(df->LowFlowWarned);
    // 0.2 as a float lies just above 0.2.
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::measuredFlow, 320);
    EXPECT_EQ(df->OnColor(), lime);
    EXPECT_FALSE(df->LowFlowWarned);
    // Raw 100 → 0.0625 brings back the red.
    readValue(link.mcPelzotDF, Kit::dilutionFlow, kit_registers::measuredFlow, 100);
    EXPECT_EQ(df->OnColor(), red);

    // The same low flow on the reservoir leaves it lime, since only the dilution panel is watched.
    readValue(link.mcPelzotRF, Kit::reservoirFlow, kit_registers::measuredFlow, 160);
    EXPECT_EQ(rf->OnColor(), lime);
}

TEST_F(KitLinkTest, OnlyConfirmedStepsOfTheWriteEnableSequenceAreAcknowledged)
{
    for (const std::uint16_t reg :
         {kit_registers::temperatureWriteMode, kit_registers::temperatureWriteEnable,
          kit_registers::temperatureWriteDisable}) {
        // The flag is cleared before each write so that each register's confirmation is seen on
        // its own.
        state.WriteAcknowledged = false;
        write(link.mcPelzotTC, reg, 0);
        EXPECT_TRUE(state.WriteAcknowledged) << reg;
    }

    state.WriteAcknowledged = false;
    write(link.mcPelzotTC, kit_registers::temperatureSetPoint, 450);
    EXPECT_FALSE(state.WriteAcknowledged);
    // A write through the reservoir client reaches no write handler, so nothing is acknowledged;
    // write() waits on its trailing read instead.
    write(link.mcPelzotRF, kit_registers::temperatureWriteMode, 5);
    EXPECT_FALSE(state.WriteAcknowledged);
    // A confirmation whose status is not a success is ignored even for a write-sequence register.
    link.mcPelzotTCSingleRegisterWrite(link.mcPelzotTC, TTransactionInfo{ModbusReplyStatus::Mismatch},
                                       kit_registers::temperatureWriteMode, 5);
    EXPECT_FALSE(state.WriteAcknowledged);
    // Three sequence writes, the set point and the reservoir write reach the simulator: 5 in all.
    // The direct handler call sends nothing.
    ASSERT_EQ(kit.writes().size(), 5u);
}

namespace {

// One capacity bit pattern; its high word goes in the capacity register and its low word in the
// next.
struct HostileCapacity {
    const char *name;
    std::uint32_t bits;
    // What FloatToStr writes for it.
    const char *text;
    // What raw 65535 gives at this capacity.
    std::uint32_t flowOfRaw65535;
};

class HostileCapacityTest : public KitLinkTest, public ::testing::WithParamInterface<HostileCapacity> {
protected:
    // The panel's display for a flow the panel holds.
    static void expectShows(const TELflowMfc *panel, float flow)
    {
        // NaN and the infinities have fixed captions; any finite flow must show some text without
        // those words.
        if (std::isnan(flow))
            EXPECT_EQ(panel->Caption(), QStringLiteral("NAN"));
        else if (std::isinf(flow))
            EXPECT_EQ(panel->Caption(), flow > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
        else {
            EXPECT_FALSE(panel->Caption().isEmpty());
            EXPECT_FALSE(panel->Caption().contains(QStringLiteral("INF")) ||
                         panel->Caption().contains(QStringLiteral("NAN")));
        }
    }
};

} // namespace

TEST_P(HostileCapacityTest, IsShownAndTakenAsItComesWithoutStoppingTheLink)
{
    const HostileCapacity &c = GetParam();
    const float capacity = std::bit_cast<float>(c.bits);
    const struct {
        std::uint8_t server;
        ModbusClient &client;
        TELflowMfc *panel;
        FittedLabel *label;
        FloatEdit *field;
        // References into state and the parameters, so each row reads the live value after every
        // read.
        const float &kept;
        const double &setPoint;
        QString labelText;
    } flows[] = {
        {Kit::reservoirFlow, link.mcPelzotRF, rf, lblRflow, edtFlow, state.RFCapacity, state.LastRFSetPoint,
         QStringLiteral("Reservoir Flow %1(mln min").arg(QLatin1String(c.text)) + perMinute},
        {Kit::dilutionFlow, link.mcPelzotDF, df, lblDflow, edtDilutionFlow, state.DFCapacity,
         state.LastDFSetPoint,
         QStringLiteral("    Dilution Flow %1(ln min").arg(QLatin1String(c.text)) + perMinute},
    };
    for (const auto &flow : flows) {
        kit.setRegister(flow.server, kit_registers::capacity, static_cast<std::uint16_t>(c.bits >> 16));
        kit.setRegister(flow.server, kit_registers::capacity + 1, static_cast<std::uint16_t>(c.bits));
        read(flow.client, kit_registers::capacity, 2);
        EXPECT_TRUE(sameFloat(flow.kept, capacity));
        EXPECT_TRUE(sameFloat(flow.field->BoundUpper(), capacity));

        read(flow.client, kit_registers::capacityUnit);
        EXPECT_EQ(flow.label->text(), flow.labelText);

        // Raw 32000 gives exactly the capacity, whatever it is.
        readValue(flow.client, flow.server, kit_registers::measuredFlow, 32000);
        EXPECT_TRUE(sameFloat(flow.panel->Value(), capacity));
        expectShows(flow.panel, capacity);
        readValue(flow.client, flow.server, kit_registers::measuredFlow, 65535);
        const float overflowing = std::bit_cast<float>(c.flowOfRaw65535);
        EXPECT_TRUE(sameFloat(flow.panel->Value(), overflowing));
        expectShows(flow.panel, overflowing);

        // Raw 9600 is 0.3 of the capacity. Only whether it is NaN, and the sign of an infinity,
        // are checked, since finite results here can be zero or close to the largest float.
        readValue(flow.client, flow.server, kit_registers::flowSetPoint, 9600);
        EXPECT_EQ(std::isnan(flow.setPoint), std::isnan(capacity));
        EXPECT_EQ(std::isinf(flow.setPoint), std::isinf(capacity));
        if (std::isinf(capacity)) {
            EXPECT_EQ(flow.setPoint > 0, capacity > 0);
        }
    }

    // The link goes on.
    readValue(link.mcPelzotTC, Kit::temperature, kit_registers::measuredTemperature, 321);
    EXPECT_EQ(temp->Caption(), QStringLiteral("32.1"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Each instance is named after the param's name field, e.g.
// FromTheLine/HostileCapacityTest.IsShownAndTakenAsItComesWithoutStoppingTheLink/NaN.
INSTANTIATE_TEST_SUITE_P(
    FromTheLine, HostileCapacityTest,
    ::testing::Values(HostileCapacity{"NaN", 0x7FC00000, "NAN", 0x7FC00000},
                      HostileCapacity{"Infinity", 0x7F800000, "INF", 0x7F800000},
                      HostileCapacity{"MinusInfinity", 0xFF800000, "-INF", 0xFF800000},
                      HostileCapacity{"Zero", 0x00000000, "0", 0x00000000},
                      HostileCapacity{"NegativeSubnormal", 0x80000001, "-1.40129846432482E-45", 0x80000002},
                      HostileCapacity{"Subnormal", 0x00000001, "1.40129846432482E-45", 0x00000002},
                      HostileCapacity{"Largest", 0x7F7FFFFF, "3.40282346638529E38", 0x7F800000}),
    [](const ::testing::TestParamInfo<HostileCapacity> &info) { return std::string(info.param.name); });
