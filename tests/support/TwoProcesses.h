#pragma once
// The same work in two processes at once, a forked child and the test's own: what two games on one
// machine do to the files they share.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// Runs work("child.") in a forked child and work("parent.") here at the same time, then waits for
// the child, which must end cleanly. Call it inside ASSERT_NO_FATAL_FAILURE.
inline void InTwoProcesses(const std::function<void(const char* prefix)>& work) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        work("child.");
        ::_exit(0);
    }
    work("parent.");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace testsupport
