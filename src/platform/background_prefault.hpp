#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace pelto {

// How the caller fills a block: from its start upwards, or from its end downwards.
enum class Filling { upwards, downwards };

// Faults in the pages of a fresh block on a thread of its own, from the end the caller fills
// last, while the caller fills it. On a virtual machine the first touch of fresh memory costs
// more than reading a file into it; this way two processors share that cost. Filling meets
// populated pages half way; the contents are never touched.
class BackgroundPrefault {
  public:
    BackgroundPrefault(uint8_t* block, size_t size, Filling filling);
    // Stops the thread and waits for it; the block may then move or go.
    ~BackgroundPrefault();
    BackgroundPrefault(const BackgroundPrefault&) = delete;
    BackgroundPrefault& operator=(const BackgroundPrefault&) = delete;

  private:
    void run(uintptr_t begin, uintptr_t end, Filling filling);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace pelto
