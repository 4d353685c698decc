#pragma once
// Answers every port dialog as soon as it shows, as a user would: Cancel clicked, or Enter on the
// focused OK after an optional choice of port. Watches for the dialog for the lifetime of the object.

#include <QTimer>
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

    QTimer watch_;
    Answer answer_ = Answer::Cancel;
    int answered_ = 0;
};

} // namespace pelzot::test
