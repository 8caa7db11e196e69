#include "platform/terminal_features.hpp"

namespace pelto {

namespace {

// Type names of terminals that follow xterm in mouse reports and paste markers.
constexpr std::string_view xtermFamily[] = {"xterm", "tmux",  "screen",  "rxvt",
                                            "vte",   "gnome", "konsole", "alacritty",
                                            "foot",  "kitty", "putty",   "mintty"};

bool isXtermLike(std::string_view term) {
    for (std::string_view family : xtermFamily)
        if (term.starts_with(family)) return true;
    return false;
}

}  // namespace

TerminalFeatures featuresOf(std::string_view term, bool describesMouse, bool describesPaste) {
    const bool xtermLike = isXtermLike(term);
    return {describesMouse || xtermLike, describesPaste || xtermLike};
}

}  // namespace pelto
