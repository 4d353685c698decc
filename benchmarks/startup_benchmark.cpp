// Start-up cost of the PelzotCalcMB main form: the median time to create, show and first paint it,
// against the same for a bare Qt window, and the peak memory of the process. Run it by hand, e.g.
//   QT_QPA_PLATFORM=offscreen build/bin/startup_benchmark
#include "calc/mb/main_form_mb.h"
#include "platform/message_boxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// Start-up boxes (a damaged settings file) must not wait for a person while timing.
class SilentMessageBoxes : public pelzot::MessagePresenter {
public:
    void show(const pelzot::MessageBoxRequest &) override {}
};

// Ends an event loop at the first paint of a window.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QEventLoop &loop) : loop_(loop) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &loop_;
};

// Milliseconds from the start of creating the window to the end of its first paint.
double timeToFirstPaint(const std::function<std::unique_ptr<QWidget>()> &create)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> window = create();
    QEventLoop loop;
    FirstPaint firstPaint(loop);
    window->installEventFilter(&firstPaint);
    window->show();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    window->removeEventFilter(&firstPaint);
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianOf(int runs, const std::function<std::unique_ptr<QWidget>()> &create)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(timeToFirstPaint(create));
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    SilentMessageBoxes silent;
    pelzot::setMessagePresenter(&silent);
    const int runs = 25;

    const auto bareWindow = [] {
        auto window = std::make_unique<QWidget>();
        window->resize(330, 411);
        return window;
    };
    const auto mainForm = [] { return std::unique_ptr<QWidget>(std::make_unique<pelzot::TfrmPelzotCalc>()); };

    // One warm-up each, so that neither pays alone for loading fonts and plugins.
    timeToFirstPaint(bareWindow);
    timeToFirstPaint(mainForm);
    const double bare = medianOf(runs, bareWindow);
    const double form = medianOf(runs, mainForm);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("create, show and first paint, median of %d runs:\n", runs);
    std::printf("  bare Qt window      %8.3f ms\n", bare);
    std::printf("  PelzotCalcMB form   %8.3f ms\n", form);
    std::printf("  ratio form / bare   %8.2f\n", bare > 0 ? form / bare : 0.0);
    std::printf("peak memory (max RSS) %8ld KiB\n", usage.ru_maxrss);
    pelzot::setMessagePresenter(nullptr);
    return 0;
}
