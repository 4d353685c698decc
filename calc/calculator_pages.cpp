/*
 * Builds the calculator's two pages on the form. It sets the form font first, stacks two opaque
 * pages on the same rectangle, and puts the tab strip and a line below them. It then fills the
 * Variables page, the Advanced page and the button row. The calculator's own edits and check box
 * already exist and are only reparented and placed here; the labels, group boxes and buttons are
 * created here. CalculatorPlaces gives the positions and tab colour that differ between the two
 * programs. showPage raises the page that matches a tab index.
 */
#include "calc/calculator_pages.h"

#include "calc/calc_resources.h"
#include "calc/chem_label.h"
#include "calc/form_controls.h"
#include "calc/pelzot_calculator.h"
#include "platform/float_edit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace pelzot {

namespace {

// Unit exponents as superscripts: "ml min⁻¹" reads as ml·min⁻¹.
const QString perOne = QStringLiteral("\u207B\u00B9");
const QString perThree = QStringLiteral("\u207B\u00B3");

// setParent comes before inheritFont, which reads parentWidget(); otherwise the field would copy
// the font of its former parent, or have none to copy.
void place(QWidget *field, QWidget *parent, const QRect &geometry)
{
    field->setParent(parent);
    inheritFont(field);
    field->setGeometry(geometry);
}

// Numbers are right-aligned and vertically centred in their 21-pixel row.
void placeNumber(FloatEdit *field, QWidget *parent, const QRect &geometry)
{
    place(field, parent, geometry);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Only the Text role of a copy of the widget's palette changes, so every other colour stays as it
// was.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace

CalculatorPages::CalculatorPages(QWidget *form, TPelzotCalculator &calculator, const CalculatorPlaces &places)
{
    initCalcResources();
    // First, since the labels size themselves to their captions in this font.
    form->setFont(formFont());
    // The calculator's fields must exist before this runs; every c.edt… below is dereferenced.
    TPelzotCalculator &c = calculator;
    // Made before the Variables page, which therefore lies in front at start.
    pnlAdvanced = makePage(form, {0, 0, 322, 353});
    pnlVariables = makePage(form, {0, 0, 322, 353});

    // Tabs are added in the same order that showPage expects: index 0 is Variables and index 1 is
    // Advanced. The strip starts at y 352, so it overlaps the pages' last pixel row (0 to 352).
    TabSet1 = new TabStrip(form, places.tabStripColour);
    inheritFont(TabSet1);
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setDrawBase(false);
    TabSet1->setExpanding(false);
    // The strip never takes keyboard focus, so it stays out of the tab chain.
    TabSet1->setFocusPolicy(Qt::NoFocus);
    TabSet1->addTab(QStringLiteral("Pelzot Variables"));
    TabSet1->addTab(QStringLiteral("Advanced"));
    TabSet1->setGeometry(0, 352, 322, 21);
    // makeTopLine keeps only 2 of the 6 pixels of height, so the line runs at y 374 to 375.
    Bevel1 = makeTopLine(form, {0, 374, 322, 6});

    // The Variables page.
    GroupBox1 =
        makeGroupBox(pnlVariables, QStringLiteral("Pelzot Variables"), {12, places.groupBox1Top, 296, 116});
    // makeLabel copies the parent's font, so the labels inside a group box are bold like its
    // caption.
    Label1 = makeLabel(GroupBox1, QStringLiteral("Temperature (\u00B0C)"), 24, 35);
    Label4 =
        makeLabel(GroupBox1, QStringLiteral("Reservoir Flow (ml min") + perOne + QLatin1Char(')'), 24, 59);
    Label6 = makeLabel(GroupBox1, QStringLiteral("Dilution Flow (l min") + perOne + QLatin1Char(')'), 24, 84);
    // Edits sit at x 213 and start about 5 pixels above their label, so each caption lines up with
    // the middle of its 21-pixel-high edit.
    placeNumber(c.edtTemp, GroupBox1, {213, 30, 65, 21});
    placeNumber(c.edtFlow, GroupBox1, {213, 56, 65, 21});
    placeNumber(c.edtDilutionFlow, GroupBox1, {213, 82, 65, 21});

    Label7 = makeLabel(pnlVariables,
                       QStringLiteral("Diluted Output Concentration (ng l") + perOne +
                           QStringLiteral(") (\u00B5g m") + perThree + QLatin1Char(')'),
                       12, places.label7Top);
    // Label7 sits on the page, not in a group box, so it starts in the regular font and is made
    // bold here.
    setBold(Label7);
    // makeLabel sized the label for the regular font; the bold text is wider, so it is sized
    // again.
    Label7->adjustSize();
    placeNumber(c.edtDilutedOput, pnlVariables, {12, places.dilutedOputTop, 71, 21});
    setBold(c.edtDilutedOput);
    setTextColour(c.edtDilutedOput, Qt::red);
    c.cbxAllowInput->setText(QStringLiteral("Allow manual input of output concentration"));
    place(c.cbxAllowInput, pnlVariables, {12, places.allowInputTop, 228, 17});
    // adjustSize is repeated for the same reason once the underline is set.
    Label14 = makeLabel(pnlVariables, QStringLiteral("At standard conditions (1 atm, 20 \u00B0C)"), 134, 331);
    setUnderlined(Label14);
    Label14->adjustSize();

    // The Advanced page.
    GroupBox4 = makeGroupBox(pnlAdvanced, QStringLiteral("Saturator Conditions"), {12, 8, 296, 110});
    Label2 = makeLabel(GroupBox4, QStringLiteral("Atmospheric pressure (in. Hg)"), 24, 33);
    Label3 = makeLabel(GroupBox4, QStringLiteral("dp"), 24, 56);
    ChemLabel1 = new TChemLabel(QStringLiteral("(in. H2O)"), GroupBox4);
    // A regular font of its own, not the group box's bold one.
    ChemLabel1->setFont(formFont());
    // Placed just right of Label3's "dp" at x 24, one pixel lower, so the two read as the single
    // caption "dp (in. H2O)".
    ChemLabel1->setGeometry(41, 57, 46, 18);
    Label5 = makeLabel(GroupBox4, QStringLiteral("Reference Temperature (\u00B0C)"), 24, 82);
    placeNumber(c.edtPbar, GroupBox4, {213, 28, 65, 21});
    placeNumber(c.edtDp, GroupBox4, {213, 52, 65, 21});
    placeNumber(c.edtRefTemp, GroupBox4, {213, 77, 65, 21});

    GroupBox3 =
        makeGroupBox(pnlAdvanced, QStringLiteral("At actual reservoir conditions"), {12, 126, 296, 97});
    Label10 =
        makeLabel(GroupBox3, QStringLiteral("Reservoir Flow (ml min") + perOne + QLatin1Char(')'), 24, 40);
    Label11 =
        makeLabel(GroupBox3, QStringLiteral("Reservoir Output (ng ml") + perOne + QLatin1Char(')'), 24, 66);
    placeNumber(c.edtSatFlow, GroupBox3, {213, 34, 65, 21});
    // This overrides placeNumber's right alignment for this one field.
    c.edtSatFlow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // place, not placeNumber, so edtSatConc keeps whatever alignment it already had.
    place(c.edtSatConc, GroupBox3, {213, 65, 65, 21});
    setTextColour(c.edtSatConc, Qt::black);

    Label12 = makeLabel(pnlAdvanced, QStringLiteral("Reservoir Output (ng min") + perOne + QLatin1Char(')'),
                        12, 235);
    Label8 = makeLabel(pnlAdvanced,
                       QStringLiteral("Uncorrected output concentration (ng l") + perOne + QLatin1Char(')'),
                       12, 261);
    Label9 = makeLabel(pnlAdvanced, QStringLiteral("Ratio"), 12, 287);
    // The two highlighted results, edtDilutedOput and edtSaturator, are bold with red text.
    placeNumber(c.edtSaturator, pnlAdvanced, {224, 231, 65, 21});
    setBold(c.edtSaturator);
    setTextColour(c.edtSaturator, Qt::red);
    placeNumber(c.edtUncorrectedOput, pnlAdvanced, {224, 257, 65, 21});
    placeNumber(c.edtRatio, pnlAdvanced, {224, 283, 65, 21});
    // The line runs at y 311 to 312, between the Ratio row and btnDefault.
    Bevel2 = makeTopLine(pnlAdvanced, {13, 311, 295, 11});
    btnDefault = makeButton(pnlAdvanced, QStringLiteral("&Default"), {232, 321, 75, 25});
    btnDefault->setToolTip(QStringLiteral("Load Default"));

    // The button row below the pages.
    btnCalculate = makeButton(form, QStringLiteral("Ca&lculate"), {places.btnCalculateLeft, 380, 65, 25});
    setBold(btnCalculate);
    btnCalculate->setToolTip(QStringLiteral("Diluted Output Concentration"));
    btnAbout = makeButton(form, QStringLiteral("A&bout"), {183, 380, 65, 25},
                          QStringLiteral(":/pelzot/images/about.png"));
    // Close is created here but stored in the calculator, not in these pages.
    c.btnClose = makeButton(form, QStringLiteral("&Close"), {254, 380, 65, 25},
                            QStringLiteral(":/pelzot/images/close.png"));
}

// Both pages share one rectangle and are opaque, so the one raised last is the only one visible.
// The Variables page is in front until this is first called, because it was made last.
void CalculatorPages::showPage(int tab)
{
    if (tab == 0)
        pnlVariables->raise();
    else if (tab == 1)
        pnlAdvanced->raise();
}

} // namespace pelzot
