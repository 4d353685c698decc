#pragma once
// The modal dialog that asks for the serial port of the RS-485 line. Creating it looks for the
// serial ports anew, probes COM1 to COM50 and lists those that exist, those in use included.

#include "link/com_port_probe.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace pelzot {

class TfrmComSelect : public QDialog {
    Q_OBJECT

public:
    using PortProbe = std::function<bool(int number)>;

    // Centred over `owner` when shown. The list is complete when the constructor returns.
    explicit TfrmComSelect(QWidget *owner, PortProbe probe = ProbeComPort);

    // The ports probed: 1 to this number.
    static constexpr int lastPort = 50;

    QLabel *Label2;
    QFrame *Bevel1;
    QPushButton *OkBtn;
    QPushButton *AbortBtn;
    // On OK its text is the chosen port ("COM3"), or empty when the list is empty.
    QComboBox *PortsComboBox;

    // Closing the window without a choice ends the dialog with ModalCancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();

    PortProbe probe;
};

} // namespace pelzot
