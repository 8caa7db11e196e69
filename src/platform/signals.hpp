#pragma once

// The signals that end the program. SIGHUP and SIGTERM, and a terminal that reached the end of
// its input, only ask for the end: the event loop takes it up outside the signal handler, so
// that the texts can be rescued first, and a second signal cannot cut that short. A crash
// (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) ends the program at once, after the crash rescue.
namespace pelto {

// The signal that asked for the end; 0 while none did. Async-signal-safe.
int endRequest();
// Records the request and wakes the event loop. Async-signal-safe.
void requestEnd(int sig);
// The descriptor written to on every request, so that a waiting poll() wakes up; -1 for none.
void setEndWakeFd(int fd);
// Whether the program takes up end requests itself; without that, the terminal ends the
// program as the signal would at once.
void setEndRequestsTaken(bool taken);
bool endRequestsTaken();

// Called by the handler of a crash signal before the program ends. It may make only
// async-signal-safe calls.
using CrashRescue = void (*)();
void setCrashRescue(CrashRescue rescue);
// Async-signal-safe. Runs once: a thread that crashes while another rescues waits for the end.
void runCrashRescue();
// Whether a crash rescue began: what it reads must then stay as it is.
bool crashRescueStarted();

// From now on a crash on any thread gives the terminal back (putBackTerminal, async-signal-safe,
// may be null), runs the crash rescue and ends the program by the signal.
void installCrashHandlers(void (*putBackTerminal)());
void removeCrashHandlers();

// Ends the program by the signal's default action (a caller learns that it was killed by it).
[[noreturn]] void endBySignal(int sig);

}  // namespace pelto
