/*
 * Routes the engine's questions through one replaceable function pointer, packing message text,
 * parameters and flags into a query that lives only for the call.
 */
#include "editor/editor_query.hpp"

#include "framework/commands.hpp"

namespace pelto {

namespace {
uint16_t silentQuery(uint16_t, void*) {
    return cmdCancel;
}
}  // namespace

EditorQuery editorQuery = silentQuery;

uint16_t showMessage(std::string_view text, const std::vector<FormatParam>& params, uint16_t flags) {
    MessageQuery query{text, params, flags};
    return editorQuery(qryMessage, &query);
}

}  // namespace pelto
