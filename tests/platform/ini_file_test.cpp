/*
 * Checks how IniFile reads, writes and saves a settings file, and when it must refuse. It covers
 * values and their defaults for strings, integers, bools and floats, writes that stay in memory
 * until Flush, and saves that keep every other byte and the file's permissions. It also covers
 * saves that must fail with the file left as it was: through permissions, a full disk or a
 * file-size limit, pipes and folders, and files past IniFile::MaxFileSize. The fixture gives each
 * test a fresh temporary folder. Most refusal tests run the save in a child as an unprivileged
 * user through saveAsOrdinaryUser, and skip when there is no such user, no mount or no root.
 */
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "support/ordinary_user.h"
#include "support/scarce_room.h"
#include "support/write_protection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace pelzot;

namespace {

// Each test gets its own QTemporaryDir, which is removed with the fixture, so path() never holds a
// file left by another test.
class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return folder.filePath(QStringLiteral("Pelzot.ini")); }

    // An empty fileName means path(). The ASSERTs here end only this helper, not the calling test,
    // so the caller's later checks still run after a failed write.
    void writeFile(const QByteArray &bytes, const QString &fileName = {}) const
    {
        QFile file(fileName.isEmpty() ? path() : fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare equal here.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A write that Flush must refuse, with the error naming the file, and the file as it was.
    void expectFlushRefused(const QString &fileName) const
    {
        // Existence and file type are recorded before the save, so afterwards the test can tell
        // whether the refused save created, removed or swapped the entry.
        const QFileInfo before(fileName);
        // Bytes are compared only when there was a regular file to begin with.
        const QByteArray bytesBefore = before.isFile() ? fileBytes() : QByteArray();
        IniFile ini(fileName);
        // A write is needed because Flush with nothing written leaves the file alone, as
        // FlushWithoutWritesLeavesAMissingFileMissing shows, and so would prove no refusal.
        ini.WriteString(QStringLiteral("Pelzot"), QStringLiteral("Temp"), QStringLiteral("41"));
        try {
            ini.Flush();
            // ADD_FAILURE does not end the test, so the checks on the file below still run after a
            // save that wrongly succeeded.
            ADD_FAILURE() << "Flush succeeded";
        } catch (const EIniFileException &error) {
            // The message must be exactly this prefix followed by the name as it was passed in,
            // not a resolved or canonical path.
            EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + fileName);
        }
        const QFileInfo after(fileName);
        EXPECT_EQ(after.exists(), before.exists());
        EXPECT_EQ(after.isFile(), before.isFile());
        if (before.isFile()) {
            EXPECT_EQ(fileBytes(), bytesBefore);
        }
    }

    QTemporaryDir folder;
};

// Every test reads and writes this one section name; the files on disk spell it in other cases to
// check matching.
const QString Section = QStringLiteral("Pelzot");

// What a save by an unprivileged user (see exitCodeAsOrdinaryUser) comes to.
enum SaveOutcome { Refused = 0, Saved = 1, RefusedWithAnotherMessage = 2, NoFileSizeLimit = 3 };

// The writes, then Flush, as an unprivileged user whose files may not grow beyond fileSizeLimit
// bytes (no limit for 0); test::CannotRunAsOrdinaryUser when there is no such user.
int saveAsOrdinaryUser(const QString &path, const std::function<void(IniFile &)> &write,
                       qint64 fileSizeLimit = 0)
{
    // The lambda runs as the unprivileged user, and its return value becomes the child's exit
    // code, which is then returned to the caller.
    return test::exitCodeAsOrdinaryUser([&] {
        // The limit object lives until the lambda returns, so it covers Flush. When the limit
        // cannot be set, the child returns NoFileSizeLimit instead of Refused, so a case that
        // expects Refused fails rather than passing without a limit.
        std::optional<test::FileSizeLimit> limit;
        if (fileSizeLimit > 0 && !limit.emplace(fileSizeLimit).active())
            return int(NoFileSizeLimit);
        IniFile ini(path);
        write(ini);
        try {
            ini.Flush();
            return int(Saved);
        } catch (const EIniFileException &error) {
            return int(error.message() == QStringLiteral("Unable to write to ") + path
                           ? Refused
                           : RefusedWithAnotherMessage);
        }
    });
}

} // namespace

// Reading must leave the folder empty: no file, and no temporary or lock file beside it.
TEST_F(IniFileTest, ReadingAMissingFileGivesTheDefaultsAndCreatesNothing)
{
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadString(Section, "Temp", "40"), QStringLiteral("40"));
    EXPECT_EQ(ini.ReadInteger(Section, "SkinHue", 132), 132);
    EXPECT_TRUE(ini.ReadBool(Section, "AllowConcInput", true));
    EXPECT_EQ(ini.ReadFloat(Section, "Flow", 6.0), 6.0);
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(IniFileTest, StringIsReadAsLatin1WithAnEmptyValueNotTheDefault)
{
    // The literal is split after \xb0 because "\xb0C" would read as one hex escape. Byte 0xb0 read
    // as Latin-1 is U+00B0, and the blanks around it are trimmed. Temp is present but empty, so it
    // reads as empty rather than as the default; Dp is absent and gets its default.
    writeFile("[Pelzot]\r\nTemp=\r\nUnit= \xb0"
              "C \r\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadString(Section, "Temp", "40"), QString());
    EXPECT_EQ(ini.ReadString(Section, "Unit", "K"), QStringLiteral("\u00b0C"));
    EXPECT_EQ(ini.ReadString(Section, "Dp", "0"), QStringLiteral("0"));
}

TEST_F(IniFileTest, IntegerIsDecimalOrHexadecimalAfterDollarOr0x)
{
    // A read of -1 is the default and marks rejected text. Hex must come after 0x, 0X or $. Blanks
    // around the number and a sign are allowed. INT_MIN is accepted, but 2147483648 and $80000000
    // are out of range and rejected rather than wrapped.
    const struct {
        const char *value;
        int read;
    } cases[] = {
        {"132", 132},      {"0x84", 132},
        {"0X84", 132},     {"$84", 132},
        {"$ff", 255},      {" -5 ", -5},
        {"+7", 7},         {"0", 0},
        {"007", 7},        {"-2147483648", INT_MIN},
        {"0x", -1},        {"$", -1},
        {"0x-1", -1},      {"12a", -1},
        {"1.5", -1},       {"", -1},
        {"abc", -1},       {"1 2", -1},
        {"--1", -1},       {"2147483648", -1},
        {"$80000000", -1}, {"99999999999999999999", -1},
    };
    for (const auto &c : cases) {
        writeFile(QByteArray("[Pelzot]\r\nSkinHue=") + c.value + "\r\n");
        EXPECT_EQ(IniFile(path()).ReadInteger(Section, "SkinHue", -1), c.read) << c.value;
    }
}

TEST_F(IniFileTest, BoolIsTrueForEveryNonZeroIntegerAndTheDefaultForOtherTexts)
{
    // Each text is read once with each default. When both reads agree, the text was taken as an
    // integer, with non-zero meaning true; when each read follows its default, the text was not an
    // integer. For example, "true" reads false with a false default and true with a true default.
    const struct {
        const char *value;
        bool withFalseDefault;
        bool withTrueDefault;
    } cases[] = {
        {"1", true, true},    {"2", true, true},   {"-1", true, true},    {"0x1", true, true},
        {"$1", true, true},   {"0", false, false}, {"0x0", false, false}, {"true", false, true},
        {"yes", false, true}, {"", false, true},
    };
    for (const auto &c : cases) {
        writeFile(QByteArray("[Pelzot]\r\nAllowConcInput=") + c.value + "\r\n");
        const IniFile ini(path());
        EXPECT_EQ(ini.ReadBool(Section, "AllowConcInput", false), c.withFalseDefault) << c.value;
        EXPECT_EQ(ini.ReadBool(Section, "AllowConcInput", true), c.withTrueDefault) << c.value;
    }
}

TEST_F(IniFileTest, FloatTakesPointOrCommaAndExponentsAndIsTheDefaultOtherwise)
{
    // A comma is accepted as the decimal point. 1e400 is beyond double range, and nan, hex and a
    // dangling exponent are not taken, so each gives the default of -1.
    const struct {
        const char *value;
        double read;
    } cases[] = {
        {"35.26", 35.26}, {"35,26", 35.26}, {" 6 ", 6.0},   {"-1.5e3", -1500.0},
        {"2E-3", 0.002},  {"", -1.0},       {"abc", -1.0},  {"1.2.3", -1.0},
        {"1e400", -1.0},  {"nan", -1.0},    {"0x10", -1.0}, {"12e", -1.0},
    };
    for (const auto &c : cases) {
        writeFile(QByteArray("[Pelzot]\r\nTemp=") + c.value + "\r\n");
        EXPECT_EQ(IniFile(path()).ReadFloat(Section, "Temp", -1.0), c.read) << c.value;
    }
}

TEST_F(IniFileTest, WritesReachTheFileOnlyAtFlushAndKeepEveryOtherByte)
{
    // Lines end in LF, the comment holds Latin-1 bytes, and the section and key differ in case
    // from the ones written, so only a case-insensitive match finds them.
    const QByteArray before = "; hand-written \xe4\xf6\xfc\n"
                              "[Other]\n"
                              "Temp=1\n"
                              "\n"
                              "[PELZOT]\n"
                              "temp = 35.26 \n"
                              "SkinHue=$84\n"
                              "\t\xa7odd line without equals\n";
    writeFile(before);
    IniFile ini(path());
    ini.WriteString(Section, "Temp", "40");
    ini.WriteString(Section, "Flow", "6");
    ini.WriteBool(Section, "AllowConcInput", true);
    // Writes alone must not touch the disk.
    EXPECT_EQ(fileBytes(), before);
    ini.Flush();
    // Only the matched line changes: it keeps its "temp =" spelling, takes the new value and gains
    // a CRLF. New keys go after the section's last line in the order written, bools are written as
    // 1, and the odd line without "=" is kept.
    EXPECT_EQ(fileBytes(), QByteArray("; hand-written \xe4\xf6\xfc\n"
                                      "[Other]\n"
                                      "Temp=1\n"
                                      "\n"
                                      "[PELZOT]\n"
                                      "temp =40\r\n"
                                      "SkinHue=$84\n"
                                      "\t\xa7odd line without equals\n"
                                      "Flow=6\r\n"
                                      "AllowConcInput=1\r\n"));
    // Hidden is included so a leftover temporary dot-file would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Pelzot.ini"});
}

TEST_F(IniFileTest, FlushWithoutWritesLeavesAMissingFileMissing)
{
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString(Section, "Temp", "40"), QStringLiteral("40"));
    ini.Flush();
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(IniFileTest, SavedFileKeepsItsPermissions)
{
    writeFile("[Pelzot]\r\nTemp=1\r\n");
    // Owner read and write plus group read, the mode 0640, which differs from a new file's usual
    // mode, so a save that replaced the file would show up here.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), permissions));
    IniFile ini(path());
    ini.WriteString(Section, "Temp", "2");
    ini.Flush();
    EXPECT_EQ(fileBytes(), QByteArray("[Pelzot]\r\nTemp=2\r\n"));
    // The ...User flags describe this process, not the file.
    const auto userFlags = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(path()) & ~userFlags, permissions);
}

TEST_F(IniFileTest, WriteProtectedFileRefusesTheSaveAndStaysAsItWas)
{
    // The non-ASCII byte is part of what must come back unchanged after the refused save.
    writeFile("[Pelzot]\r\nTemp=1\r\nMine=\xe9\r\n");
    const test::WriteProtection protection(path());
    if (!protection.active())
        GTEST_SKIP() << "this machine cannot write-protect a file";
    expectFlushRefused(path());
}

TEST_F(IniFileTest, ReadOnlyFileRefusesTheSaveThoughItsFolderWouldLetItBeReplaced)
{
    const QByteArray before = "[Pelzot]\r\nTemp=1\r\n";
    writeFile(before);
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The folder is open to every user, so the unprivileged user could make a new file there and
    // rename it over the old one. The save must still respect the file's own read-only mode.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), everyone | QFileDevice::WriteOwner |
                                                         QFileDevice::WriteGroup | QFileDevice::WriteOther |
                                                         QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                         QFileDevice::ExeOther));
    // Mode 0444: nobody may write the file itself.
    ASSERT_TRUE(QFile::setPermissions(path(), everyone));
    const int code = saveAsOrdinaryUser(path(), [](IniFile &ini) { ini.WriteString(Section, "Temp", "2"); });
    if (code == test::CannotRunAsOrdinaryUser)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(code, Refused);
    // The file is read back as the test's user, who can still read it.
    EXPECT_EQ(fileBytes(), before);
}

// Root in a group of its own for as long as the object lives, as a login puts it into its groups.
class RootInGroup {
public:
    explicit RootInGroup(gid_t group)
    {
        // getgroups with zero returns how many supplementary groups there are; a failing -1
        // becomes an empty list.
        saved_.resize(std::size_t(std::max(0, ::getgroups(0, nullptr))));
        // The second call fills the list, and the resize trims it to the count that was actually
        // returned.
        saved_.resize(std::size_t(std::max(0, ::getgroups(int(saved_.size()), saved_.data()))));
        // Replacing the supplementary groups needs privilege, so joined_ stays false when not
        // running as root.
        joined_ = ::setgroups(1, &group) == 0;
    }
    ~RootInGroup()
    {
        // The old groups are put back only if they were replaced, so a failed join changes nothing
        // on the way out.
        if (joined_)
            ::setgroups(saved_.size(), saved_.data());
    }
    bool joined() const { return joined_; }

private:
    std::vector<gid_t> saved_;
    bool joined_ = false;
};

TEST_F(IniFileTest, FileThatOnlyItsOwnerAndGroupMayWriteRefusesTheSaveOfAnotherUser)
{
    // Only root can chown the file to root and a chosen group, and the save has to run as some
    // other user.
    if (geteuid() != 0)
        GTEST_SKIP() << "the test's user owns the file; another user is needed";
    constexpr gid_t Writers = 4321;
    // While the object lives, Writers is root's only supplementary group. A child that kept root's
    // groups would be in the file's group and could write the file, so the expected refusal shows
    // that it did not keep them.
    const RootInGroup root(Writers);
    ASSERT_TRUE(root.joined());
    const QByteArray before = "[Pelzot]\r\nTemp=1\r\n";
    writeFile(before);
    // Owner root, group Writers.
    ASSERT_EQ(::chown(QFile::encodeName(path()).constData(), 0, Writers), 0);
    const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Mode 0664: only the owner and the group may write.
    ASSERT_TRUE(QFile::setPermissions(path(), read | QFileDevice::WriteOwner | QFileDevice::WriteGroup));
    // Mode 0555: the child cannot make a file in the folder either, so no path is left to it.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), read | enter));
    const int code = saveAsOrdinaryUser(path(), [](IniFile &ini) { ini.WriteString(Section, "Temp", "2"); });
    // Owner write is given back before any skip or expectation, so the folder can still be emptied
    // and removed at the end.
    QFile::setPermissions(folder.path(), read | enter | QFileDevice::WriteOwner);
    if (code == test::CannotRunAsOrdinaryUser)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(code, Refused) << "a user outside the file's group saved it";
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(IniFileTest, NoFileCanBeCreatedInAWriteProtectedFolder)
{
    const test::WriteProtection protection(folder.path());
    if (!protection.active())
        GTEST_SKIP() << "this machine cannot write-protect a folder";
    // There is no file yet, and the folder refuses new ones, so nothing may appear.
    expectFlushRefused(path());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(IniFileTest, WritableFileInAFolderClosedToTheUserIsSavedInPlace)
{
    writeFile("; kept\r\n[Pelzot]\r\nTemp=1\r\n");
    // Mode 0666: anyone may write the file.
    const auto readAndWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(path(), readAndWrite));
    // Mode 0555: the folder takes no new files, so a save that made a new file and renamed it
    // would fail. The save has to write into the file itself.
    const auto readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), readAndEnter));
    const int code = saveAsOrdinaryUser(path(), [](IniFile &ini) {
        ini.WriteString(Section, "Temp", "2");
        ini.WriteString(Section, "Flow", "6");
    });
    QFile::setPermissions(folder.path(), readAndEnter | QFileDevice::WriteOwner);
    if (code == test::CannotRunAsOrdinaryUser)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(code, Saved) << "the save was refused";
    // The existing Temp line is changed in place, and the new Flow key is appended after it.
    EXPECT_EQ(fileBytes(), QByteArray("; kept\r\n[Pelzot]\r\nTemp=2\r\nFlow=6\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Pelzot.ini"});
}

TEST_F(IniFileTest, LinkToAWritableFileInAFolderClosedToTheUserSavesThatFileInPlace)
{
    // The link lies in a folder where the user may make files, the file it leads to in one where
    // they may not.
    const QTemporaryDir closed;
    const QString target = closed.filePath(QStringLiteral("Pelzot.ini"));
    writeFile("; kept\r\n[Pelzot]\r\nTemp=1\r\n", target);
    // The link sits at path() and leads to target.
    ASSERT_TRUE(QFile::link(target, path()));
    const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(target, read | write));
    ASSERT_TRUE(QFile::setPermissions(closed.path(), read | enter));
    // Only the folder holding the link accepts new files.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), read | write | enter));
    const int code = saveAsOrdinaryUser(path(), [](IniFile &ini) { ini.WriteString(Section, "Temp", "2"); });
    // Owner write is given back so the closed folder can be removed at the end.
    QFile::setPermissions(closed.path(), read | enter | QFileDevice::WriteOwner);
    if (code == test::CannotRunAsOrdinaryUser)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(code, Saved) << "the save was refused";
    EXPECT_EQ(fileBytes(), QByteArray("; kept\r\n[Pelzot]\r\nTemp=2\r\n"));
    // The link must still be a link to target, not a regular file put in its place.
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), target) << "the link stays";
    // System also lists FIFOs, sockets and device files, so a leftover of those kinds is not
    // missed.
    const auto files = QDir::Files | QDir::Hidden | QDir::System;
    EXPECT_EQ(QDir(closed.path()).entryList(files), QStringList{"Pelzot.ini"});
    EXPECT_EQ(QDir(folder.path()).entryList(files), QStringList{"Pelzot.ini"});
}

TEST_F(IniFileTest, WritableFileOfAnotherOwnerInAStickyFolderIsSavedInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the test's user owns the file; another user is needed";
    writeFile("; kept\r\n[Pelzot]\r\nTemp=1\r\n");
    const auto readAndWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(path(), readAndWrite));
    // Open to every user as /tmp is: anyone may make files, but only an owner rename over them.
    const QByteArray folderName = QFile::encodeName(folder.path());
    // Sticky bit plus read, write and enter for everyone.
    ASSERT_EQ(::chmod(folderName.constData(), 01777), 0);
    const int code = saveAsOrdinaryUser(path(), [](IniFile &ini) { ini.WriteString(Section, "Temp", "2"); });
    ::chmod(folderName.constData(), 0700);
    if (code == test::CannotRunAsOrdinaryUser)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(code, Saved) << "the save was refused";
    EXPECT_EQ(fileBytes(), QByteArray("; kept\r\n[Pelzot]\r\nTemp=2\r\n"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    // The file still belongs to root, so it was written in place and not replaced by a new file
    // made by the unprivileged user.
    EXPECT_EQ(status.st_uid, 0u) << "the file was replaced";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Pelzot.ini"});
}

// A save that runs out of room, on the normal path (a new file renamed over the old one) and in
// place: each is refused with the file as it was and nothing left beside it.
enum class SavePath { Replaced, InPlace };
// FullDisk uses a small mounted disk; FileSizeLimit uses a per-process limit set through
// saveAsOrdinaryUser.
enum class Room { FullDisk, FileSizeLimit };
struct NoRoomCase {
    // Label added to each failure message.
    const char *what;
    SavePath path;
    Room room;
    // Whether the save makes the file longer, or leaves its length.
    bool lengthens;
};

// The fixture holds no state; each case sets up its own folder and file.
class IniFileWithoutRoom : public ::testing::TestWithParam<NoRoomCase> {};

TEST_P(IniFileWithoutRoom, RefusesTheSaveAndLeavesTheFileAsItWas)
{
    const NoRoomCase &c = GetParam();
    QTemporaryDir ownFolder;
    // A 64 KiB disk is set up for every case, but the test needs it, and skips without it, only in
    // the FullDisk cases.
    test::SmallDisk disk(64 * 1024);
    if (c.room == Room::FullDisk && !disk.mounted())
        GTEST_SKIP() << "this process may not mount a small disk";
    const QString folder = c.room == Room::FullDisk ? disk.path() : ownFolder.path();
    const QString path = folder + QStringLiteral("/Pelzot.ini");
    // About 6 KB, as a file that carries notes of its own.
    QByteArray before = "[Pelzot]\r\nTemp=40\r\nFlow=6\r\n";
    // Note lines are added until the file reaches at least 6000 bytes.
    for (int line = 0; before.size() < 6000; ++line)
        before += "; calibration note " + QByteArray::number(line) + ": reservoir at 40 degrees\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }
    // Everyone may write the file; the folder takes new files only on the normal path.
    const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(path, read | write));
    // On the Replaced path the folder accepts new files; on the InPlace path it is closed, so the
    // save must write into the file.
    ASSERT_TRUE(
        QFile::setPermissions(folder, c.path == SavePath::Replaced ? read | write | enter : read | enter));
    if (c.room == Room::FullDisk) {
        // The disk is filled after the file exists, so the file keeps its 6 KB but no new bytes
        // fit. The filler file shows up in the listing checked below.
        ASSERT_GT(disk.fill(), 0);
    }

    // A save that lengthens the file needs room that the file does not have, even in place. The
    // size limit lies below the size of the file, as a limit set with no thought of it would.
    const int code = saveAsOrdinaryUser(
        path,
        [&c](IniFile &ini) {
            // "41" is as long as "40", so this write alone keeps the file's length.
            ini.WriteString(Section, "Temp", "41");
            if (c.lengthens)
                ini.WriteString(Section, "Note", QString(10000, QLatin1Char('x')));
        },
        c.room == Room::FileSizeLimit ? 2048 : 0);
    // Write is restored on the folder for every case, before any skip, so it can be cleaned up.
    QFile::setPermissions(folder, read | write | enter);
    if (code == test::CannotRunAsOrdinaryUser)
        GTEST_SKIP() << "no unprivileged user to run as";
    // When the save was reported as done, that is added to the message.
    EXPECT_EQ(code, Refused) << c.what << (code == Saved ? ": the save was reported as done" : "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before) << c.what << ": the file changed";
    QStringList expected{"Pelzot.ini"};
    if (c.room == Room::FullDisk)
        expected << "filler";
    // The listing is sorted by name so the expected order is fixed. Nothing but the file, and the
    // filler on a full disk, may remain.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected) << c.what;
}

// The Replaced cases need room for a whole new file even at the same length, so they do not
// lengthen. Two InPlace cases lengthen, and one keeps the length but still hits the limit.
INSTANTIATE_TEST_SUITE_P(
    FullDiskAndSizeLimit, IniFileWithoutRoom,
    ::testing::Values(NoRoomCase{"replaced, full disk", SavePath::Replaced, Room::FullDisk, false},
                      NoRoomCase{"replaced, file-size limit", SavePath::Replaced, Room::FileSizeLimit, false},
                      NoRoomCase{"in place, full disk", SavePath::InPlace, Room::FullDisk, true},
                      NoRoomCase{"in place, file-size limit", SavePath::InPlace, Room::FileSizeLimit, true},
                      // Written over the old bytes up to the limit, then failing: the old ones go back.
                      NoRoomCase{"in place, file-size limit, same length", SavePath::InPlace,
                                 Room::FileSizeLimit, false}));

TEST_F(IniFileTest, FolderThatCannotExistRefusesTheSave)
{
    // path() is a regular file, so it cannot serve as the folder of the file to be saved.
    writeFile("not a folder");
    // Nothing exists at this name, so the helper checks only that nothing appears there.
    expectFlushRefused(path() + QStringLiteral("/Pelzot.ini"));
}

TEST_F(IniFileTest, FolderNamedLikeTheFileGivesDefaultsAndRefusesTheSave)
{
    // A folder sits where the file should be. The refused save must leave it a folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Pelzot.ini")));
    EXPECT_EQ(IniFile(path()).ReadString(Section, "Temp", "40"), QStringLiteral("40"));
    expectFlushRefused(path());
}

TEST_F(IniFileTest, PipesAndDevicesAreNotReadAndRefuseTheSave)
{
    // Opening a pipe without a writer, or reading /dev/zero, would never return.
    ASSERT_EQ(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    // The read returns the default without blocking on the pipe.
    EXPECT_EQ(IniFile(path()).ReadInteger(Section, "SkinHue", 132), 132);
    expectFlushRefused(path());

    const QString device = folder.filePath(QStringLiteral("Device.ini"));
    // Only reading is tried through the link to /dev/zero.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    EXPECT_EQ(IniFile(device).ReadString(Section, "Temp", "40"), QStringLiteral("40"));
}

TEST_F(IniFileTest, BinaryContentGivesDefaultsAndSurvivesASave)
{
    QByteArray binary(64 * 1024, '\0');
    // Every seventh byte holds the low eight bits of i*31; the rest stay zero.
    for (qsizetype i = 0; i < binary.size(); i += 7)
        binary[i] = char(i * 31);
    // The length of 20 is given so the NUL byte is kept: "[Pelzot]\r\n" is 10 bytes, "Flow=5" 6,
    // then NUL, 0xff and CRLF.
    const QByteArray prefix("[Pelzot]\r\nFlow=5\0\xff\r\n", 20);
    binary.prepend(prefix);
    writeFile(binary);
    IniFile ini(path());
    // The value stops at the NUL, so it reads as "5".
    EXPECT_EQ(ini.ReadString(Section, "Flow", "6"), QStringLiteral("5"));
    EXPECT_EQ(ini.ReadString(Section, "Temp", "40"), QStringLiteral("40"));
    ini.WriteString(Section, "Flow", "7");
    ini.Flush();
    // The new line "Flow=7\r\n" replaces the whole old line, including its NUL and 0xff bytes.
    // "[Pelzot]\r\nFlow=7\r\n" is 18 bytes.
    EXPECT_TRUE(fileBytes().startsWith("[Pelzot]\r\nFlow=7\r\n"));
    // Every byte after the 20-byte prefix comes through unchanged.
    EXPECT_EQ(fileBytes().sliced(18), binary.sliced(prefix.size()));
}

TEST_F(IniFileTest, FileOfTensOfMegabytesIsReadAndSavedWholeWithItsSectionLast)
{
    // Many short lines, the hardest kind for a reader that walks the text line by line.
    QByteArray other = "[Log]\r\n";
    // Lines are added until the Log section reaches 27 million bytes, so Pelzot comes after it.
    for (int line = 0; other.size() < 27 * 1000 * 1000; ++line)
        other += "Entry" + QByteArray::number(line) + "=measured 12.5 ml/min\r\n";
    writeFile(other + "[Pelzot]\r\nTemp=35\r\nFlow=5\r\n");
    // How long this takes is measured by the settings file's benchmark, on a quiet machine.
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString(Section, "Temp", "40"), QStringLiteral("35"));
    EXPECT_EQ(ini.ReadFloat(Section, "Flow", 6.0), 5.0);
    EXPECT_EQ(ini.ReadString(Section, "Dp", "0"), QStringLiteral("0"));
    // Temp and Flow already exist and change in place. The other five are appended after Flow in
    // the order written.
    for (const char *key : {"Temp", "Pbar", "Dp", "Flow", "RefTemp", "DilutionFlow", "DilutedOput"})
        ini.WriteString(Section, key, "1");
    ini.Flush();
    EXPECT_EQ(fileBytes(), other + "[Pelzot]\r\nTemp=1\r\nFlow=1\r\nPbar=1\r\nDp=1\r\nRefTemp=1\r\n"
                                   "DilutionFlow=1\r\nDilutedOput=1\r\n");
}

TEST_F(IniFileTest, FileBeyondTheSizeLimitIsReadInItsFirstPartOnlyAndRefusesTheSave)
{
    {
        // Sparse: the file takes no room on disk for the gap.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The ";" opens a comment line that runs across the gap of zero bytes up to the CRLF
        // written after the seek.
        file.write("[Pelzot]\r\nTemp=35\r\n;");
        // The seek lands exactly at MaxFileSize, so the Flow line begins past the part that is
        // read.
        ASSERT_TRUE(file.seek(IniFile::MaxFileSize));
        file.write("\r\nFlow=5\r\n");
    }
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString(Section, "Temp", "40"), QStringLiteral("35"));
    // Flow lies beyond MaxFileSize, so it is not seen and reads as the default.
    EXPECT_EQ(ini.ReadString(Section, "Flow", "6"), QStringLiteral("6"));
    ini.WriteString(Section, "Temp", "41");
    EXPECT_THROW(ini.Flush(), EIniFileException);
    // 10 bytes of "\r\nFlow=5\r\n" past MaxFileSize: the refused save left the file whole.
    EXPECT_EQ(QFileInfo(path()).size(), IniFile::MaxFileSize + 10);
}

TEST_F(IniFileTest, FileOfTheLargestSizeReadWholeIsNotSavedLarger)
{
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Pelzot]\r\nTemp=35\r\n;");
        // Writing 2 bytes at MaxFileSize - 2 makes the file exactly MaxFileSize bytes long.
        ASSERT_TRUE(file.seek(IniFile::MaxFileSize - 2));
        file.write("\r\n");
    }
    ASSERT_EQ(QFileInfo(path()).size(), IniFile::MaxFileSize);
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString(Section, "Temp", "40"), QStringLiteral("35"));
    // Adding this line would take the file past MaxFileSize.
    ini.WriteString(Section, "Flow", "5");
    EXPECT_THROW(ini.Flush(), EIniFileException) << "the next start would read only part of the file";
    EXPECT_EQ(QFileInfo(path()).size(), IniFile::MaxFileSize);
}
