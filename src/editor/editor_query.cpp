#include "editor/editor_query.hpp"

#include "framework/commands.hpp"

namespace pelto {

namespace {
uint16_t silentQuery(uint16_t, void*) {
    return cmdCancel;
}
}  // namespace

EditorQuery editorQuery = silentQuery;

}  // namespace pelto
