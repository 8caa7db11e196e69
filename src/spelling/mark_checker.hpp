#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/word_marks.hpp"
#include "spelling/known_words.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

// Whole lines of a text, copied for a check away from the text itself.
struct MarkRequest {
    uint64_t owner = 0;                // who asked; the answer goes back to it
    uint64_t serial = 0;               // the owner's number for the request
    uint64_t changes = 0;              // the text's count of changes when it was copied
    TextPos from = 0;                  // where the copy starts in the text
    std::string bytes;                 // the lines, CP437
    std::vector<ForeignChar> foreign;  // the characters CP437 lacks, relative to from
    WordWalk walk;                     // its header relative to from
    // The copy starts or ends inside a line: a word cut there is not judged.
    bool cutStart = false;
    bool cutEnd = false;
};

// The words of a request that are not known, as text positions.
struct MarkAnswer {
    uint64_t owner = 0;
    uint64_t serial = 0;
    uint64_t changes = 0;
    TextPos from = 0;
    TextPos to = 0;
    std::vector<WordMarks::Range> unknown;
};

// Finds the unknown words of the lines in sight on a thread of its own, so that neither typing
// nor drawing ever waits for a dictionary. Each owner has at most one request waiting; a newer
// one replaces it. The verdicts are kept between requests, as the lines in sight change little.
class MarkChecker {
  public:
    MarkChecker();
    ~MarkChecker();
    MarkChecker(const MarkChecker&) = delete;
    MarkChecker& operator=(const MarkChecker&) = delete;

    // A number for a new owner.
    uint64_t newOwner();
    void request(MarkRequest request, const KnownWords& known);
    // The answers ready for owner; none once it has asked again since.
    std::vector<MarkAnswer> take(uint64_t owner);
    // Whether answers wait for anyone, asked without waiting for the checker.
    bool hasAnswers() const { return answered_.load(); }
    // Drops what owner asked and what was found for it.
    void forget(uint64_t owner);
    // Whether requests wait or are worked on, or answers wait to be taken.
    bool busy() const;
    // Whether requests wait or are worked on, whatever answers wait.
    bool checking() const;
    // Counts the changes of the dictionaries: owners check their lines anew when it moves.
    uint64_t dictionaryChanges() const { return dictionaryChanges_.load(); }

    // Held while a command changes the dictionaries: the checker asks them nothing meanwhile,
    // and forgets its verdicts afterwards.
    class DictionaryChange {
      public:
        explicit DictionaryChange(MarkChecker& checker);
        ~DictionaryChange();
        DictionaryChange(const DictionaryChange&) = delete;
        DictionaryChange& operator=(const DictionaryChange&) = delete;

      private:
        MarkChecker& checker_;
        std::unique_lock<std::mutex> asking_;
    };

  private:
    struct State;
    static void run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;  // shared with the thread, which may outlive this object
    // The state's flag, reached without its pointer: the idle moments ask it every time.
    const std::atomic<bool>& answered_;
    std::atomic<uint64_t> dictionaryChanges_{0};
    uint64_t owners_ = 0;
};

// The program's checker.
MarkChecker& markChecker();

}  // namespace pelto
