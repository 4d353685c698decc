#pragma once
// The main form of PelzotCalcMB on a settings file of the test's own, shown and active, with every
// message box recorded and the port dialog of its start-up cancelled unless a test answers
// otherwise.

#include "calc/mb/main_form_mb.h"
#include "platform/float_edit.h"
#include "support/form_on_own_settings.h"
#include "support/port_dialog_answerer.h"

#include <QApplication>
#include <QTest>

namespace pelzot::test {

// Replaces a field's text as the user does: into the field, everything selected, typed over.
inline void type(FloatEdit *field, const QString &text)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// A key pressed on whatever has the focus.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

class MainFormMb : public FormOnOwnSettings<TfrmPelzotCalc> {
protected:
    QString settingsText() const { return QString::fromLatin1(settingsBytes()); }

    // Opens the form and waits until the port dialog of its first activation has been answered
    // and the form is active again.
    void open()
    {
        form = std::make_unique<TfrmPelzotCalc>(settingsFile());
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitFor([this] { return portDialog.answered() == 1; }, 5000));
        // The answerer gives the activation back once the dialog has gone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    PortDialogAnswerer portDialog;
};

} // namespace pelzot::test
