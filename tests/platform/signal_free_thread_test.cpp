/*
 * Checks that a thread from signalFreeThread runs with signals blocked while its starter's own
 * mask is as before afterwards.
 */
#include "platform/signal_free_thread.hpp"

#include <gtest/gtest.h>

namespace pelto {
namespace {

// With a null new mask, pthread_sigmask changes nothing and just reports the calling thread's
// mask, so the lambda must call this itself.
bool blocks(int signal) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

TEST(SignalFreeThread, TakesNoSignalWhileTheStarterTakesThemAgain) {
    ASSERT_FALSE(blocks(SIGTERM));
    bool hangUp = false, terminate = false, resize = false;
    signalFreeThread([&] {
        hangUp = blocks(SIGHUP);
        terminate = blocks(SIGTERM);
        resize = blocks(SIGWINCH);
    }).join();
    // Checked after join, which makes the thread's writes visible here.
    EXPECT_TRUE(hangUp);
    EXPECT_TRUE(terminate);
    EXPECT_TRUE(resize);
    EXPECT_FALSE(blocks(SIGTERM));
}

}  // namespace
}  // namespace pelto
