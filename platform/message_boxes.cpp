/*
 * All message boxes go through one presenter. messagePresenter returns an installed one or a
 * function-static Qt presenter; setMessagePresenter only stores the raw pointer. The Qt presenter
 * returns only after the box is closed, whether modal or not.
 */
#include "platform/message_boxes.h"

#include <QEventLoop>
#include <QMessageBox>

namespace pelzot {

namespace {
MessagePresenter *installedPresenter = nullptr;
} // namespace

MessagePresenter &messagePresenter()
{
    static QtMessagePresenter qtPresenter;
    return installedPresenter ? *installedPresenter : qtPresenter;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    installedPresenter = presenter;
}

void QtMessagePresenter::show(const MessageBoxRequest &request)
{
    const auto icon = request.kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, request.caption, request.text, QMessageBox::Ok);
    if (request.modal) {
        box.exec();
        return;
    }
    // Modeless: the caller waits for the box, while every other window stays usable.
    box.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    // Both the box and the loop are locals, so this wait keeps them alive until the box is closed.
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec();
}

} // namespace pelzot
