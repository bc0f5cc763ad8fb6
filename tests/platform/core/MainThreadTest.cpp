/*
 * Checks that functions given to MainThread::Post wait in a queue and run once, in the next frame,
 * on the thread that steps the world.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/MainThread.h"
#include "support/WorldFixture.h"

namespace {

class MainThreadTest : public Testing::WorldFixture {};

TEST_F(MainThreadTest, TasksFromAWorkerRunInTheNextFrameOnTheMainThread) {
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] { Engine::MainThread::Post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
    // After the join the task has surely been posted, and the empty list shows the worker did not
    // run it itself.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    Step();
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    Step();
    EXPECT_EQ(ranOn.size(), 1u) << "a task runs once";
}

TEST_F(MainThreadTest, TaskPostedByATaskWaitsForTheFollowingFrame) {
    int second = 0;
    // A frame runs the tasks queued before it; otherwise a task that keeps posting itself could
    // hold the frame for ever.
    Engine::MainThread::Post([&] { Engine::MainThread::Post([&] { ++second; }); });
    Step();
    EXPECT_EQ(second, 0);
    Step();
    EXPECT_EQ(second, 1);
}

}  // namespace
