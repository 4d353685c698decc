#include "standalone/program_icon.h"

// Outside any namespace: the resource's registration function is a global one.
static void initPelzotCalcImages()
{
    Q_INIT_RESOURCE(pelzotcalc_images);
}

namespace pelzot::standalone {

QIcon programIcon()
{
    initPelzotCalcImages();
    return QIcon(QStringLiteral(":/pelzotcalc/images/pelzotcalc.xpm"));
}

} // namespace pelzot::standalone
