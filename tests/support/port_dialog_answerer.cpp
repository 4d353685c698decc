#include "support/port_dialog_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace pelzot::test {

PortDialogAnswerer::PortDialogAnswerer()
{
    watch_.setInterval(5);
    QObject::connect(&watch_, &QTimer::timeout, [this] { answerOpenDialog(); });
    watch_.start();
}

void PortDialogAnswerer::answerOpenDialog()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->inherits("pelzot::TfrmComSelect") || !dialog->isVisible()) {
        activateOwner();
        return;
    }
    // The answer may open more event loops; the dialog is answered once.
    watch_.stop();
    if (beforeAnswer)
        beforeAnswer(*dialog);
    ++answered_;
    if (dialog->parentWidget())
        owner_ = dialog->parentWidget()->window();
    if (answer_ == Answer::Ok)
        QTest::keyClick(dialog->findChild<QPushButton *>(QStringLiteral("OkBtn")), Qt::Key_Return);
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("AbortBtn")), Qt::LeftButton);
    watch_.start();
}

void PortDialogAnswerer::activateOwner()
{
    // The platform deactivates the closing dialog only some events after it was answered.
    if (owner_ && owner_->isVisible() && !QApplication::activeModalWidget() && !QApplication::activeWindow())
        QApplication::setActiveWindow(owner_);
}

} // namespace pelzot::test
