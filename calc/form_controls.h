#pragma once
// Makers of the calculators' static controls: each control is placed at its absolute position
// (left, top, width, height relative to its parent), as the forms are laid out.

#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace pelzot {

// The sans font every machine of ours has (Liberation Sans), at a pixel height, not bold.
QFont sansFont(int pixelSize);
// The font of the forms and of every control that sets none of its own.
QFont formFont();

// Makes the widget's present font bold (underlined) and its own.
void setBold(QWidget *widget);
void setUnderlined(QWidget *widget);

// Gives the widget its parent's font as its own. Every control gets its font this way, so that it
// keeps it under a skin's style sheet, which would otherwise give it the application's font.
void inheritFont(QWidget *widget);

// A label sized to its caption, in the font of its parent.
QLabel *makeLabel(QWidget *parent, const QString &caption, int left, int top);
// A group box with a bold caption; the controls placed in it take its bold font.
QGroupBox *makeGroupBox(QWidget *parent, const QString &caption, const QRect &geometry);
// A framed page; pages lie on top of each other, and the one raised last is in front.
QFrame *makePage(QWidget *parent, const QRect &geometry);
// A raised line along the top edge of the given rectangle.
QFrame *makeTopLine(QWidget *parent, const QRect &geometry);
// A push button; Enter or Space on it while it has the focus clicks it. The picture is a resource
// path, empty for none.
QPushButton *makeButton(QWidget *parent, const QString &caption, const QRect &geometry,
                        const QString &picture = {});

} // namespace pelzot
