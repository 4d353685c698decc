/*
 * Builds PelzotCalcMB's main form on top of the shared calculator form and wires it to the
 * instrument link. The constructor creates the window, the readout and the tab order. After these
 * it creates the KitLink and the RequestSequences that read those controls, binds the buttons, and
 * runs FormCreate under the error guard. The link's Modbus callbacks, the flow controller's update
 * and the poll timer each call a named form method, which hands the work to link_ or sequences_.
 * Enter goes to Apply through both the key filter and keyPressEvent. The first time the window
 * becomes active, FormActivate is queued.
 */
#include "calc/mb/main_form_mb.h"

#include "link/cal3300rs485.h"
#include "link/elflow_mfc.h"
#include "platform/event_guard.h"
#include "platform/fitted_label.h"
#include "platform/float_edit.h"
#include "platform/ini_file.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace pelzot {

namespace {

// Calculate, GroupBox1, Label7, edtDilutedOput and cbxAllowInput sit here on this form; the tab
// strip is olive.
const CalculatorPlaces placesOnThisForm{39, 7, 133, 153, 179, QColor(0x80, 0x80, 0x00)};

// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

constexpr quint32 pollInterval = 500;

} // namespace

TfrmPelzotCalc::TfrmPelzotCalc(const QString &settingsFile)
    : CalculatorForm(settingsFile, placesOnThisForm), SkinEngine1(QStringLiteral("longhorn.skin"))
{
    // The order matters: createReadout makes btnApply, btnRefresh, btnComPort and the panels,
    // which setTabOrder and createLink then use.
    setUpWindow();
    createReadout();
    setTabOrder();
    createLink();
    bindClick(btnApply, [this] { btnApplyClick(); });
    bindClick(btnComPort, [this] { btnComPortClick(); });
    bindClick(btnRefresh, [this] { btnRefreshClick(); });
    // The filter and keyPressEvent both ask takeEnterForApply, so Enter behaves the same whichever
    // one sees it.
    setEnterFilter(this, [this](Qt::KeyboardModifiers modifiers) { return takeEnterForApply(modifiers); });
    // The first control of the tab order holds the focus when the window first becomes active.
    btnClose->setFocus();
    // This runs last, once the link, the sequences and every control exist.
    guarded([this] { FormCreate(); });
}

TfrmPelzotCalc::~TfrmPelzotCalc()
{
    VN_PZtimer.setEnabled(false);
    // Clearing the filter means no Enter reaches the form while it is being torn down.
    setEnterFilter(this, {});
}

void TfrmPelzotCalc::createLink()
{
    link_ = std::make_unique<KitLink>(ReadoutTargets{ELflowMfcRF, ELflowMfcDF, Cal33PZtemp, lblRflow,
                                                     lblDflow, edtFlow, edtDilutionFlow, edtTemp},
                                      kit);
    // The sequences hold *link_, so the link must be made first.
    sequences_ = std::make_unique<RequestSequences>(
        *link_, kit, VN_PZtimer,
        SequenceControls{this, btnComPort, btnRefresh, btnApply, edtFlow, edtDilutionFlow, edtTemp},
        CalculatorSteps{[this] { btnCalculateClick(); }, [this] { SaveSettings(); }});
    // The link's handlers, bound under their own names as the buttons' are.
    for (ModbusClient *client : {&link_->mcPelzotRF, &link_->mcPelzotDF, &link_->mcPelzotTC})
        client->OnHoldingRegistersRead = [this](ModbusClient &Sender, const TTransactionInfo &Info,
                                                std::uint16_t StartReg, std::uint16_t RegCount,
                                                const TRegValues &RegValues) {
            mcPelzotTCHoldingRegistersRead(Sender, Info, StartReg, RegCount, RegValues);
        };
    // Only the temperature controller's client reports single-register writes.
    link_->mcPelzotTC.OnSingleRegisterWrite = [this](ModbusClient &Sender, const TTransactionInfo &Info,
                                                     std::uint16_t RegAddr, std::uint16_t RegValue) {
        mcPelzotTCSingleRegisterWrite(Sender, Info, RegAddr, RegValue);
    };
    ELflowMfcDF->OnUpdate = [this](QObject *Sender) { ELflowMfcDFUpdate(Sender); };
    // This sets the interval only; the timer is switched on elsewhere.
    VN_PZtimer.setInterval(pollInterval);
    // A failing tick shows its error and polling goes on.
    VN_PZtimer.OnTimer = [this](QObject *) { guarded([this] { VN_PZtimerTimer(); }); };
}

void TfrmPelzotCalc::FormCreate()
{
    // The failure counters start at zero. The settings are loaded before the derived values are
    // calculated from them, and the skin hue is applied only after LoadSettings has read it. Apply
    // stays disabled until EnableApply is called.
    kit.DFFailCount = 0;
    kit.RFFailCount = 0;
    kit.TCFailCount = 0;
    LoadSettings();
    CalcReservoirFlow();
    CalcOutputConc();
    btnApply->setEnabled(false);
    SkinEngine1.ChangeSkinHue(SkinHueSetting);
}

void TfrmPelzotCalc::LoadProgramSettings(const IniFile &ini)
{
    // The last save wrote the fields whose values the instruments were then given.
    kit.LastDFSetPoint = ini.ReadFloat(SettingsSection, QStringLiteral("DilutionFlow"), 10.0);
    // Defaults if a key is missing: 6 ml/min reservoir flow, 10 l/min dilution flow, 40 °C
    // temperature.
    kit.LastRFSetPoint = ini.ReadFloat(SettingsSection, QStringLiteral("Flow"), 6.0);
    kit.LastTempSetPoint = ini.ReadFloat(SettingsSection, QStringLiteral("Temp"), 40.0);
    // Skin hue 132 is used if the key is missing.
    SkinHueSetting = ini.ReadInteger(SettingsSection, QStringLiteral("SkinHue"), 132);
}

void TfrmPelzotCalc::EnableApply()
{
    btnApply->setEnabled(true);
}

void TfrmPelzotCalc::placeOnFirstShow()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // This uses the whole screen, not its available area. For example, on a 1920×1080 screen with
    // a 340×440 frame, the window's top-left goes to (960−170, 540−220) = (790, 320).
    move(screen.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TfrmPelzotCalc::changeEvent(QEvent *event)
{
    CalculatorForm::changeEvent(event);
    // Only the first change that makes the window active goes on; deactivation and later
    // activations return here.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || activatedOnce_)
        return;
    activatedOnce_ = true;
    // After the activation has been handled to its end, not inside it: the port dialog is modal.
    QMetaObject::invokeMethod(
        this, [this] { guarded([this] { FormActivate(); }); }, Qt::QueuedConnection);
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
    // Shift, Ctrl and Alt block Apply, but the keypad Enter's KeypadModifier is not in the mask,
    // so it still clicks.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (!btnApply->isEnabled())
        return false;
    // click() emits clicked, so the handler bound through bindClick runs under its guard.
    btnApply->click();
    return true;
}

} // namespace pelzot
