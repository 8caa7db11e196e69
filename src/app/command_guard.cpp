#include "app/command_guard.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "app/edit_window.hpp"
#include "app/editor_app.hpp"
#include "app/message_box.hpp"
#include "editor/editor_query.hpp"
#include "message/mail_editor.hpp"

namespace pelto {

void CommandGuard::enter() {
    ++depth_;
    try {
        if (marks_.size() < depth_) marks_.resize(depth_);
        std::vector<Mark>& marks = marks_[depth_ - 1];
        marks.clear();
        forEachText(app_, [&](MailEditor& editor) {
            marks.push_back({&editor, editor.stepsMade()});
        });
    } catch (const std::bad_alloc&) {
        // Without marks nothing of this event can be taken back; the event itself may still work.
        if (marks_.size() >= depth_) marks_[depth_ - 1].clear();
    }
}

void CommandGuard::leave() {
    --depth_;
}

void CommandGuard::failed(bool outOfMemory, std::string_view what) {
    if (depth_ > 0 && marks_.size() >= depth_) {
        const std::vector<Mark>& marks = marks_[depth_ - 1];
        // Only texts still open: the event may have closed one.
        forEachText(app_, [&](MailEditor& editor) {
            const auto mark = std::find_if(marks.begin(), marks.end(),
                                           [&](const Mark& m) { return m.editor == &editor; });
            if (mark != marks.end()) editor.takeBackStepsSince(mark->stepsMade);
        });
    }
    if (outOfMemory)
        editorQuery(qryOutOfMemory, nullptr);
    else
        messageBox("\x03Interner Fehler: %s", {std::string(what)}, mfError | mfOKButton);
}

}  // namespace pelto
