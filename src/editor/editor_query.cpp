#include "editor/editor_query.hpp"

namespace pelto {

namespace {
constexpr uint16_t cancelCommand = 11;

uint16_t silentQuery(uint16_t, void*) {
    return cancelCommand;
}
}  // namespace

EditorQuery editorQuery = silentQuery;

}  // namespace pelto
