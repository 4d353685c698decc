#pragma once
// Every message box of the program goes through one presenter, so that tests can record the boxes
// instead of waiting for a person to close them.

#include <QString>

class QWidget;

namespace pelzot {

enum class MessageKind { Error, Information };

struct MessageBoxRequest {
    MessageKind kind = MessageKind::Error;
    QString caption;
    QString text;
    // A modal box blocks its caller (while the event loop keeps running); a modeless one, such as
    // the About box, leaves the other windows usable while it is open.
    bool modal = true;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the box and returns when it has been closed.
    virtual void show(const MessageBoxRequest &request) = 0;
};

// The presenter in use: the Qt message boxes unless a test has installed its own.
MessagePresenter &messagePresenter();
// Installs a presenter; nullptr restores the Qt message boxes. The caller keeps ownership.
void setMessagePresenter(MessagePresenter *presenter);

// The presenter that shows real Qt message boxes: the error or information icon and one OK button.
class QtMessagePresenter : public MessagePresenter {
public:
    void show(const MessageBoxRequest &request) override;
};

} // namespace pelzot
