/*
 * Owns the program's dictionaries as function-local statics, each built at first use, and decides
 * when they are loaded. Choosing a system dictionary only records it until the first screen is up;
 * then a std::async task reads it, and its result stays in a future until a caller collects it
 * into the shared state. That state has no lock, so the functions here belong on one thread; the
 * task works on its own copies of the name and the folders.
 */
#include "spelling/program_dictionary.hpp"

#include <future>
#include <utility>

#include "platform/helper_thread.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/known_words.hpp"
#include "spelling/suggestion_worker.hpp"
#include "spelling/system_dictionary.hpp"

namespace pelto {

namespace {

std::function<void()>& pendingLoad() {
    static std::function<void()> load;
    return load;
}

// Never destroyed: the thread of the spelling marks may still be asking it while the program's
// static objects are destroyed.
Dictionary& theDictionary() {
    static Dictionary& d = *new Dictionary;
    return d;
}

struct LoadedSystemDictionary {
    std::shared_ptr<SystemDictionary> dictionary;
    std::string trouble;
};

struct SystemDictionaryState {
    std::string name{noSystemDictionary};
    std::string settingsDir;
    std::string affixFile;       // of the dictionary loaded or being loaded
    bool firstScreenUp = false;  // loads may start
    bool chosen = false;         // a load is due
    // Valid from the start of a load until its result is collected, even after the task has ended.
    std::future<LoadedSystemDictionary> loading;
    std::shared_ptr<SystemDictionary> dictionary;
    std::string trouble;
};

SystemDictionaryState& systemState() {
    static SystemDictionaryState state;
    return state;
}

void startSystemDictionaryLoad() {
    SystemDictionaryState& s = systemState();
    // Both the choice and the first screen are needed, in either order: the call that brings the
    // second one starts the load. Clearing chosen keeps later calls from loading again.
    if (!s.chosen || !s.firstScreenUp) return;
    s.chosen = false;
    if (s.name == noSystemDictionary || s.name.empty()) return;
    const OutsideSignalsHeldBack held;
    // The folders are found here: the program's table of file names is for this thread alone.
    s.loading = std::async(
        std::launch::async, [name = s.name, folders = systemDictionaryFolders(s.settingsDir)] {
            LoadedSystemDictionary loaded;
            loaded.dictionary = SystemDictionary::open(name, folders, loaded.trouble);
            return loaded;
        });
}

void collectSystemDictionary() {
    SystemDictionaryState& s = systemState();
    if (!s.loading.valid()) return;
    // get() waits for a running load and leaves the future invalid, so a second call returns at
    // the check above.
    LoadedSystemDictionary loaded = s.loading.get();
    s.dictionary = std::move(loaded.dictionary);
    s.trouble = std::move(loaded.trouble);
}

}  // namespace

void deferDictionaryLoad(std::function<void()> load) {
    pendingLoad() = std::move(load);
}

void finishDictionaryLoad() {
    systemState().firstScreenUp = true;
    startSystemDictionaryLoad();
    if (!pendingLoad()) return;
    const std::function<void()> load = std::move(pendingLoad());
    // Emptied before the call, so that a load that itself asks for dictionary() finds nothing
    // waiting and does not run a second time.
    pendingLoad() = nullptr;
    load();
}

bool dictionaryModified() {
    return theDictionary().modified;
}

Dictionary& dictionary() {
    finishDictionaryLoad();
    return theDictionary();
}

void chooseSystemDictionary(const std::string& name, const std::string& settingsDir) {
    SystemDictionaryState& s = systemState();
    const std::string affixFile = name == noSystemDictionary
                                      ? std::string()
                                      : affixFilesOf(name, systemDictionaryFolders(settingsDir));
    // The same files again: what is loaded, or being loaded, stays.
    if (!affixFile.empty() && affixFile == s.affixFile && (s.dictionary || s.loading.valid()))
        return;
    s.affixFile = affixFile;
    // Waits out a load still running and takes its result, which the reset below drops. Left in
    // the future, it would be installed by a later collect even after a switch to none.
    collectSystemDictionary();
    suggestionWorker().cancel();
    s.dictionary.reset();
    s.name = name;
    s.settingsDir = settingsDir;
    s.chosen = true;
    startSystemDictionaryLoad();
}

bool systemDictionaryLoaded() {
    const SystemDictionaryState& s = systemState();
    return !s.loading.valid() ||
           s.loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool dictionariesLoaded() {
    return systemState().firstScreenUp && !pendingLoad() && systemDictionaryLoaded();
}

std::shared_ptr<SystemDictionary> systemDictionary() {
    finishDictionaryLoad();
    collectSystemDictionary();
    return systemState().dictionary;
}

std::string takeSystemDictionaryTrouble() {
    SystemDictionaryState& s = systemState();
    if (s.loading.valid() &&
        s.loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        collectSystemDictionary();
    return std::exchange(s.trouble, std::string());
}

KnownWords knownWords() {
    // Either argument may be evaluated first; both run finishDictionaryLoad, so the order does not
    // matter.
    return KnownWords(dictionary(), systemDictionary());
}

SuggestionWorker& suggestionWorker() {
    static SuggestionWorker worker;
    return worker;
}

bool dictionaryWorkRunning() {
    return !systemDictionaryLoaded() || suggestionWorker().busy();
}

}  // namespace pelto
