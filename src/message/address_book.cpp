#include "message/address_book.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/dialog.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "framework/list_viewer.hpp"
#include "framework/object_stream.hpp"
#include "framework/scroll_bar.hpp"
#include "message/address_list.hpp"
#include "message/header_address.hpp"
#include "message/message_commands.hpp"
#include "message/text_address.hpp"
#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/paths.hpp"

namespace pelto {

namespace {

constexpr uint16_t hcAddressBook = 20;
constexpr std::string_view bookFileName = "inet.adr";

// A book as it is open; one that could not be written stays in `held` until the program ends,
// so that the next opening shows it again instead of losing it.
struct Book {
    std::string path;
    std::unique_ptr<AddressList> list;
    bool fileDamaged = false;  // the file is kept, never written over
};
Book held;

// The name a damaged book is kept under when the new one takes its place.
std::string backupOf(const std::string& path) {
    return freeFileName(path + ".bak");
}

void bookError(std::string_view text, const std::vector<FormatParam>& params) {
    showMessage(text, params, mfError | mfOKButton);
}

// The book as the file holds it: empty when there is none; null when it is damaged.
std::unique_ptr<AddressList> readBookFile(const std::string& path) {
    FileIStream in(path);
    if (in.status() == streamInitError) return std::make_unique<AddressList>();
    // A damaged book is this function's report, not the stream handler's.
    in.setErrorsReported(false);
    return readAddressList(in);
}

bool writeBookFile(const std::string& path, const AddressList& list) {
    FileOStream out(path);
    if (!out.ok()) return false;
    out.setErrorsReported(false);
    out.writeObject(&list);
    out.close();
    return out.ok();
}

// A damaged file goes aside at once, so that the new book can be written in its place.
Book openBook(const std::string& path) {
    if (held.list && held.path == path) return std::exchange(held, {});
    held = {};
    if (auto list = readBookFile(path)) return {path, std::move(list)};
    const std::string backup = backupOf(path);
    const bool keptAside = renameFile(path, backup);
    const PathParts backupName = splitPath(backup);
    bookError(keptAside ? "\x03"
                          "Fehler beim Lesen der Datei %s.\r\x03"
                          "Gesichert als %s."
                        : "\x03"
                          "Fehler beim Lesen der Datei %s.",
              {std::string(bookFileName), backupName.name + backupName.ext});
    return {path, std::make_unique<AddressList>(), !keptAside};
}

// A damaged file that could not go aside is tried again; it is never written over.
void closeBook(Book book) {
    if (book.fileDamaged &&
        (!fileReadable(book.path) || renameFile(book.path, backupOf(book.path))))
        book.fileDamaged = false;
    if (!book.fileDamaged && writeBookFile(book.path, *book.list)) return;
    bookError(
        "\x03"
        "Fehler beim Schreiben der Datei %s.",
        {std::string(bookFileName)});
    held = std::move(book);
}

// One row per entry: the name in 20 columns, two blanks, the address.
class AddressListViewer : public ListViewer {
  public:
    AddressListViewer(const Rect& bounds, ScrollBar* bar, const AddressList& list)
        : ListViewer(bounds, bar), list_(list) {
        setRange(list.count());
    }
    std::string getText(int item, int maxLen) const override {
        const AddressEntry& entry = list_.at(item);
        std::string row = entry.name.substr(0, 19);
        row.resize(20, ' ');
        row += "  " + entry.address.substr(0, 34);
        return row.substr(0, static_cast<size_t>(std::max(maxLen, 0)));
    }

  private:
    const AddressList& list_;
};

// The dialog for one entry. Its lines take longer texts than an entry keeps, so that a value
// too long is said rather than cut; OK on one, or on a name another entry has, keeps the dialog
// open for the user to mend it.
class EntryDialog : public Dialog {
  public:
    // own: the entry being changed, which may keep its name; -1 for a new one.
    EntryDialog(std::string_view title, const AddressEntry& initial, const AddressList& list,
                int own)
        : Dialog(Rect(0, 0, 50, 9), title), list_(list), own_(own) {
        options |= ofCentered;
        helpCtx = hcAddressBook;
        name_ = add(std::make_unique<InputLine>(Rect(13, 2, 43, 3), lineLength));
        insert(std::make_unique<Label>(Rect(2, 2, 12, 3), "~N~ame : ", name_));
        address_ = add(std::make_unique<InputLine>(Rect(13, 4, 43, 5), lineLength));
        insert(std::make_unique<Label>(Rect(2, 4, 12, 5), "~A~dresse : ", address_));
        insert(std::make_unique<Button>(Rect(13, 6, 23, 8), "O~K~", cmdOK, bfDefault));
        insert(std::make_unique<Button>(Rect(27, 6, 37, 8), "Abbruch", cmdCancel, bfNormal));
        // Any character may be typed; the book keeps CP437, so it keeps the stand-ins.
        for (InputLine* line : {name_, address_}) line->setKeepsForeign(true);
        name_->setText(initial.name);
        address_->setText(initial.address);
        name_->select();
    }

    bool valid(uint16_t command) override {
        if (command != cmdOK || emptied()) return Dialog::valid(command);
        for (auto [line, tooLong] :
             {std::pair{name_,
                        "\x03"
                        "Der Name ist zu lang: höchstens 50 Zeichen."_cp},
              std::pair{address_,
                        "\x03"
                        "Die Adresse ist zu lang: höchstens 50 Zeichen."_cp}})
            if (line->textWithStandIns().size() > addressFieldLength) {
                showMessage(tooLong, {}, mfError | mfOKButton);
                line->select();
                return false;
            }
        const std::string name = name_->textWithStandIns();
        const int holder = list_.indexOf(name);
        if (holder >= 0 && holder != own_) {
            showMessage("\x03%s steht schon im Adressbuch."_cp, {name}, mfError | mfOKButton);
            name_->select();
            return false;
        }
        return Dialog::valid(command);
    }

    // Both lines empty: nothing to keep.
    bool emptied() const { return name_->text().empty() && address_->text().empty(); }
    AddressEntry entry() const {
        return AddressEntry(name_->textWithStandIns(), address_->textWithStandIns());
    }

  private:
    static constexpr int lineLength = 255;
    const AddressList& list_;
    const int own_;
    InputLine* name_;
    InputLine* address_;
};

// The entry dialog's result; nullopt when cancelled or left with both lines empty.
std::optional<AddressEntry> editEntry(std::string_view title, const AddressEntry& initial,
                                      const AddressList& list, int own = -1) {
    EntryDialog dialog(title, initial, list, own);
    Application* app = Application::instance();
    if (app == nullptr || app->executeDialog(&dialog) == cmdCancel || dialog.emptied())
        return std::nullopt;
    return dialog.entry();
}

class AddressBookDialog : public Dialog {
  public:
    AddressBookDialog(AddressList& list, Editor* editor)
        : Dialog(Rect(0, 0, 76, 17), "Internet Adressen"), list_(list), editor_(editor) {
        options |= ofCentered;
        helpCtx = hcAddressBook;
        auto* bar = add(std::make_unique<ScrollBar>(Rect(72, 1, 73, 13)));
        view_ = add(std::make_unique<AddressListViewer>(Rect(3, 1, 72, 13), bar, list));
        const struct {
            int left, right;
            std::string_view title;
            uint16_t command;
        } buttons[] = {
            {1, 8, "~N~eu ", cmdAddressNew},
            {8, 19, "~L~öschen "_cp, cmdAddressDelete},
            {19, 29, "Än~d~ern"_cp, cmdAddressChange},
            {29, 41, "~A~us Text ", cmdAddressFromText},
            {41, 53, "~E~infügen"_cp, cmdAddressInsert},
            {53, 64, "Als ~C~c ", cmdAddressInsertCc},
            {64, 75, "Abbruch ", cmdCancel},
        };
        for (const auto& b : buttons)
            insert(std::make_unique<Button>(Rect(b.left, 14, b.right, 16), b.title, b.command,
                                            bfNormal));
        view_->select();
    }

    // The text buttons work only for a book bound to an editor.
    uint16_t execute() override {
        for (uint16_t command : {cmdAddressFromText, cmdAddressInsert, cmdAddressInsertCc})
            editor_ != nullptr ? enableCommand(command) : disableCommand(command);
        return Dialog::execute();
    }

    void handleEvent(Event& event) override {
        if (event.what == evCommand && handleCommand(event.message.command)) clearEvent(event);
        Dialog::handleEvent(event);
    }

  private:
    bool handleCommand(uint16_t command) {
        switch (command) {
            case cmdAddressNew:
                if (auto entry = editEntry("Neue Adresse", AddressEntry({}, {}), list_))
                    addEntry(*entry);
                return true;
            case cmdAddressDelete:
                if (list_.count() > 0) {
                    list_.remove(view_->focused);
                    listChanged();
                }
                return true;
            case cmdAddressChange:
                change();
                return true;
            case cmdAddressFromText:
                fromText();
                return true;
            case cmdAddressInsert:
                insertIntoText("To");
                return true;
            case cmdAddressInsertCc:
                insertIntoText("Cc");
                return true;
            default:
                return false;
        }
    }

    void addEntry(AddressEntry& entry) {
        list_.insert(std::make_unique<AddressEntry>(std::move(entry)));
        listChanged();
    }

    void change() {
        if (list_.count() == 0) return;
        const int index = view_->focused;
        if (auto entry = editEntry("Adresse ändern"_cp, list_.at(index), list_, index)) {
            list_.replace(index, std::move(entry->name), std::move(entry->address));
            listChanged();
        }
    }

    void fromText() {
        if (editor_ == nullptr) return;
        std::optional<AddressEntry> found = addressFromText(*editor_);
        if (!found) {
            showMessage("\x03Kein \"From:\" im Text gefunden.", {}, mfInformation | mfOKButton);
            return;
        }
        if (auto entry = editEntry("Neue Adresse", *found, list_)) addEntry(*entry);
    }

    void insertIntoText(std::string_view field) {
        if (editor_ == nullptr || list_.count() == 0) return;
        const AddressEntry& entry = list_.at(view_->focused);
        if (entry.address.empty()) return;
        insertAddress(*editor_, field, entry.name, entry.address);
        endModal(cmdCancel);
    }

    void listChanged() { view_->setRange(list_.count()); }

    AddressList& list_;
    Editor* editor_;
    AddressListViewer* view_ = nullptr;
};

}  // namespace

void runAddressBook(Editor* editor) {
    Application* app = Application::instance();
    if (app == nullptr) return;
    Book book = openBook(programDir() + std::string(bookFileName));
    AddressBookDialog dialog(*book.list, editor);
    app->executeDialog(&dialog);
    closeBook(std::move(book));
}

}  // namespace pelto
