#include "calc/mb/main_form_mb.h"

#include "calc/about_box.h"
#include "platform/event_guard.h"
#include "platform/float_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

namespace pelzot {

namespace {

// Calculate, GroupBox1, Label7, edtDilutedOput and cbxAllowInput sit here on this form; the tab
// strip is olive.
const CalculatorPlaces placesOnThisForm{39, 7, 133, 153, 179, QColor(0x80, 0x80, 0x00)};

bool isEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The busy cursor while Apply works; it is taken back also when a step of Apply fails.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

TfrmPelzotCalc::TfrmPelzotCalc(const QString &settingsFile)
    : QWidget(nullptr), TPelzotCalculator(this), CalculatorPages(this, *this, placesOnThisForm),
      SkinEngine1(QStringLiteral("longhorn.skin"))
{
    if (!settingsFile.isEmpty())
        settingsPath = settingsFile;
    setUpWindow();
    createReadout();
    setTabOrder();
    bindHandlers();
    // The first control of the tab order holds the focus when the window first becomes active.
    btnClose->setFocus();
    guarded([this] { FormCreate(); });
}

TfrmPelzotCalc::~TfrmPelzotCalc()
{
    setEnterFilter(this, {});
}

void TfrmPelzotCalc::bindHandlers()
{
    const auto bind = [this](QPushButton *button, auto handler) {
        connect(button, &QPushButton::clicked, this, [handler] { guarded(handler); });
    };
    bind(btnAbout, [this] { btnAboutClick(); });
    bind(btnClose, [this] { btnCloseClick(); });
    bind(btnApply, [this] { btnApplyClick(); });
    bind(btnCalculate, [this] { btnCalculateClick(); });
    bind(btnDefault, [this] { btnDefaultClick(); });
    connect(TabSet1, &QTabBar::currentChanged, this,
            [this](int tab) { guarded([this, tab] { TabSet1Change(tab); }); });
    setEnterFilter(this, [this](Qt::KeyboardModifiers modifiers) { return takeEnterForApply(modifiers); });
}

void TfrmPelzotCalc::FormCreate()
{
    DFFailCount = 0;
    RFFailCount = 0;
    TCFailCount = 0;
    LoadSettings(true);
    CalcReservoirFlow();
    CalcOutputConc();
    btnApply->setEnabled(false);
    SkinEngine1.ChangeSkinHue(SkinHueSetting);
}

void TfrmPelzotCalc::FormShow()
{
    cbxAllowInput->setChecked(AllowConcInputSetting);
}

void TfrmPelzotCalc::TabSet1Change(int NewTab)
{
    showPage(NewTab);
}

void TfrmPelzotCalc::btnAboutClick()
{
    showAboutBox();
}

void TfrmPelzotCalc::btnCloseClick()
{
    close();
}

void TfrmPelzotCalc::btnApplyClick()
{
    BusyCursor busy;
    btnApply->setEnabled(false);
    btnCalculateClick();
    SaveSettings();
    btnApply->setEnabled(true);
}

void TfrmPelzotCalc::showEvent(QShowEvent *event)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        move(screen.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
        guarded([this] { FormShow(); });
    }
    QWidget::showEvent(event);
}

void TfrmPelzotCalc::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(*event) && takeEnterForApply(event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmPelzotCalc::takeEnterForApply(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (!btnApply->isEnabled())
        return false;
    btnApply->click();
    return true;
}

} // namespace pelzot
