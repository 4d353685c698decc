#pragma once
// The results a modal dialog ends with, as its caller reads them from exec().

namespace pelzot {

enum ModalResult : int { ModalOk = 1, ModalCancel = 2, ModalAbort = 3 };

} // namespace pelzot
