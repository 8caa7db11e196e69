#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pelto {

class SystemDictionary;

// The most corrections a list offers.
inline constexpr size_t maxSuggestions = 10;

// Computes the system dictionary's corrections for one word at a time on a thread of its own, so
// that the list is usually ready when it is asked for and the caller never waits on it.
class SuggestionWorker {
  public:
    SuggestionWorker() = default;
    ~SuggestionWorker();
    SuggestionWorker(const SuggestionWorker&) = delete;
    SuggestionWorker& operator=(const SuggestionWorker&) = delete;

    // Starts on word (UTF-8); what was asked before is forgotten. Nothing happens when that very
    // word is already asked for.
    void request(std::shared_ptr<SystemDictionary> dictionary, const std::string& word);
    // Forgets the word asked for: its list, ready or not, is never handed out.
    void cancel();
    // Whether the system dictionary is computing a list, asked for or already forgotten.
    bool busy() const;
    // Whether word is the one asked for, ready or not.
    bool isAskedFor(const std::string& word) const;
    // The list for word once it is ready; nothing while it is being computed or when another
    // word was asked for.
    std::optional<std::vector<std::string>> take(const std::string& word);

  private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<SystemDictionary> dictionary_;
    std::string word_;         // the word asked for, empty for none
    uint64_t generation_ = 0;  // counts the requests and cancellations
    uint64_t started_ = 0;     // the generation the thread works on or finished
    bool ready_ = false;       // result_ belongs to word_
    bool computing_ = false;   // the thread is in the system dictionary
    std::vector<std::string> result_;
    bool stopping_ = false;
    std::thread thread_;  // started with the first request
};

}  // namespace pelto
