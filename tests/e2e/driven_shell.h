/*
 * Starts the driver and returns from set-up once the desktop window is visible; send() doesn't
 * wait for a command's effect, so tests poll the window queries afterwards.
 */
#pragma once

#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

// The shell's window set run by shell_driver in a private X session, driven line by line.
class DrivenShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver = &x.start(SHELL_DRIVER);
        ASSERT_TRUE(waitFor([&] { return !desktop().isEmpty(); })) << "the desktop never came up";
    }
    void send(const QString& line)
    {
        driver->write((line + "\n").toUtf8());
        // QProcess buffers writes, so this pushes the line out without an event loop.
        driver->waitForBytesWritten(1000);
    }
    // Empty while no such window is visible, which SetUp polls on.
    QString desktop() const { return x.visibleWindows("Orvik System").value(0); }
    bool desktopAbove() const { return x.netWmState(desktop()).contains("_NET_WM_STATE_ABOVE"); }
    bool shown(const QString& title) const { return !x.visibleWindows(title).isEmpty(); }
    void clickDesktop() const { x.run("xdotool", {"mousemove", "900", "700", "click", "1"}); }

    XSession x;
    QProcess* driver = nullptr;
};
