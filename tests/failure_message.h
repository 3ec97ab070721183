#pragma once

#include "platform/app/failure.h"

#include <QString>
#include <utility>

// The message an operation fails with, or an empty string when it does not fail.
template <class Operation, class... Arguments> QString failureOf(Operation&& operation, Arguments&&... arguments)
{
    try {
        std::forward<Operation>(operation)(std::forward<Arguments>(arguments)...);
    } catch (const Failure& failure) {
        return failure.message();
    }
    return {};
}
