#pragma once

#include <string>
#include <vector>

#include "app/tool_table.hpp"
#include "framework/dialog.hpp"
#include "framework/list_viewer.hpp"

namespace pelto {

class EditorApp;

// The six tools, one line each with its number, title and key.
class ToolListBox : public ListBox {
  public:
    using ListBox::ListBox;
    std::string getText(int item, int maxLen) const override;
};

// "Tools": changes a tool in ToolEditDialog or runs it; it stays open until "Abbruch" or Esc.
class ToolsDialog : public Dialog {
  public:
    explicit ToolsDialog(EditorApp& app);
    void handleEvent(Event& event) override;

    ToolListBox* list = nullptr;

  private:
    void changeTool(int index);

    EditorApp& app_;
    std::vector<std::string> titles_;  // an empty title is an empty entry
};

// "Tool ändern": title, path and arguments of one tool.
class ToolEditDialog : public Dialog {
  public:
    ToolEditDialog();
};

// Edits a copy of tool; true (tool replaced) when the dialog ends with OK.
bool editTool(ToolEntry& tool);

}  // namespace pelto
