/*
 * Runs one background thread that computes corrections for the latest request alone. Requests and
 * cancellations raise generation_, and the thread compares it with the number it started on to
 * drop outdated work. mutex_ guards the shared fields but is released during the computation, so a
 * caller waits for a running one only in the destructor, which joins the thread.
 */
#include "spelling/suggestion_worker.hpp"

#include "platform/helper_thread.hpp"
#include "spelling/system_dictionary.hpp"

namespace pelto {

SuggestionWorker::~SuggestionWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SuggestionWorker::request(std::shared_ptr<SystemDictionary> dictionary,
                               const std::string& word) {
    {
        const std::lock_guard lock(mutex_);
        if (word == word_ && dictionary == dictionary_) return;
        dictionary_ = std::move(dictionary);
        word_ = word;
        ready_ = false;
        ++generation_;
        if (!thread_.joinable()) thread_ = helperThread([this] { run(); });
    }
    wake_.notify_all();
}

void SuggestionWorker::cancel() {
    const std::lock_guard lock(mutex_);
    word_.clear();
    dictionary_.reset();
    ready_ = false;
    // The new number makes a running computation outdated. The thread needs no wake-up: without a
    // dictionary_ its wait would only go on.
    ++generation_;
}

bool SuggestionWorker::busy() const {
    const std::lock_guard lock(mutex_);
    return computing_;
}

bool SuggestionWorker::isAskedFor(const std::string& word) const {
    const std::lock_guard lock(mutex_);
    return !word_.empty() && word == word_;
}

std::optional<std::vector<std::string>> SuggestionWorker::take(const std::string& word) {
    const std::lock_guard lock(mutex_);
    if (!ready_ || word != word_) return std::nullopt;
    // A copy: the list stays for further calls until the next request or cancellation.
    return result_;
}

void SuggestionWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // After the first request generation_ is 1 and started_ 0, so the thread works; a
        // cancellation then makes it 2 but leaves no dictionary_, so the thread sleeps until the
        // next request makes it 3.
        wake_.wait(lock, [this] { return stopping_ || (started_ != generation_ && dictionary_); });
        if (stopping_) return;
        started_ = generation_;
        const uint64_t working = generation_;
        // Own copies, since request and cancel may change the members while the lock is released.
        const std::shared_ptr<SystemDictionary> dictionary = dictionary_;
        const std::string word = word_;
        computing_ = true;
        lock.unlock();
        // Abandoned between dictionaries once a cancellation or a newer word makes it worthless.
        std::vector<std::string> found = dictionary->suggest(word, maxSuggestions, [this, working] {
            const std::lock_guard hold(mutex_);
            return working != generation_;
        });
        lock.lock();
        computing_ = false;
        // A cancellation or a newer word while it ran makes the list worthless.
        if (working != generation_) continue;
        result_ = std::move(found);
        ready_ = true;
    }
}

}  // namespace pelto
