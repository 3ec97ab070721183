// Start-up: creation handlers in order, a failing one shown at once, then the main window's
// activation handler once the loop runs.
#include "platform/app/failure.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/probe_form.h"
#include "tests/qt_print.h"

#include <QTimer>
#include <gtest/gtest.h>

using StartUp = ApplicationTest;

// The desktop D comes first and becomes the main form, so its activation is the last entry
// expected in the log.
TEST_F(StartUp, AFailingCreationHandlerIsShownAtOnceAndStartUpGoesOn)
{
    QStringList& log = ProbeForm::log;
    log.clear();
    NamedProbe<'D'>* desk = nullptr;
    NamedProbe<'A'>* a = nullptr;
    NamedProbe<'B'>* b = nullptr;

    Application->CreateForm(desk);
    // Runs once, inside the next CreateForm, which is A's; "create:A" is logged before it throws.
    ProbeForm::nextCreate = [&] {
        throw Failure("Cannot open file c:\\orvik\\md.kk");
        log << "rest of the creation handler";
    };
    // Armed before CreateForm(a), because the box is modal and that call returns only after the
    // box has been accepted.
    onNextModal([&](QWidget*) {
        const ErrorBoxSeen box = errorBoxOnTop();
        EXPECT_EQ(box.caption, "Orvik - Brisal");
        EXPECT_EQ(box.text, "Cannot open file c:\\orvik\\md.kk.");
        EXPECT_FALSE(desk->isVisible()) << "the box comes before the desktop";
        log << "box";
        acceptErrorBox();
    });
    Application->CreateForm(a);
    Application->CreateForm(b);
    // A throwing creation handler still leaves the form's reference set.
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(Application->MainForm(), desk);

    QTimer::singleShot(50, [] { Application->Terminate(); });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_EQ(log, QStringList({"create:D", "create:A", "box", "create:B", "activate:D"}));
}
