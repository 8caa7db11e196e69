/*
 * Carries out the menu commands for the user's dictionary and the system dictionary, and arranges
 * their loading at start-up. handleDictionaryCommand passes each command to a helper that asks for
 * names or consent, works on the shared dictionary() and reports failures through editorQuery. The
 * helpers keep optDictionary in step with the dictionary's file name, since loadAtStartUp reads
 * that option to find the file. A dictionary without a name of its own carries unnamedDictionary,
 * which the save dialogs do not accept as a file name.
 */
#include "app/dictionary_commands.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "app/commands.hpp"
#include "app/message_box.hpp"
#include "app/wait_box.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "framework/application.hpp"
#include "framework/desktop.hpp"
#include "framework/file_dialog.hpp"
#include "message/message_commands.hpp"
#include "platform/cp437.hpp"
#include "platform/paths.hpp"
#include "platform/system_files.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/dictionary_info.hpp"
#include "spelling/learning.hpp"
#include "spelling/program_dictionary.hpp"
#include "spelling/spelling_options_dialog.hpp"
#include "spelling/system_dictionary_dialog.hpp"
#include "spelling/system_dictionary_setting.hpp"

namespace pelto {

namespace {

constexpr uint8_t dictionaryHistory = 102;
constexpr uint16_t hcLoadDictionary = 30;
constexpr uint16_t hcSaveAsText = 33;

// Linux names keep their case, so the default name is caught however it was typed.
bool isUnnamed(std::string_view path) {
    std::string upper(path);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return static_cast<char>(cp437::upperCase(static_cast<uint8_t>(c)));
    });
    // The default name counts wherever it stands in the path, in a directory as well. The search
    // runs on an upper-case copy, so unnamedDictionary itself has to be in upper case.
    return upper.find(unnamedDictionary) != std::string::npos;
}

// The wait box, shown while the object lives.
class WaitNote {
  public:
    // Without an application no box is made, and the destructor then has nothing to remove. The
    // flush brings the box to the screen before the slow work starts, as no event is handled until
    // that work is done.
    explicit WaitNote(std::string_view text) {
        Application* app = Application::instance();
        if (app == nullptr) return;
        box_ = app->insertWindow(std::make_unique<WaitBox>(text));
        app->terminal().flush();
    }
    ~WaitNote() {
        if (box_ != nullptr) Application::instance()->desktop->remove(box_);
    }
    // A copy would remove the same box from the desktop a second time.
    WaitNote(const WaitNote&) = delete;
    WaitNote& operator=(const WaitNote&) = delete;

  private:
    View* box_ = nullptr;
};

// The name is taken by value because editorQuery wants a pointer to a string it can reach, and
// callers may pass a temporary.
void fileError(uint16_t code, std::string name) {
    editorQuery(code, &name);
}

// The caller chooses the buttons: a new dictionary can be cancelled, while the question at
// quitting offers just Yes and No.
uint16_t askSaveChanges(uint16_t buttons) {
    return messageBox(
        "\x03"
        "Das derzeitige Wörterbuch mit Namen %s wurde geändert !\r\x03Speichern?"_cp,
        {shortFileName(dictionary().fileName)}, mfInformation | buttons);
}

// Whether the file may be written: it does not exist, or the user agrees to overwrite it.
bool mayOverwrite(const std::string& path) {
    if (fileKindOf(systemPath(path)) == FileKind::missing) return true;
    return messageBox("\x03%s existiert bereits !\r\x03Überschreiben ?"_cp, {path},
                      mfInformation | mfYesButton | mfNoButton) == cmdYes;
}

void saveUnderCurrentName() {
    Dictionary& d = dictionary();
    int16_t error;
    {
        // The inner block ends the wait box before a possible error message appears.
        WaitNote note("Schreibe Wörterbuch..."_cp);
        error = d.Save();
    }
    if (error != 0) fileError(qryWriteError, d.fileName);
}

void saveDictionaryAs() {
    Dictionary& d = dictionary();
    std::string path;
    // Asks again until the name differs from the default one or the user cancels. An unnamed
    // dictionary starts with an empty input line instead of suggesting a name that would be
    // refused.
    do {
        path = isUnnamed(d.fileName) ? std::string() : d.fileName;
        if (!chooseFile(path, "Speichern als", fdOKButton, dictionaryHistory, hcNoContext, "*.wob"))
            return;
    } while (isUnnamed(path));
    if (!mayOverwrite(path)) return;
    // The new name has to be in place before saveUnderCurrentName, which saves the dictionary
    // under the name it carries. Up to here, cancelling or refusing to overwrite has changed
    // nothing.
    d.fileName = path;
    pelto::options().optDictionary = path;
    saveUnderCurrentName();
}

void saveDictionary() {
    Dictionary& d = dictionary();
    if (isUnnamed(d.fileName)) {
        saveDictionaryAs();
        pelto::options().optDictionary = d.fileName;
        return;
    }
    saveUnderCurrentName();
}

// Cancel keeps the present dictionary, and No gives up its changes, as Reset follows without a
// further question.
void newDictionary() {
    Dictionary& d = dictionary();
    if (d.modified) {
        const uint16_t answer = askSaveChanges(mfYesButton | mfNoButton | mfCancelButton);
        if (answer == cmdCancel) return;
        if (answer == cmdYes) {
            if (d.Save() != 0) fileError(qryWriteError, d.fileName);
            pelto::options().optDictionary = d.fileName;
        }
    }
    d.Reset(unnamedDictionary);
    messageBox("\x03Neues Wörterbuch mit Namen %s wurde angelegt"_cp, {d.fileName},
               mfInformation | mfOKButton);
}

void loadDictionary() {
    // The string goes in as the file pattern and comes back as the chosen path.
    std::string path = "*.wob";
    if (!chooseFile(path, "Wörterbuch laden"_cp, fdOpenButton, dictionaryHistory, hcLoadDictionary,
                    "*.wob"))
        return;
    Dictionary& d = dictionary();
    int16_t error;
    {
        WaitNote note("Lade Wörterbuch..."_cp);
        error = d.Load(path);
    }
    if (error != 0) {
        fileError(qryReadError, path);
        return;
    }
    // Set only after a successful load, so a file that cannot be read does not become the one
    // loaded at the next start.
    pelto::options().optDictionary = path;
    showDictionaryInfo(d);
}

void saveDictionaryAsText() {
    // Suggests the dictionary's own path with the ending .txt: a dictionary "mail.wob" is offered
    // as "mail.txt" in the same directory. For an unnamed dictionary the loop clears the
    // suggestion.
    const PathParts parts = splitPath(dictionary().fileName);
    std::string path = parts.dir + parts.name + ".txt";
    do {
        if (isUnnamed(path)) path.clear();
        if (!chooseFile(path, "Als Text speichern", fdOKButton, dictionaryHistory, hcSaveAsText))
            return;
    } while (isUnnamed(path));
    if (!mayOverwrite(path)) return;
    if (dictionary().ExportText(path) != 0) fileError(qryWriteError, path);
}

void spellingOptions() {
    Options& o = pelto::options();
    // The dialog works on a copy, so the options stay as they were when it is cancelled.
    SpellingOptions record{o.optSpecialCharFlags, o.optSpellFlags};
    // What a system dictionary being loaded will be is not waited for.
    if (!runSpellingOptionsDialog(record, dictionariesLoaded() && systemDictionary() != nullptr))
        return;
    o.optSpecialCharFlags = record.specialCharFlags;
    o.optSpellFlags = record.spellFlags;
}

void chooseSystemDictionaryCommand() {
    std::string name = readSystemDictionarySetting(programDir());
    if (!runSystemDictionaryDialog(name)) return;
    // A setting that cannot be written is reported, but the chosen dictionary is still used for
    // this run.
    if (!writeSystemDictionarySetting(programDir(), name))
        fileError(qryWriteError, programDir() + std::string(systemDictionarySettingFile));
    chooseSystemDictionary(name, programDir());
}

void loadAtStartUp() {
    WaitNote note("Lade Wörterbuch..."_cp);
    Dictionary& d = dictionary();
    // A reference to the option itself, so each fallback below also changes what the options hold.
    std::string& name = pelto::options().optDictionary;
    if (name == unnamedDictionary) {
        d.Reset(unnamedDictionary);
        return;
    }
    if (d.Load(name) == 0) return;
    // Second try: the same file name in the program's directory. If "/old/mail.wob" cannot be
    // loaded, "mail.wob" is looked for there. When that fails too, the message names this second
    // path, and an unnamed dictionary takes its place.
    const PathParts parts = splitPath(name);
    name = programDir() + parts.name + parts.ext;
    if (d.Load(name) == 0) return;
    fileError(qryReadError, name);
    d.Reset(unnamedDictionary);
    name = unnamedDictionary;
}

}  // namespace

// The type is registered before any load can run. loadAtStartUp is only handed over here and runs
// later, whereas the system dictionary's setting is read right away.
void startUpDictionaryLoad() {
    registerDictionaryType();
    deferDictionaryLoad(&loadAtStartUp);
    chooseSystemDictionary(readSystemDictionarySetting(programDir()), programDir());
}

void reportSystemDictionaryTrouble() {
    const std::string trouble = takeSystemDictionaryTrouble();
    if (!trouble.empty()) fileError(qryReadError, pathFromSystem(trouble));
}

// The learning commands are listed although handleDictionaryCommand does not run them. Changing
// the spelling options does not count.
bool changesDictionaries(uint16_t command) {
    for (uint16_t c : {cmdLearnWord, cmdLearnText, cmdRemoveWord, cmdNewDictionary,
                       cmdLoadDictionary, cmdSystemDictionary})
        if (command == c) return true;
    return false;
}

// True means that the command belonged here, not that it succeeded: a cancelled dialog or a failed
// save also gives true.
bool handleDictionaryCommand(uint16_t command) {
    switch (command) {
        case cmdNewDictionary:
            newDictionary();
            return true;
        case cmdLoadDictionary:
            loadDictionary();
            return true;
        case cmdSaveDictionary:
            saveDictionary();
            return true;
        case cmdSaveDictionaryAs:
            saveDictionaryAs();
            return true;
        case cmdSaveDictionaryAsText:
            saveDictionaryAsText();
            return true;
        case cmdDictionaryInfo:
            showDictionaryInfo(dictionary());
            return true;
        case cmdRemoveWord:
            removeWord(dictionary());
            return true;
        case cmdSpellingOptions:
            spellingOptions();
            return true;
        case cmdSystemDictionary:
            chooseSystemDictionaryCommand();
            return true;
        default:
            return false;
    }
}

// The answer cannot stop the quitting, as nothing is returned. Yes goes through saveDictionary, so
// an unnamed dictionary first asks for a file name.
void dictionaryQuitCheck() {
    if (dictionaryModified() && askSaveChanges(mfYesButton | mfNoButton) == cmdYes)
        saveDictionary();
}

}  // namespace pelto
