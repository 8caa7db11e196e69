/*
 * Runs the program from start-up to shutdown. The constructor puts up handlers, options, menu bar,
 * status line, clipboard window and gadgets, in an order where later steps use earlier ones, and
 * then opens the files of the command line. After that getEvent sees each event before it is
 * dispatched, handleEvent lets the framework and the windows go first and acts on the commands
 * left over, and idle does the work that can wait. getEvent and idle share lastInput_ and
 * marksDue_, which decide when the dictionaries load and how long a wait for input lasts.
 */
#include "app/editor_app.hpp"

#include <algorithm>
#include <optional>
#include <thread>

#include "app/clock_view.hpp"
#include "app/command_line.hpp"
#include "app/commands.hpp"
#include "app/dictionary_commands.hpp"
#include "app/edit_window.hpp"
#include "app/editor_options_dialog.hpp"
#include "app/editor_query_dialogs.hpp"
#include "app/error_handlers.hpp"
#include "app/free_memory_view.hpp"
#include "app/menu_tree.hpp"
#include "app/message_box.hpp"
#include "app/options.hpp"
#include "app/rescue.hpp"
#include "app/run_tool.hpp"
#include "app/tools_dialog.hpp"
#include "app/translate_command.hpp"
#include "colours/palette_dialog.hpp"
#include "editor/search_replace.hpp"
#include "framework/desktop.hpp"
#include "framework/help_viewer.hpp"
#include "framework/menu_view.hpp"
#include "framework/status_line.hpp"
#include "message/address_book.hpp"
#include "message/address_list.hpp"
#include "message/mail_editor.hpp"
#include "message/message_commands.hpp"
#include "platform/child_process.hpp"
#include "platform/cp437.hpp"
#include "platform/paths.hpp"
#include "platform/signals.hpp"
#include "spelling/mark_checker.hpp"
#include "spelling/program_dictionary.hpp"

namespace pelto {

namespace {

// The help window's eight colours: application entries 130 to 137.
std::string helpPalette() {
    std::string p;
    // The entries lie above 127, so on a platform with signed char they are stored as negative
    // values; whoever reads them back has to go through an unsigned type.
    for (int entry = 130; entry <= 137; ++entry) p += static_cast<char>(entry);
    return p;
}

// Tools 4 to 6 have command numbers apart from those of tools 1 to 3.
int toolIndex(uint16_t command) {
    // With consecutive numbers inside each group, cmdTool2 gives 1 and cmdTool5 gives 3 + 1 = 4.
    // The comparison needs the numbers of tools 4 to 6 to lie above cmdTool3.
    return command <= cmdTool3 ? command - cmdTool1 : 3 + (command - cmdTool4);
}

}  // namespace

EditorApp::EditorApp(Terminal& terminal, const std::vector<std::string>& files, int32_t firstLine)
    : Application(terminal) {
    installEditorQuery();
    editorOptions &= ~efBackupFiles;
    // Both error handlers stand before loadOptions reads its file, and stream errors are fatal
    // from here on, so a damaged options stream ends the start instead of leaving half-read
    // settings.
    installStreamErrorHandler();
    installCriticalErrorHandler();
    setStreamErrorsFatal(true);
    registerOptionsType();
    registerAddressTypes();
    loadOptions(programDir());

    // Top row and bottom row of the screen. Both bars must exist before fitGadgets is called,
    // because it asks them for the width they use.
    setMenuBar(makeMenuBar(Rect(0, 0, size.x, 1)));
    setStatusLine(makeStatusLine(Rect(0, size.y - 1, size.x, size.y)));
    statusLine->update();
    installValidatorMessages();
    loadHistory(programDir());
    readToolTable(programDir() + "tool.dat", toolTable);

    screenRows = size.y;
    screenCols = size.x;
    clipWindow = createClipboardWindow(*this);
    disableCommands(editorBoundCommands());

    // The clock takes the last nine columns of the status row, 71 to 79 on a screen 80 wide. The
    // memory display below takes ten columns of the menu row, 69 to 78, and leaves the last column
    // free.
    auto clockView = std::make_unique<ClockView>(Rect(size.x - 9, size.y - 1, size.x, size.y));
    clockView->growMode = gfGrowAll;
    clock = add(std::move(clockView));
    auto memoryView = std::make_unique<FreeMemoryView>(Rect(size.x - 11, 0, size.x - 1, 1));
    memoryView->growMode = gfGrowLoX | gfGrowHiX;
    freeMemory = add(std::move(memoryView));
    fitGadgets();
    // Must come before the files are opened: nextWindowNumber hands out the lowest free number, so
    // the first window opened gets 1.
    windowNumberInUse.fill(false);
    openCommandLineFiles(files, firstLine);
    // Comes after the files, so their texts are on the screen first; idle calls the counterpart,
    // finishDictionaryLoad, once the user pauses.
    startUpDictionaryLoad();

    // From here on texts may be open: a damaged stream no longer ends the program.
    setStreamErrorsFatal(false);
    // A lost terminal or a request to end is taken up in getEvent, after the texts are rescued.
    setEndRequestsTaken(true);
    setEventGuard(&commandGuard_);
}

// Refused files give a null window and are skipped. If it is the first file that is refused,
// firstLine is dropped with it and is not applied to another text.
void EditorApp::openCommandLineFiles(const std::vector<std::string>& files, int32_t firstLine) {
    EditWindow* first = nullptr;
    std::vector<EditWindow*> opened;
    // A static switch that affects each editor made while it is on, so it is turned off again
    // right after the loop and files opened later are not touched by it.
    FileEditor::beginningFirst = true;
    for (size_t i = 0; i < files.size(); ++i) {
        EditWindow* window = openEditWindow(*this, files[i]);
        if (i == 0) first = window;
        if (window != nullptr) opened.push_back(window);
    }
    FileEditor::beginningFirst = false;
    // Large files show their beginning while they are read whole, before any key is taken.
    if (std::ranges::any_of(opened, [](EditWindow* w) { return w->editor->loadPending(); })) {
        // Select, redraw and flush have to happen before the loop below, since reading large files
        // whole keeps the program from drawing in the meantime.
        if (first != nullptr) first->select();
        redrawAll();
        terminal().flush();
        for (EditWindow* window : opened) {
            // A text can still turn out invalid once it is read to its end. Its window is then
            // closed, and first is reset with it so that the lines after the loop do not use a
            // window that is gone.
            window->editor->finishLoading();
            if (!window->editor->valid(cmdValid)) {
                window->close();
                if (window == first) first = nullptr;
            }
        }
        drawView();
    }
    if (first == nullptr) return;
    if (firstLine > 0) moveToLine(*first->editor, firstLine);
    first->select();
}

EditorApp::~EditorApp() {
    // The screen is still there, so the box can tell that the tools of this run were not saved.
    saveToolTable();
    // The guard is a member of this object and the base class outlives the members, so the pointer
    // to it is taken back here, before the members are destroyed.
    setEventGuard(nullptr);
    stopCrashRescue();
    setEndRequestsTaken(false);
}

void EditorApp::saveToolTable() {
    if (!writeToolTable(programDir() + "tool.dat", toolTable))
        messageBox("Fehler beim Speichern von tool.dat", {}, mfError | mfOKButton);
}

Palette EditorApp::getPalette() const {
    // Read from the options at each call, which is why colours only has to redraw after the
    // palette was edited there.
    return pelto::options().optPalette;
}

void EditorApp::getEvent(Event& event) {
    prepareCrashRescue(*this);
    Application::getEvent(event);
    // The default time point means that nothing was recorded yet; the first call replaces it even
    // when no event came.
    if (event.what != evNothing || lastInput_ == std::chrono::steady_clock::time_point{})
        lastInput_ = std::chrono::steady_clock::now();
    if (event.what != evNothing) marksDue_ = true;
    if (int sig = endRequest()) rescueTextsAndEnd(*this, sig);
    // The help window runs its own event loop, which comes back through this method. Without the
    // flag, F1 pressed there would open a second help window over the first.
    if (event.what == evCommand && event.message.command == cmdHelp && !helpShowing_)
        showHelp(event);
}

// An event sets marksDue_ and the next idle pass clears it, so the wait goes back to the
// framework's value after one pass unless the checker still has work.
int EditorApp::idleTimeoutMs() const {
    constexpr int marksLookMs = 4;
    return marksDue_ || markChecker().busy() ? marksLookMs : Application::idleTimeoutMs();
}

void EditorApp::filterEvent(Event& event) {
    // The test is for equality, so a press with the left and right buttons down together is
    // dropped as well.
    if (event.what == evMouseDown && event.mouse.buttons != mbLeftButton) clearEvent(event);
}

void EditorApp::showHelp(Event& event) {
    helpShowing_ = true;
    auto file = std::make_unique<HelpFile>(helpFilePath());
    if (!file->isValid()) {
        messageBox("Konnte Hilfe-Datei nicht öffnen."_cp, {}, mfError | mfOKButton);
    } else {
        HelpWindow window(std::move(file), getHelpCtx(), helpPalette(),
                          {cmdHelpIndex, cmdHelpPrevious});
        // Run on the application itself, so its status keys show also over an open menu.
        if (window.valid(cmdValid)) execView(&window);
        clearEvent(event);
    }
    helpShowing_ = false;
}

void EditorApp::handleEvent(Event& event) {
    {
        // The checker of the spelling marks asks the dictionaries nothing while they change.
        std::optional<MarkChecker::DictionaryChange> change;
        if (event.what == evCommand && changesDictionaries(event.message.command))
            change.emplace(markChecker());
        Application::handleEvent(event);
    }
    // A view that takes an event clears it, so only commands that no window and no part of the
    // framework wanted get past this line.
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmdAbout:
            aboutBox();
            break;
        case cmdSaveOptions:
            saveAllOptions();
            break;
        case cmdDosShell:
            dosShell();
            break;
        case cmdEditorOptions:
            // Only with no editor focused: an edit window takes the command first.
            editEditorOptions();
            break;
        case cmdColours:
            colours();
            break;
        case cmdTools: {
            ToolsDialog dialog(*this);
            executeDialog(&dialog);
            break;
        }
        case cmdTool1:
        case cmdTool2:
        case cmdTool3:
        case cmdTool4:
        case cmdTool5:
        case cmdTool6:
            runTool(*this, toolIndex(event.message.command));
            break;
        case cmdAddressBook:
            runAddressBook(nullptr);
            break;
        case cmdTranslate:
            translateCommand();
            break;
        default:
            // The two handlers are asked in turn and report whether the command was theirs. When
            // neither knows it, the return skips clearEvent and the event stays as it is for the
            // caller.
            if (handleWindowCommand(*this, event.message.command)) break;
            if (handleDictionaryCommand(event.message.command)) break;
            return;
    }
    clearEvent(event);
}

void EditorApp::aboutBox() {
    std::string text = "\x03Pelto Version 1.4\r\x03";
    // Kept apart from the literal above: a hex escape swallows all hex digits after it, so \x03
    // written directly before "Der" would become \x03De.
    text += "Der Editor für E-Mail und News"_cp;
    messageBox(text, {}, mfInformation | mfOKButton);
}

void EditorApp::saveAllOptions() {
    saveOptions(programDir(),
                [](std::string_view text, uint16_t flags) { messageBox(text, {}, flags); });
}

void EditorApp::colours() {
    if (editPalette(*this, pelto::options().optPalette, colourFocus_)) redrawAll();
}

void EditorApp::dosShell() {
    // The shell writes over the whole screen, hence the full redraw.
    runShell(terminal());
    redrawAll();
}

bool EditorApp::valid(uint16_t command) {
    // The answer is kept and returned unchanged: neither the dictionary check nor a failed write
    // of the options can hold back or force the quit.
    bool windowsAgree = Application::valid(command);
    if (command == cmdQuit) {
        dictionaryQuitCheck();
        saveAllOptions();
    }
    return windowsAgree;
}

void EditorApp::applyScreenSize(Point newSize) {
    // The base class goes first because it sets the new size and moves the gadgets; fitGadgets
    // then compares their new positions.
    Application::applyScreenSize(newSize);
    screenRows = size.y;
    screenCols = size.x;
    fitGadgets();
}

void EditorApp::fitGadgets() {
    // The clock needs one blank column before it, the memory display does not. At 80 columns the
    // clock starts at 71 and shows up to a used width of 70, while the memory display starts at 69
    // and still shows at a used width of 69.
    const bool clockFits = clock->origin.x > statusLine->usedWidth();
    clockFits ? clock->show() : clock->hide();
    const bool memoryFits = freeMemory->origin.x >= menuBar->usedWidth();
    memoryFits ? freeMemory->show() : freeMemory->hide();
}

void EditorApp::idle() {
    Application::idle();
    // The status keys change with the help context.
    fitGadgets();
    // Not while keys come in quick succession (typed ahead, or half of a key's sequence read):
    // a user who opens a mail and leaves at once never waits for a load.
    constexpr auto pauseBeforeLoads = std::chrono::milliseconds(200);
    if (std::chrono::steady_clock::now() - lastInput_ >= pauseBeforeLoads) finishDictionaryLoad();
    reportSystemDictionaryTrouble();
    // Reset together with the broadcast that brings the marks up to date; the next event sets it
    // again in getEvent.
    marksDue_ = false;
    message(desktop, evBroadcast, cmdSpellingMarks, nullptr);
    clock->update();
    freeMemory->update();
    if (pelto::options().optEditorFlags & editorTimeSlices) std::this_thread::yield();
}

}  // namespace pelto
