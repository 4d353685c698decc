// How long a large settings file takes to load and to save: a file of about 27 MB whose [Pelzot]
// section comes last, read with the reads of a start and written with the writes of a save. Prints
// the medians against their target (well under a second each) and ends with 1 when one is missed.
//   build/bin/settings_file_benchmark
#include "platform/ini_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelzot;

namespace {

const QString Section = QStringLiteral("Pelzot");
const char *const InputKeys[] = {"Temp", "Pbar", "Dp", "Flow", "RefTemp", "DilutionFlow"};

// Many short lines before the section, the hardest kind for a reader that walks the text by line.
QByteArray largeFile()
{
    QByteArray bytes = "[Log]\r\n";
    for (int line = 0; bytes.size() < 27 * 1000 * 1000; ++line)
        bytes += "Entry" + QByteArray::number(line) + "=measured 12.5 ml/min\r\n";
    return bytes + "[Pelzot]\r\nTemp=35\r\nFlow=5\r\n";
}

void load(const QString &path)
{
    const IniFile ini(path);
    for (const char *key : InputKeys)
        ini.ReadString(Section, key, QString());
    ini.ReadBool(Section, "AllowConcInput", false);
    for (const char *key : {"DilutionFlow", "Flow", "Temp"})
        ini.ReadFloat(Section, key, 0);
    ini.ReadInteger(Section, "SkinHue", 132);
}

void save(const QString &path)
{
    IniFile ini(path);
    for (const char *key : InputKeys)
        ini.WriteString(Section, key, QStringLiteral("1"));
    ini.WriteString(Section, "DilutedOput", QStringLiteral("40.02"));
    ini.WriteString(Section, "ReservoirOput", QStringLiteral("6.25E+01"));
    ini.WriteBool(Section, "AllowConcInput", false);
    ini.Flush();
}

template <typename Step> double medianMilliseconds(Step step)
{
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer clock;
        clock.start();
        step();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool report(const char *what, double milliseconds, double target)
{
    const bool met = milliseconds <= target;
    std::printf("%-28s %8.1f ms   target <= %.0f ms   %s\n", what, milliseconds, target,
                met ? "ok" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Pelzot.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(largeFile()) < 0)
        return 1;
    file.close();
    std::printf("settings file of %lld bytes, [Pelzot] last, median of 7 runs:\n", QFile(path).size());
    bool met = report("load (the reads of a start)", medianMilliseconds([&] { load(path); }), 500);
    met = report("save (the writes of a save)", medianMilliseconds([&] { save(path); }), 500) && met;
    return met ? 0 : 1;
}
