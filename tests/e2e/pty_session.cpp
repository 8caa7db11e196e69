/*
 * Runs a program on a pseudo-terminal and keeps the screen it draws in a libvterm emulator. No
 * thread reads in the background: output reaches the emulator only through pump(), which the
 * waiting methods, cursor() and resize() call. The methods that read text, colours and attributes
 * show the state of the last pump, so a test waits first and looks afterwards. Keys go straight to
 * the master side, and so do the emulator's own answers to queries. Terminal modes arrive through
 * a callback during a pump and are kept in members.
 */
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "platform/cp437.hpp"

extern char** environ;

namespace pelto::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Comparing one character more than the name takes in the "=", so "LANG" does not match
// "LANGUAGE=de".
bool hasName(const std::string& entry, const std::vector<std::string>& names) {
    for (const auto& name : names)
        if (entry.compare(0, name.size() + 1, name + "=") == 0) return true;
    return false;
}

// An entry without "=" is returned whole, as find() then gives npos.
std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// The master side does not block, so a full terminal buffer gives EAGAIN and the write is tried
// again. Any other error drops the rest silently, which is also what happens to keys sent after
// hangUp().
void writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<size_t>(n);
    }
}

// user points at the master_ member itself, not at a copy, so the callback can be registered
// before forkpty() fills in the descriptor.
void writeToProgram(const char* bytes, size_t length, void* user) {
    writeAll(*static_cast<int*>(user), bytes, length);
}

// The default flag is tested first because a default colour can carry an index or RGB value as
// well.
int colourIndex(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;  // a direct colour: not used by the program
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::vector<std::string>& args, int cols,
                       int rows, const std::vector<std::string>& extraEnv)
    : cols_(cols), rows_(rows) {
    char pattern[] = "/tmp/pelto_e2e_XXXXXX";
    if (mkdtemp(pattern) != nullptr) home_ = pattern;

    // The test's own entries replace the defaults.
    std::vector<std::string> env = extraEnv;
    std::vector<std::string> given;
    for (const auto& entry : extraEnv) given.push_back(nameOf(entry));
    for (const std::string& entry :
         {"PELTO_HOME=" + home_, std::string("TERM=xterm-256color"), std::string("LANG=C.UTF-8")})
        if (!hasName(entry, given)) env.push_back(entry);
    // LC_ALL and LC_CTYPE would override LANG, and the other three could change colours or size.
    // They are dropped only from the inherited environment: an "LC_ALL=C" in extraEnv is already
    // in env and stays.
    std::vector<std::string> replaced = {"LC_ALL", "LC_CTYPE", "NO_COLOR", "COLUMNS", "LINES"};
    for (const auto& entry : env) replaced.push_back(nameOf(entry));
    for (char** e = environ; *e != nullptr; ++e)
        if (!hasName(*e, replaced)) env.push_back(*e);
    // envp and argv point into the strings of env and argStrings, so neither vector may change
    // from here until the exec.
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, writeToProgram, &master_);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer to this table, so it must outlive every session. All sessions
    // share it and are told apart by the user pointer, which is this.
    static VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            return onTermProp(prop, value, user);
        };
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this libvterm has no second buffer and ignores the switch to the alternate screen,
    // so altScreen_ would stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    // The size is set as the terminal is created, so the program finds it right from its first
    // query.
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve() failed; waitForExit() then returns 127, as a shell reports
        // it.
        _exit(127);
    }
    // The read loop in pump() relies on this: it ends when read() finds nothing more instead of
    // blocking.
    if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
    // Once waitForExit() has reaped the program, its process number may belong to another one, so
    // it must not be signalled. Killing and reaping come before the home directory is removed, so
    // the program cannot write there again.
    if (pid_ > 0 && exitCode_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

int PtySession::onTermProp(int prop, void* value, void* user) {
    auto* self = static_cast<PtySession*>(user);
    auto* v = static_cast<VTermValue*>(value);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            self->cursorVisible_ = v->boolean;
            break;
        case VTERM_PROP_ALTSCREEN:
            self->altScreen_ = v->boolean;
            break;
        case VTERM_PROP_MOUSE:
            self->mouseMode_ = v->number;
            break;
        case VTERM_PROP_CURSORSHAPE:
            self->cursorShape_ = v->number;
            break;
        default:
            break;
    }
    return 1;
}

void PtySession::send(std::string_view bytes) {
    writeAll(master_, bytes.data(), bytes.size());
}

void PtySession::resize(int cols, int rows) {
    // Output written for the old size is taken in before the emulator changes.
    pump(0);
    cols_ = cols;
    rows_ = rows;
    // The emulator is resized before the program hears of it, so the redraw that follows meets the
    // new size.
    vterm_set_size(vt_, rows, cols);
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);  // the kernel tells the program with SIGWINCH
}

void PtySession::signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

void PtySession::hangUp() {
    if (master_ >= 0) close(master_);
    // Marks the terminal as gone: pump() then only waits, and the destructor does not close the
    // descriptor twice.
    master_ = -1;
}

// timeoutMs limits only the wait for the first bytes; after that everything available is read.
// When the program has closed its side, read() fails and the result is false, as with silence.
bool PtySession::pump(int timeoutMs) {
    struct pollfd fd = {master_, POLLIN, 0};
    // Without a terminal only the wait remains.
    if (poll(&fd, master_ < 0 ? 0 : 1, timeoutMs) <= 0 || master_ < 0) return false;
    char buffer[4096];
    ssize_t n;
    bool got = false;
    while ((n = read(master_, buffer, sizeof buffer)) > 0) {
        vterm_input_write(vt_, buffer, static_cast<size_t>(n));
        got = true;
    }
    return got;
}

bool PtySession::waitForText(std::string_view text, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        pump(20);
        if (screenText().find(text) != std::string::npos) {
            // Reads on until 50 ms pass without output, so a screen drawn in several writes is
            // complete when the test looks at it.
            while (pump(50)) {
            }
            return true;
        }
    } while (Clock::now() < deadline);
    return false;
}

bool PtySession::waitForCursorShape(int shape, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (cursorShape_ != shape && Clock::now() < deadline) pump(20);
    return cursorShape_ == shape;
}

std::string PtySession::rowText(int y) {
    std::string out;
    for (int x = 0; x < cols_; ++x) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
        // A wide glyph fills two cells but gives one character: two such glyphs take four columns
        // and add two characters to the text.
        if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide glyph
        cp437::appendUtf8(out, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
        // Marks drawn over the character follow it.
        for (int k = 1; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[0] != 0 && cell.chars[k] != 0;
             ++k)
            cp437::appendUtf8(out, static_cast<char32_t>(cell.chars[k]));
    }
    // In a blank row find_last_not_of() gives npos, and npos + 1 is 0, so the whole row is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string PtySession::screenText() {
    std::string out;
    for (int y = 0; y < rows_; ++y) out += rowText(y) + "\n";
    return out;
}

int PtySession::foreground(int x, int y) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
    return colourIndex(cell.fg, true);
}

int PtySession::background(int x, int y) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
    return colourIndex(cell.bg, false);
}

bool PtySession::bold(int x, int y) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
    return cell.attrs.bold;
}

bool PtySession::underline(int x, int y) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
    return cell.attrs.underline != 0;
}

// Takes in pending output first, without waiting for more. Column and row count from 0.
Point PtySession::cursor() {
    pump(0);
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.col, pos.row};
}

// The code is remembered, so later calls return it at once. A timeout stores nothing, and the
// caller can answer a question and wait again.
int PtySession::waitForExit(int timeoutMs) {
    if (exitCode_ >= 0 || pid_ <= 0) return exitCode_;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        // Reading must go on while waiting: a program blocked on a full terminal buffer would
        // never come to its end.
        pump(10);
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // A program killed by SIGHUP, signal 1, gives 129.
            exitCode_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            pump(0);  // what it wrote last
            return exitCode_;
        }
    } while (Clock::now() < deadline);
    return -1;
}

}  // namespace pelto::e2e
