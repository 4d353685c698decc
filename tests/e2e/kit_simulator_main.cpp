// The simulated kit as a program of its own, for tests and measurements that run the real
// PelzotCalcMB: it serves the three instruments on a pseudo-terminal, links <program folder>/ports/COM1
// to it, so that the program's COM1 is the kit, and writes every request the instruments receive
// to the record file as it comes, one line each:
//   <ms since the simulator started> <server> <function> <register> <count or value written>
// Usage: pelzot_kit_simulator <program folder> <record file> [--set SERVER:REG=VALUE]... [--silent SERVER]...
// Lines on standard input switch an instrument while it runs, "silent SERVER" and "answer SERVER",
// or write "<ms> mark WORD" into the record for "mark WORD", so that a test can tell what the
// instruments received before and after a step of its own.
// It ends on SIGTERM, SIGINT or the end of its standard input.
#include "support/kit_simulator.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

using pelzot::test::KitSimulator;

namespace {

volatile std::sig_atomic_t endRequested = 0;

void requestEnd(int)
{
    endRequested = 1;
}

std::uint16_t number(const std::string &text)
{
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used, 0);
    if (used != text.size() || value > 0xFFFF)
        throw std::invalid_argument("not a 16-bit number: " + text);
    return static_cast<std::uint16_t>(value);
}

std::uint8_t server(const std::string &text)
{
    return static_cast<std::uint8_t>(number(text));
}

// "SERVER:REG=VALUE", each number decimal or 0x-hexadecimal.
void setRegister(KitSimulator &kit, const std::string &assignment)
{
    const auto colon = assignment.find(':');
    const auto equals = assignment.find('=');
    if (colon == std::string::npos || equals == std::string::npos || equals < colon)
        throw std::invalid_argument("not SERVER:REG=VALUE: " + assignment);
    kit.setRegister(server(assignment.substr(0, colon)),
                    number(assignment.substr(colon + 1, equals - colon - 1)),
                    number(assignment.substr(equals + 1)));
}

// The program's COM1, made last: once it exists, the kit answers.
void linkComPort(const QString &programFolder, const QString &device)
{
    const QString ports = QDir(programFolder).filePath(QStringLiteral("ports"));
    const QString link = QDir(ports).filePath(QStringLiteral("COM1"));
    QFile::remove(link);
    if (!QDir().mkpath(ports) || !QFile::link(device, link))
        throw std::runtime_error("could not link " + link.toStdString());
}

class Record {
public:
    explicit Record(const char *path) : file(std::fopen(path, "w"))
    {
        if (!file)
            throw std::runtime_error(std::string("could not write ") + path);
    }
    ~Record() { std::fclose(file); }
    Record(const Record &) = delete;
    Record &operator=(const Record &) = delete;

    // Writes what came since the last call, at once, so that a reader sees every request soon.
    void catchUp(const KitSimulator &kit)
    {
        const auto requests = kit.requests(written);
        for (const auto &request : requests)
            std::fprintf(file, "%lld %u %u %u %u\n", msSinceStart(request.at), request.server,
                         request.function, request.reg, request.operand);
        written += requests.size();
        std::fflush(file);
    }

    void mark(const KitSimulator &kit, const std::string &word)
    {
        catchUp(kit);
        std::fprintf(file, "%lld mark %s\n", msSinceStart(std::chrono::steady_clock::now()), word.c_str());
        std::fflush(file);
    }

private:
    long long msSinceStart(std::chrono::steady_clock::time_point at) const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(at - start).count();
    }

    std::FILE *file;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::size_t written = 0;
};

// "silent SERVER", "answer SERVER" or "mark WORD".
void command(KitSimulator &kit, Record &record, const std::string &line)
{
    const auto blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    if (blank == std::string::npos || (verb != "silent" && verb != "answer" && verb != "mark"))
        throw std::invalid_argument("not a command: " + line);
    if (verb == "mark")
        record.mark(kit, line.substr(blank + 1));
    else
        kit.setSilent(server(line.substr(blank + 1)), verb == "silent");
}

// Takes the complete lines of standard input as commands; false at its end.
bool readCommands(KitSimulator &kit, Record &record, std::string &pending)
{
    char bytes[256];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got == 0)
        return false;
    if (got < 0)
        return errno == EINTR; // interrupted: the loop looks at the signals
    pending.append(bytes, static_cast<std::size_t>(got));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        if (end > 0)
            command(kit, record, pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return true;
}

int run(int argc, char **argv)
{
    if (argc < 3)
        throw std::invalid_argument("usage: pelzot_kit_simulator <program folder> <record file> "
                                    "[--set SERVER:REG=VALUE]... [--silent SERVER]...");
    Record record(argv[2]);
    KitSimulator kit;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc || (option != "--set" && option != "--silent"))
            throw std::invalid_argument("unknown or incomplete option: " + option);
        const std::string value = argv[++i];
        if (option == "--set")
            setRegister(kit, value);
        else
            kit.setSilent(server(value), true);
    }
    struct sigaction action {};
    action.sa_handler = requestEnd;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    linkComPort(QString::fromLocal8Bit(argv[1]), kit.device());

    std::string pending;
    bool inputOpen = true;
    while (!endRequested && inputOpen) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, 10) > 0)
            inputOpen = readCommands(kit, record, pending);
        record.catchUp(kit);
    }
    record.catchUp(kit);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "pelzot_kit_simulator: %s\n", error.what());
        return 2;
    }
}
