#pragma once
// Whether a numbered serial port exists, asked the way an operator means it: a port that someone
// else holds open exists too.

#include <QString>

namespace pelzot {

// The device path of port `number` under the program's port map, or "" when it has none.
QString PortDeviceName(int number);

// True when port `number` exists, free or held by someone else; 0 gives false without a probe.
// A free port is opened for reading and writing, without becoming the controlling terminal and
// without waiting for a carrier, and closed at once, so the probe leaves no port open.
bool ProbeComPort(int number);

} // namespace pelzot
