#include "link/readout_panels.h"

#include "link/kit_addresses.h"

namespace pelzot {

namespace {

// The form's settings of a flow panel, in the order the form applies them; its caption and value
// are left as made, so the display starts empty.
TELflowMfc *flowPanel(QWidget *groupBox, int left, quint8 serverAddress)
{
    auto *panel = new TELflowMfc(groupBox);
    panel->setGeometry(left, 46, 54, 58);
    panel->setVisible(true);
    panel->setOnColor(Qt::green);
    panel->setSetPoint(20);
    panel->setAllowSetPoint(false);
    panel->setControlsEnabled(false);
    panel->setDecimalPlaces(2);
    panel->setSetPointMax(100);
    panel->setSetPointMin(0);
    panel->setDefaultSP(0);
    panel->setServerAddress(serverAddress);
    return panel;
}

// The temperature panel: its limits become the edit's bounds; the set-point 20 it was made with
// stays, so the edit stays empty.
TCal3300rs485 *temperaturePanel(QWidget *groupBox)
{
    auto *panel = new TCal3300rs485(groupBox);
    panel->setGeometry(220, 46, 54, 40);
    panel->setVisible(true);
    panel->setAllowSetPoint(false);
    panel->setControlsEnabled(false);
    panel->setOnColor(Qt::green);
    panel->setDecimalPlaces(1);
    panel->setSetPointMin(30);
    panel->setSetPointMax(60);
    panel->setSetPoint(20);
    panel->setSetBand(0);
    panel->setDefaultSP(0);
    panel->setServerAddress(kit_addresses::temperature);
    return panel;
}

} // namespace

ReadoutPanels::ReadoutPanels(QWidget *groupBox2)
    : ELflowMfcRF(flowPanel(groupBox2, 52, kit_addresses::reservoirFlow)),
      ELflowMfcDF(flowPanel(groupBox2, 136, kit_addresses::dilutionFlow)),
      Cal33PZtemp(temperaturePanel(groupBox2))
{
}

} // namespace pelzot
