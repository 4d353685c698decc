/*
 * Fills the whole strip with its own colour before the base class paints the tabs over it.
 */
#include "calc/tab_strip.h"

#include "platform/event_guard.h"

#include <QPainter>

namespace pelzot {

TabStrip::TabStrip(QWidget *parent, const QColor &background) : QTabBar(parent), background_(background) {}

void TabStrip::paintEvent(QPaintEvent *event)
{
    guarded([&] {
        QPainter(this).fillRect(rect(), background_);
        QTabBar::paintEvent(event);
    });
}

} // namespace pelzot
