/*
 * Starts a helper thread for each signal and checks the signal mask inside it and, afterwards, in
 * the thread that started it.
 */
#include "platform/helper_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

namespace pelto {
namespace {

bool blocks(int signal) {
    sigset_t mask;
    // With a null set the call changes nothing and only reads the calling thread's mask.
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

// Signals from outside go to the main thread; a fault is taken where it happens.
TEST(HelperThread, HoldsBackTheSignalsFromOutsideOnlyAndTheStarterTakesThemAgain) {
    ASSERT_FALSE(blocks(SIGTERM));
    const struct {
        int sig;
        bool heldBack;
    } signals[] = {
        {SIGHUP, true},   {SIGTERM, true}, {SIGINT, true},   {SIGQUIT, true},
        {SIGWINCH, true}, {SIGCHLD, true}, {SIGSEGV, false}, {SIGBUS, false},
        {SIGFPE, false},  {SIGILL, false}, {SIGABRT, false},
    };
    for (const auto& s : signals) {
        // Starts as the wrong answer, so a body that never ran fails the check.
        bool onHelper = !s.heldBack;
        helperThread([&] { onHelper = blocks(s.sig); }).join();
        EXPECT_EQ(onHelper, s.heldBack) << s.sig;
        EXPECT_FALSE(blocks(s.sig)) << s.sig;
    }
}

}  // namespace
}  // namespace pelto
