#pragma once
// A small skinning engine: a skin is a Qt style sheet kept in a file beside the program. Its first
// comment names the accent colours ("accent colours: #3f78b5 #9dbfe3"); ChangeSkinHue gives each of
// them another hue and keeps its saturation and brightness.
//
// Without a readable skin file the program keeps the plain look and nothing else changes.

#include <QString>
#include <QStringList>

namespace pelzot {

class SkinEngine {
public:
    // Loads the skin file named fileName from the program's folder and applies it to every window
    // of the application.
    explicit SkinEngine(const QString &fileName);

    bool isLoaded() const { return loaded_; }

    // Tints the skin's accent colours to the hue in degrees (any integer, taken modulo 360).
    // Does nothing when no skin is loaded.
    void ChangeSkinHue(int hue);

    // The style sheet with each accent colour turned to the hue.
    static QString tinted(const QString &styleSheet, int hue);

private:
    QString styleSheet_;
    bool loaded_ = false;
};

} // namespace pelzot
