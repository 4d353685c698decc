/*
 * Creates controls in one sequence: make the widget with its parent, copy the parent's font, then
 * style it and give it an absolute geometry. Fonts start from formFont, an 11-pixel regular sans,
 * and bold or underline is added to a copy of a widget's present font.
 */
#include "calc/form_controls.h"

#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace pelzot {

QFont sansFont(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    // Normal weight is set explicitly, so the result is never bold even if the family's default
    // is.
    font.setWeight(QFont::Normal);
    return font;
}

QFont formFont()
{
    return sansFont(11);
}

void setBold(QWidget *widget)
{
    QFont bold = widget->font();
    bold.setBold(true);
    widget->setFont(bold);
}

void setUnderlined(QWidget *widget)
{
    QFont underlined = widget->font();
    underlined.setUnderline(true);
    widget->setFont(underlined);
}

void inheritFont(QWidget *widget)
{
    // The widget must already have a parent; parentWidget() is dereferenced without a check.
    widget->setFont(widget->parentWidget()->font());
}

QLabel *makeLabel(QWidget *parent, const QString &caption, int left, int top)
{
    auto *label = new QLabel(caption, parent);
    inheritFont(label);
    label->move(left, top);
    // The size is set after the font, so it fits the caption as drawn in the inherited font.
    label->adjustSize();
    return label;
}

QGroupBox *makeGroupBox(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *box = new QGroupBox(caption, parent);
    inheritFont(box);
    // Bold is added to the parent's font, so a group box inside a page keeps that page's family
    // and size.
    setBold(box);
    box->setGeometry(geometry);
    return box;
}

QFrame *makePage(QWidget *parent, const QRect &geometry)
{
    auto *page = new QFrame(parent);
    inheritFont(page);
    page->setFrameStyle(QFrame::Panel | QFrame::Raised);
    page->setLineWidth(2);
    // Opaque, so that the page in front hides the one behind it.
    page->setAutoFillBackground(true);
    page->setGeometry(geometry);
    return page;
}

QFrame *makeTopLine(QWidget *parent, const QRect &geometry)
{
    auto *line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Raised);
    line->setGeometry(geometry.left(), geometry.top(), geometry.width(), 2);
    return line;
}

QPushButton *makeButton(QWidget *parent, const QString &caption, const QRect &geometry,
                        const QString &picture)
{
    auto *button = new QPushButton(caption, parent);
    inheritFont(button);
    button->setGeometry(geometry);
    // With auto-default, Enter on a focused button clicks it.
    button->setAutoDefault(true);
    if (!picture.isEmpty())
        button->setIcon(QIcon(picture));
    return button;
}

} // namespace pelzot
