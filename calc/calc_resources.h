#pragma once
// The pictures of the calculators (button pictures, program icons), kept as Qt resources under
// ":/pelzot/images/". The library holds them; this makes sure they are linked in and registered.

namespace pelzot {

void initCalcResources();

} // namespace pelzot
