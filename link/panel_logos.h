#pragma once
// The pictures of the instruments that the panels show under their displays, made anew each time
// they are asked for, as a bitmap resource of the program is loaded.

#include <QImage>
#include <QString>

namespace pelzot {

// "ELFLOW" (42 x 36, a mass-flow controller on the mass-flow panel's silver) or "CAL3300" (52 x 18,
// the temperature controller's keys under its name, on teal). Throws Exception "Resource <name> not
// found" for any other name.
QImage panelLogo(const QString &resourceName);

} // namespace pelzot
