#pragma once

#include <chrono>

// Work that ending the process from outside its event loop waits for, as cutting it off would lose
// what the user owns: a save cut short leaves the new text unsaved, or a file rewritten in place
// half old and half new. It is under way while this lives.
class UnfinishedWork {
public:
    UnfinishedWork();
    ~UnfinishedWork();
    UnfinishedWork(const UnfinishedWork&) = delete;
    UnfinishedWork& operator=(const UnfinishedWork&) = delete;
};

// Ends the process with `code` once no unfinished work is under way, or after `longest` all the
// same; no work begins meanwhile. From any thread.
[[noreturn]] void endProcessAfterUnfinishedWork(int code, std::chrono::milliseconds longest);
