/*
 * Builds dialogs for messages and fills in text templates. makeMessageBox only works out where a
 * box of the standard size goes, then leaves the rest to makeMessageBoxRect, which inserts the
 * text first and the buttons after it in table order. The caller owns the finished dialog.
 * formatMessage works apart from both, in one pass over the template.
 */
#include "framework/message_box_layout.hpp"

#include <array>

#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/desktop.hpp"
#include "framework/static_text.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

constexpr Point boxSize{40, 9};
constexpr int buttonWidth = 10;
constexpr int buttonHeight = 2;
constexpr int buttonGap = 2;

struct ButtonKind {
    uint16_t flag;
    std::string_view title;
    uint16_t command;
};

constexpr std::array<ButtonKind, 5> buttonKinds{{
    {mfYesButton, "~J~a", cmdYes},
    {mfNoButton, "~N~ein", cmdNo},
    {mfOKButton, "O~K~", cmdOK},
    {mfCancelButton, "Abbruch", cmdCancel},
    {mfRetryButton, "~W~iederholen", cmdYes},
}};

std::string_view titleOf(uint16_t flags) {
    switch (flags & 3) {
        case mfError:
            return "Fehler";
        case mfInformation:
            return "Information";
        case mfConfirmation:
            return "Bestätigung"_cp;
        default:
            return "Warnung";
    }
}

// Integer halves: an 80 by 23 area puts the corner at (20, 7). An area equal to boxSize, as when
// no application exists, gives (0, 0).
Rect centredIn(Point area) {
    Point at{(area.x - boxSize.x) / 2, (area.y - boxSize.y) / 2};
    return Rect(at, at + boxSize);
}

}  // namespace

std::unique_ptr<Dialog> makeMessageBox(std::string_view text, uint16_t flags) {
    Point area = boxSize;
    if (Application* app = Application::instance())
        area = (flags & mfOnScreen) || app->desktop == nullptr ? app->size : app->desktop->size;
    return makeMessageBoxRect(centredIn(area), text, flags);
}

std::unique_ptr<Dialog> makeMessageBoxRect(const Rect& bounds, std::string_view text,
                                           uint16_t flags) {
    auto dialog = std::make_unique<Dialog>(bounds, titleOf(flags));
    int w = bounds.width();
    int h = bounds.height();
    dialog->insert(std::make_unique<StaticText>(Rect(3, 2, w - 2, h - 3), text));
    int count = 0;
    for (const ButtonKind& k : buttonKinds)
        if (flags & k.flag) ++count;
    // The buttons are counted first because the left edge depends on their number. Two buttons in
    // a width of 40 take 2 * 10 + 2 = 22 columns, so they start at columns 9 and 21.
    int x = (w - (count * buttonWidth + (count - 1) * buttonGap)) / 2;
    for (const ButtonKind& k : buttonKinds) {
        if (!(flags & k.flag)) continue;
        Rect r(x, h - 3, x + buttonWidth, h - 3 + buttonHeight);
        dialog->insert(std::make_unique<Button>(r, k.title, k.command, bfNormal));
        x += buttonWidth + buttonGap;
    }
    // The first button inserted took the focus.
    return dialog;
}

std::string formatMessage(std::string_view fmt, const std::vector<FormatParam>& params) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%' || i + 1 >= fmt.size()) {
            out += fmt[i];
            continue;
        }
        size_t j = i + 1;
        if (fmt[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        bool left = fmt[j] == '-';
        if (left) ++j;
        size_t width = 0;
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9')
            width = width * 10 + (fmt[j++] - '0');
        // Nothing is taken from params here. For "%5x" the "%5" is copied and i steps back by one,
        // so the loop goes on at "x" as ordinary text.
        if (j >= fmt.size() || (fmt[j] != 's' && fmt[j] != 'd')) {
            // Not a directive: kept as written.
            out.append(fmt.substr(i, j - i));
            i = j - 1;
            continue;
        }
        std::string value;
        const FormatParam* p = next < params.size() ? &params[next] : nullptr;
        ++next;
        // Testing for a string first means std::get<long> below only meets a number and cannot
        // throw.
        if (p && std::holds_alternative<std::string>(*p))
            value = std::get<std::string>(*p);
        else if (fmt[j] == 'd')
            value = std::to_string(p ? std::get<long>(*p) : 0L);
        else if (p)
            value = std::to_string(std::get<long>(*p));
        // Width only pads, never cuts: "%-5s" with "ab" gives "ab" and three spaces, while a
        // longer value stays whole.
        std::string pad(width > value.size() ? width - value.size() : 0, ' ');
        out += left ? value + pad : pad + value;
        i = j;
    }
    return out;
}

}  // namespace pelto
