/*
 * Builds the search and replace dialogs and the question asked before a replacement, and carries
 * the input back into the caller's record. Both dialogs follow one path: fill the fields from the
 * record, run modally through execute, and copy the fields back only after OK, so Cancel leaves
 * the record as it was. Each dialog lives on the stack of its run function and owns its views, so
 * the field pointers must not outlive that function.
 */
#include "app/find_dialogs.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/message_box.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/cluster.hpp"
#include "framework/desktop.hpp"
#include "framework/dialog.hpp"
#include "framework/history_view.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

// These equal the help contexts of the search and replace entries in the menu bar; change them
// together.
constexpr uint16_t hcFind = 23;
constexpr uint16_t hcReplace = 24;
constexpr int searchFieldLength = static_cast<int>(maxSearchLength);

// An input line for a search text with its label and history button; the line spans columns
// 3 .. right at row y. It holds any character, as a UTF-8 text does.
InputLine* addTextField(Dialog& d, int y, int right, int labelRight, const char* label,
                        uint8_t history, const std::string& text,
                        const std::vector<ForeignChar>& foreign) {
    // The input line comes first because the label and the history button both need a pointer to
    // it. The button starts where the line ends: with right = 32 the line covers columns 3 to 31
    // and the button 32 to 34.
    auto* input = d.add(std::make_unique<InputLine>(Rect(3, y, right, y + 1), searchFieldLength));
    d.insert(std::make_unique<Label>(Rect(2, y - 1, labelRight, y), label, input));
    d.insert(std::make_unique<HistoryView>(Rect(right, y, right + 3, y + 1), input, history));
    input->setKeepsForeign(true);
    input->setText(text, foreign);
    return input;
}

// The options word passes whole through the boxes, so bits they do not show stay as they were.
CheckBoxes* addOptionBoxes(Dialog& d, const Rect& bounds, std::vector<std::string> items,
                           uint16_t options) {
    auto* boxes = d.add(std::make_unique<CheckBoxes>(bounds, std::move(items)));
    boxes->value = options;
    return boxes;
}

// The pair is 24 columns wide, so x centres it: 7 in the dialog of 38 columns, 8 in the one of 40.
void addButtons(Dialog& d, int x, int y) {
    d.insert(std::make_unique<Button>(Rect(x, y, x + 10, y + 2), "O~K~", cmdOK, bfDefault));
    d.insert(
        std::make_unique<Button>(Rect(x + 14, y, x + 24, y + 2), "Abbruch", cmdCancel, bfNormal));
}

// Every answer but cmdCancel counts as OK. Without an application no dialog can run, which the
// callers treat as Cancel.
uint16_t execute(Dialog& d, InputLine* first) {
    Application* app = Application::instance();
    if (app == nullptr) return cmdCancel;
    first->focus();
    return app->executeDialog(&d) == cmdCancel ? cmdCancel : cmdOK;
}

// These two stand first in both dialogs, so they keep their positions among the option boxes when
// the replace dialog appends two of its own.
std::vector<std::string> caseAndWordItems() {
    return {std::string("Groß-/Kleinschre~i~b."_cp), std::string("~N~ur ganze Wörter"_cp)};
}

}  // namespace

uint16_t runFindDialog(FindRecord& record) {
    Dialog d(Rect(0, 0, 38, 12), "Text suchen");
    d.options |= ofCentered;
    d.helpCtx = hcFind;
    InputLine* find =
        addTextField(d, 3, 32, 15, "~S~uchen nach", findHistory, record.find, record.findForeign);
    CheckBoxes* boxes = addOptionBoxes(d, Rect(3, 5, 35, 7), caseAndWordItems(), record.options);
    addButtons(d, 7, 9);
    if (execute(d, find) == cmdCancel) return cmdCancel;
    record.find = find->text();
    record.findForeign = find->foreign();
    record.options = boxes->value;
    return cmdOK;
}

uint16_t runReplaceDialog(ReplaceRecord& record) {
    Dialog d(Rect(0, 0, 40, 16), "Text ersetzen");
    d.options |= ofCentered;
    d.helpCtx = hcReplace;
    InputLine* find =
        addTextField(d, 3, 34, 15, "~S~uchen nach", findHistory, record.find, record.findForeign);
    InputLine* replace = addTextField(d, 6, 34, 12, "~E~rsetzen durch", replaceHistory,
                                      record.replace, record.replaceForeign);
    std::vector<std::string> items = caseAndWordItems();
    items.emplace_back("Mit ~B~estätigung"_cp);
    items.emplace_back("~A~lles ersetzen");
    CheckBoxes* boxes = addOptionBoxes(d, Rect(3, 8, 37, 12), std::move(items), record.options);
    addButtons(d, 8, 13);
    if (execute(d, find) == cmdCancel) return cmdCancel;
    record.find = find->text();
    record.findForeign = find->foreign();
    record.replace = replace->text();
    record.replaceForeign = replace->foreign();
    record.options = boxes->value;
    return cmdOK;
}

uint16_t askReplaceOccurrence(Point cursor) {
    constexpr int width = 40;
    constexpr int height = 7;
    Application* app = Application::instance();
    const Point desktop =
        app != nullptr && app->desktop != nullptr ? app->desktop->size : Point{80, 23};
    // On a desktop of 80 by 23 the box covers columns 20 to 59 and rows 1 to 7, with b.y = 8 as
    // its exclusive edge. A cursor with y of 8 or less moves it down by 23 - 2 - 8 = 13, to rows
    // 14 to 20.
    Rect box((desktop.x - width) / 2, 1, (desktop.x - width) / 2 + width, 1 + height);
    // Kept clear of a cursor in the top rows.
    if (cursor.y <= box.b.y) box.move(0, desktop.y - 2 - box.b.y);
    return messageBoxInRect(box,
                            "\x03"
                            "Dieses Vorkommen ersetzen?",
                            {}, mfInformation | mfYesButton | mfNoButton | mfCancelButton);
}

}  // namespace pelto
