#include "link/com_select_dialog.h"

#include "platform/event_guard.h"
#include "platform/modal_result.h"
#include "platform/serial_port_map.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace pelzot {

namespace {

QPushButton *makeButton(QWidget *dialog, const char *name, const QString &caption, QRect geometry)
{
    auto *button = new QPushButton(caption, dialog);
    button->setFont(dialog->font());
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

TfrmComSelect::TfrmComSelect(QWidget *owner, PortProbe probe)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      probe(std::move(probe))
{
    setWindowTitle(QStringLiteral("Select Port"));
    setFixedSize(220, 131);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);
    QPalette colours = palette();
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        colours.setColor(role, Qt::black);
    setPalette(colours);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 201, 47);
    Label2 = new QLabel(QStringLiteral("Please choose an RS-485 serial port"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // A font of its own: under the skin's style sheet a control would take the application's font
    // instead of the dialog's.
    Label2->setFont(font);
    // A label fits its text, so a font wider than the design's widens it rather than cutting it.
    Label2->setGeometry(21, 23, std::max(172, Label2->sizeHint().width()), 13);

    // Created in tab order: OK, Cancel, the list.
    OkBtn = makeButton(this, "OkBtn", QStringLiteral("OK"), QRect(8, 95, 85, 27));
    OkBtn->setDefault(true);
    AbortBtn = makeButton(this, "AbortBtn", QStringLiteral("Cancel"), QRect(124, 95, 85, 27));
    PortsComboBox = new QComboBox(this);
    PortsComboBox->setFont(font);
    PortsComboBox->setObjectName(QStringLiteral("PortsComboBox"));
    PortsComboBox->setEditable(false);
    PortsComboBox->setGeometry(8, 64, 201, 21);
    connect(OkBtn, &QPushButton::clicked, this, [this] { guarded([this] { done(ModalOk); }); });
    connect(AbortBtn, &QPushButton::clicked, this, [this] { guarded([this] { done(ModalAbort); }); });
    OkBtn->setFocus();

    guarded([this] { FormCreate(); });
}

void TfrmComSelect::FormCreate()
{
    // The ports as they are now: an adapter plugged in since the last dialog is listed too.
    programPortMap().rescan();
    for (int number = 1; number <= lastPort; ++number) {
        if (!probe(number))
            continue;
        PortsComboBox->addItem(QStringLiteral("COM%1").arg(number));
        // Qt selects a first entry on its own; the choice is made only once every port is probed,
        // so a probe that fails half-way leaves the list without a selection.
        PortsComboBox->setCurrentIndex(-1);
    }
    PortsComboBox->setCurrentIndex(0);
}

void TfrmComSelect::reject()
{
    guarded([this] { done(ModalCancel); });
}

void TfrmComSelect::keyPressEvent(QKeyEvent *event)
{
    guarded([this, event] {
        // No button has the cancel role, so Esc ends nothing.
        if (event->matches(QKeySequence::Cancel))
            event->accept();
        else
            QDialog::keyPressEvent(event);
    });
}

} // namespace pelzot
