#pragma once
// What the panel tests need to know of each kind of instrument panel, so that one test serves both.

#include "link/cal3300rs485.h"
#include "link/elflow_mfc.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace pelzot::test {

template <typename Panel> struct PanelKind;

template <> struct PanelKind<TELflowMfc> {
    static constexpr int hiddenHeight = 58;
    static constexpr int shownHeight = 95;
    static constexpr int decimals = 2;
    static QRect display() { return {1, 0, 52, 21}; }
    static QString logo() { return QStringLiteral("ELFLOW"); }
    static QPoint logoAt() { return {6, 22}; }
    static TNotifyEvent &setEvent(TELflowMfc &panel) { return panel.OnSetFlow; }
};

template <> struct PanelKind<TCal3300rs485> {
    static constexpr int hiddenHeight = 40;
    static constexpr int shownHeight = 77;
    static constexpr int decimals = 1;
    static QRect display() { return {0, 0, 54, 21}; }
    static QString logo() { return QStringLiteral("CAL3300"); }
    static QPoint logoAt() { return {0, 22}; }
    static TNotifyEvent &setEvent(TCal3300rs485 &panel) { return panel.OnSetTemp; }
};

using PanelTypes = ::testing::Types<TELflowMfc, TCal3300rs485>;

// A shown, active window holding one panel with its set-point row shown and enabled, the focus in
// its set-point edit.
template <typename Panel> class PanelWindow : public ::testing::Test {
protected:
    using Kind = PanelKind<Panel>;

    void SetUp() override
    {
        window.resize(80, 120);
        panel = new Panel(&window);
        panel->move(10, 10);
        panel->setAllowSetPoint(true);
        panel->setControlsEnabled(true);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit()->setFocus();
        ASSERT_TRUE(edit()->hasFocus());
    }

    auto *edit() const { return panel->SetPointEdit(); }
    TNotifyEvent &setEvent() { return Kind::setEvent(*panel); }

    QWidget window;
    Panel *panel = nullptr;
};

} // namespace pelzot::test
