#include "spelling/mark_checker.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/helper_thread.hpp"

namespace pelto {

namespace {

// How long the end of the program waits for a word being checked before it leaves the thread.
constexpr auto stopWait = std::chrono::milliseconds(100);

// The lines of a request in a buffer of their own, for the word scanner.
class CopiedText : public TextBuffer {
  public:
    explicit CopiedText(const MarkRequest& r) : TextBuffer(static_cast<int32_t>(r.bytes.size())) {
        initStore();
        if (!valid) return;
        std::copy(r.bytes.begin(), r.bytes.end(), store + storeSize - r.bytes.size());
        setTextLength(static_cast<int32_t>(r.bytes.size()));
        setForeignChars(r.foreign);
    }
    // Nobody to tell: the request is then simply not answered.
    void reportOutOfMemory() override {}
};

}  // namespace

struct MarkChecker::State {
    struct Job {
        MarkRequest request;
        std::unique_ptr<KnownWords> known;
    };
    mutable std::mutex mutex;  // everything below but the verdicts
    std::condition_variable wake;
    std::vector<Job> waiting;
    std::vector<MarkAnswer> answers;
    std::atomic<bool> answered{false};  // answers is not empty: taking asks no lock otherwise
    bool working = false;
    std::atomic<bool> stopping{false};
    bool started = false;
    bool ended = false;

    std::mutex asking;  // held while a dictionary is asked, and while one is changed
    std::unordered_map<std::string, bool> verdicts;  // known or not, by the word's UTF-8
    const SystemDictionary* verdictsOf = nullptr;    // the system dictionary they come from

    std::optional<MarkAnswer> check(const Job& job);
    // The verdict on the scanner's word (as UTF-8: word), kept for the next time; asking holds.
    bool knows(const KnownWords& known, const std::string& word, const WordScanner& words,
               const WordSurroundings& around);
};

bool MarkChecker::State::knows(const KnownWords& known, const std::string& word,
                               const WordScanner& words, const WordSurroundings& around) {
    auto found = verdicts.find(word);
    if (found == verdicts.end())
        found = verdicts.emplace(word, known.contains(words.word(), words.wordForeign())).first;
    if (found->second || !around.any()) return found->second;
    const std::string written = writtenForm(word, around);
    found = verdicts.find(written);
    if (found == verdicts.end())
        found = verdicts
                    .emplace(written,
                             known.containsAsWritten(words.word(), words.wordForeign(), around))
                    .first;
    return found->second;
}

std::optional<MarkAnswer> MarkChecker::State::check(const Job& job) {
    const MarkRequest& r = job.request;
    MarkAnswer answer{
        r.owner, r.serial, r.changes, r.from, r.from + static_cast<TextPos>(r.bytes.size()), {}};
    if (r.bytes.empty()) return answer;
    CopiedText text(r);
    if (!text.valid) return std::nullopt;
    WordScanner words(text, r.walk);
    const TextPos length = text.textLength;
    for (TextPos p = words.nextWordStart(0); p < length; p = words.nextWordStart(p)) {
        const TextPos e = words.wordEnd(p);
        const bool cut = (p == 0 && r.cutStart) || (e == length && r.cutEnd);
        if (!cut && !words.isSkipped(p)) {
            const std::string word = wordToUtf8(words.word(), words.wordForeign());
            const std::lock_guard lock(asking);
            if (stopping) return std::nullopt;
            if (verdictsOf != job.known->system()) {
                verdicts.clear();
                verdictsOf = job.known->system();
            }
            if (!knows(*job.known, word, words, words.surroundings(p, e)))
                answer.unknown.push_back({r.from + p, r.from + e});
        }
        p = e;
    }
    return answer;
}

MarkChecker::MarkChecker() : state_(std::make_shared<State>()), answered_(state_->answered) {}

MarkChecker::~MarkChecker() {
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->wake.notify_all();
    // A word still with the system dictionary is not waited for long: the thread keeps what it
    // uses and ends on its own.
    state_->wake.wait_for(lock, stopWait, [this] { return state_->ended || !state_->started; });
}

uint64_t MarkChecker::newOwner() {
    return ++owners_;
}

void MarkChecker::request(MarkRequest request, const KnownWords& known) {
    State& s = *state_;
    {
        const std::lock_guard lock(s.mutex);
        std::erase_if(s.waiting,
                      [&](const State::Job& j) { return j.request.owner == request.owner; });
        s.waiting.push_back({std::move(request), std::make_unique<KnownWords>(known)});
        if (!s.started) {
            try {
                helperThread([state = state_] { run(state); }).detach();
                s.started = true;
            } catch (const std::system_error&) {
                s.waiting.clear();  // no thread, no marks
                return;
            }
        }
    }
    s.wake.notify_all();
}

std::vector<MarkAnswer> MarkChecker::take(uint64_t owner) {
    std::vector<MarkAnswer> taken;
    if (!hasAnswers()) return taken;
    const std::lock_guard lock(state_->mutex);
    for (auto a = state_->answers.begin(); a != state_->answers.end();) {
        if (a->owner == owner) {
            taken.push_back(std::move(*a));
            a = state_->answers.erase(a);
        } else {
            ++a;
        }
    }
    state_->answered = !state_->answers.empty();
    return taken;
}

void MarkChecker::forget(uint64_t owner) {
    const std::lock_guard lock(state_->mutex);
    std::erase_if(state_->waiting, [&](const State::Job& j) { return j.request.owner == owner; });
    std::erase_if(state_->answers, [&](const MarkAnswer& a) { return a.owner == owner; });
    state_->answered = !state_->answers.empty();
}

bool MarkChecker::busy() const {
    const std::lock_guard lock(state_->mutex);
    return state_->working || !state_->waiting.empty() || !state_->answers.empty();
}

bool MarkChecker::checking() const {
    const std::lock_guard lock(state_->mutex);
    return state_->working || !state_->waiting.empty();
}

void MarkChecker::run(std::shared_ptr<State> state) {
    State& s = *state;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stopping || !s.waiting.empty(); });
        if (s.stopping) break;
        State::Job job = std::move(s.waiting.front());
        s.waiting.erase(s.waiting.begin());
        s.working = true;
        lock.unlock();
        std::optional<MarkAnswer> answer = s.check(job);
        lock.lock();
        s.working = false;
        if (!answer) continue;
        // An answer not taken yet is worth nothing beside a newer one for the same lines.
        std::erase_if(s.answers, [&](const MarkAnswer& a) {
            return a.owner == answer->owner && a.from == answer->from && a.to == answer->to;
        });
        s.answers.push_back(std::move(*answer));
        s.answered = true;
    }
    s.ended = true;
    s.wake.notify_all();
}

MarkChecker::DictionaryChange::DictionaryChange(MarkChecker& checker) : checker_(checker) {
    asking_ = std::unique_lock(checker_.state_->asking);
}

MarkChecker::DictionaryChange::~DictionaryChange() {
    checker_.state_->verdicts.clear();
    ++checker_.dictionaryChanges_;
}

MarkChecker& markChecker() {
    static MarkChecker checker;
    return checker;
}

}  // namespace pelto
