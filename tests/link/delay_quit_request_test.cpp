// A program of its own: once the application has been asked to quit, every later event loop of
// the process returns at once, which would end the other tests' loops too.
#include "link/delay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

using namespace pelzot;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(DelayQuitRequest, TakesEffectOnlyAfterTheHandlerThatWaitsHasReturned)
{
    QStringList order;
    Clock::duration waited{};
    QEventLoop mainLoop;
    QMetaObject::invokeMethod(
        &mainLoop,
        [&] {
            QTimer::singleShot(100, [&order] {
                order << "quit";
                QCoreApplication::exit(0);
            });
            const auto start = Clock::now();
            Delay(0, 500);
            waited = Clock::now() - start;
            order << "handler end";
        },
        Qt::QueuedConnection);
    // Ends the loop if the quit request never comes, so that the test fails instead of hanging.
    QTimer::singleShot(10000, &mainLoop, [&] { mainLoop.exit(1); });

    EXPECT_EQ(mainLoop.exec(), 0);
    order << "loop end";

    EXPECT_EQ(order, (QStringList{"quit", "handler end", "loop end"}));
    EXPECT_GE(waited, 500ms);
}
