#pragma once
// Tells whether the desktop session is ending.
//
// When the user logs off or shuts down, the session manager first asks the program to commit its
// data (QGuiApplication::commitDataRequest), which the program leaves unanswered: a log-off may
// still be cancelled then. When the session really ends, the session manager's order to end
// arrives as a Quit event to the application, which then closes every window. This watch sees that
// event before the application acts on it, so that the closes that follow can be told from the
// user's: from then on ending() is true.

#include <QObject>

namespace pelzot::standalone {

class SessionEndWatch : public QObject {
    Q_OBJECT
public:
    // Watches the application object, which must exist.
    SessionEndWatch();

    bool ending() const { return ending_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ending_ = false;
};

} // namespace pelzot::standalone
