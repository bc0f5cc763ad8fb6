/*
 * Raises real signals in child processes to check the interrupt handlers. The first signal is
 * stored for InterruptSignal and the process keeps running; a second one ends it with exit code
 * 128 plus the signal number.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "platform/core/Application.h"

using Engine::Application;

namespace {

// Each case runs in a child process: the handlers and the signals must not touch the test runner.
class InterruptDeathTest : public testing::TestWithParam<int> {
protected:
    // The threadsafe style starts the test binary afresh for the child instead of merely forking
    // it.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(InterruptDeathTest, FirstSignalIsRecordedAndTheProcessCarriesOn) {
    const int sig = GetParam();
    // Code 7 means the stored signal matched and 1 that it did not; a process killed by the signal
    // would have no exit code and also fail.
    EXPECT_EXIT(
        {
            Application::InstallInterruptHandlers();
            std::raise(sig);
            _exit(Application::InterruptSignal() == sig ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
}

TEST_P(InterruptDeathTest, SecondSignalEndsTheProcessAtOnce) {
    const int sig = GetParam();
    // The first signal is fixed, so the exit code shows that the second one decides it: 130 for
    // SIGINT.
    EXPECT_EXIT(
        {
            Application::InstallInterruptHandlers();
            std::raise(SIGTERM);
            std::raise(sig);
            _exit(1);  // not reached
        },
        testing::ExitedWithCode(128 + sig), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptDeathTest, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

}  // namespace
