/*
 * Turns the program's arguments into a CommandLine value and later puts the cursor on the line
 * asked for. Arguments are taken from left to right, and help, version or a usage error ends the
 * parsing at once with a fresh result that drops what was gathered before. Everything that is no
 * option becomes a file name.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>

#include "editor/editor.hpp"

namespace pelto {

namespace {

// Line numbers too large for 32 bits are held to this value; moveToLine then stops at the last
// line of the text.
constexpr int32_t largestLine = 0x7FFFFFFF;
constexpr std::string_view charsetOption = "--charset=";

// At least one digit has to follow the plus sign, and nothing else may: "+12" is a line, while "+"
// and "+12a" are taken as file names.
bool isLineOption(std::string_view arg) {
    return arg.size() > 1 && arg[0] == '+' &&
           std::all_of(arg.begin() + 1, arg.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only. "0" becomes 1, "25" stays 25, and "99999999999" becomes largestLine, as
// does a number that overflows even the 64-bit value.
int32_t lineOf(std::string_view digits) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || value > largestLine) return largestLine;
    return std::max<int32_t>(static_cast<int32_t>(value), 1);
}

CommandLine actionOnly(CommandLine::Action action) {
    CommandLine result;
    result.action = action;
    return result;
}

CommandLine usageError(std::string text) {
    CommandLine result;
    result.action = CommandLine::Action::usageError;
    result.message = "pelto: " + text + " („pelto --help“ zeigt den Aufruf)\n";
    return result;
}

}  // namespace

// The order of the tests matters: the known options come before the test for a leading "-", which
// rejects the rest as unknown. A lone "-" passes that test and is a file name. After "--" each
// argument is a file name, even "--help" or "+5". When +LINE or --charset is repeated, the last
// one counts.
CommandLine parseCommandLine(const std::vector<std::string_view>& args) {
    CommandLine result;
    bool optionsEnded = false;
    for (std::string_view arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            return actionOnly(CommandLine::Action::help);
        } else if (!optionsEnded && arg == "--version") {
            return actionOnly(CommandLine::Action::version);
        } else if (!optionsEnded && arg.starts_with(charsetOption)) {
            result.charset = charsetNamed(arg.substr(charsetOption.size()));
            if (!result.charset)
                return usageError("unbekannter Zeichensatz „" +
                                  std::string(arg.substr(charsetOption.size())) + "“");
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return usageError("unbekannte Option „" + std::string(arg) + "“");
        } else if (!optionsEnded && isLineOption(arg)) {
            result.line = lineOf(arg.substr(1));
        } else {
            result.files.emplace_back(arg);
        }
    }
    return result;
}

std::string_view usageText() {
    return "Aufruf: pelto [+ZEILE] [--charset=ZEICHENSATZ] [--] [DATEI...]\n"
           "       pelto --list-unknown [--dictionary DATEI.WOB]\n"
           "                            [--system-dictionary NAME[,NAME...]|none] DATEI...|-\n"
           "Pelto ist ein Editor für E-Mail- und News-Nachrichten.\n"
           "\n"
           "  DATEI       eine Nachricht, die bearbeitet wird, jede in ihrem eigenen Fenster;\n"
           "              fehlt sie, beginnt Pelto ohne Text\n"
           "  +ZEILE      setzt den Cursor an den Anfang der Zeile ZEILE der ersten Datei\n"
           "  --charset=ZEICHENSATZ  liest und schreibt die Dateien in diesem Zeichensatz:\n"
           "              UTF-8, CP437, ISO-8859-1, ISO-8859-15 oder CP1252; sonst erkennt\n"
           "              Pelto ihn an den Bytes der Datei\n"
           "  --          beendet die Optionen (für Dateinamen, die mit „-“ beginnen)\n"
           "  --list-unknown  listet die Wörter der Dateien, die kein Wörterbuch kennt\n"
           "              („-“ liest die Standardeingabe)\n"
           "  --help      zeigt diesen Text und endet\n"
           "  --version   zeigt die Versionsnummer und endet\n"
           "\n"
           "Einstellungen liegen im Verzeichnis, das PELTO_HOME nennt; sonst neben dem\n"
           "Programm, wenn es dort schreiben kann, sonst in $XDG_CONFIG_HOME/pelto\n"
           "(~/.config/pelto).\n";
}

void moveToLine(Editor& editor, int32_t line) {
    TextPos pos = 0;
    for (int32_t n = 1; n < line && editor.endOfLine(pos) < editor.textLength; ++n)
        pos = editor.lineAfter(pos);
    editor.moveCursor(pos, 0);
    editor.followCursor(true);
}

}  // namespace pelto
