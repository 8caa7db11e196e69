#include <cstdio>
#include <memory>
#include <string>

#include "app/editor_app.hpp"
#include "framework/help_file.hpp"
#include "platform/ncurses_terminal.hpp"
#include "platform/paths.hpp"

int main(int argc, char** argv) {
    using namespace pelto;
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
