#pragma once
// What PelzotCalcMB knows of the kit's instruments between requests. The replies write it, the
// request sequences read it, and the settings file seeds the set-points at start-up. GUI thread only.

namespace pelzot {

struct KitState {
    // Full scale of each mass-flow controller in its capacity unit: its flow registers hold 32000
    // for it. 20 until the controller has told its own.
    float RFCapacity = 20.0f;
    float DFCapacity = 20.0f;
    // Set when the temperature controller confirms a step of its write-enable or write-disable
    // sequence; the sequence clears it once it has found it set.
    bool WriteAcknowledged = false;
    // The set-point last known for each instrument: saved with the inputs, read back from the
    // instrument, or written by Apply, whichever came last.
    double LastRFSetPoint = 0;
    double LastDFSetPoint = 0;
    double LastTempSetPoint = 0;
    // The reads of each instrument that got no reply since its display was last blanked.
    int RFFailCount = 0;
    int DFFailCount = 0;
    int TCFailCount = 0;
};

} // namespace pelzot
