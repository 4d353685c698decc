#pragma once
// Waits while the GUI thread goes on handling its events.

#include <chrono>
#include <cstdint>

namespace pelzot {

// The duration of a wait of `seconds` (0 to 3599) and `milliseconds` (0 to 999). Throws
// EConvertError "Invalid argument to time encode" for 3600 seconds or more or 1000 milliseconds
// or more.
std::chrono::milliseconds delayDuration(std::uint16_t seconds, std::uint16_t milliseconds);

// Waits the duration above, on the monotonic clock, while every event that reaches the GUI thread
// is handled, each to its end, nested dialogs and nested Delay calls included. The wait is never
// shorter than asked; a duration of 0 returns at once without handling any event. It sleeps until
// the next event or the deadline, so an idle wait costs no processor time, and a request to quit
// does not cut it short. Rejected arguments throw before any wait. GUI thread only.
void Delay(std::uint16_t seconds, std::uint16_t milliseconds);

} // namespace pelzot
