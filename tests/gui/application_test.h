#pragma once

#include "platform/app/application.h"
#include "tests/gui/modal_helper.h"

#include <gtest/gtest.h>
#include <memory>

// A fresh application object for each test; its windows go with it.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_ = std::make_unique<TApplication>();
        Application->Title = "Orvik - Brisal";
    }
    void TearDown() override
    {
        EXPECT_EQ(pendingModalActions(), 0) << "a window expected to be shown modally never came";
        app_.reset();
    }

private:
    std::unique_ptr<TApplication> app_;
};
