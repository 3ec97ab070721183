// Without a display to reach, the taskbar operation returns quietly.
#include "platform/system/taskbar.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

class NoDisplay : public ::testing::TestWithParam<std::optional<std::string>> {};

TEST_P(NoDisplay, HideAndShowReturnSayingNothing)
{
    // Never the real screen, whatever the environment holds.
    if (GetParam())
        setenv("DISPLAY", GetParam()->c_str(), 1);
    else
        unsetenv("DISPLAY");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    hideTaskbar();
    showTaskbar();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Taskbar, NoDisplay,
                         ::testing::Values(std::nullopt, std::string(":4747"), std::string("garbage")));
