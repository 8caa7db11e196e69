#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/editor_app.hpp"
#include "app/options.hpp"
#include "editor/file_editor.hpp"
#include "framework/help_file.hpp"
#include "message/spelling_header.hpp"
#include "platform/ncurses_terminal.hpp"
#include "platform/paths.hpp"
#include "spelling/list_unknown.hpp"
#include "spelling/mark_checker.hpp"
#include "spelling/program_dictionary.hpp"

namespace {

// Ends the program with what it wrote flushed, and without its destructors.
[[noreturn]] void exitAtOnce(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pelto;
    if (argc > 1 && std::string(argv[1]) == "--list-unknown") {
        registerOptionsType();
        loadOptions(programDir());
        // The dictionaries take long to take down, and the list is all that was asked for.
        return listUnknown(
            std::vector<std::string>(argv + 2, argv + argc), stdout, stderr,
            [](const TextBuffer& text) { return spellingHeader(text); },
            exitAtOnce);
    }

    const CommandLine commandLine = parseCommandLine({argv + 1, argv + argc});
    switch (commandLine.action) {
        case CommandLine::Action::help:
            std::fputs(std::string(usageText()).c_str(), stdout);
            return 0;
        case CommandLine::Action::version:
            std::fputs(std::string(versionText).c_str(), stdout);
            return 0;
        case CommandLine::Action::usageError:
            std::fputs(commandLine.message.c_str(), stderr);
            return usageErrorExit;
        case CommandLine::Action::edit:
            break;
    }

    std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::open();
    if (!terminal) {
        std::fputs(
            "pelto: kein brauchbares Terminal (ist TERM gesetzt, und sind Standardeingabe und "
            "-ausgabe ein Terminal?)\n",
            stderr);
        return 1;
    }
    // The critical-error handler is the function criticalError; the file layer calls it.
    std::vector<std::string> files;
    for (const std::string& file : commandLine.files) files.push_back(pathFromSystem(file));
    FileEditor::commandLineCharset = commandLine.charset;
    auto app = std::make_unique<EditorApp>(*terminal, files, commandLine.line);
    registerHelpTypes();
    app->run();
    app.reset();
    terminal.reset();
    // The program that asked for the edit learns that a text was not taken as it was edited.
    const int exitCode = FileEditor::changesDropped() ? 1 : 0;
    // Hunspell cannot be stopped half-way, and what it works on is of no use any more: the
    // program ends without waiting for it (and without the destructors that would).
    if (dictionaryWorkRunning() || markChecker().busy()) exitAtOnce(exitCode);
    return exitCode;
}
