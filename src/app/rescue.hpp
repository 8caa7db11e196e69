#pragma once

namespace pelto {

class EditorApp;

// Writes every modified text to its rescue file ("NAME.save" beside its file, else in the
// program's directory), gives the terminal back, names each rescue file on standard error and
// ends the program as the signal would have.
[[noreturn]] void rescueTextsAndEnd(EditorApp& app, int sig);

// Keeps ready what a crash rescue needs, so that the signal handler only has to write.
void prepareCrashRescue(EditorApp& app);
void stopCrashRescue();

}  // namespace pelto
