#pragma once
// The icon of PelzotCalc: a pocket calculator, one image of 32 x 32 pixels in 16 colours, kept as a
// Qt resource of the library.

#include <QIcon>

namespace pelzot::standalone {

QIcon programIcon();

} // namespace pelzot::standalone
