#pragma once
// The calculator part of the main forms: the two stacked pages with their group boxes, labels and
// the calculator's fields, the tab strip below the pages, and the buttons both programs have.

#include "calc/tab_strip.h"

#include <QColor>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace pelzot {

class TChemLabel;
class TPelzotCalculator;

// Where the two programs' forms differ.
struct CalculatorPlaces {
    int btnCalculateLeft;
    int groupBox1Top;
    int label7Top;
    int dilutedOputTop;
    int allowInputTop;
    QColor tabStripColour;
};

class CalculatorPages {
public:
    // Creates the controls on the form and places the calculator's fields on the pages. The
    // Variables page lies in front.
    CalculatorPages(QWidget *form, TPelzotCalculator &calculator, const CalculatorPlaces &places);

    // Brings the page of the tab to the front: 0 Variables, 1 Advanced; any other index nothing.
    void showPage(int tab);

    QFrame *pnlAdvanced;
    QFrame *pnlVariables;
    TabStrip *TabSet1;
    QFrame *Bevel1;
    QGroupBox *GroupBox1;
    QLabel *Label1;
    QLabel *Label4;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label14;
    QGroupBox *GroupBox4;
    QLabel *Label2;
    QLabel *Label3;
    TChemLabel *ChemLabel1;
    QLabel *Label5;
    QGroupBox *GroupBox3;
    QLabel *Label10;
    QLabel *Label11;
    QLabel *Label12;
    QLabel *Label8;
    QLabel *Label9;
    QFrame *Bevel2;
    QPushButton *btnDefault;
    QPushButton *btnCalculate;
    QPushButton *btnAbout;
    // btnClose is the calculator's (Enter in edtDilutionFlow sends the focus there); made here.
};

} // namespace pelzot
