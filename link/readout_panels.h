#pragma once
// The three instrument panels of PelzotCalcMB's readout group: the reservoir-flow and the
// dilution-flow controller and the reservoir's temperature controller, side by side below the
// group's labels. Their set-point rows stay hidden and no set event is bound; the owner binds
// OnUpdate where it needs it.

#include "link/cal3300rs485.h"
#include "link/elflow_mfc.h"

class QWidget;

namespace pelzot {

struct ReadoutPanels {
    // Makes the panels as children of the group box, as the form lays them out.
    explicit ReadoutPanels(QWidget *groupBox2);

    TELflowMfc *ELflowMfcRF;
    TELflowMfc *ELflowMfcDF;
    TCal3300rs485 *Cal33PZtemp;
};

} // namespace pelzot
