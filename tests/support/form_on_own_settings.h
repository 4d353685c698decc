#pragma once
// A main form on a settings file of the test's own, shown and active, with every message box
// recorded: the common ground of both programs' form tests.

#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace pelzot::test {

template <typename Form> class FormOnOwnSettings : public ::testing::Test {
protected:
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

    QWidget *focused() const { return QApplication::focusWidget(); }

    QTemporaryDir folder;
    RecordedMessageBoxes boxes;
    std::unique_ptr<Form> form;
};

} // namespace pelzot::test
