#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "editor/text_buffer.hpp"

namespace pelto::bench {

// 100,000,000 bytes in 1,000,000 lines of words ending in CR LF, made once per run.
const std::string& hundredMegabyteText();

// A store bound to a file: it starts empty and follows the text in 4,096-byte steps.
class FileStore : public TextBuffer {
  public:
    FileStore() : TextBuffer(0) { initStore(); }
    bool resizeStore(int32_t n) override { return resizeStoreInSteps(n); }

    // Reads text into the top of the store, as loading a file does; false without memory.
    bool load(const std::string& text);
};

// Runs a shell command line once per iteration and reports the children's CPU time per
// iteration as the benchmark's counter "childSeconds" (the process's own time would miss it).
void runEachIteration(benchmark::State& state, const std::string& line);

}  // namespace pelto::bench
