/*
 * Drives ModbusConnection and ModbusClient against raw responders that are reached through COM
 * port names. The tests cover opening and refusing ports, the error messages thrown, the order and
 * thread of results, and what happens to waiting and in-flight requests when a queue is discarded
 * or a client or connection is destroyed. Each test opens a connection, builds clients on it, has
 * a ModbusResultLog record their results and waits on that log. The responders record what
 * actually reached the line, and the tests compare this with what was queued.
 */
#include "platform/errors.h"
#include "platform/modbus_client.h"
#include "platform/modbus_connection.h"
#include "support/com_port_links.h"
#include "support/modbus_result_log.h"
#include "support/raw_modbus_responder.h"
#include "support/recorded_message_boxes.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelzot;
using Answer = test::RawModbusResponder::Answer;

namespace {

const QString couldNotOpen = QStringLiteral("Could not open serial port");
const QString noConnection = QStringLiteral("There is no active connection");

// Runs the action and returns the message of any EModbusError it throws, or an empty string when
// it returns normally. Other exception types are not caught here and reach the test framework.
template <typename Action> QString errorOf(Action &&action)
{
    try {
        action();
    } catch (const EModbusError &error) {
        return error.message();
    }
    return {};
}

// COM1 and COM2 lead to raw responders, COM3 to a device that does not exist.
class ModbusConnectionTest : public ::testing::Test {
protected:
    ModbusConnectionTest()
    {
        ports.link(1, first.device());
        ports.link(2, second.device());
        ports.link(3, QStringLiteral("/dev/no-such-serial-device"));
        // Installed in the constructor, so every connection a test creates resolves COM names
        // through these links.
        ports.install();
    }

    test::RawModbusResponder first;
    test::RawModbusResponder second;
    test::ComPortLinks ports;
    test::ModbusResultLog log;
};

} // namespace

TEST_F(ModbusConnectionTest, OpensThePortNamedByItsComName)
{
    ModbusConnection connection;
    EXPECT_EQ(connection.Port(), QStringLiteral("COM1"));
    EXPECT_FALSE(connection.Active());
    connection.setPort(QStringLiteral("COM2"));
    connection.setActive(true);
    EXPECT_TRUE(connection.Active());
    // Activating a connection that is already open is expected not to throw.
    connection.setActive(true);

    ModbusClient client(connection);
    client.setServerAddress(11);
    log.record(client);
    client.readHoldingRegisters(47, 1);
    ASSERT_TRUE(log.waitFor(1));
    EXPECT_EQ(log.results[0].status, ModbusReplyStatus::Success);
    // The port was changed before opening, so only the COM2 responder may have seen the request.
    EXPECT_TRUE(first.requests().empty());
    ASSERT_EQ(second.requests().size(), 1u);
    EXPECT_EQ(second.requests()[0], (ModbusRequest{11, ModbusFunction::ReadHoldingRegisters, 47, 1}));
}

TEST_F(ModbusConnectionTest, PortsThatCannotBeOpenedLeaveTheConnectionClosed)
{
    for (const QString &name :
         {QStringLiteral("COM3"), QStringLiteral("COM4"), QString(), QStringLiteral("LPT1")}) {
        ModbusConnection connection;
        connection.setPort(name);
        EXPECT_EQ(errorOf([&] { connection.setActive(true); }), couldNotOpen) << name.toStdString();
        EXPECT_FALSE(connection.Active()) << name.toStdString();
        ModbusClient client(connection);
        // On a connection that failed to open, a request throws at once instead of being queued.
        EXPECT_EQ(errorOf([&] { client.readHoldingRegisters(32, 1); }), noConnection) << name.toStdString();
    }
}

TEST_F(ModbusConnectionTest, PortHeldByAnotherConnectionCannotBeOpenedAndTheHolderGoesOn)
{
    ModbusConnection holder;
    holder.setActive(true);
    ModbusConnection latecomer;
    // Both connections default to COM1, which the holder already has open.
    EXPECT_EQ(errorOf([&] { latecomer.setActive(true); }), couldNotOpen);
    EXPECT_FALSE(latecomer.Active());

    ModbusClient client(holder);
    log.record(client);
    client.writeSingleRegister(34, 400);
    ASSERT_TRUE(log.waitFor(1));
    EXPECT_EQ(log.results[0].status, ModbusReplyStatus::Success);
}

TEST_F(ModbusConnectionTest, AnotherPortWhileOpenIsRefusedAndTheSamePortIsNoChange)
{
    ModbusConnection connection;
    connection.setActive(true);
    EXPECT_EQ(errorOf([&] { connection.setPort(QStringLiteral("COM2")); }),
              QStringLiteral("Connection must NOT be active for the requested action to be performed"));
    EXPECT_EQ(connection.Port(), QStringLiteral("COM1"));
    // Naming the port that is already open raises no error and leaves the connection active.
    EXPECT_EQ(errorOf([&] { connection.setPort(QStringLiteral("COM1")); }), QString());
    EXPECT_TRUE(connection.Active());

    ModbusClient client(connection);
    log.record(client);
    client.readHoldingRegisters(28, 1);
    ASSERT_TRUE(log.waitFor(1));
    EXPECT_EQ(first.requests().size(), 1u);
    EXPECT_TRUE(second.requests().empty());
}

TEST_F(ModbusConnectionTest, WhileClosedRequestsFailAndTheQueueIsEmpty)
{
    ModbusConnection connection;
    ModbusClient client(connection);
    EXPECT_EQ(errorOf([&] { client.readHoldingRegisters(32, 1); }), noConnection);
    EXPECT_EQ(errorOf([&] { client.writeSingleRegister(33, 9600); }), noConnection);
    // Refused requests are not queued, and discarding an empty queue leaves the count at zero.
    EXPECT_EQ(connection.queueLength(), 0);
    connection.discardQueue();
    EXPECT_EQ(connection.queueLength(), 0);
}

TEST_F(ModbusConnectionTest, ResultsComeOnTheGuiThreadInRequestOrderFromEachClient)
{
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient reservoir(connection), dilution(connection), temperature(connection);
    const std::pair<ModbusClient *, int> clients[] = {{&reservoir, 10}, {&dilution, 11}, {&temperature, 20}};
    for (const auto &[client, address] : clients) {
        client->setServerAddress(static_cast<std::uint8_t>(address));
        client->setTag(address);
        log.record(*client);
    }

    std::vector<ModbusRequest> queued;
    for (std::uint16_t round = 0; round < 4; ++round) {
        for (const auto &[client, address] : clients) {
            // The register encodes the client and the round; for example, address 11 in round 2
            // gives 1102. An odd round + address reads and an even one writes the round number, so
            // round 0 writes register 1000 for address 10 and reads 1100 for address 11.
            const auto reg = static_cast<std::uint16_t>(100 * address + round);
            if ((round + address) % 2) {
                client->readHoldingRegisters(reg, 1);
                queued.push_back({client->ServerAddress(), ModbusFunction::ReadHoldingRegisters, reg, 1});
            } else {
                client->writeSingleRegister(reg, round);
                queued.push_back({client->ServerAddress(), ModbusFunction::WriteSingleRegister, reg, round});
            }
        }
    }
    ASSERT_TRUE(log.waitFor(queued.size()));

    // All twelve requests from the three clients must reach the line in exactly the order they
    // were queued, not grouped by client.
    EXPECT_EQ(first.requests(), queued);
    ASSERT_EQ(log.results.size(), queued.size());
    for (std::size_t i = 0; i < queued.size(); ++i) {
        const test::ModbusResult &result = log.results[i];
        // The tag was set to the server address, so it shows which client received the result.
        EXPECT_EQ(result.tag, queued[i].serverAddress) << i;
        EXPECT_EQ(result.function, queued[i].function) << i;
        EXPECT_EQ(result.address, queued[i].address) << i;
        EXPECT_EQ(result.operand, queued[i].operand) << i;
        EXPECT_EQ(result.status, ModbusReplyStatus::Success) << i;
        EXPECT_TRUE(result.onGuiThread) << i;
    }
}

TEST_F(ModbusConnectionTest, DiscardDropsTheWaitingRequestsButNotTheOneInTransmission)
{
    // The first request gets no answer, so it holds the line until its time-out while the rest
    // wait.
    first.script({Answer::Silent});
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient client(connection);
    log.record(client);
    for (std::uint16_t reg = 1; reg <= 5; ++reg)
        client.readHoldingRegisters(reg, 1);
    // Once the first request is on the line, four wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.requests().empty(); }, 5000));
    // queueLength counts only waiting requests: five were queued, one is on the line and four
    // wait.
    EXPECT_EQ(connection.queueLength(), 4);

    connection.discardQueue();
    EXPECT_EQ(connection.queueLength(), 0);
    ASSERT_TRUE(log.waitFor(1));
    // Only the request already on the line reports, with NoReply; the four discarded ones give no
    // result at all.
    EXPECT_EQ(log.results[0].address, 1);
    EXPECT_EQ(log.results[0].status, ModbusReplyStatus::NoReply);

    client.readHoldingRegisters(9, 1);
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ(log.results[1].address, 9);
    // Register 9 is only the second request on the wire, which shows that the discarded reads 2 to
    // 5 were never sent.
    EXPECT_EQ(first.requests().size(), 2u);
}

TEST_F(ModbusConnectionTest, ErrorInAResultHandlerIsShownAndTheNextResultIsHandled)
{
    test::RecordedMessageBoxes boxes;
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient client(connection);
    std::vector<std::uint16_t> handled;
    // Only the handler for register 1 throws. The test expects both handlers to run and one
    // message box showing the text for EZeroDivide.
    client.OnHoldingRegistersRead = [&](ModbusClient &, const TTransactionInfo &, std::uint16_t startReg,
                                        std::uint16_t, const TRegValues &) {
        handled.push_back(startReg);
        if (startReg == 1)
            throw EZeroDivide();
    };
    client.readHoldingRegisters(1, 1);
    client.readHoldingRegisters(2, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() >= 2; }, 10000));
    EXPECT_EQ(handled, (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Floating point division by zero.")});
}

TEST_F(ModbusConnectionTest, ResultsAreHandledWhileAModalDialogRuns)
{
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient client(connection);
    log.record(client);
    QDialog dialog;
    std::size_t whileModal = 0;
    // Queued with zero delay, so the reads are issued only once exec has started its nested event
    // loop.
    QTimer::singleShot(0, &dialog, [&] {
        for (std::uint16_t reg = 0; reg < 3; ++reg)
            client.readHoldingRegisters(reg, 1);
    });
    QTimer poll;
    // Polls every 5 ms. The count is recorded only from inside the modal loop, so whileModal stays
    // 0 if the results waited for exec to return.
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (log.results.size() == 3) {
            whileModal = log.results.size();
            dialog.accept();
        }
    });
    poll.start(5);
    // Bounds the test: if no results come, the dialog is rejected after 10 s and the expectation
    // fails.
    QTimer::singleShot(10000, &dialog, &QDialog::reject);
    dialog.exec();
    EXPECT_EQ(whileModal, 3u);
}

TEST_F(ModbusConnectionTest, DestroyingAnOpenConnectionEndsItsTransactionAndFreesThePort)
{
    first.script({Answer::Silent});
    {
        auto connection = std::make_unique<ModbusConnection>();
        connection->setActive(true);
        ModbusClient client(*connection);
        log.record(client);
        client.readHoldingRegisters(1, 1);
        client.readHoldingRegisters(2, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first.requests().empty(); }, 5000));
        // Destroyed with request 1 on the line and request 2 waiting. The client outlives the
        // connection and must then throw as if the connection were closed.
        connection.reset();
        EXPECT_EQ(errorOf([&] { client.readHoldingRegisters(3, 1); }), noConnection);
    }
    QTest::qWait(50);
    // Neither the request on the line nor the waiting one reports after the connection is gone,
    // and request 2 was never sent.
    EXPECT_TRUE(log.results.empty());
    EXPECT_EQ(first.requests().size(), 1u);

    // Opening COM1 again shows that the destroyed connection released the port.
    ModbusConnection again;
    again.setActive(true);
    EXPECT_TRUE(again.Active());
}

TEST_F(ModbusConnectionTest, ResultOfADestroyedClientIsDropped)
{
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient survivor(connection);
    survivor.setTag(1);
    log.record(survivor);
    {
        ModbusClient gone(connection);
        gone.setTag(2);
        log.record(gone);
        gone.readHoldingRegisters(1, 1);
    }
    survivor.readHoldingRegisters(2, 1);
    ASSERT_TRUE(log.waitFor(1));
    // Leaves time for a late result of the destroyed client to appear before the results are
    // counted.
    QTest::qWait(20);
    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_EQ(log.results[0].tag, 1);
}

TEST_F(ModbusConnectionTest, WaitingRequestsOfADestroyedClientAreDroppedWithIt)
{
    constexpr std::uint8_t SilentInstrument = 20;
    // Server 20 never answers, so each of the destroyed client's requests that got sent would cost
    // a full time-out.
    first.silence(SilentInstrument);
    // The survivor's first read holds the line (one time-out) while the other client queues.
    first.script({Answer::Silent});
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient survivor(connection);
    survivor.setServerAddress(10);
    log.record(survivor);
    survivor.readHoldingRegisters(1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.requests().size() == 1; }, 5000));
    {
        ModbusClient gone(connection);
        gone.setServerAddress(SilentInstrument);
        log.record(gone);
        for (std::uint16_t reg = 1; reg <= 3; ++reg)
            gone.readHoldingRegisters(reg, 1);
        // The survivor's read is on the line, so all three of gone's reads are waiting.
        EXPECT_EQ(connection.queueLength(), 3);
    }
    // Destroying the client removes its waiting requests from the queue.
    EXPECT_EQ(connection.queueLength(), 0);
    survivor.readHoldingRegisters(2, 1);

    // The first result is the survivor's timed-out read, and timing starts from it.
    ASSERT_TRUE(log.waitFor(1));
    QElapsedTimer sinceTheTimeOut;
    sinceTheTimeOut.start();
    ASSERT_TRUE(log.waitFor(2));
    // Each request to the silent instrument would have held the line for a 1 s time-out first.
    EXPECT_LT(sinceTheTimeOut.elapsed(), 2000);
    EXPECT_EQ(log.results[1].address, 2);
    EXPECT_EQ(log.results[1].status, ModbusReplyStatus::Success);
    QTest::qWait(50);
    EXPECT_EQ(log.results.size(), 2u);
    for (const ModbusRequest &request : first.requests())
        EXPECT_NE(request.serverAddress, SilentInstrument) << "a request of the destroyed client was sent";
}

TEST_F(ModbusConnectionTest, AReplyJustAfterItsTimeOutIsDroppedAndNotTakenForTheNextRequestsReply)
{
    // The two reads have replies of one length: the late one would fit the second request.
    first.script({Answer::JustLate, Answer::Correct});
    ModbusConnection connection;
    connection.setActive(true);
    ModbusClient client(connection);
    client.setServerAddress(20);
    log.record(client);
    client.readHoldingRegisters(148, 1);
    client.readHoldingRegisters(150, 1);
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ(log.results[0].address, 148);
    EXPECT_EQ(log.results[0].status, ModbusReplyStatus::NoReply);
    EXPECT_EQ(log.results[1].address, 150);
    EXPECT_EQ(log.results[1].status, ModbusReplyStatus::Success);
    // The second read's values must be the responder's value for register 150, not the late reply
    // to 148.
    EXPECT_EQ(log.results[1].values, TRegValues{test::RawModbusResponder::registerValue(150)});
}
