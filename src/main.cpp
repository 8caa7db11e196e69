#include <cstdio>
#include <memory>
#include <string>

#include "app/editor_app.hpp"
#include "app/options.hpp"
#include "framework/help_file.hpp"
#include "platform/ncurses_terminal.hpp"
#include "platform/paths.hpp"
#include "spelling/list_unknown.hpp"

int main(int argc, char** argv) {
    using namespace pelto;
    if (argc > 1 && std::string(argv[1]) == "--list-unknown") {
        registerOptionsType();
        loadOptions(programDir());
        return listUnknown(std::vector<std::string>(argv + 2, argv + argc), stdout, stderr);
    }
    std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::open();
    if (!terminal) {
        std::fputs(
            "pelto: no usable terminal (is TERM set, and are standard input and output a "
            "terminal?)\n",
            stderr);
        return 1;
    }
    // The critical-error handler is the function criticalError; the file layer calls it.
    std::string firstArgument = argc > 1 ? pathFromSystem(argv[1]) : std::string();
    auto app = std::make_unique<EditorApp>(*terminal, firstArgument);
    registerHelpTypes();
    app->run();
    app.reset();
    return 0;
}
