/*
 * Turns device errors and object stream errors into boxes, a prompt on the bottom row or the end
 * of the program. The two install functions hand criticalError and onStreamError to the lower
 * layers, which then call back here. Two switches steer them: failCriticalErrors silences device
 * errors, and streamErrorsFatal decides whether a damaged stream ends the program or only shows a
 * box.
 */
#include "app/error_handlers.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/message_box.hpp"
#include "framework/application.hpp"
#include "framework/object_stream.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {

bool failCriticalErrors = false;

namespace {

bool streamErrorsFatal = true;

// The framework's own prompt for the codes without a German box: one line on the status row,
// answered with Enter (retry) or Esc (fail).
int frameworkCriticalPrompt(const std::string& device) {
    Application* app = Application::instance();
    if (app == nullptr) return criticalFail;
    Terminal& terminal = app->terminal();
    std::string line = "Critical disk error on drive " + device + "  ~Enter~ Retry  ~Esc~ Cancel";
    Point size = terminal.size();
    uint8_t normal = app->getColor(2);
    uint8_t hot = app->getColor(4);
    // The width is held at 0 or above because a negative one would become a huge count as size_t.
    std::vector<Cell> cells(static_cast<size_t>(std::max(size.x, 0)), Cell{' ', normal});
    bool inHot = false;
    size_t x = 0;
    for (char c : line) {
        if (c == '~') {
            // A tilde only switches the colour and takes no column; text beyond the width of the
            // row is dropped.
            inHot = !inHot;
        } else if (x < cells.size()) {
            cells[x++] = Cell{static_cast<uint8_t>(c), inHot ? hot : normal};
        }
    }
    terminal.writeCells(0, size.y - 1, cells.data(), size.x);
    terminal.flush();
    // Failing is the answer unless Enter is pressed, so Esc and an event source that ends both
    // lead to it.
    int answer = criticalFail;
    for (TerminalEvent in; terminal.readEvent(in, -1);) {
        if (in.kind != TerminalEvent::Kind::key) continue;
        if (in.keyCode == kb::enter) answer = criticalRetry;
        if (in.keyCode == kb::enter || in.keyCode == kb::esc) break;
    }
    // The prompt was written straight to the terminal, so the views have to be drawn again to
    // cover it.
    app->redrawAll();
    return answer;
}

void errorBox(const std::string& text) {
    messageBox(text, {}, mfError | mfOKButton);
}

void onStreamError(Stream& stream) {
    if (stream.status() == streamInitError) return;
    if (!streamErrorsFatal) {
        errorBox(
            "\x03"
            "Fehler beim Dateizugriff:\r\x03" +
            std::string(streamErrorText(stream.status())));
        return;
    }
    // The terminal goes back to the shell first, so the report stays readable.
    if (Application* app = Application::instance()) app->suspend();
    std::fputs(streamErrorReport(stream.status()).c_str(), stdout);
    std::fflush(stdout);
    // exit does not unwind the stack, so the terminal has to be given back before this point. A
    // status of -3 gives exit code 3.
    std::exit(std::abs(stream.status()));
}

}  // namespace

// Only the codes without a German box can lead to a retry; the four boxes offer just OK and then
// fail the operation.
int criticalError(int code, const std::string& device) {
    if (failCriticalErrors) return criticalFail;
    switch (code) {
        case 2:
            errorBox("Keine Diskette im Laufwerk " + device);
            return criticalFail;
        case 11:
            errorBox("Lesefehler auf Laufwerk " + device);
            return criticalFail;
        case 14:
            errorBox(std::string("Fehler beim Zugriff auf externes Gerät."_cp));
            return criticalFail;
        case 15:
            errorBox(std::string("Unzulässiges Laufwerk"_cp));
            return criticalFail;
        default:
            return frameworkCriticalPrompt(device);
    }
}

void installCriticalErrorHandler() {
    setCriticalErrorHandler(&criticalError);
}

std::string streamErrorReport(int status) {
    return "Error: " + std::string(streamErrorText(status));
}

void installStreamErrorHandler() {
    setStreamErrorHandler(&onStreamError);
}

void setStreamErrorsFatal(bool fatal) {
    streamErrorsFatal = fatal;
}

}  // namespace pelto
