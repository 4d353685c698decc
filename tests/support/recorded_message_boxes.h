#pragma once
// Records every message box instead of showing it; installed for the lifetime of the object.

#include "platform/message_boxes.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace pelzot::test {

class RecordedMessageBoxes : public MessagePresenter {
public:
    RecordedMessageBoxes() { setMessagePresenter(this); }
    ~RecordedMessageBoxes() override { setMessagePresenter(nullptr); }
    RecordedMessageBoxes(const RecordedMessageBoxes &) = delete;
    RecordedMessageBoxes &operator=(const RecordedMessageBoxes &) = delete;

    void show(const MessageBoxRequest &request) override
    {
        boxes.push_back(request);
        if (whileOpen)
            whileOpen(request);
    }

    // The texts of the boxes shown so far, in order.
    QStringList texts() const
    {
        QStringList result;
        for (const auto &box : boxes)
            result << box.text;
        return result;
    }

    void clear() { boxes.clear(); }

    std::vector<MessageBoxRequest> boxes;
    // Runs while a box is "open", for tests of what happens during a modal box.
    std::function<void(const MessageBoxRequest &)> whileOpen;
};

} // namespace pelzot::test
