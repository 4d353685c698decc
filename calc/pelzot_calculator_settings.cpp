// The settings file of the calculator: the inputs between runs.

#include "calc/pelzot_calculator.h"

#include "platform/float_edit.h"
#include "platform/ini_file.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pelzot {

const QString SettingsSection = QStringLiteral("Pelzot");

namespace {

// The input fields, in the order they are read and written, with the text a missing key gives.
struct InputKey {
    const char *key;
    const char *defaultText;
    FloatEdit *TPelzotCalculator::*field;
};

constexpr InputKey InputKeys[] = {
    {"Temp", "40", &TPelzotCalculator::edtTemp},
    {"Pbar", "29.96", &TPelzotCalculator::edtPbar},
    {"Dp", "0", &TPelzotCalculator::edtDp},
    {"Flow", "6", &TPelzotCalculator::edtFlow},
    {"RefTemp", "20", &TPelzotCalculator::edtRefTemp},
    {"DilutionFlow", "10", &TPelzotCalculator::edtDilutionFlow},
};

} // namespace

void TPelzotCalculator::LoadSettings()
{
    const IniFile ini(settingsPath);
    // A text a field rejects ends the reading there: the error names the text, and the keys after
    // it keep what the form was made with.
    for (const InputKey &input : InputKeys)
        (this->*input.field)
            ->setNumberText(
                ini.ReadString(SettingsSection, QLatin1String(input.key), QLatin1String(input.defaultText)));
    AllowConcInputSetting = ini.ReadBool(SettingsSection, QStringLiteral("AllowConcInput"), false);
    LoadProgramSettings(ini);
}

void TPelzotCalculator::SaveSettings()
{
    IniFile ini(settingsPath);
    for (const InputKey &input : InputKeys)
        ini.WriteString(SettingsSection, QLatin1String(input.key), (this->*input.field)->Text());
    ini.WriteString(SettingsSection, QStringLiteral("DilutedOput"), edtDilutedOput->Text());
    ini.WriteString(SettingsSection, QStringLiteral("ReservoirOput"), edtSatConc->text());
    ini.WriteBool(SettingsSection, QStringLiteral("AllowConcInput"), cbxAllowInput->isChecked());
    // All nine keys in one replacement of the file, or none of them.
    ini.Flush();
}

} // namespace pelzot
