/*
 * Builds the caption and text of the default error box and shows it through the message presenter,
 * swallowing any error the presenter throws.
 */
#include "platform/event_guard.h"

#include "platform/errors.h"
#include "platform/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pelzot {

QString applicationTitle()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString errorBoxText(const QString &message)
{
    // "Overflow" gains a full stop, while "Done." stays as it is, because '.' does not sort after
    // itself.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString &message) noexcept
{
    try {
        messagePresenter().show({MessageKind::Error, applicationTitle(), errorBoxText(message), true});
    } catch (...) {
        // The error box is the last resort: there is nobody left to tell.
    }
}

void showErrorBox(const std::exception &error) noexcept
{
    // The program's own errors give their QString message; any other exception's what() is read in
    // the local 8-bit encoding.
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        showErrorBox(own->message());
    else
        showErrorBox(QString::fromLocal8Bit(error.what()));
}

} // namespace pelzot
