/*
 * Checks how PelzotCalcMB's main form looks once open. It covers the window's caption, size and
 * buttons, where each control sits and on which parent, and whether captions fit. It also covers
 * fonts, field alignment and colours, button hints, pictures and start states, which of the two
 * stacked pages shows, and the Tab order. Tables of expected parents and rectangles drive the
 * placement checks, and each test first calls open(), so the start-up port dialog has already been
 * cancelled.
 */
#include "calc/chem_label.h"
#include "main_form_mb_fixture.h"
#include "platform/float_edit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

using namespace pelzot;
using pelzot::test::MainFormMb;

namespace {

// One control's expected parent and its rectangle in the parent's coordinates; the name labels
// failures.
struct Placed {
    const char *name;
    QWidget *widget;
    QWidget *parent;
    QRect geometry;
};

std::vector<Placed> controlsOf(TfrmPelzotCalc &f)
{
    // Both pages cover the same 322 × 353 area, so only their stacking decides which one shows.
    // The tab bar starts at y 352, on the pages' last row, and the buttons lie below it at y 380.
    return {
        {"pnlVariables", f.pnlVariables, &f, {0, 0, 322, 353}},
        {"pnlAdvanced", f.pnlAdvanced, &f, {0, 0, 322, 353}},
        {"TabSet1", f.TabSet1, &f, {0, 352, 322, 21}},
        {"GroupBox1", f.GroupBox1, f.pnlVariables, {12, 7, 296, 116}},
        {"GroupBox2", f.GroupBox2, f.pnlVariables, {12, 209, 296, 117}},
        {"GroupBox4", f.GroupBox4, f.pnlAdvanced, {12, 8, 296, 110}},
        {"GroupBox3", f.GroupBox3, f.pnlAdvanced, {12, 126, 296, 97}},
        {"edtTemp", f.edtTemp, f.GroupBox1, {213, 30, 65, 21}},
        {"edtFlow", f.edtFlow, f.GroupBox1, {213, 56, 65, 21}},
        {"edtDilutionFlow", f.edtDilutionFlow, f.GroupBox1, {213, 82, 65, 21}},
        {"edtDilutedOput", f.edtDilutedOput, f.pnlVariables, {12, 153, 71, 21}},
        {"cbxAllowInput", f.cbxAllowInput, f.pnlVariables, {12, 179, 228, 17}},
        {"edtPbar", f.edtPbar, f.GroupBox4, {213, 28, 65, 21}},
        {"edtDp", f.edtDp, f.GroupBox4, {213, 52, 65, 21}},
        {"edtRefTemp", f.edtRefTemp, f.GroupBox4, {213, 77, 65, 21}},
        {"ChemLabel1", f.ChemLabel1, f.GroupBox4, {41, 57, 46, 18}},
        {"edtSatFlow", f.edtSatFlow, f.GroupBox3, {213, 34, 65, 21}},
        {"edtSatConc", f.edtSatConc, f.GroupBox3, {213, 65, 65, 21}},
        {"edtSaturator", f.edtSaturator, f.pnlAdvanced, {224, 231, 65, 21}},
        {"edtUncorrectedOput", f.edtUncorrectedOput, f.pnlAdvanced, {224, 257, 65, 21}},
        {"edtRatio", f.edtRatio, f.pnlAdvanced, {224, 283, 65, 21}},
        {"btnComPort", f.btnComPort, &f, {2, 380, 31, 25}},
        {"btnCalculate", f.btnCalculate, &f, {39, 380, 65, 25}},
        {"btnApply", f.btnApply, &f, {112, 380, 65, 25}},
        {"btnAbout", f.btnAbout, &f, {183, 380, 65, 25}},
        {"btnClose", f.btnClose, &f, {254, 380, 65, 25}},
        {"btnDefault", f.btnDefault, f.pnlAdvanced, {232, 321, 75, 25}},
        {"btnRefresh", f.btnRefresh, f.GroupBox2, {8, 44, 35, 25}},
        {"lblRflow", f.lblRflow, f.GroupBox2, {43, 18, 79, 25}},
        {"lblDflow", f.lblDflow, f.GroupBox2, {131, 18, 70, 25}},
        {"lblTempCont", f.lblTempCont, f.GroupBox2, {206, 18, 83, 25}},
    };
}

// A label's expected parent, top-left position and caption in UTF-8, so that units can carry a
// superscript minus and one.
struct Captioned {
    QLabel *label;
    QWidget *parent;
    QPoint position;
    const char *caption;
};

std::vector<Captioned> labelsOf(TfrmPelzotCalc &f)
{
    return {
        {f.Label1, f.GroupBox1, {24, 35}, "Temperature (°C)"},
        {f.Label4, f.GroupBox1, {24, 59}, "Reservoir Flow (ml min⁻¹)"},
        {f.Label6, f.GroupBox1, {24, 84}, "Dilution Flow (l min⁻¹)"},
        {f.Label7, f.pnlVariables, {12, 133}, "Diluted Output Concentration (ng l⁻¹) (µg m⁻³)"},
        {f.Label14, f.pnlVariables, {134, 331}, "At standard conditions (1 atm, 20 °C)"},
        {f.Label2, f.GroupBox4, {24, 33}, "Atmospheric pressure (in. Hg)"},
        {f.Label3, f.GroupBox4, {24, 56}, "dp"},
        {f.Label5, f.GroupBox4, {24, 82}, "Reference Temperature (°C)"},
        {f.Label10, f.GroupBox3, {24, 40}, "Reservoir Flow (ml min⁻¹)"},
        {f.Label11, f.GroupBox3, {24, 66}, "Reservoir Output (ng ml⁻¹)"},
        {f.Label12, f.pnlAdvanced, {12, 235}, "Reservoir Output (ng min⁻¹)"},
        {f.Label8, f.pnlAdvanced, {12, 261}, "Uncorrected output concentration (ng l⁻¹)"},
        {f.Label9, f.pnlAdvanced, {12, 287}, "Ratio"},
    };
}

} // namespace

TEST_F(MainFormMb, WindowHasItsCaptionClientSizeAndNoMaximiseButton)
{
    open();
    // The caption holds two spaces between "pressure" and "concentration".
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Pelzot Hg vapor pressure  concentration"));
    // 330 × 411, a minimise button but no maximise button, an icon, and a minimum size that
    // differs from the maximum, so the window stays resizable.
    EXPECT_EQ(form->size(), QSize(330, 411));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_NE(form->minimumSize(), form->maximumSize()) << "the window can be resized";
}

TEST_F(MainFormMb, EveryControlSitsAtItsPlaceOnItsParent)
{
    open();
    // Each control must exist, sit at its exact rectangle on its listed parent and be visible,
    // including those on the page behind.
    for (const Placed &control : controlsOf(*form)) {
        ASSERT_TRUE(control.widget) << control.name;
        EXPECT_EQ(control.widget->parentWidget(), control.parent) << control.name;
        EXPECT_EQ(control.widget->geometry(), control.geometry) << control.name;
        EXPECT_TRUE(control.widget->isVisible()) << control.name;
    }
}

TEST_F(MainFormMb, ControlsKeepTheirPlacesWhenTheWindowIsResized)
{
    open();
    // Every rectangle must stay as listed after the window grows to 500 × 600; the short wait lets
    // queued resize handling run first.
    form->resize(500, 600);
    QTest::qWait(10);
    for (const Placed &control : controlsOf(*form))
        EXPECT_EQ(control.widget->geometry(), control.geometry) << control.name;
}

TEST_F(MainFormMb, LabelsShowTheirCaptionsWholeWithUnitsAsPowersMinusOne)
{
    open();
    for (const Captioned &label : labelsOf(*form)) {
        const QString caption = QString::fromUtf8(label.caption);
        EXPECT_EQ(label.label->text(), caption);
        EXPECT_EQ(label.label->parentWidget(), label.parent) << label.caption;
        EXPECT_EQ(label.label->pos(), label.position) << label.caption;
        // Each label must be wide enough for its whole caption in its own font and must end within
        // its parent's width.
        EXPECT_GE(label.label->width(), label.label->fontMetrics().horizontalAdvance(caption))
            << label.caption;
        EXPECT_LE(label.label->geometry().right(), label.parent->width()) << label.caption;
    }
    // ChemLabel1 holds plain text; the lowered 2 comes from its own drawing.
    EXPECT_EQ(form->ChemLabel1->text(), QStringLiteral("(in. H2O)"));
    EXPECT_FALSE(form->Label4->text().contains(QChar(0x00AD))) << "no soft hyphen, which Qt would not draw";
}

TEST_F(MainFormMb, ButtonCaptionsAndCheckBoxCaptionFitTheirControls)
{
    open();
    for (QPushButton *button :
         {form->btnCalculate, form->btnApply, form->btnAbout, form->btnClose, form->btnDefault}) {
        QString shown = button->text();
        // The ampersands that mark mnemonics are not drawn, so they are left out of the width; a
        // button with an icon needs room for the icon's width plus 4 pixels.
        shown.remove(QLatin1Char('&'));
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        EXPECT_LT(button->fontMetrics().horizontalAdvance(shown) + icon, button->width())
            << shown.toStdString();
    }
    EXPECT_EQ(form->cbxAllowInput->text(), QStringLiteral("Allow manual input of output concentration"));
    QStyle *style = form->cbxAllowInput->style();
    // The check box's caption fits when the indicator, the style's gap and the text together are
    // no wider than the box.
    EXPECT_LE(style->pixelMetric(QStyle::PM_IndicatorWidth) +
                  style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
                  form->cbxAllowInput->fontMetrics().horizontalAdvance(form->cbxAllowInput->text()),
              form->cbxAllowInput->width());
}

TEST_F(MainFormMb, FontsAreTheFormFontWithBoldInGroupBoxesAndTheSmallReadoutFont)
{
    open();
    // The short wait gives queued events a turn before any font is read.
    QTest::qWait(10);
    const auto font = [](QWidget *w) { return w->font(); };
    // Plain controls use 11-pixel Liberation Sans without bold; the second list, the main inputs'
    // captions and fields, uses the same face in bold.
    for (QWidget *plain :
         std::initializer_list<QWidget *>{form->cbxAllowInput, form->Label12, form->edtRatio,
                                          form->edtUncorrectedOput, form->btnAbout, form->ChemLabel1}) {
        EXPECT_EQ(font(plain).family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(font(plain).pixelSize(), 11);
        EXPECT_FALSE(font(plain).bold()) << plain->metaObject()->className();
    }
    for (QWidget *bold : std::initializer_list<QWidget *>{
             form->GroupBox1,  form->Label1,          form->Label4,       form->edtTemp,
             form->edtFlow,    form->edtDilutionFlow, form->Label7,       form->edtDilutedOput,
             form->GroupBox4,  form->Label2,          form->Label3,       form->edtPbar,
             form->edtRefTemp, form->GroupBox3,       form->Label11,      form->edtSatFlow,
             form->edtSatConc, form->edtSaturator,    form->btnCalculate, form->GroupBox2}) {
        EXPECT_EQ(font(bold).family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(font(bold).pixelSize(), 11);
        EXPECT_TRUE(font(bold).bold()) << bold->metaObject()->className();
    }
    EXPECT_TRUE(form->Label14->font().underline());
    // The three readouts in GroupBox2 use a plain 9-pixel font, wrap their text and centre it in
    // their 25-pixel-high boxes.
    for (QLabel *readout :
         std::initializer_list<QLabel *>{form->lblRflow, form->lblDflow, form->lblTempCont}) {
        EXPECT_EQ(readout->font().pixelSize(), 9);
        EXPECT_FALSE(readout->font().bold());
        EXPECT_TRUE(readout->wordWrap());
        EXPECT_TRUE(readout->alignment() & Qt::AlignHCenter);
    }
    EXPECT_EQ(form->lblTempCont->text(), QStringLiteral("Hg Reservoir Temp(°C)"));
}

TEST_F(MainFormMb, NumericFieldsAreRightAlignedExceptTheActualReservoirFlowAndResultsShowRed)
{
    open();
    // Every numeric field is right-aligned except edtSatFlow, which is left-aligned; the results
    // edtDilutedOput and edtSaturator show red text while edtSatConc keeps black.
    for (FloatEdit *field :
         {form->edtTemp, form->edtFlow, form->edtDilutionFlow, form->edtDilutedOput, form->edtPbar,
          form->edtDp, form->edtRefTemp, form->edtSaturator, form->edtUncorrectedOput, form->edtRatio})
        EXPECT_TRUE(field->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form->edtSatFlow->alignment() & Qt::AlignLeft);
    EXPECT_EQ(form->edtDilutedOput->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(form->edtSaturator->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(form->edtSatConc->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(MainFormMb, ButtonsHaveTheirHintsPicturesAndStartStates)
{
    open();
    EXPECT_EQ(form->btnCalculate->toolTip(), QStringLiteral("Diluted Output Concentration"));
    EXPECT_EQ(form->btnDefault->toolTip(), QStringLiteral("Load Default"));
    // Five buttons carry pictures, and btnComPort and btnRefresh show only their picture.
    for (QPushButton *pictured :
         {form->btnComPort, form->btnApply, form->btnAbout, form->btnClose, form->btnRefresh})
        EXPECT_FALSE(pictured->icon().isNull());
    EXPECT_TRUE(form->btnComPort->text().isEmpty());
    EXPECT_TRUE(form->btnRefresh->text().isEmpty());
    // Refresh is disabled here because the fixture cancels the start-up port dialog; Apply starts
    // disabled, while Calculate can be used at once.
    EXPECT_FALSE(form->btnApply->isEnabled());
    EXPECT_FALSE(form->btnRefresh->isEnabled());
    EXPECT_TRUE(form->btnCalculate->isEnabled());
}

TEST_F(MainFormMb, VariablesPageLiesInFrontUntilTheAdvancedTabIsClicked)
{
    open();
    // The page under a point that both pages cover.
    const auto pageInFront = [this] {
        // The point lies on both pages, so the widget under it belongs to whichever page is on
        // top.
        QWidget *hit = form->childAt(QPoint(160, 150));
        return hit == form->pnlVariables || form->pnlVariables->isAncestorOf(hit) ? form->pnlVariables
                                                                                  : form->pnlAdvanced;
    };
    // The tab bar paints an olive background and starts on tab 0.
    EXPECT_EQ(form->TabSet1->background(), QColor(0x80, 0x80, 0x00)) << "olive";
    EXPECT_EQ(form->TabSet1->currentIndex(), 0);
    EXPECT_EQ(pageInFront(), form->pnlVariables);
    const QStringList before{form->edtTemp->text(), form->edtSatFlow->text(), form->edtRatio->text()};

    QTest::mouseClick(form->TabSet1, Qt::LeftButton, {}, form->TabSet1->tabRect(1).center());
    EXPECT_EQ(form->TabSet1->currentIndex(), 1);
    EXPECT_EQ(pageInFront(), form->pnlAdvanced);
    // The page behind is only covered, not hidden, so isVisible stays true.
    EXPECT_TRUE(form->pnlVariables->isVisible()) << "the page behind stays visible";

    QTest::mouseClick(form->TabSet1, Qt::LeftButton, {}, form->TabSet1->tabRect(0).center());
    EXPECT_EQ(pageInFront(), form->pnlVariables);
    // Switching pages twice must leave the inputs of both pages and the result as they were.
    EXPECT_EQ((QStringList{form->edtTemp->text(), form->edtSatFlow->text(), form->edtRatio->text()}), before);
}

TEST_F(MainFormMb, FocusStartsOnCloseAndTabRunsTheFormsTabOrder)
{
    open();
    EXPECT_EQ(focused(), form->btnClose);
    // Disabled widgets take no focus by Tab, so Apply is enabled to put it in the chain.
    form->btnApply->setEnabled(true);
    // Controls not listed, such as edtDilutedOput, edtSatFlow, edtSaturator, edtUncorrectedOput
    // and edtRatio, must be passed over by Tab; the chain wraps from btnComPort back to btnClose.
    const QWidget *expected[] = {
        form->btnApply,        form->btnAbout,      form->btnCalculate, form->edtTemp, form->edtFlow,
        form->edtDilutionFlow, form->cbxAllowInput, form->edtPbar,      form->edtDp,   form->edtRefTemp,
        form->edtSatConc,      form->btnDefault,    form->btnComPort,   form->btnClose};
    for (const QWidget *next : expected) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next) << next->metaObject()->className();
    }
}
