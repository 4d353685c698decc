// The window of PelzotCalc against PelzotCalcMB's: fixed size, centred on the desktop, grey tab strip,
// no instrument controls, the places that differ, its tab order and its own icon.
#include "calc/chem_label.h"
#include "main_form_fixture.h"
#include "platform/float_edit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabBar>

using namespace pelzot;
using pelzot::test::StandaloneForm;

namespace {

// Minimum, maximum and current size are all 330 by 411, so the window cannot be resized. Only
// minimize and the system menu show in the title bar.
TEST_F(StandaloneForm, WindowHasAFixedClientAreaAndNoMaximizeButton)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Pelzot Hg vapor pressure  concentration");
    EXPECT_EQ(form->size(), QSize(330, 411));
    EXPECT_EQ(form->minimumSize(), QSize(330, 411));
    EXPECT_EQ(form->maximumSize(), QSize(330, 411));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(StandaloneForm, WindowIsCentredOnTheRectangleSpanningAllScreens)
{
    open();
    QRect desktop;
    // The desktop is the union of all screen geometries, so with two screens side by side the
    // window may straddle their border.
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    const QRect window = form->frameGeometry();
    // The offset is clamped at zero, so a window larger than the desktop starts at its corner. For
    // example, a desktop 1920 wide and a frame 330 wide give a left edge of 795.
    EXPECT_EQ(window.left(), desktop.left() + std::max(0, (desktop.width() - window.width()) / 2));
    EXPECT_EQ(window.top(), desktop.top() + std::max(0, (desktop.height() - window.height()) / 2));
}

TEST_F(StandaloneForm, TabStripIsGreyAndTheLookIsPlain)
{
    open();
    // The grey comes from the tab strip's own background and not from a style sheet, which the two
    // checks below rule out.
    EXPECT_EQ(form->TabSet1->background(), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(form->styleSheet().isEmpty());
}

// The group box font is bold, but ChemLabel1 has its own regular 11-pixel font rather than
// inheriting it.
TEST_F(StandaloneForm, FormulaLabelHasItsOwnRegularFontInTheBoldGroupBox)
{
    open();
    EXPECT_TRUE(form->GroupBox4->font().bold());
    EXPECT_FALSE(form->ChemLabel1->font().bold());
    EXPECT_EQ(form->ChemLabel1->font().pixelSize(), 11);
}

// Each control is checked for its parent and its exact geometry in that parent. The three buttons
// sit on the form itself, the rest on pnlVariables.
TEST_F(StandaloneForm, ControlsThatDifferFromPelzotCalcMbSitInTheirOwnPlaces)
{
    open();
    Form &f = *form;
    struct Placed {
        const char *name;
        QWidget *widget;
        QWidget *parent;
        QRect geometry;
    };
    const Placed placed[] = {
        {"GroupBox1", f.GroupBox1, f.pnlVariables, {12, 8, 296, 116}},
        {"edtDilutedOput", f.edtDilutedOput, f.pnlVariables, {12, 160, 71, 21}},
        {"cbxAllowInput", f.cbxAllowInput, f.pnlVariables, {12, 190, 228, 17}},
        {"btnCalculate", f.btnCalculate, &f, {6, 380, 65, 25}},
        {"btnAbout", f.btnAbout, &f, {183, 380, 65, 25}},
        {"btnClose", f.btnClose, &f, {254, 380, 65, 25}},
    };
    for (const Placed &p : placed) {
        EXPECT_EQ(p.widget->parentWidget(), p.parent) << p.name;
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.name;
    }
    // For Label7 only the position is checked.
    EXPECT_EQ(f.Label7->pos(), QPoint(12, 139));
}

TEST_F(StandaloneForm, FormHasNoInstrumentControlsAndNoApply)
{
    open();
    QSet<QString> buttons;
    for (const QPushButton *button : form->findChildren<QPushButton *>())
        buttons << button->text();
    // Exactly these four captions, with ampersands marking the mnemonics. Duplicates would
    // collapse in the set.
    EXPECT_EQ(buttons, (QSet<QString>{"&Close", "A&bout", "Ca&lculate", "&Default"}));
    for (const QGroupBox *box : form->findChildren<QGroupBox *>())
        EXPECT_NE(box->title(), "Digital Pelzot Readout");
}

// Bounds are compared exactly, as long double whole numbers.
TEST_F(StandaloneForm, BoundsOfTheThreeBoundedInputsAreFixed)
{
    open();
    struct Bounds {
        const char *name;
        const FloatEdit *field;
        long double lower;
        long double upper;
    };
    const Bounds bounds[] = {
        {"edtTemp", form->edtTemp, 30, 100},
        {"edtFlow", form->edtFlow, 0, 20},
        {"edtDilutionFlow", form->edtDilutionFlow, 0, 20},
    };
    for (const Bounds &b : bounds) {
        EXPECT_TRUE(b.field->BoundsEnabled()) << b.name;
        EXPECT_EQ(b.field->BoundLower(), b.lower) << b.name;
        EXPECT_EQ(b.field->BoundUpper(), b.upper) << b.name;
    }
}

// In automatic mode Flow is in the chain and the wanted output is not. The manual test below shows
// the reverse.
TEST_F(StandaloneForm, TabRunsFromCloseOverTheButtonsThroughBothPagesAndBackToClose)
{
    open();
    Form &f = *form;
    const QWidget *const expected[] = {f.btnClose, f.btnAbout,        f.btnCalculate,  f.edtTemp,
                                       f.edtFlow,  f.edtDilutionFlow, f.cbxAllowInput, f.edtPbar,
                                       f.edtDp,    f.edtRefTemp,      f.edtSatConc,    f.btnDefault,
                                       f.btnClose};
    // The walk starts on Close, where the focus lands at start, and must come back to Close after
    // twelve Tabs.
    ASSERT_EQ(focused(), f.btnClose);
    for (size_t i = 1; i < std::size(expected); ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), expected[i]) << "step " << i << ": " << focused()->metaObject()->className();
    }
}

TEST_F(StandaloneForm, TabInManualModeStopsAtTheWantedOutputAndSkipsTheFlow)
{
    writeSettings({"AllowConcInput=1"});
    open();
    ASSERT_EQ(focused(), form->edtDilutedOput);
    // Calculate is the stop just before edtTemp, so the walk starts where the automatic chain
    // does.
    form->btnCalculate->setFocus(Qt::TabFocusReason);
    const QWidget *const expected[] = {form->edtTemp, form->edtDilutionFlow, form->edtDilutedOput,
                                       form->cbxAllowInput};
    for (const QWidget *next : expected) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next);
    }
}

TEST_F(StandaloneForm, ProgramIconIsAPocketCalculatorOf32PixelsInAtMost16Colours)
{
    open();
    const QIcon icon = form->windowIcon();
    // The icon carries exactly one size, 32 by 32.
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage image = icon.pixmap(32, 32).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours << image.pixel(x, y);
    // Counting distinct pixel values bounds the palette. More than two rules out a blank or
    // two-colour image.
    EXPECT_LE(colours.size(), 16);
    EXPECT_GT(colours.size(), 2) << "a drawing, not a blank";
}

} // namespace
