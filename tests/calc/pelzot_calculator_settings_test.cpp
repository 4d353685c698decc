/*
 * Checks how TPelzotCalculator reads and writes its INI settings file. Each test points
 * settingsPath into a fresh temporary folder, puts raw bytes there with writeFile, runs
 * LoadSettings or SaveSettings, and compares the field texts, AllowConcInputSetting and the exact
 * bytes on disk. Loading should match section and keys in any case, trim spaces around values,
 * round values to each field's decimals and take a comma as the decimal point. Saving should
 * rewrite only the calculator's own keys inside [Pelzot], with CRLF line ends, and keep everything
 * else byte for byte. A refused save must raise EIniFileException naming the path and leave the
 * old file as it was.
 */
#include "calc/pelzot_calculator.h"
#include "platform/errors.h"
#include "platform/float_edit.h"
#include "support/write_protection.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>

using namespace pelzot;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so folder already exists here. Pointing
    // settingsPath into it keeps every test away from the file beside the program.
    SettingsTest() { calculator.settingsPath = folder.filePath(QStringLiteral("Pelzot.ini")); }

    void writeFile(const QByteArray &bytes) const
    {
        QFile file(calculator.settingsPath);
        // An ASSERT in a void helper ends only this helper on failure, not the test that called
        // it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray fileBytes() const
    {
        QFile file(calculator.settingsPath);
        // A missing file reads as an empty array, so a refused save can also be checked for a file
        // that never existed.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Temp, Pbar, Dp, Flow, RefTemp, DilutionFlow as the fields show them.
    std::array<QString, 6> inputTexts() const
    {
        return {calculator.edtTemp->Text(),    calculator.edtPbar->Text(),
                calculator.edtDp->Text(),      calculator.edtFlow->Text(),
                calculator.edtRefTemp->Text(), calculator.edtDilutionFlow->Text()};
    }

    // A save that must fail: the error names the file, and the file keeps its bytes.
    void expectSaveRefused()
    {
        // Taken before the save, so a refused save that truncated or partly rewrote the file still
        // fails the check below.
        const QByteArray before = fileBytes();
        try {
            calculator.SaveSettings();
            // Reached only if SaveSettings returned normally. An exception of any other type
            // escapes the catch and fails the test through gtest.
            ADD_FAILURE() << "the save succeeded";
        } catch (const EIniFileException &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + calculator.settingsPath);
        }
        EXPECT_EQ(fileBytes(), before);
    }

    QTemporaryDir folder;
    QWidget form;
    TPelzotCalculator calculator{&form};
};

using Texts = std::array<QString, 6>;
// The texts a fresh calculator shows, in inputTexts order. They are also what a field shows when
// the file has no value for its key.
const Texts DefaultTexts = {"40", "29.96", "0", "6", "20", "10"};

} // namespace

TEST_F(SettingsTest, FirstStartWithoutAFileTakesTheDefaultsAndCreatesNoFile)
{
    calculator.LoadSettings();
    EXPECT_EQ(inputTexts(), DefaultTexts);
    EXPECT_FALSE(calculator.AllowConcInputSetting);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(SettingsTest, LoadFillsFieldsAndFlagFromTheFile)
{
    const struct Case {
        const char *file;
        Texts texts;
        bool allowInput;
    } cases[] = {
        {"[Pelzot]\r\nTemp=35.26\r\nPbar=30.1234\r\nDp=1.5\r\nFlow=7.25\r\nRefTemp=25\r\nDilutionFlow=12,"
         "5\r\n"
         "AllowConcInput=1\r\nSkinHue=200\r\n",
         {"35.3", "30.1234", "1.5", "7.3", "25", "12.5"},
         true},
        {"[pelzot]\nTEMP = 45 \nflow=\nSkinHue=0x84\nAllowConcInput=true\n",
         {"45", "29.96", "0", "0", "20", "10"},
         false},
        {"[Pelzot]\r\nAllowConcInput=-1\r\nSkinHue=$84\r\n", DefaultTexts, true},
        {"[Pelzot]\r\nAllowConcInput=$1\r\nSkinHue=blue\r\n", DefaultTexts, true},
        {"[Pelzot]\r\nAllowConcInput=\r\nSkinHue=\r\n", DefaultTexts, false},
        {"[Other]\r\nTemp=50\r\nAllowConcInput=1\r\n[Pelzot]\r\n", DefaultTexts, false},
    };
    // The cases share one calculator, so the default texts in later cases show that LoadSettings
    // resets a missing key to its default instead of keeping the previous case's value. In the
    // first case, Temp=35.26 shows 35.3 and Flow=7.25 shows 7.3 because both fields have one
    // decimal, and 12,5 becomes 12.5. In the second, an empty flow= gives 0 rather than the
    // default 6. AllowConcInput counts as set for 1, -1 and $1, but not for true or an empty
    // value. Keys under [Other] are never read.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file);
        calculator.LoadSettings();
        EXPECT_EQ(inputTexts(), c.texts);
        EXPECT_EQ(calculator.AllowConcInputSetting, c.allowInput);
    }
}

// Dp is rejected with EConvertError. Temp and Pbar before it are taken, Dp shows the raw text, and
// Flow and AllowConcInput after it keep their defaults even though the file has values for them.
TEST_F(SettingsTest, RejectedTextStopsTheReadingAtItsKey)
{
    writeFile(
        "[Pelzot]\r\nTemp=41\r\nPbar=29.96\r\nDp=1,2.3\r\nFlow=7\r\nAllowConcInput=1\r\nSkinHue=200\r\n");
    try {
        calculator.LoadSettings();
        ADD_FAILURE() << "the load succeeded";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'1,2.3' is not a valid floating point value"));
    }
    EXPECT_EQ(inputTexts(), (Texts{"41", "29.96", "1,2.3", "6", "20", "10"}));
    EXPECT_FALSE(calculator.AllowConcInputSetting);
}

TEST_F(SettingsTest, SaveAfterAFreshStartWritesTheNineKeysInOrder)
{
    calculator.LoadSettings();
    calculator.CalcReservoirFlow();
    calculator.CalcOutputConc();
    // Guards the expected ReservoirOput value, which is edtSatConc's text after the forward run.
    ASSERT_EQ(calculator.edtSatConc->text(), QStringLiteral("6.25E+01"));
    calculator.SaveSettings();
    EXPECT_EQ(fileBytes(), "[Pelzot]\r\n"
                           "Temp=40\r\n"
                           "Pbar=29.96\r\n"
                           "Dp=0\r\n"
                           "Flow=6\r\n"
                           "RefTemp=20\r\n"
                           "DilutionFlow=10\r\n"
                           "DilutedOput=" +
                               calculator.edtDilutedOput->Text().toLatin1() +
                               "\r\n"
                               "ReservoirOput=6.25E+01\r\n"
                               "AllowConcInput=0\r\n");
    // Hidden entries are listed too, so a leftover temporary or backup file beside the settings
    // file fails the test.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Pelzot.ini"});
}

// The saved value is the shown text, not the typed one: 35.26 is stored as 35.3, 12,5 as 12.5, and
// an empty Dp as 0.
TEST_F(SettingsTest, SaveWritesTheFieldsAsShownAndTheNextStartReadsThemBack)
{
    calculator.edtTemp->setNumberText(QStringLiteral("35.26"));
    calculator.edtDilutionFlow->setNumberText(QStringLiteral("12,5"));
    calculator.edtDp->setNumberText(QString());
    calculator.cbxAllowInput->setChecked(true);
    calculator.SaveSettings();
    EXPECT_TRUE(fileBytes().contains("\r\nTemp=35.3\r\n"));
    EXPECT_TRUE(fileBytes().contains("\r\nDilutionFlow=12.5\r\n"));
    EXPECT_TRUE(fileBytes().contains("\r\nDp=0\r\n"));
    EXPECT_TRUE(fileBytes().endsWith("\r\nAllowConcInput=1\r\n"));

    QWidget nextForm;
    // A second calculator on its own form stands in for the next program start, reading the same
    // path.
    TPelzotCalculator next(&nextForm);
    next.settingsPath = calculator.settingsPath;
    next.LoadSettings();
    EXPECT_EQ(next.edtTemp->Text(), QStringLiteral("35.3"));
    EXPECT_EQ(next.edtDilutionFlow->Text(), QStringLiteral("12.5"));
    EXPECT_TRUE(next.AllowConcInputSetting);
}

TEST_F(SettingsTest, SaveKeepsOtherSectionsUnknownKeysCommentsAndTheHandWrittenHue)
{
    writeFile("; Kit 7, lab B\xe4ume\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "\r\n"
              "[Pelzot]\r\n"
              "SkinHue=$84\r\n"
              "Temp=45\r\n"
              "Operator=J\xf6rg\r\n"
              "ReservoirOput=old\r\n"
              "\r\n"
              "[Notes]\r\n"
              "Temp=keep me\r\n");
    // Nothing was loaded, so the constructor's texts are saved: Temp becomes 40 although the file
    // said 45. Keys already in [Pelzot] are updated where they stand, and missing keys are
    // appended after them, before the section's blank line. The non-ASCII bytes in the comment and
    // in Operator pass through unchanged.
    calculator.SaveSettings();
    EXPECT_EQ(fileBytes(), "; Kit 7, lab B\xe4ume\r\n"
                           "[Window]\r\n"
                           "Left=10\r\n"
                           "\r\n"
                           "[Pelzot]\r\n"
                           "SkinHue=$84\r\n"
                           "Temp=40\r\n"
                           "Operator=J\xf6rg\r\n"
                           "ReservoirOput=6.25E+01\r\n"
                           "Pbar=29.96\r\n"
                           "Dp=0\r\n"
                           "Flow=6\r\n"
                           "RefTemp=20\r\n"
                           "DilutionFlow=10\r\n"
                           "DilutedOput=40.51\r\n"
                           "AllowConcInput=0\r\n"
                           "\r\n"
                           "[Notes]\r\n"
                           "Temp=keep me\r\n");
}

TEST_F(SettingsTest, WriteProtectedFileFailsTheSaveWithItsPathAndKeepsItsContent)
{
    writeFile("[Pelzot]\r\nTemp=45\r\nMine=1\r\n");
    calculator.edtTemp->setNumberText(QStringLiteral("50"));
    const test::WriteProtection protection(calculator.settingsPath);
    if (!protection.active())
        GTEST_SKIP() << "this machine cannot write-protect a file";
    expectSaveRefused();
}

TEST_F(SettingsTest, WriteProtectedFolderWithoutTheFileFailsTheSaveWithThePath)
{
    const test::WriteProtection protection(folder.path());
    if (!protection.active())
        GTEST_SKIP() << "this machine cannot write-protect a folder";
    expectSaveRefused();
    EXPECT_FALSE(QFileInfo(calculator.settingsPath).exists());
}

TEST_F(SettingsTest, FolderWhereNoFileCanBeCreatedFailsTheSaveWithThePath)
{
    writeFile("a file, not a folder");
    // The path now names an entry below an ordinary file, so no folder can exist to hold the
    // settings file.
    calculator.settingsPath += QStringLiteral("/Pelzot.ini");
    expectSaveRefused();
    EXPECT_FALSE(QFileInfo(calculator.settingsPath).exists());
}

TEST_F(SettingsTest, SettingsFileLiesBesideTheProgramWhateverTheWorkingFolder)
{
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QWidget otherForm;
    const TPelzotCalculator fresh(&otherForm);
    // The working folder is restored before the check, so a failing expectation does not leave
    // later tests running inside the temporary folder.
    QDir::setCurrent(workingFolder);
    EXPECT_EQ(fresh.settingsPath, QCoreApplication::applicationDirPath() + QStringLiteral("/Pelzot.ini"));
}
