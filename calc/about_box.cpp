#include "calc/about_box.h"

#include "platform/message_boxes.h"

namespace pelzot {

QString aboutText()
{
    // Lines short enough for the box to show each unwrapped, also on a small screen, where the box
    // may take only half of the screen's width.
    return QStringLiteral("With thanks to the chemists of our partner laboratory\n"
                          "for their help in providing the calculations and the\n"
                          "background information on which it is based.");
}

void showAboutBox()
{
    messagePresenter().show({MessageKind::Information, QStringLiteral("Information"), aboutText(), false});
}

} // namespace pelzot
