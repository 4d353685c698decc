/*
 * Checks that making ReadoutPanels inside a group box places three instrument panels in it with
 * their form settings and nothing shown yet. A table gives each panel's own geometry, decimals,
 * set-point range and address. The loop checks those together with the settings all three share.
 * The two TELflowMfc panels and the TCal3300rs485 panel are then checked for the set-point state
 * of their own types.
 */
#include "link/readout_panels.h"

#include <QGroupBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pelzot;

TEST(ReadoutPanels, AreMadeInTheGroupBoxWithTheFormsSettingsAndEmptyDisplays)
{
    QGroupBox groupBox2;
    groupBox2.resize(296, 117);
    const ReadoutPanels panels(&groupBox2);

    struct Case {
        TInstrumentPanel *panel;
        QRect geometry;
        int decimals, min, max;
        quint8 address;
    } cases[] = {
        {panels.ELflowMfcRF, {52, 46, 54, 58}, 2, 0, 100, 10},
        {panels.ELflowMfcDF, {136, 46, 54, 58}, 2, 0, 100, 11},
        {panels.Cal33PZtemp, {220, 46, 54, 40}, 1, 30, 60, 20},
    };
    for (const auto &c : cases) {
        // Each failure names its case by address, which differs in every row.
        const std::string name = "address " + std::to_string(c.address);
        EXPECT_EQ(c.panel->parentWidget(), &groupBox2) << name;
        EXPECT_EQ(c.panel->geometry(), c.geometry) << name;
        // Visibility is judged relative to the group box, so the panels count as visible although
        // the box itself is never shown.
        EXPECT_TRUE(c.panel->isVisibleTo(&groupBox2)) << name;
        EXPECT_EQ(c.panel->DecimalPlaces(), c.decimals) << name;
        EXPECT_EQ(c.panel->SetPointMin(), c.min) << name;
        EXPECT_EQ(c.panel->SetPointMax(), c.max) << name;
        EXPECT_EQ(c.panel->ServerAddress(), c.address) << name;
        EXPECT_EQ(c.panel->DefaultSP(), 0) << name;
        EXPECT_EQ(c.panel->OnColor(), QColor(0, 255, 0)) << name;
        EXPECT_FALSE(c.panel->AllowSetPoint()) << name;
        EXPECT_FALSE(c.panel->ControlsEnabled()) << name;
        EXPECT_FALSE(c.panel->SetButton()->isEnabled()) << name;
        EXPECT_FALSE(c.panel->OnUpdate) << name;
        EXPECT_EQ(c.panel->Caption(), QString()) << name;
        EXPECT_EQ(c.panel->LEDDisplay()->Caption(), QString()) << name;
    }
    for (const TELflowMfc *flow : {panels.ELflowMfcRF, panels.ELflowMfcDF}) {
        // The flow panels' edits show their set-point of 20 as plain "20", unlike the temperature
        // panel's edit below.
        EXPECT_EQ(flow->SetPoint(), 20);
        EXPECT_EQ(flow->SetPointEdit()->text(), QStringLiteral("20"));
        EXPECT_FALSE(flow->OnSetFlow);
        EXPECT_FALSE(flow->LowFlowWarned);
    }
    const TCal3300rs485 *temperature = panels.Cal33PZtemp;
    EXPECT_EQ(temperature->SetPoint(), 20.0f);
    EXPECT_EQ(temperature->SetBand(), 0);
    EXPECT_FALSE(temperature->OnSetTemp);
    // The edit's bounds are long double, so the int limits 30 and 60 from the table are compared
    // as 30.0L and 60.0L.
    EXPECT_EQ(temperature->SetPointEdit()->BoundLower(), 30.0L);
    EXPECT_EQ(temperature->SetPointEdit()->BoundUpper(), 60.0L);
    // SetPoint() returns 20 while the edit is empty and Null, so the stored set-point and the
    // edit's text are held apart.
    EXPECT_TRUE(temperature->SetPointEdit()->Null())
        << "20 is the set-point it was made with: nothing shows it";
    EXPECT_EQ(temperature->SetPointEdit()->text(), QString());
}
