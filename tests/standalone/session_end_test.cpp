// The end of the desktop session ends PelzotCalc without recalculating or saving. The session
// manager's order to end reaches a Qt program as a Quit event to the application, which then closes
// every window; its own test program, since the event also ends the application's event loops.
#include "main_form_fixture.h"
#include "platform/float_edit.h"

#include <QEvent>

using namespace pelzot;
using pelzot::test::StandaloneForm;

namespace {

TEST_F(StandaloneForm, SessionEndClosesTheWindowWithoutSaving)
{
    writeSettings({"Temp=45"});
    const QByteArray before = settingsBytes();
    open();
    retype(form->edtTemp, QStringLiteral("50"));

    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
