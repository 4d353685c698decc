#pragma once
// Answers every port dialog as soon as it shows, as a user would: Cancel clicked, or Enter on the
// focused OK after an optional choice of port. Watches for the dialog for the lifetime of the object.
// Once a dialog has closed, its owner window is made active again, as a window manager does; the
// offscreen platform of the tests has none.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QDialog;

namespace pelzot::test {

class PortDialogAnswerer {
public:
    enum class Answer { Cancel, Ok };

    PortDialogAnswerer();

    void setAnswer(Answer answer) { answer_ = answer; }
    // Runs on the open dialog before it is answered, e.g. to choose a port or read its list.
    std::function<void(QDialog &dialog)> beforeAnswer;
    // How many dialogs were answered so far.
    int answered() const { return answered_; }

private:
    void answerOpenDialog();
    void activateOwner();

    QTimer watch_;
    Answer answer_ = Answer::Cancel;
    int answered_ = 0;
    // The window of the last dialog's owner.
    QPointer<QWidget> owner_;
};

} // namespace pelzot::test
