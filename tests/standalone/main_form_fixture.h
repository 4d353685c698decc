#pragma once
// The main form of PelzotCalc on a settings file of the test's own, shown and active, with every
// message box recorded.

#include "standalone/main_form.h"
#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace pelzot::test {

class StandaloneForm : public ::testing::Test {
protected:
    using Form = standalone::TfrmPelzotCalc;

    QString settingsFile() const { return folder.filePath(QStringLiteral("Pelzot.ini")); }

    // A settings file of lines in the section Pelzot, e.g. {"Temp=abc"}.
    void writeSettings(const QStringList &lines) const
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Pelzot]\r\n" + lines.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    }

    QByteArray settingsBytes() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Makes the form (FormCreate runs), shows it (FormShow) and waits until it is the active window.
    void open()
    {
        form = std::make_unique<Form>(settingsFile());
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Replaces the text of a writable field as a user does: into the field, everything selected,
    // typed over.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // The close button of the title bar: the window system's close request, which Alt+F4 and the
    // window menu send too.
    void closeByTitleBar() const { form->windowHandle()->close(); }

    QWidget *focused() const { return QApplication::focusWidget(); }

    QTemporaryDir folder;
    RecordedMessageBoxes boxes;
    std::unique_ptr<Form> form;
};

// The file that a close writes from the default inputs with manual input off.
inline QByteArray defaultSettingsFile()
{
    return "[Pelzot]\r\nTemp=40\r\nPbar=29.96\r\nDp=0\r\nFlow=6\r\nRefTemp=20\r\nDilutionFlow=10\r\n"
           "DilutedOput=40.02\r\nReservoirOput=6.25E+01\r\nAllowConcInput=0\r\n";
}

} // namespace pelzot::test
