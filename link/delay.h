#pragma once
// Waits while the GUI thread goes on handling its events.

#include <cstdint>

namespace pelzot {

// Waits `seconds` (0 to 3599) and `milliseconds` (0 to 999) on the monotonic clock while every
// event that reaches the GUI thread is handled, each to its end, nested dialogs and nested Delay
// calls included. The wait is never shorter than asked; a duration of 0 returns at once without
// handling any event. It sleeps until the next event or the deadline, so an idle wait costs no
// processor time. A request to quit does not cut it short. GUI thread only.
// Throws EConvertError "Invalid argument to time encode", before any wait, for 3600 seconds or
// more or 1000 milliseconds or more.
void Delay(std::uint16_t seconds, std::uint16_t milliseconds);

} // namespace pelzot
