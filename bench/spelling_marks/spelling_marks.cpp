// Costs of the spelling marks, on an editor in a window on a memory terminal, with the German
// system dictionary (de_DE) as the program finds it.
//
//   spelling_marks typing BYTES on|off    instructions of typed characters, read by callgrind
//   spelling_marks latency BYTES          milliseconds, printed
//
// "typing" types `typed` characters into German prose of about BYTES bytes (PELTO_BENCH_PROSE
// names a file of prose to take instead of the letter below), each followed by
// what an idle moment of the program does for the marks (taking the answers, asking for the
// changed lines); the checker's own work runs with callgrind's collection off, as it is not the
// typing's. "latency" prints how long a screen of prose takes from the end of typing until it is
// drawn with its marks, and a page down until the new page is, each with no verdict kept.
#include "spelling/spelling_marks.hpp"

#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "editor/editor.hpp"
#include "framework/application.hpp"
#include "framework/window.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/memory_terminal.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/known_words.hpp"
#include "spelling/mark_checker.hpp"
#include "spelling/system_dictionary.hpp"

namespace {

using namespace pelto;
using Clock = std::chrono::steady_clock;

constexpr int typed = 20;

// Thirty lines of German prose (UTF-8 here), a few words misspelt, as a letter would have them.
constexpr const char* prose[] = {
    "Liebe Frau Berger, vielen Dank für Ihre Nachricht vom Montag und die",
    "ausführliche Beschreibung der Lage. Wir haben die Unterlagen geprüft",
    "und möchten Ihnen heute mitteilen, wie es nun weitergeht. Die Lieferung",
    "der neuen Geräte verzögert sich leider um zwei Wochen, weil der Hersteller",
    "seine Fertigung umstellen musste. Wir bedauern das sehr und haben daher",
    "beschlosen, Ihnen die Versandkosten zu erlassen. Sollten Sie die Geräte",
    "früher brauchen, können wir Ihnen für die Zwischenzeit ein Leihgerät",
    "schicken; geben Sie uns bitte bis Freitag Bescheid. Die Rechnung erhalten",
    "Sie wie gewohnt mit der Lieferung, zahlbar innerhalb von dreißig Tagen.",
    "Zu Ihrer Frage nach der Wartung: Der Vertrag deckt zwei Besuche im Jahr,",
    "einen im Frühjahr und einen im Herbst. Unser Techniker meldet sich jeweils",
    "eine Woche vorher bei Ihnen, um einen Termin zu vereinbaren. Wenn zwischen",
    "den Besuchen etwas ausfällt, rufen Sie bitte unsere Hotline an; sie ist",
    "werktags von acht bis achtzehn Uhr erreichbar. Die Anfahrt ist in diesem",
    "Fall kostenlos, nur Ersatzteile berechnen wir gesondert. Wir hoffen, dass",
    "diese Regelung Ihren Vorstellungen entspricht, und freuen uns auf die",
    "weitere Zusammenarbeit. Falls Sie noch Fragen haben, stehen wir Ihnen",
    "jederzeit gerne zur Verfügung. Im Anhang finden Sie den geänderten",
    "Liefertermin sowie die Bestaetigung der Versandkosten als Dokument zum",
    "Ausdrucken. Bitte bewahren Sie es bei Ihren Unterlagen auf, damit Sie bei",
    "Rückfragen die Nummer des Auftrags zur Hand haben. Unsere Buchhaltung",
    "hat außerdem darum gebeten, künftig die neue Kontonummer zu verwenden,",
    "die Sie auf der Rechnung finden. Die alte bleibt noch bis Ende des Jahres",
    "gültig, danach werden Zahlungen dorthin nicht mehr angenommen. Wir bitten",
    "um Verständnis für diese ènderung, die mit dem Umzug unserer Bank",
    "zusammenhängt. Zum Schluss noch eine gute Nachricht: Ab dem kommenden",
    "Monat bieten wir einen neuen Service an, bei dem wir die Geräte nach der",
    "Wartung auch reinigen. Das Angebot gilt für alle Kunden mit Vertrag und",
    "kostet nichts extra. Mit freundlichen Grüßen aus dem Lager, Ihr Team",
    "vom Kundendienst, Abteilung Süd, Zimmer zwölf im dritten Stock.",
};

class BenchWindow : public Window {
  public:
    BenchWindow(const Rect& r, int32_t capacity) : Window(r, "", 1) {
        auto e = std::make_unique<Editor>(Rect(1, 1, r.width() - 1, r.height() - 1), nullptr,
                                          nullptr, nullptr, capacity);
        e->initStore();
        editor = add(std::move(e));
    }
    Editor* editor;
};

// The prose the text repeats: the file PELTO_BENCH_PROSE names (UTF-8, LF), else the letter above.
std::string proseBlock() {
    std::string block;
    if (const char* file = std::getenv("PELTO_BENCH_PROSE")) {
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) block += cp437::fromUtf8(line) + "\r\n";
        if (!block.empty()) return block;
    }
    for (const char* line : prose) block += cp437::fromUtf8(line) + "\r\n";
    return block;
}

void fillProse(Editor& e, int64_t bytes) {
    std::string block = proseBlock();
    // A text smaller than the prose takes its first lines.
    if (static_cast<int64_t>(block.size()) > bytes) {
        const size_t lineEnd = block.rfind("\r\n", static_cast<size_t>(bytes));
        block.resize(lineEnd == std::string::npos || lineEnd == 0 ? static_cast<size_t>(bytes)
                                                                  : lineEnd + 2);
    }
    const int64_t copies = std::max<int64_t>(bytes / static_cast<int64_t>(block.size()), 1);
    const int64_t length = copies * static_cast<int64_t>(block.size());
    uint8_t* top = e.store + e.storeSize - length;
    std::memcpy(top, block.data(), block.size());
    for (int64_t done = static_cast<int64_t>(block.size()); done < length; done *= 2)
        std::memcpy(top + done, top, static_cast<size_t>(std::min(done, length - done)));
    e.setTextLength(static_cast<int32_t>(length));
}

void waitForChecker() {
    // Its answers wait for the next idle moment, whose cost is the typing's.
    while (markChecker().checking()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// What an idle moment of the program does for the marks of one editor.
void idleMoment(Editor& editor, SpellingMarks& marks, const KnownWords& known) {
    if (marks.takeAnswers()) editor.drawView();
    marks.refresh(known, {}, true);
}

// Until the lines in sight are checked and drawn, in milliseconds.
double untilMarked(Editor& editor, SpellingMarks& marks, const KnownWords& known,
                   Clock::time_point since) {
    for (;;) {
        idleMoment(editor, marks, known);
        if (!markChecker().busy()) break;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The verdicts kept from before are forgotten.
void forgetVerdicts() {
    const MarkChecker::DictionaryChange change(markChecker());
}

}  // namespace

int main(int argc, char** argv) {
    const bool typing = argc == 4 && std::strcmp(argv[1], "typing") == 0;
    const bool latency = argc == 3 && std::strcmp(argv[1], "latency") == 0;
    if (!typing && !latency) {
        std::fprintf(stderr, "usage: %s typing BYTES on|off | latency BYTES\n", argv[0]);
        return 2;
    }
    const bool on = !typing || std::strcmp(argv[3], "on") == 0;
    const int64_t bytes = std::atoll(argv[2]);
    std::string trouble;
    const std::shared_ptr<SystemDictionary> system =
        SystemDictionary::open(defaultSystemDictionary, systemDictionaryFolders(""), trouble);
    if (!system) {
        std::fprintf(stderr, "no system dictionary de_DE: install hunspell-de-de\n");
        return 1;
    }
    Dictionary learned;
    learned.Reset("NONAME.WOB");
    const KnownWords known(learned, system);

    MemoryTerminal terminal(80, 34);
    Application app(terminal);
    auto* window = static_cast<BenchWindow*>(app.insertWindow(std::make_unique<BenchWindow>(
        Rect(0, 0, 80, 32), static_cast<int32_t>(bytes + (1 << 16)))));
    if (window == nullptr) {
        std::fprintf(stderr, "no memory for a text of %lld bytes\n", static_cast<long long>(bytes));
        return 1;
    }
    Editor& editor = *window->editor;
    fillProse(editor, bytes);
    editor.moveCursor(editor.startOfLine(editor.textLength / 2), 0);
    editor.followCursor(true);
    app.redrawAll();
    SpellingMarks marks(editor);

    if (latency) {
        idleMoment(editor, marks, known);
        untilMarked(editor, marks, known, Clock::now());
        forgetVerdicts();
        Event key = Event::keyDown('x');
        app.handleEvent(key);
        editor.scrollView(0, editor.scrollLine + 1);  // the whole page asks anew
        const double screen = untilMarked(editor, marks, known, Clock::now());
        forgetVerdicts();
        const Clock::time_point pageDown = Clock::now();
        Event pgDn = Event::keyDown(kb::pgDn);
        app.handleEvent(pgDn);
        const double page = untilMarked(editor, marks, known, pageDown);
        std::printf(
            "%.1f %.1f %zu\n", screen, page,
            static_cast<size_t>(editor.wordMarks.end() - editor.wordMarks.firstReaching(0)));
        return 0;
    }

    // Typing starts on a screen already checked and drawn with its marks.
    if (on) {
        idleMoment(editor, marks, known);
        waitForChecker();
        idleMoment(editor, marks, known);
    }
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < typed; ++i) {
        // Each key anew, as handling one clears it.
        Event key = Event::keyDown('x');
        app.handleEvent(key);
        if (on) idleMoment(editor, marks, known);
        // Both runs switch the collection alike: its instructions are neither's.
        CALLGRIND_TOGGLE_COLLECT;
        if (on) waitForChecker();
        CALLGRIND_TOGGLE_COLLECT;
    }
    if (on) idleMoment(editor, marks, known);
    CALLGRIND_DUMP_STATS_AT("typing");
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("text %d bytes, typed %d, marks %s\n", editor.textLength, typed, on ? "on" : "off");
    return 0;
}
