#include "calc/calc_resources.h"

#include <QtGlobal>

// Outside any namespace: the resource's registration function is a global one.
static void initPelzotImages()
{
    Q_INIT_RESOURCE(pelzot_images);
}

namespace pelzot {

void initCalcResources()
{
    initPelzotImages();
}

} // namespace pelzot
