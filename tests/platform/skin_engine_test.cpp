/*
 * Tests SkinEngine, which loads a style sheet from the program folder, applies it to the
 * application, and retints its accent colours on request. A skin declares its accents in a leading
 * comment. tinted then gives every occurrence of those colours, in any letter case, the requested
 * hue while keeping each colour's saturation and brightness. The fixture writes the skin file
 * beside the test program and undoes both the file and the application's style sheet afterwards.
 */
#include "platform/skin_engine.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pelzot;

namespace {

// The accent declaration sits in the first comment; the border uses one accent in upper case so
// case-insensitive replacement is checked.
const QString skin = QStringLiteral("/* test skin\n   accent colours: #3f78b5 #9dbfe3 */\n"
                                    "QPushButton { border: 1px solid #3F78B5; color: #000000; }\n"
                                    "QPushButton:hover { background: #9dbfe3; }\n");

// A skin file beside the test program, removed again with the fixture; the application's style
// sheet is restored too, so that no other test runs skinned.
class SkinFile : public ::testing::Test {
protected:
    void TearDown() override
    {
        QFile::remove(path());
        // Removes a folder of the same name too, in case the unreadable-skin test created one.
        QDir(QCoreApplication::applicationDirPath()).rmdir(fileName);
        qApp->setStyleSheet(QString());
    }
    QString path() const { return QDir(QCoreApplication::applicationDirPath()).filePath(fileName); }
    void write(const QString &text) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    const QString fileName = QStringLiteral("skin_engine_test.skin");
};

} // namespace

// The declaration comment must stay untouched, because later tints start from it.
TEST(SkinEngineTint, AccentColoursTakeTheHueAndKeepSaturationAndBrightness)
{
    const QString tinted = SkinEngine::tinted(skin, 132);
    const QColor accent(QStringLiteral("#3f78b5"));
    const QString expected = QColor::fromHsv(132, accent.hsvSaturation(), accent.value()).name();
    EXPECT_TRUE(tinted.contains(QStringLiteral("border: 1px solid ") + expected)) << tinted.toStdString();
    EXPECT_FALSE(tinted.contains(QStringLiteral("#3F78B5")));
    EXPECT_TRUE(tinted.contains(QStringLiteral("color: #000000"))) << "a colour that is no accent stays";
    EXPECT_TRUE(tinted.startsWith(QStringLiteral("/* test skin\n   accent colours: #3f78b5 #9dbfe3 */")));
}

TEST(SkinEngineTint, HueIsTakenInDegreesModulo360)
{
    const QString base = SkinEngine::tinted(skin, 132);
    EXPECT_EQ(SkinEngine::tinted(skin, 132 + 360), base);
    EXPECT_EQ(SkinEngine::tinted(skin, 132 - 360), base);
    // Tinting an already tinted skin gives the same result, since the accents are found from the
    // declaration rather than from the current colours.
    EXPECT_EQ(SkinEngine::tinted(base, 132), base) << "tinting again starts from the declared colours";
}

TEST(SkinEngineTint, SkinWithoutAccentDeclarationStaysAsItIs)
{
    const QString plain = QStringLiteral("QPushButton { color: #3f78b5; }");
    EXPECT_EQ(SkinEngine::tinted(plain, 10), plain);
}

TEST_F(SkinFile, SkinFromTheProgramFolderIsAppliedAndTinted)
{
    write(skin);
    SkinEngine engine(fileName);
    ASSERT_TRUE(engine.isLoaded());
    // Loading applies the skin untinted.
    EXPECT_EQ(qApp->styleSheet(), skin);
    engine.ChangeSkinHue(200);
    EXPECT_EQ(qApp->styleSheet(), SkinEngine::tinted(skin, 200));
}

TEST_F(SkinFile, MissingOrUnreadableSkinLeavesThePlainLook)
{
    for (bool asFolder : {false, true}) {
        if (asFolder) {
            // A folder with the skin's name cannot be read as a file, which gives the unreadable
            // case.
            ASSERT_TRUE(QDir(QCoreApplication::applicationDirPath()).mkdir(fileName));
        }
        SkinEngine engine(fileName);
        EXPECT_FALSE(engine.isLoaded());
        // Changing the hue without a loaded skin must not install a style sheet.
        engine.ChangeSkinHue(132);
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
    }
}
