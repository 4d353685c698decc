// PelzotCalcMB's main form against the simulated kit on a pseudo-terminal, used as an operator
// uses it: the port dialog answered, buttons clicked, values typed. What the form asks of the
// instruments, in which order and with which pauses, is read from the kit's own record of the
// requests it received and when.

#include "link/com_select_dialog.h"
#include "link/elflow_mfc.h"
#include "main_form_mb_fixture.h"
#include "support/com_port_links.h"
#include "support/kit_simulator.h"
#include "support/pseudo_terminal.h"

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>

using namespace pelzot;
using namespace pelzot::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Request = KitSimulator::Request;

namespace {

// A request in the register map's notation: "RF read 33128 x 2", "TC write 768 := 5".
QString described(const Request &request)
{
    // Any server other than the two flow controllers prints as TC.
    const QString instrument = request.server == KitSimulator::reservoirFlow  ? QStringLiteral("RF")
                               : request.server == KitSimulator::dilutionFlow ? QStringLiteral("DF")
                                                                              : QStringLiteral("TC");
    // Function 3 is the Modbus read of holding registers and every other function prints as a
    // write; the operand is a register count for reads and the value for writes.
    const QString form =
        request.function == 3 ? QStringLiteral("%1 read %2 x %3") : QStringLiteral("%1 write %2 := %3");
    return form.arg(instrument).arg(request.reg).arg(request.operand);
}

QStringList described(const std::vector<Request> &requests)
{
    QStringList texts;
    for (const Request &request : requests)
        texts << described(request);
    return texts;
}

// A read of a measured value, as every poll tick queues them.
bool isPollRead(const Request &request)
{
    // A read of register 32 or 28 counts whatever the instrument, since a tick reads 32 on both
    // flow controllers and 28 on the temperature controller.
    return request.function == 3 && (request.reg == 32 || request.reg == 28);
}

// Whether any of the display's segments is lit in the colour, as the display paints itself.
bool litIn(LedNumber *display, const QColor &colour)
{
    // Only exact matches count, so blended edge pixels never do.
    const QImage shown = display->grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == colour)
                return true;
    return false;
}

long long msBetween(Clock::time_point from, Clock::time_point to)
{
    // Truncated to whole milliseconds.
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// How long the button's handler took, from the click until it returned.
long long timedClick(QPushButton *button)
{
    // mouseClick delivers the click synchronously, so the time includes every pause the handler
    // makes before it returns.
    const auto start = Clock::now();
    QTest::mouseClick(button, Qt::LeftButton);
    return msBetween(start, Clock::now());
}

// The eleven requests after OK in the port dialog: both flow controllers' capacities and register
// 47, two registers of the temperature controller, register 34 written and set-point 33 read back
// on each flow controller, and last the temperature set-point 127.
const QStringList initialRequests{
    "RF read 33128 x 2",  "RF read 47 x 1",  "DF read 33128 x 2",  "DF read 47 x 1",
    "TC read 148 x 1",    "TC read 150 x 1", "RF write 34 := 400", "RF read 33 x 1",
    "DF write 34 := 400", "DF read 33 x 1",  "TC read 127 x 1",
};

// The same registers as at port selection, both writes of register 34 before the set-points.
const QStringList refreshRequests{
    "RF read 33128 x 2", "RF read 47 x 1",  "DF read 33128 x 2",  "DF read 47 x 1",
    "TC read 148 x 1",   "TC read 150 x 1", "RF write 34 := 400", "DF write 34 := 400",
    "RF read 33 x 1",    "DF read 33 x 1",  "TC read 127 x 1",
};

// One poll tick's reads, in this order.
const QStringList pollGroup{"RF read 32 x 1", "DF read 32 x 1", "TC read 28 x 1"};

} // namespace

class KitOnTheLine : public MainFormMb {
protected:
    // Flows scale by 32000 raw units to the capacity: raw 16000 on a controller of capacity 20 is
    // 16000 / 32000 × 20 = 10, and a flow of 6.5 is written as 6.5 / 20 × 32000 = 10400.
    KitOnTheLine()
    {
        // The dilution flow's set-point at the form's default of 10: at start every instrument's
        // set-point is what its field shows.
        kit.setRegister(KitSimulator::dilutionFlow, 33, 16000);
    }

    // The form goes before the kit and the port links that it uses.
    void TearDown() override { form.reset(); }

    // COM1 is the kit's line.
    void installKitPort()
    {
        ports.link(1, kit.device());
        ports.install();
    }

    // Starts the form with OK in its port dialog on COM1 and waits until the replies to the
    // initial requests have been handled.
    void startConnected()
    {
        installKitPort();
        // The handler is wrapped from within the dialog, before OK is given, so the wrap is in
        // place before any reply to the initial requests comes back.
        portDialog.setAnswer(PortDialogAnswerer::Answer::Ok);
        portDialog.beforeAnswer = [this](QDialog &) { countTemperatureSetPointReplies(); };
        open();
        // Cleared so that a later port dialog does not wrap the handler again and count each
        // set-point reply twice.
        portDialog.beforeAnswer = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([this] { return temperatureSetPointReplies == 1; }, 10000));
    }

    // The temperature set-point is the last of the initial requests, and replies are handled in
    // request order.
    void countTemperatureSetPointReplies()
    {
        // The form's own handler is captured by value and runs first, so the count rises only
        // after the form has handled the reply.
        ModbusClient &controller = form->link().mcPelzotTC;
        controller.OnHoldingRegistersRead = [this, handle = controller.OnHoldingRegistersRead](
                                                ModbusClient &sender, const TTransactionInfo &info,
                                                std::uint16_t startReg, std::uint16_t regCount,
                                                const TRegValues &values) {
            handle(sender, info, startReg, regCount, values);
            if (startReg == 127)
                ++temperatureSetPointReplies;
        };
    }

    // The form's Apply enabled by a recalculation, every input showing what it showed before.
    void enableApplyLeavingTheInputs()
    {
        // Typing 50 and leaving the field recalculates, and typing the old text back recalculates
        // again, so Apply ends up enabled with every input as it was at start.
        const QString temperature = form->edtTemp->text();
        type(form->edtTemp, QStringLiteral("50"));
        press(Qt::Key_Tab);
        type(form->edtTemp, temperature);
        press(Qt::Key_Tab);
        ASSERT_TRUE(form->btnApply->isEnabled());
    }

    // The requests that reached the kit in [from, until), in order; poll reads only when asked for.
    std::vector<Request> requestsSince(Clock::time_point from, bool withPollReads = false,
                                       Clock::time_point until = Clock::time_point::max()) const
    {
        // A default time point, as {} passes, is the clock's epoch and so takes in every request.
        std::vector<Request> found;
        for (const Request &request : kit.requests())
            if (request.at >= from && request.at < until && (withPollReads || !isPollRead(request)))
                found.push_back(request);
        return found;
    }

    std::vector<Request> pollReadsSince(Clock::time_point from,
                                        Clock::time_point until = Clock::time_point::max()) const
    {
        std::vector<Request> found = requestsSince(from, true, until);
        std::erase_if(found, [](const Request &request) { return !isPollRead(request); });
        return found;
    }

    QStringList writesSince(Clock::time_point from) const
    {
        std::vector<Request> found = requestsSince(from);
        // Function 6 is the Modbus write of a single register.
        std::erase_if(found, [](const Request &request) { return request.function != 6; });
        return described(found);
    }

    int countSince(Clock::time_point from, std::uint8_t server, std::uint16_t reg) const
    {
        // Poll reads are included, since the registers counted here are the polled ones.
        const std::vector<Request> found = requestsSince(from, true);
        return static_cast<int>(std::count_if(found.begin(), found.end(), [&](const Request &request) {
            return request.server == server && request.reg == reg;
        }));
    }

    // Waits until `count` requests other than poll reads have reached the kit from `from` on.
    bool waitForRequests(int count, Clock::time_point from) const
    {
        // Poll reads are left out of the count, so steady polling alone never ends the wait.
        return QTest::qWaitFor([&] { return int(requestsSince(from).size()) >= count; }, 10000);
    }

    // Waits until a poll read reaches the kit from `from` on: the poll timer is on.
    bool waitForPolling(Clock::time_point from) const
    {
        return QTest::qWaitFor([&] { return !pollReadsSince(from).empty(); }, 5000);
    }

    // The requests waiting in the connection's queue.
    int waitingRequests() const { return form->link().ModbusConnection1.queueLength(); }

    // Runs the program's event loop, as its main does, until the closing of its last window ends
    // it; false when it had not ended within the limit.
    static bool programEndsWithin(int limitMs)
    {
        // Tells a quit by the time limit apart from the quit that QApplication makes by default
        // when its last window closes.
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QApplication::quit();
        });
        limit.start(limitMs);
        QApplication::exec();
        return !timedOut;
    }

    KitSimulator kit;
    ComPortLinks ports;
    int temperatureSetPointReplies = 0;
};

TEST_F(KitOnTheLine, StartUpCancelledSendsNothingAndApplyOnlyRecalculatesAndSavesAtOnce)
{
    installKitPort();
    open();
    // After a cancel the port is not accepted and Refresh stays disabled; clicking Refresh or
    // calling a poll tick directly must raise nothing.
    EXPECT_FALSE(form->sequences().PortDialogAccepted);
    EXPECT_FALSE(form->btnRefresh->isEnabled());
    QTest::mouseClick(form->btnRefresh, Qt::LeftButton);
    // A poll tick with the connection closed queues nothing and fails in nothing.
    form->VN_PZtimerTimer();

    type(form->edtTemp, QStringLiteral("45"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(form->btnApply->isEnabled());
    // Without a connection Apply makes no pause, saves the temperature at once as a CRLF-ended
    // line, and stays enabled, with polling still off.
    EXPECT_LT(timedClick(form->btnApply), 500) << "no pause without a connection";
    EXPECT_TRUE(settingsText().contains(QStringLiteral("Temp=45\r\n")));
    EXPECT_TRUE(form->btnApply->isEnabled());
    EXPECT_FALSE(form->VN_PZtimer.Enabled());

    // After 700 ms, longer than a poll period, the kit has received nothing and no message box was
    // shown.
    QTest::qWait(700);
    EXPECT_TRUE(kit.requests().empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, StartUpWithOkSendsTheElevenInitialRequestsThenPollsTheThreeInstrumentsEveryHalfSecond)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    constexpr int groups = 3;
    // Waits for the eleven initial requests plus three poll groups of three.
    ASSERT_TRUE(QTest::qWaitFor([this] { return kit.requests().size() >= 11 + 3 * groups; }, 10000));
    const std::vector<Request> all = kit.requests();
    EXPECT_EQ(described(std::vector<Request>(all.begin(), all.begin() + 11)), initialRequests);
    for (int group = 0; group < groups; ++group) {
        SCOPED_TRACE(group);
        const auto first = all.begin() + 11 + 3 * group;
        EXPECT_EQ(described(std::vector<Request>(first, first + 3)), pollGroup);
        // The first group is timed from the first initial request and each later one from the
        // previous group's first read; 350 to 1500 ms brackets the half-second tick with slack.
        const Clock::time_point before = group == 0 ? all[0].at : (first - 3)->at;
        EXPECT_GE(msBetween(before, first->at), 350);
        EXPECT_LE(msBetween(before, first->at), 1500);
    }
    EXPECT_TRUE(form->btnRefresh->isEnabled());
    EXPECT_TRUE(form->sequences().PortDialogAccepted);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, OkWithAnEmptyPortListCannotOpenTheSerialPortAndLeavesTheCalculatorAlone)
{
    // No serial port is listed at all.
    ports.install({});
    int listed = -1;
    portDialog.beforeAnswer = [&listed](QDialog &dialog) {
        // The dialog's list is read just before OK is given.
        listed = static_cast<TfrmComSelect &>(dialog).PortsComboBox->count();
    };
    portDialog.setAnswer(PortDialogAnswerer::Answer::Ok);
    open();
    EXPECT_EQ(listed, 0);
    // OK with nothing listed cannot open a port: one message, the connection inactive, Refresh
    // disabled and no polling, though the dialog still counts as accepted.
    EXPECT_EQ(boxes.texts(), QStringList{"Could not open serial port."});
    EXPECT_FALSE(form->link().ModbusConnection1.Active());
    EXPECT_FALSE(form->btnRefresh->isEnabled());
    EXPECT_FALSE(form->VN_PZtimer.Enabled());
    EXPECT_TRUE(form->sequences().PortDialogAccepted) << "the dialog did end with OK";
}

TEST_F(KitOnTheLine, AnAdapterPluggedInWhileTheProgramRunsIsListedAtTheNextPortDialog)
{
    ports.install({});
    int listed = -1;
    portDialog.beforeAnswer = [&listed](QDialog &dialog) {
        listed = static_cast<TfrmComSelect &>(dialog).PortsComboBox->count();
    };
    open();
    EXPECT_EQ(listed, 0) << "no adapter at start-up";

    // The kit's line appears as a serial device of the system.
    ports.setSystemDevices({kit.device()});
    // The device appears after start-up; the next dialog must list it as COM1, and OK on it sends
    // the eleven initial requests.
    portDialog.setAnswer(PortDialogAnswerer::Answer::Ok);
    const auto clicked = Clock::now();
    QTest::mouseClick(form->btnComPort, Qt::LeftButton);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(form->link().ModbusConnection1.Port(), QStringLiteral("COM1"));
    ASSERT_TRUE(waitForRequests(11, clicked));
    EXPECT_EQ(described(requestsSince(clicked)), initialRequests);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, SecondPortDialogWithOkOnThePortInUseSendsTheInitialRequestsAgainAndPolls)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    const auto clicked = Clock::now();
    // A second OK on the port already open repeats the eleven initial requests.
    QTest::mouseClick(form->btnComPort, Qt::LeftButton);
    EXPECT_EQ(portDialog.answered(), 2);
    ASSERT_TRUE(waitForRequests(11, clicked));
    const std::vector<Request> again = requestsSince(clicked);
    EXPECT_EQ(described(again), initialRequests);
    // Polling must resume after the last of the repeated requests.
    EXPECT_TRUE(waitForPolling(again.back().at));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, SecondPortDialogWithOkOnAnotherPortIsRefusedAndPollingStaysOffUntilRefresh)
{
    // A second pseudo-terminal gives the dialog a COM2 to choose.
    PseudoTerminal otherLine;
    ports.link(2, otherLine.device());
    ASSERT_NO_FATAL_FAILURE(startConnected());
    QString chosen;
    portDialog.beforeAnswer = [&chosen](QDialog &dialog) {
        QComboBox *list = static_cast<TfrmComSelect &>(dialog).PortsComboBox;
        list->setFocus();
        // Down moves the list's choice from COM1 to COM2 before OK.
        QTest::keyClick(list, Qt::Key_Down);
        chosen = list->currentText();
    };
    const auto clicked = Clock::now();
    QTest::mouseClick(form->btnComPort, Qt::LeftButton);
    EXPECT_EQ(chosen, QStringLiteral("COM2"));
    // Changing the port while connected is refused with one message; the port stays COM1 and
    // polling stays off.
    EXPECT_EQ(boxes.texts(),
              QStringList{"Connection must NOT be active for the requested action to be performed."});
    EXPECT_EQ(form->link().ModbusConnection1.Port(), QStringLiteral("COM1"));
    EXPECT_FALSE(form->VN_PZtimer.Enabled());
    EXPECT_TRUE(form->sequences().PortDialogAccepted);

    // In 400 ms nothing may reach the kit but at most the three reads the last tick had queued.
    QTest::qWait(400);
    EXPECT_TRUE(requestsSince(clicked).empty());
    EXPECT_LE(pollReadsSince(clicked).size(), 3u) << "only reads that waited before the dialog";

    const auto refreshed = Clock::now();
    // Refresh works on COM1 with its own order of requests and turns polling back on.
    QTest::mouseClick(form->btnRefresh, Qt::LeftButton);
    ASSERT_TRUE(waitForRequests(11, refreshed));
    EXPECT_EQ(described(requestsSince(refreshed)), refreshRequests) << "on the first port";
    EXPECT_TRUE(waitForPolling(requestsSince(refreshed).back().at));
}

TEST_F(KitOnTheLine, SecondPortDialogCancelledStopsPollingRefusesRefreshAndApplyStillWritesAndPolls)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // Cancelling a second dialog stops polling and makes Refresh send nothing, although the button
    // stays enabled.
    portDialog.setAnswer(PortDialogAnswerer::Answer::Cancel);
    const auto cancelled = Clock::now();
    QTest::mouseClick(form->btnComPort, Qt::LeftButton);
    EXPECT_EQ(portDialog.answered(), 2);
    EXPECT_FALSE(form->sequences().PortDialogAccepted);
    EXPECT_FALSE(form->VN_PZtimer.Enabled());
    ASSERT_TRUE(form->btnRefresh->isEnabled()) << "it keeps its state";
    QTest::mouseClick(form->btnRefresh, Qt::LeftButton);
    QTest::qWait(400);
    EXPECT_TRUE(requestsSince(cancelled).empty()) << "Refresh did nothing";
    EXPECT_LE(pollReadsSince(cancelled).size(), 3u) << "only reads that waited before the dialog";

    // Apply still writes the changed flow, 6.5 / 20 × 32000 = 10400, and turns polling back on.
    type(form->edtFlow, QStringLiteral("6.5"));
    press(Qt::Key_Tab);
    const auto applied = Clock::now();
    QTest::mouseClick(form->btnApply, Qt::LeftButton);
    const auto ended = Clock::now();
    EXPECT_TRUE(waitForRequests(1, applied));
    EXPECT_EQ(writesSince(applied), QStringList{"RF write 33 := 10400"});
    EXPECT_TRUE(form->VN_PZtimer.Enabled());
    EXPECT_TRUE(waitForPolling(ended));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, StopPollingWaits100MsForEachWaitingRequestWithTheSecondsPartAtMostOneThenDiscardsThem)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // Stops the poll timer first, so the only waiting requests are the ones queued below.
    form->sequences().StopPolling();
    // Each read of the temperature holds the line for 400 ms, so the reads queued behind it wait.
    kit.setReplyDelay(KitSimulator::temperature, 28, 400ms);
    ModbusClient &controller = form->link().mcPelzotTC;
    // Expected pauses are 100 ms per waiting request with the whole seconds capped at one: 19
    // gives 1900, 20 gives 2000 capped to 1000, and 25 gives 2500 capped to 1500.
    const struct {
        int waiting;
        long long pauseMs;
    } cases[] = {{0, 0}, {1, 100}, {10, 1000}, {19, 1900}, {20, 1000}, {25, 1500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.waiting);
        // One read more than the number to wait: the first goes onto the line and is held 400 ms,
        // while the rest wait in the queue.
        for (int i = 0; i <= c.waiting; ++i)
            controller.readHoldingRegisters(28, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return waitingRequests() == c.waiting; }, 3000));
        const auto start = Clock::now();
        form->sequences().StopPolling();
        const long long took = msBetween(start, Clock::now());
        EXPECT_GE(took, c.pauseMs);
        // The pause may overrun by up to half a second, and the queue must be empty afterwards.
        EXPECT_LT(took, c.pauseMs + 500);
        EXPECT_EQ(waitingRequests(), 0);
    }
    const std::size_t received = kit.requests().size();
    QTest::qWait(600);
    // Only the read already on the line may still arrive.
    EXPECT_LE(kit.requests().size(), received + 1) << "discarded requests never reach the line";
    EXPECT_FALSE(form->VN_PZtimer.Enabled());
}

TEST_F(KitOnTheLine, ApplyWithEverySetPointUnchangedPausesTwiceWritesNothingAndPollsAgain)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    ASSERT_NO_FATAL_FAILURE(enableApplyLeavingTheInputs());
    const auto started = Clock::now();
    const long long took = timedClick(form->btnApply);
    const auto ended = Clock::now();
    // With nothing to write, Apply still makes its two 1 s pauses; no write goes out and no poll
    // read lands between one second after the click and Apply's return, and then polling resumes
    // and the flow of 6 is saved.
    EXPECT_GE(took, 2000) << "two pauses of 1 s";
    EXPECT_LT(took, 4000);
    EXPECT_TRUE(writesSince(started).empty());
    EXPECT_TRUE(pollReadsSince(started + 1000ms, ended).empty()) << "no polling during Apply";
    EXPECT_TRUE(waitForPolling(ended));
    EXPECT_TRUE(settingsText().contains(QStringLiteral("Flow=6\r\n")));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, ApplyWritesAFlowOfSixOverASetPointReadBackAs599)
{
    // Raw 9584 at capacity 20 reads back as 9584 / 32000 × 20 = 5.99, which the field shows
    // rounded as 6.
    kit.setRegister(KitSimulator::reservoirFlow, 33, 9584);
    ASSERT_NO_FATAL_FAILURE(startConnected());
    EXPECT_EQ(form->kit.LastRFSetPoint, 5.99);
    EXPECT_EQ(form->edtFlow->text(), QStringLiteral("6"));
    ASSERT_NO_FATAL_FAILURE(enableApplyLeavingTheInputs());
    const auto started = Clock::now();
    QTest::mouseClick(form->btnApply, Qt::LeftButton);
    EXPECT_TRUE(waitForRequests(1, started));
    // The 6 shown differs from the 5.99 set-point, so Apply writes 6 / 20 × 32000 = 9600 and
    // records 6.
    EXPECT_EQ(writesSince(started), QStringList{"RF write 33 := 9600"});
    EXPECT_EQ(form->kit.LastRFSetPoint, 6.0);
}

TEST_F(KitOnTheLine, ApplyWritesTheChangedSetPointsInOrderTheTemperatureInsideTheWriteEnableSequence)
{
    // Capacities of 2 and 30, as the controllers tell them, scale the flows.
    kit.setRegister(KitSimulator::reservoirFlow, 33128, 0x4000);
    kit.setRegister(KitSimulator::dilutionFlow, 33128, 0x41F0);
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // Worked: 1.5 / 2 × 32000 = 24000, and 10.6 / 30 × 32000 = 11306.67, written as 11306; the
    // temperature 45.35 goes out in tenths, with 453.5 rounded to 454.
    ASSERT_EQ(form->kit.RFCapacity, 2.0f);
    ASSERT_EQ(form->kit.DFCapacity, 30.0f);
    type(form->edtFlow, QStringLiteral("1.5"));
    press(Qt::Key_Tab);
    type(form->edtDilutionFlow, QStringLiteral("10.6"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(form->btnApply->isEnabled());
    // Enter clicks Apply without leaving the field: the temperature is applied as typed.
    type(form->edtTemp, QStringLiteral("45.35"));
    const auto started = Clock::now();
    press(Qt::Key_Return);
    const auto ended = Clock::now();

    ASSERT_TRUE(waitForRequests(7, started));
    // The set-point of register 127 is written between 768 := 5 and 768 := 6, and 5376 and 5632
    // are each zeroed after one of them.
    EXPECT_EQ(
        writesSince(started),
        (QStringList{"RF write 33 := 24000", "DF write 33 := 11306", "TC write 768 := 5",
                     "TC write 5376 := 0", "TC write 127 := 454", "TC write 768 := 6", "TC write 5632 := 0"}))
        << "11306.67 truncated; 453.5 to the even 454, not truncated";
    const std::vector<Request> writes = requestsSince(started);
    // Minimum gaps in ms before each write, checked at 80 % for timer slack: 1 s after each flow
    // write and 500 ms around the temperature set-point.
    const long long pausesBefore[] = {0, 1000, 1000, 500, 500, 0, 500};
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(msBetween(writes[i - 1].at, writes[i].at), pausesBefore[i] * 8 / 10)
            << described(writes[i]).toStdString();
    EXPECT_EQ(form->kit.LastRFSetPoint, 1.5);
    EXPECT_EQ(form->kit.LastDFSetPoint, 10.6);
    EXPECT_EQ(form->kit.LastTempSetPoint, 45.35);
    EXPECT_TRUE(waitForPolling(ended));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, LateAcknowledgementSkipsTheTemperatureWriteAndLetsTheNextApplyPassItsFirstTestAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // The acknowledgement for register 768 comes 800 ms late, after Apply has stopped waiting for
    // it.
    kit.setReplyDelay(KitSimulator::temperature, 768, 800ms);
    type(form->edtTemp, QStringLiteral("45"));
    press(Qt::Key_Tab);
    const auto first = Clock::now();
    QTest::mouseClick(form->btnApply, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->kit.WriteAcknowledged; }, 3000))
        << "the acknowledgement comes after Apply stopped waiting for it";
    // The queue serves in order: anything Apply queued has reached the kit before the next poll.
    ASSERT_TRUE(waitForPolling(Clock::now()));
    // Only the write-enable went out; the set-point and the write-disable were skipped, and the
    // set-point stays at 40.
    EXPECT_EQ(writesSince(first), QStringList{"TC write 768 := 5"}) << "no set-point and no write-disable";
    EXPECT_EQ(form->kit.LastTempSetPoint, 40.0);

    ASSERT_TRUE(form->btnApply->isEnabled());
    const auto second = Clock::now();
    // The late acknowledgement has already been recorded, so the second Apply passes its first
    // test at once and sends the whole temperature sequence, with 45 as 450.
    QTest::mouseClick(form->btnApply, Qt::LeftButton);
    ASSERT_TRUE(waitForRequests(4, second));
    EXPECT_EQ(writesSince(second).mid(0, 4), (QStringList{"TC write 768 := 5", "TC write 5376 := 0",
                                                          "TC write 127 := 450", "TC write 768 := 6"}));
    EXPECT_EQ(form->kit.LastTempSetPoint, 45.0);
}

// A capacity the flow scaling cannot use, and the message boxes expected from Apply with it.
struct UnusableCapacity {
    // The high half of the 32-bit float; the low half is 0.
    std::uint16_t high;
    QStringList boxes;
};

class KitWithUnusableCapacity : public KitOnTheLine,
                                public ::testing::WithParamInterface<UnusableCapacity> {};

TEST_P(KitWithUnusableCapacity, ApplyFailsInTheFlowScalingAfterTakingTheSetPointAndLeavesPollingOff)
{
    kit.setRegister(KitSimulator::reservoirFlow, 33128, GetParam().high);
    kit.setRegister(KitSimulator::reservoirFlow, 33129, 0);
    ASSERT_NO_FATAL_FAILURE(startConnected());
    ASSERT_NO_FATAL_FAILURE(enableApplyLeavingTheInputs());
    // Messages from start-up are dropped, so only Apply's are compared.
    boxes.clear();
    const auto started = Clock::now();
    QTest::mouseClick(form->btnApply, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), GetParam().boxes);
    EXPECT_EQ(form->kit.LastRFSetPoint, 6.0) << "taken before the scaling";
    EXPECT_FALSE(form->VN_PZtimer.Enabled());
    EXPECT_FALSE(form->btnApply->isEnabled());
    QTest::qWait(800);
    EXPECT_TRUE(writesSince(started).empty());
    // After the failure nothing is written, and from half a second on no poll read arrives.
    EXPECT_TRUE(pollReadsSince(started + 500ms).empty());
}

INSTANTIATE_TEST_SUITE_P(ZeroNotANumberAndInfinities, KitWithUnusableCapacity,
                         ::testing::Values(
                             // The click on Apply leaves the flow field first, above its bound of 0.
                             UnusableCapacity{0x0000,
                                              {"Your entered Value is above the acceptable limit of 0.0",
                                               "Floating point division by zero."}},
                             UnusableCapacity{0x7FC0, {"Invalid floating point operation."}},
                             UnusableCapacity{0x7F80, {"Invalid floating point operation."}},
                             UnusableCapacity{0xFF80,
                                              {"Your entered Value is above the acceptable limit of -INF",
                                               "Invalid floating point operation."}}));

TEST_F(KitOnTheLine, RefreshRightAfterStartUpQueuesItsRequestsBehindTheInitialOnes)
{
    installKitPort();
    portDialog.setAnswer(PortDialogAnswerer::Answer::Ok);
    open();
    // Refresh clicked while the initial requests are still queued makes its pauses, 4 × 250 + 300
    // = 1300 ms.
    EXPECT_GE(timedClick(form->btnRefresh), 1300) << "four pauses of 250 ms and one of 300 ms";
    // {} is the epoch, so all 22 requests are counted: the initial eleven, then Refresh's eleven.
    ASSERT_TRUE(waitForRequests(22, {}));
    EXPECT_EQ(described(requestsSince({})), initialRequests + refreshRequests);
    EXPECT_TRUE(form->VN_PZtimer.Enabled());
    EXPECT_TRUE(form->btnRefresh->isEnabled());
}

TEST_F(KitOnTheLine, RefreshClickedDuringAnApplyPauseRunsCompletelyAndSwitchesPollingOn)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    type(form->edtFlow, QStringLiteral("6.5"));
    press(Qt::Key_Tab);
    const auto started = Clock::now();
    // Refresh is clicked once the flow's write has gone out: Apply waits its 1 s after it.
    Clock::time_point refreshEnded{};
    // Every 5 ms the watch looks for Apply's first write; the timer fires inside Apply's own
    // pause, where the click on Refresh then runs to its end.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (writesSince(started).isEmpty())
            return;
        watch.stop();
        QTest::mouseClick(form->btnRefresh, Qt::LeftButton);
        refreshEnded = Clock::now();
    });
    watch.start(5);
    QTest::mouseClick(form->btnApply, Qt::LeftButton);
    const auto ended = Clock::now();
    ASSERT_NE(refreshEnded, Clock::time_point{}) << "Refresh clicked while Apply ran";

    ASSERT_TRUE(waitForRequests(12, started));
    // Only the flow write, then Refresh's eleven requests in full, with polls landing between
    // Refresh's end and Apply's.
    EXPECT_EQ(described(requestsSince(started)), QStringList{"RF write 33 := 10400"} + refreshRequests);
    EXPECT_FALSE(pollReadsSince(refreshEnded, ended).empty()) << "polls between Apply's steps";
    EXPECT_TRUE(form->VN_PZtimer.Enabled());
    EXPECT_TRUE(form->btnRefresh->isEnabled());
    EXPECT_TRUE(form->btnApply->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, SilentTemperatureControllerHasOneReadWaitingAtMostWhileTheFlowsArePolled)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // The temperature controller stops answering.
    kit.setSilent(KitSimulator::temperature, true);
    const auto from = Clock::now();
    int mostWaiting = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            mostWaiting = std::max(mostWaiting, waitingRequests());
            return Clock::now() - from >= 4s;
        },
        6000));
    // The queue never holds more than one poll read per instrument, so ticks do not pile up behind
    // the silent controller.
    EXPECT_LE(mostWaiting, 3) << "one poll read of each instrument at most";
    // Each read of the silent controller takes its full receive time-out of 1 s.
    const int temperatureReads = countSince(from, KitSimulator::temperature, 28);
    EXPECT_GE(temperatureReads, 2);
    EXPECT_LE(temperatureReads, 5);
    EXPECT_GE(countSince(from, KitSimulator::reservoirFlow, 32), 2);
    EXPECT_GE(countSince(from, KitSimulator::dilutionFlow, 32), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KitOnTheLine, DilutionFlowReadBelowPointTwoShowsRedAndAboveItLimeAgainWhileTheReservoirFlowStaysLime)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    const QColor red(255, 0, 0);
    const QColor lime(0, 255, 0);
    // Flows of a controller of capacity 20: raw 320 gives the float nearest 0.2, which lies above it.
    const struct {
        std::uint8_t instrument;
        std::uint16_t raw;
        const char *shown;
        QColor lit;
    } readings[] = {
        {KitSimulator::dilutionFlow, 160, "0.10", red},   {KitSimulator::dilutionFlow, 320, "0.20", lime},
        {KitSimulator::dilutionFlow, 300, "0.19", red},   {KitSimulator::dilutionFlow, 16000, "10.00", lime},
        {KitSimulator::reservoirFlow, 160, "0.10", lime},
    };
    for (const auto &r : readings) {
        SCOPED_TRACE(r.shown);
        TELflowMfc *const panel =
            r.instrument == KitSimulator::dilutionFlow ? form->ELflowMfcDF : form->ELflowMfcRF;
        // The next poll read picks up the new register, and the wait ends when the panel's caption
        // shows it.
        kit.setRegister(r.instrument, 32, r.raw);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Caption() == QLatin1String(r.shown); }, 5000));
        EXPECT_TRUE(litIn(panel->LEDDisplay(), r.lit));
        EXPECT_FALSE(litIn(panel->LEDDisplay(), r.lit == red ? lime : red));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Closing the window ends the program: at once while it polls, or once the handler that runs has
// returned, with the link's replies still on their way when the form goes.
TEST_F(KitOnTheLine, FormDestroyedWhilePollingStopsEveryRequest)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // Polling is running when the window is closed and the form destroyed.
    ASSERT_TRUE(waitForPolling(Clock::now())) << "a tick has just queued its reads";
    form->close();
    form.reset();
    const std::size_t received = kit.requests().size();
    QTest::qWait(400);
    // Once the form is gone, at most the read already on the line still arrives.
    EXPECT_LE(kit.requests().size(), received + 1);
}

TEST_F(KitOnTheLine, WindowClosedDuringAnApplyPauseEndsTheProgramOnceApplyHasEnded)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    type(form->edtFlow, QStringLiteral("6.5"));
    press(Qt::Key_Tab);
    Clock::time_point applyEnded{};
    // The click runs inside the event loop that programEndsWithin starts, and the close is timed
    // 500 ms later, inside Apply's first 1 s pause.
    QTimer::singleShot(0, form.get(), [this, &applyEnded] {
        QTimer::singleShot(500, form.get(), [this] { form->close(); });
        QTest::mouseClick(form->btnApply, Qt::LeftButton);
        applyEnded = Clock::now();
    });
    const auto started = Clock::now();
    EXPECT_TRUE(programEndsWithin(6000));
    EXPECT_NE(applyEnded, Clock::time_point{}) << "Apply had ended before the program did";
    // The program ends only after Apply has returned, at least 2000 ms in, having written the flow
    // of 6.5 once.
    EXPECT_GE(msBetween(started, applyEnded), 2000);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(writesSince(started), QStringList{"RF write 33 := 10400"});
    // The form is hidden but still exists, with Apply enabled, until it is reset here.
    EXPECT_TRUE(form->btnApply->isEnabled());
    form.reset();
}

TEST_F(KitOnTheLine, WindowClosedWhileThePortDialogIsOpenEndsTheProgramOnceTheDialogHasClosed)
{
    installKitPort();
    portDialog.setAnswer(PortDialogAnswerer::Answer::Ok);
    bool closedUnderTheDialog = false;
    // The form is closed while the dialog still shows, from within the dialog's own run.
    portDialog.beforeAnswer = [&](QDialog &dialog) {
        form->close();
        closedUnderTheDialog = dialog.isVisible();
    };
    form = std::make_unique<TfrmPelzotCalc>(settingsFile());
    form->show();
    QApplication::setActiveWindow(form.get());
    // The program ends only after the dialog has been answered, once.
    EXPECT_TRUE(programEndsWithin(5000));
    EXPECT_EQ(portDialog.answered(), 1);
    EXPECT_TRUE(closedUnderTheDialog);
    // The dialog ended with OK: the link opened, and polls until the form goes.
    EXPECT_TRUE(waitForRequests(11, {}));
    EXPECT_TRUE(waitForPolling({}));
    form.reset();
}
