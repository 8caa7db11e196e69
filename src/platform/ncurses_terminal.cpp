#include "platform/ncurses_terminal.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

#include "platform/byte_charset.hpp"
#include "platform/cp437.hpp"
#include "platform/foreign_glyph.hpp"
#include "platform/grapheme_clusters.hpp"
#include "platform/message_form.hpp"
#include "platform/signals.hpp"
#include "platform/terminal_features.hpp"
#include "platform/utf8.hpp"

namespace pelto {

namespace {

constexpr int inFd = STDIN_FILENO;
constexpr int outFd = STDOUT_FILENO;

// Bytes of a sequence that follows an ESC arrive within this time.
constexpr int escapeDelayMs = 50;

constexpr char mouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char mouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr char pasteOn[] = "\x1b[?2004h";
constexpr char pasteOff[] = "\x1b[?2004l";

// State the signal handlers need; they may touch nothing else.
NcursesTerminal* current = nullptr;
volatile sig_atomic_t active = 0;
struct termios shellTermios;
bool haveShellTermios = false;
char resetSequence[512];
size_t resetLength = 0;
int wakePipe[2] = {-1, -1};

constexpr int fatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
struct sigaction previousActions[std::size(fatalSignals) + 1];

void writeAll(const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = write(outFd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<size_t>(n);
    }
}

// Async-signal-safe: the reset sequences and the saved modes.
void putBackAfterSignal() {
    if (active) {
        active = 0;
        writeAll(resetSequence, resetLength);
        if (haveShellTermios) tcsetattr(inFd, TCSANOW, &shellTermios);
    }
}

// Async-signal-safe. A hangup or a polite end is only noted, for the event loop to take up; an
// interrupt or a quit puts the terminal back and ends the program.
void onFatalSignal(int sig) {
    if (sig == SIGHUP || sig == SIGTERM) {
        requestEnd(sig);
        return;
    }
    putBackAfterSignal();
    signal(sig, SIG_DFL);
    raise(sig);
}

void onWindowChange(int) {
    int saved = errno;
    if (wakePipe[1] >= 0) [[maybe_unused]]
        ssize_t n = write(wakePipe[1], "w", 1);
    errno = saved;
}

void onExit() {
    if (current != nullptr) current->restore();
}

void installHandlers() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onFatalSignal;
    // A hangup only notes the end: reads and writes it interrupts go on.
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(fatalSignals); ++i)
        sigaction(fatalSignals[i], &sa, &previousActions[i]);
    sa.sa_handler = onWindowChange;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, &previousActions[std::size(fatalSignals)]);
    installCrashHandlers(putBackAfterSignal);
}

void removeHandlers() {
    for (size_t i = 0; i < std::size(fatalSignals); ++i)
        sigaction(fatalSignals[i], &previousActions[i], nullptr);
    sigaction(SIGWINCH, &previousActions[std::size(fatalSignals)], nullptr);
    removeCrashHandlers();
}

const char* capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// A capability as sent without curses: its delays ("$<5>") are for curses to wait, not bytes.
std::string withoutDelays(const char* capability) {
    std::string out;
    for (const char* p = capability; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<')
            if (const char* end = std::strchr(p, '>')) {
                p = end;
                continue;
            }
        out += *p;
    }
    return out;
}

void appendReset(const char* capability) {
    if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return;
    const std::string bytes = withoutDelays(capability);
    if (resetLength + bytes.size() > sizeof resetSequence) return;
    std::memcpy(resetSequence + resetLength, bytes.data(), bytes.size());
    resetLength += bytes.size();
}

void prepareResetSequence(const std::string& cursorStyleReset, const std::string& modesOff,
                          const std::string& lastLine) {
    resetLength = 0;
    appendReset(cursorStyleReset.c_str());
    appendReset(modesOff.c_str());
    appendReset(capability("sgr0"));
    appendReset(capability("rmcup"));
    appendReset(lastLine.c_str());
    appendReset(capability("cnorm"));
}

// Leaves the cursor at the start of a cleared last line, where the shell goes on. A terminal
// that switches back to the shell's own screen puts the cursor back itself.
std::string lastLineSequence(int rows) {
    std::string sequence;
    const char* address = capability("cup");
    if (capability("rmcup") == nullptr && address != nullptr)
        sequence = withoutDelays(tiparm(address, rows - 1, 0));
    const char* clear = capability("el");
    sequence += clear != nullptr ? withoutDelays(clear) : "\r\n";
    return sequence;
}

// Curses numbers colours red-first, the PC palette blue-first.
constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short pairOf(int fg, int bg) {
    return static_cast<short>(1 + fg * 8 + bg);
}

// True when the screen and keyboard speak UTF-8; otherwise the locale's own character set.
bool takeLocale() {
    const bool utf8 = localeIsUtf8();
    if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return true;
    // A UTF-8 locale that is not installed still means a UTF-8 terminal.
    return utf8 && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}

}  // namespace

std::unique_ptr<NcursesTerminal> NcursesTerminal::open() {
    if (current != nullptr || !isatty(inFd) || !isatty(outFd)) return nullptr;
    std::unique_ptr<NcursesTerminal> terminal(new NcursesTerminal);
    if (!terminal->start()) return nullptr;
    return terminal;
}

bool NcursesTerminal::start() {
    utf8_ = takeLocale();
    if (!utf8_)
        if (std::optional<ByteCharset> charset = localeByteCharset())
            decoder_.setByteCharset(*charset);
    haveShellTermios = tcgetattr(inFd, &shellTermios) == 0;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    setEndWakeFd(wakePipe[1]);
    // Ours before newterm, so that curses does not install its own.
    installHandlers();
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        removeHandlers();
        setEndWakeFd(-1);
        close(wakePipe[0]);
        close(wakePipe[1]);
        wakePipe[0] = wakePipe[1] = -1;
        return false;
    }
    started_ = true;
    current = this;
    static bool exitHookInstalled = false;
    if (!exitHookInstalled) exitHookInstalled = std::atexit(onExit) == 0;
    set_term(screen_);
    raw();
    noecho();
    nonl();
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    // Curses must not cut a screen update short because input waits: we read the input.
    typeahead(-1);
    setUpColours();
    // Steady shapes, as the normal cursor of curses is steady.
    if (const char* style = tigetstr(const_cast<char*>("Ss"));
        style != nullptr && style != reinterpret_cast<const char*>(-1)) {
        blockStyle_ = tiparm(style, 2);
        lineStyle_ = tiparm(style, 4);
        defaultStyle_ = tiparm(style, 0);
    }
    const char* term = std::getenv("TERM");
    const TerminalFeatures features = featuresOf(
        term != nullptr ? term : "", capability("kmous") != nullptr, capability("BE") != nullptr);
    if (features.mouse) {
        modesOn_ += mouseOn;
        modesOff_ += mouseOff;
    }
    if (features.bracketedPaste) {
        modesOn_ += pasteOn;
        modesOff_ += pasteOff;
    }
    lastLine_ = lastLineSequence(LINES);
    prepareResetSequence(defaultStyle_, modesOff_, lastLine_);
    writeAll(modesOn_.data(), modesOn_.size());
    active = 1;
    cells_.resize({COLS, LINES});
    shown_.resize({COLS, LINES});
    invalidate();
    return true;
}

NcursesTerminal::~NcursesTerminal() {
    restore();
}

void NcursesTerminal::restore() {
    if (!started_) return;
    started_ = false;
    if (!suspended_) {
        resetCursorStyle();
        writeAll(modesOff_.data(), modesOff_.size());
        endwin();
        writeAll(lastLine_.data(), lastLine_.size());
    }
    active = 0;
    delscreen(screen_);
    screen_ = nullptr;
    removeHandlers();
    setEndWakeFd(-1);
    close(wakePipe[0]);
    close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
    current = nullptr;
}

void NcursesTerminal::setUpColours() {
    const char* noColour = std::getenv("NO_COLOR");
    if (!has_colors() || (noColour != nullptr && *noColour != '\0')) {
        kind_ = ScreenKind::monochrome;
        return;
    }
    start_color();
    kind_ = ScreenKind::colour;
    boldForBright_ = COLORS < 16 || COLOR_PAIRS <= pairOf(15, 7);
    int foregrounds = boldForBright_ ? 8 : 16;
    for (int fg = 0; fg < foregrounds; ++fg)
        for (int bg = 0; bg < 8; ++bg)
            if (pairOf(fg, bg) < COLOR_PAIRS)
                init_pair(pairOf(fg, bg), static_cast<short>(cursesColour[fg & 7] + (fg & 8)),
                          cursesColour[bg]);
}

void NcursesTerminal::cursesAttributes(uint8_t attr, unsigned& attrs, short& pair) const {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
    pair = 0;
    if (kind_ == ScreenKind::monochrome) {
        // The monochrome palette's attributes: light background reversed, bright bold,
        // blue (0x01) underlined.
        if (bg != 0) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        if (bg == 0 && (fg & 7) == 1) attrs |= A_UNDERLINE;
        return;
    }
    if (boldForBright_) {
        if (fg & 8) attrs |= A_BOLD;
        fg &= 7;
    }
    pair = pairOf(fg, bg) < COLOR_PAIRS ? pairOf(fg, bg) : 0;
}

void NcursesTerminal::writeCells(int x, int y, const Cell* cells, int count) {
    cells_.write(x, y, cells, count);
}

void NcursesTerminal::setCursor(Point where, CursorShape shape) {
    cursor_ = where;
    shape_ = shape;
}

void NcursesTerminal::flush() {
    if (suspended_) return;
    Point size = cells_.size();
    looseRows_.resize(static_cast<size_t>(size.y), false);
    for (int y = 0; y < size.y; ++y) {
        // A row is drawn whole: a wide character and its neighbours change together.
        bool changed = allChanged_;
        for (int x = 0; x < size.x && !changed; ++x)
            changed = !(shown_.at(x, y) == cells_.at(x, y));
        if (!changed) continue;
        // Curses does not know what the terminal made of the row's loose clusters.
        if (looseRows_[static_cast<size_t>(y)]) wredrawln(stdscr, y, 1);
        drawRow(y);
    }
    allChanged_ = false;
    drawCursor();
    wnoutrefresh(stdscr);
    doupdate();
    drawLooseClusters();
    sendCursorStyle();
}

NcursesTerminal::CellGlyph NcursesTerminal::glyphAt(int x, int y) const {
    const int width = cells_.size().x;
    const auto wideAt = [&](int column) {
        const char32_t code = cells_.at(column, y).foreign;
        return code != 0 && code != wideRightHalf && clusterWidth(code).cells() == 2;
    };
    const Cell cell = cells_.at(x, y);
    CellGlyph shown;
    cursesAttributes(cell.attr, shown.attrs, shown.pair);
    if (cell.underline) shown.attrs |= A_UNDERLINE;
    shown.text[0] = shownGlyph(cp437::glyphOf(cell.ch));
    if (cell.foreign == wideRightHalf) {
        // Drawn with its left half; alone it is a blank.
        shown.rightHalf = x > 0 && wideAt(x - 1);
        shown.text[0] = L' ';
    } else if (wideAt(x) && (x + 1 >= width || cells_.at(x + 1, y).foreign != wideRightHalf)) {
        // Half a glyph is never drawn.
        shown.text[0] = L' ';
    } else if (cell.foreign != 0) {
        const std::u32string_view codes = grapheme::codesOf(cell.foreign);
        const ForeignGlyph first = foreignGlyph(codes[0]);
        shown.text[0] = shownGlyph(first.glyph);
        if (first.marked) shown.attrs ^= A_REVERSE;
        const grapheme::ClusterWidth cells = clusterWidth(cell.foreign);
        shown.cells = cells.cells();
        if (codes.size() > 1 || !cells.certain()) {
            if (utf8_ && !first.marked && !cells.certain()) shown.loose = true;
            // The marks that fit the cell join the character; a character of no width on its
            // own stands over a blank.
            size_t n = 0;
            if (cellWidth(codes[0]) == 0 && !first.marked) shown.text[n++] = L' ';
            static_assert(CCHARW_MAX < std::size(CellGlyph{}.text));
            for (char32_t code : codes)
                if (n < CCHARW_MAX) shown.text[n++] = static_cast<wchar_t>(code);
        }
    }
    // A mark is drawn over the cell's character.
    if (utf8_ && cell.mark != 0 && cellWidth(cell.mark) == 0 && !foreignGlyph(cell.mark).marked) {
        shown.text[1] = static_cast<wchar_t>(cell.mark);
    }
    return shown;
}

void NcursesTerminal::drawRow(int y) {
    const int width = cells_.size().x;
    bool loose = false;
    bool afterWide = false;  // the cell before was drawn as a wide glyph
    for (int x = 0; x < width; ++x) {
        const Cell cell = cells_.at(x, y);
        shown_.write(x, y, &cell, 1);
        CellGlyph shown = glyphAt(x, y);
        if (shown.rightHalf && afterWide) {
            afterWide = false;
            continue;
        }
        afterWide = shown.cells == 2;
        if (shown.loose) {
            // Curses holds blanks; the cluster itself is written after them.
            loose = true;
            afterWide = false;
            shown.text[0] = L' ';
            shown.text[1] = 0;
        }
        cchar_t cc;
        setcchar(&cc, shown.text, shown.attrs, shown.pair, nullptr);
        mvwadd_wch(stdscr, y, x, &cc);  // the bottom-right cell reports ERR but is drawn
    }
    looseRows_[static_cast<size_t>(y)] = loose;
}

void NcursesTerminal::drawLooseClusters() {
    const Point size = cells_.size();
    bool wrote = false;
    for (int y = 0; y < size.y; ++y) {
        if (!looseRows_[static_cast<size_t>(y)]) continue;
        for (int x = 0; x < size.x; ++x) {
            const CellGlyph cluster = glyphAt(x, y);
            if (!cluster.loose) continue;
            mvcur(-1, -1, y, x);
            writeRaw(cluster);
            // However many cells the terminal gave the cluster, the cells after it are addressed
            // anew and drawn again over whatever it spilled there.
            const int spill =
                static_cast<int>(2 * grapheme::codesOf(cells_.at(x, y).foreign).size());
            const int after = x + cluster.cells;
            if (after < size.x) mvcur(-1, -1, y, after);
            for (int k = after; k < std::min(size.x - (y == size.y - 1 ? 1 : 0), after + spill);) {
                const CellGlyph next = glyphAt(k, y);
                if (next.loose) break;
                writeRaw(next);
                k += std::max(next.cells, 1);
            }
            wrote = true;
        }
    }
    if (!wrote) return;
    int cursorY;
    int cursorX;
    getyx(curscr, cursorY, cursorX);
    vid_attr(A_NORMAL, 0, nullptr);
    mvcur(-1, -1, cursorY, cursorX);
    fflush(stdout);
}

void NcursesTerminal::writeRaw(const CellGlyph& glyph) {
    vid_attr(glyph.attrs, glyph.pair, nullptr);
    std::string bytes;
    for (wchar_t c : glyph.text) {
        if (c == 0) break;
        utf8::append(bytes, static_cast<char32_t>(c));
    }
    putp(bytes.c_str());
}

wchar_t NcursesTerminal::shownGlyph(char32_t glyph) const {
    const char32_t shown = utf8_ || localeHolds(glyph) ? glyph : asciiStandIn(glyph);
    return static_cast<wchar_t>(shown);
}

void NcursesTerminal::drawCursor() {
    bool inside = Rect({0, 0}, cells_.size()).contains(cursor_);
    // Where the terminal sets the shape itself, curses only shows and hides the cursor.
    int visibility = !inside || shape_ == CursorShape::hidden                ? 0
                     : shape_ == CursorShape::block && defaultStyle_.empty() ? 2
                                                                             : 1;
    if (inside) wmove(stdscr, cursor_.y, cursor_.x);
    if (visibility == cursorVisibility_) return;
    // Terminals without a separate block cursor show the normal one.
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    cursorVisibility_ = visibility;
}

void NcursesTerminal::sendCursorStyle() {
    if (defaultStyle_.empty() || shape_ == CursorShape::hidden) return;
    const std::string* style = shape_ == CursorShape::block ? &blockStyle_ : &lineStyle_;
    if (style == styleSent_) return;
    writeAll(style->data(), style->size());
    styleSent_ = style;
}

// The shell gets the cursor the user had before the program started.
void NcursesTerminal::resetCursorStyle() {
    if (styleSent_ == nullptr) return;
    writeAll(defaultStyle_.data(), defaultStyle_.size());
    styleSent_ = nullptr;
}

void NcursesTerminal::invalidate() {
    allChanged_ = true;
    cursorVisibility_ = -1;
    if (!suspended_) clearok(curscr, TRUE);
}

void NcursesTerminal::takeWindowSize() {
    struct winsize ws {};
    if (ioctl(outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return;
    Point size{ws.ws_col, ws.ws_row};
    if (size == cells_.size()) return;
    resizeterm(size.y, size.x);
    lastLine_ = lastLineSequence(size.y);
    const sig_atomic_t wasActive = active;
    active = 0;  // the handlers must not send half a sequence
    prepareResetSequence(defaultStyle_, modesOff_, lastLine_);
    active = wasActive;
    cells_.resize(size);
    shown_.resize(size);
    invalidate();
}

bool NcursesTerminal::readEvent(TerminalEvent& event, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (int sig = endRequest()) {
            if (!endRequestsTaken()) {
                restore();
                endBySignal(sig);
            }
            return false;
        }
        if (resizePending_) {
            resizePending_ = false;
            takeWindowSize();
            event = TerminalEvent{};
            event.kind = TerminalEvent::Kind::resize;
            event.where = cells_.size();
            return true;
        }
        if (decoder_.takeRejected()) beep();
        if (decoder_.next(event)) return true;
        int wait = -1;
        if (decoder_.waiting()) {
            // The rest of a sequence is waited for whatever the timeout.
            wait = decoder_.pasting() ? KeyDecoder::pasteSilenceMs : escapeDelayMs;
        } else if (timeoutMs >= 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        struct pollfd fds[2] = {{inFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        int n = poll(fds, 2, wait);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            if (!decoder_.waiting()) return false;
            decoder_.timeoutPassed();
            continue;
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            ssize_t got;
            while ((got = read(wakePipe[0], drain, sizeof drain)) > 0)
                if (std::memchr(drain, 'w', static_cast<size_t>(got))) resizePending_ = true;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[512];
            ssize_t got = read(inFd, buffer, sizeof buffer);
            if (got > 0) {
                decoder_.feed(std::string_view(buffer, static_cast<size_t>(got)));
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal is gone: end as a hangup would.
                requestEnd(SIGHUP);
            }
        }
    }
}

void NcursesTerminal::beep() {
    if (!suspended_) ::beep();
}

void NcursesTerminal::suspend() {
    if (suspended_ || !started_) return;
    resetCursorStyle();
    writeAll(modesOff_.data(), modesOff_.size());
    endwin();
    suspended_ = true;
}

void NcursesTerminal::resume() {
    if (!suspended_) return;
    suspended_ = false;
    doupdate();  // curses takes the terminal back in program mode
    writeAll(modesOn_.data(), modesOn_.size());
    struct winsize ws {};
    if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && Point{ws.ws_col, ws.ws_row} != cells_.size())
        resizePending_ = true;
    invalidate();
    flush();
}

void NcursesTerminal::waitForKey() {
    struct termios saved {};
    if (tcgetattr(inFd, &saved) != 0) return;
    struct termios oneKey = saved;
    oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    oneKey.c_cc[VMIN] = 1;
    oneKey.c_cc[VTIME] = 0;
    tcsetattr(inFd, TCSANOW, &oneKey);
    char byte;
    while (read(inFd, &byte, 1) < 0 && errno == EINTR) {
    }
    // The rest of a key's sequence (a function key sends several bytes) is part of that key.
    struct pollfd in {
        inFd, POLLIN, 0
    };
    while (poll(&in, 1, escapeDelayMs) > 0 && read(inFd, &byte, 1) > 0) {
    }
    tcsetattr(inFd, TCSANOW, &saved);
}

}  // namespace pelto
