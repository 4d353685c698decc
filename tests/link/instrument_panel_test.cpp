/*
 * Tests the two instrument panel kinds, TELflowMfc and TCal3300rs485, mostly through typed tests
 * that run once for each type in PanelTypes, plus tests of one kind only. PanelKind supplies each
 * kind's expected heights, display rectangle, decimals, logo name and logo position.
 * InstrumentPanel tests a bare panel held by value. Tests that type, paste or press keys use
 * PanelWindow, which provides the panel pointer, edit() and setEvent(). The checks cover defaults,
 * caption and value display with OnUpdate firing, enabling the controls, set-point and band
 * clamping, the painted logo, and the set action's error path.
 */
#include "link/panel_logos.h"
#include "panel_kinds.h"
#include "platform/errors.h"
#include "support/recorded_message_boxes.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <limits>

using namespace pelzot;
using pelzot::test::PanelKind;
using pelzot::test::PanelTypes;
using pelzot::test::PanelWindow;

namespace {

// Holds the panel by value with no window around it. Tests that send keys or clicks use the window
// fixtures instead.
template <typename Panel> class InstrumentPanel : public ::testing::Test {
protected:
    using Kind = PanelKind<Panel>;

    // Records every update with the caption and the value of that moment.
    void recordUpdates()
    {
        panel.OnUpdate = [this](QObject *sender) {
            EXPECT_EQ(sender, &panel);
            // Takes a snapshot of the caption and value at the moment of firing, so a test sees
            // both the order of updates and the state at each one.
            updates << panel.Caption() + " at " + QString::number(panel.Value());
        };
    }

    Panel panel;
    QStringList updates;
};

TYPED_TEST_SUITE(InstrumentPanel, PanelTypes);

// Empty, so the typed tests run once for each panel type with the window setup.
template <typename Panel> class InstrumentPanelWindow : public PanelWindow<Panel> {
};
TYPED_TEST_SUITE(InstrumentPanelWindow, PanelTypes);
using FlowPanelWindow = PanelWindow<TELflowMfc>;
using TemperaturePanelWindow = PanelWindow<TCal3300rs485>;

// One overload for each panel type; each returns the text the set-point edit shows.
QString setPointShown(const TELflowMfc &panel)
{
    return panel.SetPointEdit()->text();
}

QString setPointShown(const TCal3300rs485 &panel)
{
    return panel.SetPointEdit()->text();
}

} // namespace

TYPED_TEST(InstrumentPanel, IsMadeWithAnEmptyDisplayAndItsSetPointRowHiddenAndDisabled)
{
    using Kind = typename TestFixture::Kind;
    auto &panel = this->panel;
    // The set-point row starts hidden, so the panel has the kind's hidden height.
    EXPECT_EQ(panel.size(), QSize(54, Kind::hiddenHeight));
    EXPECT_EQ(panel.LEDDisplay()->geometry(), Kind::display());
    EXPECT_EQ(panel.LEDDisplay()->Caption(), QString());
    EXPECT_EQ(panel.LEDDisplay()->Columns(), 4);
    EXPECT_EQ(panel.LEDDisplay()->OffColor(), QColor(50, 52, 14));
    EXPECT_EQ(panel.LEDDisplay()->BgColor(), QColor(Qt::black));
    EXPECT_EQ(panel.OnColor(), QColor(0, 255, 0));
    EXPECT_EQ(panel.LEDDisplay()->OnColor(), QColor(0, 255, 0));
    EXPECT_EQ(panel.Caption(), QString());
    EXPECT_EQ(panel.Value(), 0.0f);
    EXPECT_EQ(panel.SetPoint(), 20);
    EXPECT_EQ(panel.DecimalPlaces(), Kind::decimals);
    EXPECT_EQ(panel.SetPointMin(), 0);
    EXPECT_EQ(panel.SetPointMax(), 100);
    EXPECT_EQ(panel.DefaultSP(), 0);
    EXPECT_EQ(panel.ServerAddress(), 0);
    EXPECT_FALSE(panel.AllowSetPoint());
    EXPECT_FALSE(panel.ControlsEnabled());
    EXPECT_FALSE(panel.SetButton()->isEnabled());
    EXPECT_FALSE(panel.SetPointEdit()->isEnabled());
    EXPECT_FALSE(panel.OnUpdate);
    // Each kind's set event is reached through PanelKind, so the typed test can check it for both
    // kinds.
    EXPECT_FALSE(PanelKind<TypeParam>::setEvent(panel));
}

TEST(InstrumentPanelKinds, EachKindIsMadeWithItsOwnSetPointRow)
{
    TELflowMfc flow;
    EXPECT_EQ(flow.SetButton()->text(), QStringLiteral("Set Flow"));
    EXPECT_EQ(flow.SetButton()->toolTip(), QStringLiteral("Set MFC Flow"));
    EXPECT_EQ(flow.SetButton()->geometry(), QRect(0, 59, 54, 16));
    EXPECT_EQ(flow.SetPointEdit()->geometry(), QRect(0, 75, 54, 19));
    EXPECT_EQ(flow.SetPointEdit()->text(), QStringLiteral("20"));
    EXPECT_EQ(flow.SetPointEdit()->MaxLength(), 3);
    EXPECT_EQ(flow.SetPointEdit()->MaxValue(), 100);
    EXPECT_FALSE(flow.LowFlowWarned);

    TCal3300rs485 temperature;
    EXPECT_EQ(temperature.SetButton()->text(), QStringLiteral("Set Temp"));
    EXPECT_EQ(temperature.SetButton()->toolTip(), QStringLiteral("Set Temperature"));
    EXPECT_EQ(temperature.SetButton()->geometry(), QRect(0, 42, 54, 16));
    EXPECT_EQ(temperature.SetPointEdit()->geometry(), QRect(0, 58, 54, 18));
    EXPECT_TRUE(temperature.SetPointEdit()->Null());
    EXPECT_EQ(temperature.SetPointEdit()->text(), QString());
    EXPECT_EQ(temperature.SetPointEdit()->DecimalPlaces(), 1);
    EXPECT_TRUE(temperature.SetPointEdit()->BoundsEnabled());
    EXPECT_EQ(temperature.SetPointEdit()->BoundUpper(), 100.0L);
    EXPECT_EQ(temperature.SetBand(), 0);
}

TYPED_TEST(InstrumentPanel, ACaptionChangeIsShownAndThenFiresOnUpdateOnce)
{
    auto &panel = this->panel;
    panel.OnUpdate = [&](QObject *) { this->updates << panel.LEDDisplay()->Caption(); };
    panel.setCaption(QStringLiteral("45.3"));
    // The repeated "45.3" fires nothing. "Err" and "err" differ only in case and both fire, so the
    // comparison is case-sensitive.
    panel.setCaption(QStringLiteral("45.3"));
    panel.setCaption(QStringLiteral("Err"));
    panel.setCaption(QStringLiteral("err"));
    EXPECT_EQ(this->updates, QStringList({"45.3", "Err", "err"}));
    EXPECT_EQ(panel.Value(), 0.0f) << "a caption leaves the value as it was";
}

TYPED_TEST(InstrumentPanel, AValueIsShownWithTheDecimalsAndFiresOnlyWhenItsTextDiffers)
{
    auto &panel = this->panel;
    this->recordUpdates();
    panel.setDecimalPlaces(2);
    panel.setValue(7.5f);
    panel.setValue(7.504f);
    panel.setValue(12345.6f);
    panel.setDecimalPlaces(0);
    panel.setValue(2.5f);
    // With 2 decimals, 7.5 shows "7.50" and fires. 7.504 also gives "7.50", so nothing fires.
    // 12345.6 shows as "1.235E04". With 0 decimals, 2.5 shows "3". Value still keeps 2.5 exactly.
    EXPECT_EQ(this->updates, QStringList({"7.50 at 7.5", "1.235E04 at 12345.6", "3 at 2.5"}));
    EXPECT_EQ(panel.Value(), 2.5f);
    EXPECT_EQ(panel.LEDDisplay()->Caption(), QStringLiteral("3"));
}

TYPED_TEST(InstrumentPanel, BlankingFiresOnUpdateWhileTheValueStays)
{
    auto &panel = this->panel;
    panel.setValue(6.5f);
    this->recordUpdates();
    panel.setCaption(QString());
    // Clearing the caption fires once with an empty caption while Value stays 6.5.
    EXPECT_EQ(this->updates, QStringList({" at 6.5"}));
    EXPECT_EQ(panel.LEDDisplay()->Caption(), QString());
}

TYPED_TEST(InstrumentPanel, AFailingUpdateOfAValueBlanksTheDisplayAndOnlyASecondFailureLeavesTheWrite)
{
    auto &panel = this->panel;
    int calls = 0;
    panel.OnUpdate = [&](QObject *) {
        if (++calls == 1)
            throw EOverflow();
    };
    panel.setValue(1.5f);
    // The first OnUpdate throws, and the panel blanks the display. The blanking fires OnUpdate a
    // second time, which succeeds, so there are two calls, an empty caption and the value 1.5
    // kept.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(panel.Caption(), QString());
    EXPECT_EQ(panel.LEDDisplay()->Caption(), QString());
    EXPECT_EQ(panel.Value(), 1.5f);

    panel.OnUpdate = [](QObject *) { throw EOverflow(); };
    // When the second call throws too, the exception leaves setValue, but the new value is stored
    // anyway.
    EXPECT_THROW(panel.setValue(2.5f), EOverflow);
    EXPECT_EQ(panel.Caption(), QString());
    EXPECT_EQ(panel.Value(), 2.5f);
}

TYPED_TEST(InstrumentPanel, OnColorIsTheColourOfTheLitSegments)
{
    auto &panel = this->panel;
    panel.setOnColor(Qt::red);
    EXPECT_EQ(panel.OnColor(), QColor(Qt::red));
    EXPECT_EQ(panel.LEDDisplay()->OnColor(), QColor(Qt::red));
}

// setControlsEnabled is ignored while the row is hidden. Hiding the row switches the controls off.
TYPED_TEST(InstrumentPanel, ControlsCanBeEnabledOnlyWhileTheSetPointRowIsShown)
{
    using Kind = typename TestFixture::Kind;
    auto &panel = this->panel;
    panel.setControlsEnabled(true);
    EXPECT_FALSE(panel.ControlsEnabled());
    panel.setAllowSetPoint(true);
    EXPECT_EQ(panel.size(), QSize(54, Kind::shownHeight));
    EXPECT_FALSE(panel.ControlsEnabled());
    EXPECT_FALSE(panel.SetButton()->isEnabled());
    EXPECT_FALSE(panel.SetPointEdit()->isEnabled());

    panel.setControlsEnabled(true);
    EXPECT_TRUE(panel.ControlsEnabled());
    EXPECT_TRUE(panel.SetButton()->isEnabled());
    EXPECT_TRUE(panel.SetPointEdit()->isEnabled());
    panel.setControlsEnabled(false);
    EXPECT_FALSE(panel.SetButton()->isEnabled());
    EXPECT_FALSE(panel.SetPointEdit()->isEnabled());

    panel.setControlsEnabled(true);
    panel.setAllowSetPoint(false);
    EXPECT_EQ(panel.size(), QSize(54, Kind::hiddenHeight));
    EXPECT_FALSE(panel.ControlsEnabled());
    EXPECT_FALSE(panel.SetButton()->isEnabled());
    EXPECT_FALSE(panel.SetPointEdit()->isEnabled());
    panel.setAllowSetPoint(true);
    EXPECT_FALSE(panel.ControlsEnabled()) << "showing the row again leaves the controls off";
}

TYPED_TEST(InstrumentPanel, ASetPointIsClampedFromAboveOnlyAndShownInTheEdit)
{
    auto &panel = this->panel;
    panel.setSetPointMin(30);
    panel.setSetPointMax(60);
    struct Case {
        int written, stored;
        const char *shown;
    } cases[] = {{70, 60, "60"}, {45, 45, "45"}, {10, 10, "30"}, {60, 60, "60"}};
    for (const auto &c : cases) {
        panel.setSetPoint(c.written);
        EXPECT_EQ(panel.SetPoint(), c.stored) << c.written;
        if constexpr (std::is_same_v<TypeParam, TELflowMfc>)
            EXPECT_EQ(setPointShown(panel), QString::fromLatin1(c.shown))
                << c.written << ", within the spin bounds";
        else
            EXPECT_EQ(setPointShown(panel), QString::number(c.stored)) << c.written;
    }
    panel.setSetPointMax(40);
    EXPECT_EQ(panel.SetPoint(), 60) << "a new limit does not clamp again";
}

TYPED_TEST(InstrumentPanel, TheLimitsAreTheEditsBoundsAndTheDecimalsTheTemperatureEditsToo)
{
    auto &panel = this->panel;
    panel.setSetPointMin(30);
    panel.setSetPointMax(60);
    panel.setDecimalPlaces(3);
    EXPECT_EQ(panel.SetPointMin(), 30);
    EXPECT_EQ(panel.SetPointMax(), 60);
    if constexpr (std::is_same_v<TypeParam, TELflowMfc>) {
        EXPECT_EQ(panel.SetPointEdit()->MinValue(), 30);
        EXPECT_EQ(panel.SetPointEdit()->MaxValue(), 60);
    } else {
        EXPECT_EQ(panel.SetPointEdit()->BoundLower(), 30.0L);
        EXPECT_EQ(panel.SetPointEdit()->BoundUpper(), 60.0L);
        EXPECT_EQ(panel.SetPointEdit()->DecimalPlaces(), 3);
    }
    EXPECT_EQ(panel.SetPointEdit()->text(), setPointShown(panel)) << "bounds change nothing shown";
}

TEST(Cal3300SetBand, IsKeptWithinTheLimitsAsTheyStandTestingTheUpperOneFirst)
{
    struct Case {
        int min, max, written, stored;
    } cases[] = {{30, 60, 70, 60}, {30, 60, 10, 30}, {30, 60, 45, 45}, {60, 30, 40, 30}, {60, 30, 20, 60}};
    for (const auto &c : cases) {
        TCal3300rs485 panel;
        panel.setSetPointMin(c.min);
        panel.setSetPointMax(c.max);
        panel.setSetBand(c.written);
        EXPECT_EQ(panel.SetBand(), c.stored) << c.min << ".." << c.max << " written " << c.written;
        // Lowers the maximum below the written band; the stored band stays as it was.
        panel.setSetPointMax(c.written - 5);
        EXPECT_EQ(panel.SetBand(), c.stored) << "a new limit does not clamp again";
    }
}

TEST(Cal3300SetPoint, AFloatSetPointStaysAsWrittenWhileTheEditShowsItsDecimals)
{
    TCal3300rs485 panel;
    panel.setSetPoint(45.25f);
    EXPECT_EQ(panel.SetPoint(), 45.25f);
    // 45.25 is shown with one decimal as "45.3" while SetPoint keeps 45.25. Then 150 is clamped to
    // the default maximum of 100.
    EXPECT_EQ(panel.SetPointEdit()->text(), QStringLiteral("45.3"));
    EXPECT_FALSE(panel.SetPointEdit()->Null());
    panel.setSetPoint(150.0f);
    EXPECT_EQ(panel.SetPoint(), 100.0f);
    EXPECT_EQ(panel.SetPointEdit()->text(), QStringLiteral("100"));
    // Decimals far beyond any digit of the set-point show it as it is.
    panel.setDecimalPlaces(std::numeric_limits<int>::max());
    panel.setSetPoint(30.0f);
    EXPECT_EQ(panel.SetPointEdit()->text(), QStringLiteral("30"));
}

TYPED_TEST(InstrumentPanel, PaintsItsPictureAtItsPlaceUnderTheDisplay)
{
    using Kind = typename TestFixture::Kind;
    auto &panel = this->panel;
    const QImage shown = panel.grab().toImage();
    const QImage logo = panelLogo(Kind::logo());
    ASSERT_LE(Kind::logoAt().x() + logo.width(), shown.width());
    // The logo's bottom edge lies on the panel's bottom edge.
    ASSERT_EQ(Kind::logoAt().y() + logo.height(), shown.height()) << "the picture fills the panel down";
    int differing = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            differing += shown.pixel(Kind::logoAt() + QPoint(x, y)) != logo.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(QColor(shown.pixel(Kind::display().center())), QColor(Qt::black)) << "the display's ground";
}

TEST(PanelLogos, AreTheirSizesOnTheirPanelsGroundsAndAnUnknownNameFails)
{
    const QImage flow = panelLogo(QStringLiteral("ELFLOW"));
    EXPECT_EQ(flow.size(), QSize(42, 36));
    EXPECT_EQ(QColor(flow.pixel(0, 0)), QColor(192, 192, 192));
    EXPECT_EQ(QColor(flow.pixel(41, 0)), QColor(192, 192, 192));
    const QImage temperature = panelLogo(QStringLiteral("CAL3300"));
    EXPECT_EQ(temperature.size(), QSize(52, 18));
    EXPECT_EQ(QColor(temperature.pixel(0, 17)), QColor(0, 128, 128));
    // An unknown name throws Exception instead of returning an empty image.
    EXPECT_THROW(panelLogo(QStringLiteral("PELZOT")), Exception);
}

TEST_F(FlowPanelWindow, ATypedFlowSetPointIsCappedAtAHundredAndAtSetPointMax)
{
    struct Case {
        int max;
        const char *typed;
        int stored;
    } cases[] = {{150, "120", 100}, {60, "80", 60}, {150, "45", 45}, {100, "7", 7}};
    for (const auto &c : cases) {
        panel->setSetPointMax(c.max);
        edit()->selectAll();
        QTest::keyClicks(edit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(panel->SetPoint(), c.stored) << c.typed << " up to " << c.max;
        EXPECT_EQ(edit()->text(), QString::number(c.stored)) << c.typed << " up to " << c.max;
    }
}

TEST_F(TemperaturePanelWindow, ATypedTemperatureSetPointIsCappedAtSetPointMaxOnly)
{
    panel->setSetPointMin(30);
    panel->setSetPointMax(60);
    QTest::keyClicks(edit(), QStringLiteral("80"));
    EXPECT_EQ(edit()->text(), QStringLiteral("60"));
    EXPECT_EQ(panel->SetPoint(), 60.0f);
    edit()->selectAll();
    QTest::keyClicks(edit(), QStringLiteral("12.5"));
    EXPECT_EQ(panel->SetPoint(), 12.5f) << "nothing raises it to SetPointMin";
}

TEST_F(TemperaturePanelWindow, APastedNegativeOrOutOfRangeTemperatureNeverBecomesTheSetPoint)
{
    test::RecordedMessageBoxes boxes;
    panel->setSetPointMax(60);
    // "-5" is negative and "-1e39" lies beyond float range. Both leave the edit empty and SetPoint
    // at its default of 20.
    for (const char *pasted : {"-5", "-1e39"}) {
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        edit()->selectAll();
        QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit()->text(), QString()) << pasted;
        EXPECT_EQ(panel->SetPoint(), 20.0f) << pasted;
    }
    QApplication::clipboard()->setText(QStringLiteral("1e39"));
    edit()->selectAll();
    QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
    // 1e39, beyond float range but positive, is capped to the maximum of 60.
    EXPECT_EQ(edit()->text(), QStringLiteral("60"));
    EXPECT_EQ(panel->SetPoint(), 60.0f);
    // None of these pastes opened a message box.
    EXPECT_TRUE(boxes.boxes.empty());
}

TYPED_TEST(InstrumentPanelWindow, EnterInAnEmptyEditPutsZeroInAndRunsTheSetActionWhoseErrorGoesToTheErrorBox)
{
    test::RecordedMessageBoxes boxes;
    auto *panel = this->panel;
    this->edit()->clear();
    QStringList seen;
    this->setEvent() = [&](QObject *sender) {
        EXPECT_EQ(sender, panel);
        // Records what the set event sees: the edit's text, the set-point and the button state.
        seen << this->edit()->text() + " set-point " + QString::number(panel->SetPoint()) + " button " +
                    (panel->SetButton()->isEnabled() ? "on" : "off");
        throw EOverflow();
    };
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(this->edit(), Qt::Key_Return);
    // The empty edit got "0" before the event ran, the set-point was 0, and the button was
    // disabled while the action ran.
    EXPECT_EQ(seen, QStringList({"0 set-point 0 button off"}));
    // The error box shows EOverflow's message.
    EXPECT_EQ(boxes.texts(), QStringList({"Floating point overflow."}));
    EXPECT_LT(clock.elapsed(), 4000) << "a failing set event ends the action without the wait";
    EXPECT_FALSE(panel->SetButton()->isEnabled()) << "and leaves the button disabled";

    QTest::keyClick(this->edit(), Qt::Key_Escape);
    QTest::keyClick(this->edit(), Qt::Key_A);
    EXPECT_EQ(seen.size(), 1) << "other keys run no set action";
}
