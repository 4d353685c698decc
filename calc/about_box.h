#pragma once
// The About box of both calculators.

#include <QString>

namespace pelzot {

// The acknowledgement shown in the About box, three lines.
QString aboutText();

// Shows the About box: captioned "Information", the information icon, one OK button. It is
// modeless, so the main window stays usable while it is open; returns when it has been closed.
void showAboutBox();

} // namespace pelzot
