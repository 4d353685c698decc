#pragma once
// The main form of PelzotCalcMB on a settings file of the test's own, shown and active, with every
// message box recorded.

#include "calc/mb/main_form_mb.h"
#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace pelzot::test {

class MainFormMb : public ::testing::Test {
protected:
    QString settingsFile() const { return folder.filePath(QStringLiteral("Pelzot.ini")); }

    // A settings file of lines in the section Pelzot, e.g. {"Temp=abc"}.
    void writeSettings(const QStringList &lines) const
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Pelzot]\r\n" + lines.join(QStringLiteral("\r\n")) + "\r\n").toLatin1());
    }

    QString settingsText() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // Makes the form (FormCreate runs), shows it (FormShow) and waits until it is the active window.
    void open()
    {
        form = std::make_unique<TfrmPelzotCalc>(settingsFile());
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget *focused() const { return QApplication::focusWidget(); }

    QTemporaryDir folder;
    RecordedMessageBoxes boxes;
    std::unique_ptr<TfrmPelzotCalc> form;
};

} // namespace pelzot::test
