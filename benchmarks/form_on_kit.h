#pragma once
// PelzotCalcMB's main form in this process, on a settings file of its own and connected through
// COM1 to a simulated kit: its start-up port dialog is answered with OK, and once the kit has
// received the initial requests the form polls as the program does. Message boxes are recorded,
// not shown, so that nothing waits for a person while measuring.

#include "calc/mb/main_form_mb.h"
#include "support/com_port_links.h"
#include "support/kit_simulator.h"
#include "support/port_dialog_answerer.h"
#include "support/recorded_message_boxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>

namespace pelzot::benchmark {

class FormOnKit {
public:
    explicit FormOnKit(std::chrono::nanoseconds characterTime = {}) : kit(characterTime)
    {
        ports.link(1, kit.device());
        ports.install();
        answerer.setAnswer(test::PortDialogAnswerer::Answer::Ok);
        form = std::make_unique<TfrmPelzotCalc>(folder.filePath(QStringLiteral("Pelzot.ini")));
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitFor([this] { return kit.requests().size() >= initialRequests; }, 20000))
            throw std::runtime_error("the form did not connect to the kit");
        // The answerer gives the activation back once the dialog has gone.
        if (!QTest::qWaitForWindowActive(form.get()))
            throw std::runtime_error("the form did not become active");
    }

    ~FormOnKit() { form.reset(); }
    FormOnKit(const FormOnKit &) = delete;
    FormOnKit &operator=(const FormOnKit &) = delete;

    static constexpr std::size_t initialRequests = 11;

    test::KitSimulator kit;
    std::unique_ptr<TfrmPelzotCalc> form;

private:
    QTemporaryDir folder;
    test::ComPortLinks ports;
    test::PortDialogAnswerer answerer;
    test::RecordedMessageBoxes boxes;
};

} // namespace pelzot::benchmark
