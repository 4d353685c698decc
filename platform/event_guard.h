#pragma once
// The application's default error box and the guard that keeps every exception away from Qt.
//
// Every handler that Qt calls (events, signals, timers) runs its body through guarded(): an error
// that leaves the body is shown in the default error box and the program goes on.

#include <QString>
#include <exception>
#include <utility>

namespace pelzot {

// The program's title: the program file's name without folder and extension, its first letter in
// upper case and the rest in lower case ("Pelzotcalcmb"). Neither program sets a title of its own.
QString applicationTitle();

// The text of the default error box: the message, with a full stop added when its last character
// sorts after "." (letters and digits do).
QString errorBoxText(const QString &message);

// Shows the default error box for an error: its message, the error icon, one OK button, the
// application's title as caption. Never throws.
void showErrorBox(const std::exception &error) noexcept;
void showErrorBox(const QString &message) noexcept;

template <typename Body> void guarded(Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &error) {
        showErrorBox(error);
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown error"));
    }
}

} // namespace pelzot
