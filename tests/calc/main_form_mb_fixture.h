#pragma once
// The main form of PelzotCalcMB on a settings file of the test's own, shown and active, with every
// message box recorded.

#include "calc/mb/main_form_mb.h"
#include "support/form_on_own_settings.h"

namespace pelzot::test {

class MainFormMb : public FormOnOwnSettings<TfrmPelzotCalc> {
protected:
    QString settingsText() const { return QString::fromLatin1(settingsBytes()); }
};

} // namespace pelzot::test
