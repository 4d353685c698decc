#include "calc/about_box.h"

#include "platform/message_boxes.h"

namespace pelzot {

QString aboutText()
{
    return QStringLiteral("Our thanks go to the analytical chemists and the metrology staff\n"
                          "of our partner calibration laboratory for their help in providing\n"
                          "the calculations and background information on which this calculator is based.");
}

void showAboutBox()
{
    messagePresenter().show({MessageKind::Information, QStringLiteral("Information"), aboutText(), false});
}

} // namespace pelzot
