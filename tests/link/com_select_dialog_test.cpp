/*
 * Tests the port selection dialog TfrmComSelect. It checks which ports its list shows from the
 * installed port map and the order of its probes. It also covers how a failing probe is reported
 * and the modal results of its buttons, keys and close box. Further tests cover its focus order,
 * its fixed layout, its placement over its owner and its fonts under a skin. Fixtures hold
 * RecordedMessageBoxes so that a test can check that no box, or a box with a given text, appeared.
 * runModal drives exec() with a user action queued on the event loop, so each key or click lands
 * on the shown modal dialog.
 */
#include "link/com_select_dialog.h"

#include "platform/errors.h"
#include "platform/modal_result.h"
#include "platform/skin_engine.h"
#include "support/com_port_links.h"
#include "support/pseudo_terminal.h"
#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pelzot {
namespace {

using test::ComPortLinks;
using test::PseudoTerminal;
using test::RecordedMessageBoxes;

// Reads the combo box entries in their listed order, for comparison with an expected list.
QStringList listedPorts(const TfrmComSelect &dialog)
{
    QStringList ports;
    for (int index = 0; index < dialog.PortsComboBox->count(); ++index)
        ports << dialog.PortsComboBox->itemText(index);
    return ports;
}

// Keys go to the active window only, so the test stops if the window never becomes active.
void activate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Shows the dialog modally, lets the "user" act once it is up and returns its modal result; a
// dialog the user fails to end is ended with -1 so that no test hangs.
int runModal(TfrmComSelect &dialog, const std::function<void()> &user)
{
    // A zero-time timer fires only once exec() runs its event loop, so the user acts on the dialog
    // while it is up and modal.
    QTimer::singleShot(0, &dialog, [&] {
        activate(dialog);
        user();
    });
    QTimer::singleShot(10000, &dialog, [&] { dialog.done(-1); });
    return dialog.exec();
}

// Pseudo-terminals linked as the given port numbers, links to missing devices as the `missing`
// numbers, installed as the program's port map.
class LinkedPorts {
public:
    // Terminals are held by unique_ptr, so growing the vector never moves or copies a
    // PseudoTerminal while its device is linked.
    explicit LinkedPorts(const std::vector<int> &numbers, const std::vector<int> &missing = {})
    {
        for (int number : numbers) {
            terminals.push_back(std::make_unique<PseudoTerminal>());
            links.link(number, terminals.back()->device());
        }
        for (int number : missing)
            links.link(number, QStringLiteral("/dev/unplugged-adapter%1").arg(number));
        // Installed once, after every link is made, so the map the dialog reads holds all of them.
        links.install();
    }
    ComPortLinks links;
    std::vector<std::unique_ptr<PseudoTerminal>> terminals;
};

struct ListCase {
    std::vector<int> ports;
    QStringList listed;
};

// Each case gives the linked numbers and the list the dialog must show.
class ComSelectList : public ::testing::TestWithParam<ListCase> {
protected:
    RecordedMessageBoxes boxes;
};

TEST_P(ComSelectList, ListsExistingPortsOneToFiftyByNumberAndSelectsTheFirst)
{
    const LinkedPorts ports(GetParam().ports);
    const TfrmComSelect dialog(nullptr);
    EXPECT_EQ(listedPorts(dialog), GetParam().listed);
    EXPECT_EQ(dialog.PortsComboBox->currentIndex(), 0);
    EXPECT_EQ(dialog.PortsComboBox->currentText(), GetParam().listed.first());
    EXPECT_TRUE(boxes.boxes.empty());
}

// Numbers given as 12, 3, 1 are listed as COM1, COM3, COM12, and COM2 before COM10 shows that the
// list is sorted by number, not by text. Of 51, 50 and 100, only 50 is in the range one to fifty.
INSTANTIATE_TEST_SUITE_P(Ports, ComSelectList,
                         ::testing::Values(ListCase{{12, 3, 1}, {"COM1", "COM3", "COM12"}},
                                           ListCase{{10, 2}, {"COM2", "COM10"}},
                                           ListCase{{51, 50, 100}, {"COM50"}}));

class ComSelectDialog : public ::testing::Test {
protected:
    RecordedMessageBoxes boxes;
};

TEST_F(ComSelectDialog, LeavesOutMissingDevicesAndListsHeldPorts)
{
    // Port 3 links to a missing device and must be left out, while port 5, held open by a
    // QSerialPort, must be listed with its connection still open.
    const LinkedPorts ports({2, 5}, {3});
    QSerialPort connection(ports.terminals[1]->device());
    ASSERT_TRUE(connection.open(QIODevice::ReadWrite));
    const TfrmComSelect dialog(nullptr);
    EXPECT_EQ(listedPorts(dialog), QStringList({"COM2", "COM5"}));
    EXPECT_TRUE(connection.isOpen());
}

TEST_F(ComSelectDialog, EachOpeningListsThePortsAsTheyAreWithEveryDeviceKeepingItsNumber)
{
    const PseudoTerminal first;
    const PseudoTerminal second;
    const PseudoTerminal third;
    const PseudoTerminal fourth;
    ComPortLinks ports;
    // At first only the first terminal is reported, so it gets COM1.
    ports.install({first.device()});
    EXPECT_EQ(listedPorts(TfrmComSelect(nullptr)), QStringList{"COM1"});

    const struct {
        const char *what;
        QStringList reported;
        QStringList listed;
    } openings[] = {
        {"an adapter plugged in", {first.device(), second.device()}, {"COM1", "COM2"}},
        {"the first one pulled out", {second.device()}, {"COM2"}},
        {"a new one takes the lowest free number", {second.device(), third.device()}, {"COM2", "COM3"}},
        {"the first one back", {first.device(), second.device(), third.device()}, {"COM1", "COM2", "COM3"}},
    };
    // Each opening builds a new dialog after the reported devices change. Trace: first and second
    // hold 1 and 2, and pulling first leaves COM2 alone. Third then gets COM3 rather than the
    // vacant 1, because 1 stays kept for first's device, which gets COM1 back when it returns.
    for (const auto &opening : openings) {
        ports.setSystemDevices(opening.reported);
        EXPECT_EQ(listedPorts(TfrmComSelect(nullptr)), opening.listed) << opening.what;
    }

    // A link made meanwhile is listed, and goes when the name it points to goes, as an adapter's
    // name in /dev/serial/by-id goes when the adapter is pulled out.
    const QString byId = QDir(ports.folder()).filePath(QStringLiteral("usb-adapter"));
    ASSERT_TRUE(QFile::link(fourth.device(), byId));
    ports.link(7, byId);
    EXPECT_EQ(listedPorts(TfrmComSelect(nullptr)), QStringList({"COM1", "COM2", "COM3", "COM7"}));
    // With the name gone, the link for port 7 points nowhere, so COM7 drops out of the next
    // opening.
    ASSERT_TRUE(QFile::remove(byId));
    EXPECT_EQ(listedPorts(TfrmComSelect(nullptr)), QStringList({"COM1", "COM2", "COM3"}));
}

TEST_F(ComSelectDialog, ProbesEveryNumberOnceInAscendingOrder)
{
    std::vector<int> probed;
    // The second constructor argument replaces the real probe; this one records each number and
    // reports every port absent.
    const TfrmComSelect dialog(nullptr, [&](int number) {
        probed.push_back(number);
        return false;
    });
    // The numbers 1 to 50, each once and in ascending order.
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(probed, expected);
}

TEST_F(ComSelectDialog, WithoutPortsOkEndsWithOkAndAnEmptyText)
{
    ComPortLinks noPorts;
    noPorts.install();
    TfrmComSelect dialog(nullptr);
    EXPECT_EQ(dialog.PortsComboBox->count(), 0);
    EXPECT_EQ(dialog.PortsComboBox->currentIndex(), -1);
    // With an empty list, Return still ends the dialog with ModalOk, and the chosen text is then
    // empty.
    EXPECT_EQ(runModal(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); }), ModalOk);
    EXPECT_EQ(dialog.PortsComboBox->currentText(), QString());
}

TEST_F(ComSelectDialog, FailingProbeIsReportedAndThePortsFoundSoFarStay)
{
    std::vector<int> probed;
    // The probe throws on port 5, after it has found ports 1 and 3.
    const TfrmComSelect dialog(nullptr, [&](int number) {
        probed.push_back(number);
        if (number == 5)
            throw EModbusError(QStringLiteral("Port probe failed"));
        return number == 1 || number == 3;
    });
    // One box, whose text ends in a full stop that the exception's message lacks; probing stops at
    // 5, and the two ports found so far stay listed.
    EXPECT_EQ(boxes.texts(), QStringList({"Port probe failed."}));
    EXPECT_EQ(probed.back(), 5);
    EXPECT_EQ(listedPorts(dialog), QStringList({"COM1", "COM3"}));
    // The probe never finished, so no entry was chosen for the user.
    EXPECT_EQ(dialog.PortsComboBox->currentIndex(), -1);
}

// Members are built in declaration order, so the ports are linked before the dialog probes them,
// and the dialog lists COM1 and COM4.
class ComSelectKeys : public ::testing::Test {
protected:
    RecordedMessageBoxes boxes;
    LinkedPorts ports{{1, 4}};
    TfrmComSelect dialog{nullptr};
};

TEST_F(ComSelectKeys, ButtonsAndCloseBoxGiveTheirResults)
{
    // One dialog runs three times: OK keeps the first entry, the Cancel button gives ModalAbort
    // and the close box gives ModalCancel.
    EXPECT_EQ(runModal(dialog, [&] { QTest::mouseClick(dialog.OkBtn, Qt::LeftButton); }), ModalOk);
    EXPECT_EQ(dialog.PortsComboBox->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(runModal(dialog, [&] { QTest::mouseClick(dialog.AbortBtn, Qt::LeftButton); }), ModalAbort);
    EXPECT_EQ(runModal(dialog, [&] { dialog.close(); }), ModalCancel);
}

TEST_F(ComSelectKeys, EnterPressesOkAlsoFromTheList)
{
    // Focus starts on OK, so the keypad Enter presses it.
    EXPECT_EQ(runModal(dialog, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter); }),
              ModalOk);
    // Two tabs lead from OK past Cancel to the list, Down picks COM4, and Return from the list
    // still ends with ModalOk.
    const int result = runModal(dialog, [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dialog.PortsComboBox);
        QTest::keyClick(dialog.PortsComboBox, Qt::Key_Down);
        QTest::keyClick(dialog.PortsComboBox, Qt::Key_Return);
    });
    EXPECT_EQ(result, ModalOk);
    EXPECT_EQ(dialog.PortsComboBox->currentText(), QStringLiteral("COM4"));
}

TEST_F(ComSelectKeys, EscClosesNothingEvenWhereItFoldsUpTheList)
{
    bool stayedOpen = false;
    // Escape goes first to the focused button, then to the closed list, then to the open popup,
    // where it only folds up the list; the dialog's visibility is taken before OK ends it.
    const int result = runModal(dialog, [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        dialog.PortsComboBox->setFocus();
        QTest::keyClick(dialog.PortsComboBox, Qt::Key_Escape);
        dialog.PortsComboBox->showPopup();
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        stayedOpen = dialog.isVisible();
        QTest::mouseClick(dialog.OkBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, ModalOk);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ComSelectKeys, FocusStartsOnOkAndTabRunsOkCancelList)
{
    activate(dialog);
    std::vector<QWidget *> visited{QApplication::focusWidget()};
    // Three tabs from OK come back to OK, so the chain has exactly these three stops.
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget *> expected{dialog.OkBtn, dialog.AbortBtn, dialog.PortsComboBox, dialog.OkBtn};
    EXPECT_EQ(visited, expected);
}

TEST_F(ComSelectKeys, DesignMatchesTheForm)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Port"));
    // Equal minimum and maximum sizes fix the dialog at 220 by 131.
    EXPECT_EQ(dialog.minimumSize(), QSize(220, 131));
    EXPECT_EQ(dialog.maximumSize(), QSize(220, 131));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(dialog.font().pixelSize(), 11);

    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Please choose an RS-485 serial port"));
    EXPECT_EQ(dialog.Bevel1->geometry(), QRect(8, 8, 201, 47));
    const QRect label = dialog.Label2->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(21, 23));
    EXPECT_EQ(label.height(), 13);
    // At least the form's width of 172, and wide enough for the whole text in the dialog's font.
    EXPECT_GE(label.width(),
              std::max(172, dialog.Label2->fontMetrics().horizontalAdvance(dialog.Label2->text())));
    // The label must lie inside the bevel's contents, in the dialog's coordinates.
    EXPECT_TRUE(dialog.Bevel1->contentsRect().translated(dialog.Bevel1->pos()).contains(label));
    EXPECT_EQ(dialog.Bevel1->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(dialog.OkBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.OkBtn->geometry(), QRect(8, 95, 85, 27));
    EXPECT_TRUE(dialog.OkBtn->isDefault());
    EXPECT_EQ(dialog.AbortBtn->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.AbortBtn->geometry(), QRect(124, 95, 85, 27));
    EXPECT_FALSE(dialog.AbortBtn->isDefault());
    EXPECT_EQ(dialog.PortsComboBox->geometry(), QRect(8, 64, 201, 21));
    EXPECT_FALSE(dialog.PortsComboBox->isEditable());
}

TEST(ComSelectPlacement, OpensCentredOverItsOwner)
{
    RecordedMessageBoxes boxes;
    ComPortLinks noPorts;
    noPorts.install();
    QWidget owner;
    // The owner is placed away from the screen's corner and made active, so the centring can be
    // measured against it.
    owner.setGeometry(150, 120, 640, 480);
    activate(owner);
    TfrmComSelect dialog(&owner);
    QPoint offset;
    runModal(dialog, [&] {
        // Measured while the dialog is up, since its position is set only when it is shown.
        offset = dialog.geometry().center() - owner.geometry().center();
        dialog.done(ModalOk);
    });
    // Within four pixels in sum, which allows for rounding and the window frame.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

TEST(ComSelectUnderASkin, TheDialogsControlsKeepItsFontSoTheLabelShowsWhole)
{
    // PelzotCalcMB's skin is a style sheet on the application, which gives every control without a
    // font of its own the application's font.
    SkinEngine skin(QStringLiteral("longhorn.skin"));
    ASSERT_TRUE(skin.isLoaded());
    LinkedPorts ports{{1}};
    RecordedMessageBoxes boxes;
    TfrmComSelect dialog{nullptr};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Each control must carry the dialog's font, not the font that the skin's style sheet gives
    // the application.
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             dialog.Label2, dialog.OkBtn, dialog.AbortBtn, dialog.PortsComboBox})
        EXPECT_EQ(control->font(), dialog.font()) << control->objectName().toStdString();
    const QRect label = dialog.Label2->geometry();
    EXPECT_GE(label.width(), dialog.Label2->fontMetrics().horizontalAdvance(dialog.Label2->text()));
    EXPECT_TRUE(dialog.rect().contains(label));
    // Clears the skin's style sheet so that later tests in the same process start without it.
    qApp->setStyleSheet(QString());
}

} // namespace
} // namespace pelzot
