// Start-up as the user meets it: the time from starting the process to the first paint of its
// window, for PelzotCalc and PelzotCalcMB against a minimal Qt window with a label, an edit and a
// button (startup_baseline), in interleaved runs, with the medians, the ratios to the baseline and
// each program's peak memory. Run it on an X server of its own, e.g.
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/startup_benchmark
//
// Method: the programs are timed from outside, unchanged. The benchmark is an X client that watches
// the root window for new top-level windows and puts a DAMAGE-extension monitor on each at once;
// the server reports the first drawing into one of them, which is the program's first paint (the
// windows have no background, so mapping and exposing them draws nothing). The clock starts right
// before the process is spawned. Afterwards the process is killed, so that it saves nothing, and
// the next run starts once the server has destroyed all of its windows.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    const char *name;
    std::string path;
    std::vector<double> milliseconds;
    std::vector<long> peakKib;
};

struct Run {
    double milliseconds = 0;
    long peakKib = 0;
};

class FirstPaintWatch {
public:
    FirstPaintWatch() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            fail("no X server (run under xvfb-run)");
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(
            connection_,
            xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection_);
    }
    ~FirstPaintWatch() { xcb_disconnect(connection_); }

    // Starts the program and times it to its first paint; then ends it.
    Run time(const std::string &path)
    {
        char *const arguments[] = {const_cast<char *>(path.c_str()), nullptr};
        // The programs' own messages would only clutter the table.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const Clock::time_point start = Clock::now();
        pid_t child = 0;
        const int spawned = posix_spawn(&child, path.c_str(), &quiet, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0)
            fail("cannot start the program");
        std::optional<Clock::time_point> painted;
        while (!painted) {
            xcb_generic_event_t *event = nextEvent(start);
            if (!event)
                fail("no first paint within 30 s");
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                windows_.insert(created->window);
                xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection_);
            } else if (type == damageNotify_ &&
                       windows_.contains(reinterpret_cast<xcb_damage_notify_event_t *>(event)->drawable)) {
                painted = Clock::now();
            }
            free(event);
        }
        kill(child, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        awaitDestruction(start);
        return {std::chrono::duration<double, std::milli>(*painted - start).count(), usage.ru_maxrss};
    }

private:
    [[noreturn]] static void fail(const char *why)
    {
        std::fprintf(stderr, "startup_benchmark: %s\n", why);
        std::exit(1);
    }

    xcb_generic_event_t *nextEvent(Clock::time_point start)
    {
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (Clock::now() - start < std::chrono::seconds{30}) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
                return event;
            poll(&ready, 1, 100);
        }
        return nullptr;
    }

    // The events of a run's windows end with their destruction, so none is left for the next run,
    // whose windows may get the same ids.
    void awaitDestruction(Clock::time_point start)
    {
        while (!windows_.empty()) {
            xcb_generic_event_t *event = nextEvent(start);
            if (!event)
                fail("the program's windows were not destroyed");
            if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY)
                windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
            free(event);
        }
    }

    xcb_connection_t *connection_;
    xcb_window_t root_ = 0;
    int damageNotify_ = 0;
    std::set<xcb_window_t> windows_;
};

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string besideThisProgram(const char *name)
{
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    self.resize(length > 0 ? std::size_t(length) : 0);
    return self.substr(0, self.rfind('/') + 1) + name;
}

} // namespace

int main()
{
    // The real windowing system, whatever the environment asks for.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::vector<Program> programs = {
        {"baseline window", besideThisProgram("startup_baseline"), {}, {}},
        {"PelzotCalc", besideThisProgram("PelzotCalc"), {}, {}},
        {"PelzotCalcMB", besideThisProgram("PelzotCalcMB"), {}, {}},
    };
    FirstPaintWatch watch;
    const int runs = 15;
    // One round first, so that no program pays alone for filling the file cache.
    for (const Program &program : programs)
        watch.time(program.path);
    for (int run = 0; run < runs; ++run) {
        for (Program &program : programs) {
            const Run result = watch.time(program.path);
            program.milliseconds.push_back(result.milliseconds);
            program.peakKib.push_back(result.peakKib);
        }
    }

    const double baseline = median(programs.front().milliseconds);
    std::printf("process start to first paint, median of %d interleaved runs:\n", runs);
    for (const Program &program : programs)
        std::printf("  %-16s %8.1f ms  %6.2f x baseline   peak memory %7ld KiB\n", program.name,
                    median(program.milliseconds), median(program.milliseconds) / baseline,
                    median(program.peakKib));
    return 0;
}
