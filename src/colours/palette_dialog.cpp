/*
 * Lets the user edit the program's palette in a dialog that offers named colour items in German
 * and two ready-made schemes. colourGroups ties each name to a palette entry, the base
 * ColourDialog does the editing, and PaletteDialog adds the preset buttons. editPalette wraps the
 * run: it packs the palette into a record, executes the dialog and unpacks the record unless the
 * user cancelled.
 */
#include "colours/palette_dialog.hpp"

#include <algorithm>
#include <array>

#include "colours/colour_commands.hpp"
#include "colours/palette_presets.hpp"
#include "framework/application.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

// The commands here are the ones handleEvent tests for; a further button needs a branch there as
// well.
constexpr ColourPresetButton presetButtons[2] = {{"~T~erMail", cmdPresetTerMail},
                                                 {"X~P~oint", cmdPresetXPoint}};

ColourItem item(std::string_view name, uint8_t entry) {
    return {std::string(name), entry};
}

}  // namespace

// The numbers are palette entries, not positions in the list, and a wrong one would recolour some
// other part of the screen. They have gaps: the dialog group runs from 33 to 61 without 36, and
// the editor group jumps from 14 to 128.
std::vector<ColourGroup> colourGroups() {
    return {
        {"Desktop", {item("Farbe", 1)}},
        {"Menus",
         {item("Normal", 2), item("Gesperrt", 3), item("Abkürzung"_cp, 4), item("Gewählt"_cp, 5),
          item("Gewählt/Gesperrt"_cp, 6), item("Gewählte Abkürzung"_cp, 7)}},
        {"Dialoge",
         {item("Rahmen", 33),
          item("Symbol Rahmen", 34),
          item("Bildlaufleiste", 35),
          item("Statischer Text", 37),
          item("Normales Label", 38),
          item("Gewähltes Label"_cp, 39),
          item("Label Abkürzung"_cp, 40),
          item("Normaler Schalter", 41),
          item("Standart-Schalter", 42),
          item("Gewählter Schalter"_cp, 43),
          item("Gesperrter Schalter", 44),
          item("Abkürzung Schalter"_cp, 45),
          item("Schalter Schatten", 46),
          item("Normaler Cluster", 47),
          item("Gewählter Cluster"_cp, 48),
          item("Abkürzung Cluster"_cp, 49),
          item("Normale Eingabe", 50),
          item("Gewählte Eingabe"_cp, 51),
          item("Eingabe-Pfeil", 52),
          item("History-Schalter", 53),
          item("History Seiten", 54),
          item("History Balken", 55),
          item("Hist. Balken-Symb.", 56),
          item("Normale Liste", 57),
          item("Fokussierte Liste", 58),
          item("Gewählte Liste"_cp, 59),
          item("Listen-Teiler", 60),
          item("Info-Feld", 61)}},
        {"Editor ",
         {item("Rahmen passiv", 8), item("Rahmen aktiv", 9), item("Rahmen Symbole", 10),
          item("Bildlaufleiste", 11), item("Leiste-Symbol", 12), item("Normaler Text", 13),
          item("Norm. Text gewählt"_cp, 14), item("Quote-Text", 128), item("Header", 129),
          item("Unbekanntes Wort", unknownWordEntry)}},
        {"Hilfe ",
         {item("Rahmen passiv", 130), item("Rahmen aktiv", 131), item("Rahmen Symbole", 132),
          item("Bildlaufleiste", 133), item("Leiste-Symbol", 134), item("Normaler Text", 135),
          item("Norm. Text gewählt"_cp, 136)}},
    };
}

PaletteDialog::PaletteDialog(ScreenKind screenKind, ColourFocusMemory* memory)
    : ColourDialog(colourGroups(), screenKind, presetButtons, memory), screenKind_(screenKind) {}

// A preset replaces the palette inside the dialog only, so cancelling afterwards still leaves the
// caller's palette as it was. The scheme is chosen for the screen kind given at construction.
void PaletteDialog::handleEvent(Event& event) {
    if (event.what == evCommand &&
        (event.message.command == cmdPresetTerMail || event.message.command == cmdPresetXPoint)) {
        setPalette(std::string(presetPalette(event.message.command == cmdPresetTerMail
                                                 ? ColourPreset::terMail
                                                 : ColourPreset::xPoint,
                                             screenKind_)));
        // The base class still gets the event below; clearing it keeps the preset command from
        // being handled a second time.
        clearEvent(event);
    }
    ColourDialog::handleEvent(event);
}

bool editPalette(Application& app, std::string& palette, ColourFocusMemory& memory) {
    PaletteDialog dialog(app.screenKind(), &memory);
    // The dialog's data: a length byte and the entries.
    std::array<char, 256> record{};
    // The length has to fit the single byte in front: 255 entries plus that byte fill the 256-byte
    // record exactly.
    const size_t entries = std::min<size_t>(palette.size(), 255);
    record[0] = static_cast<char>(entries);
    std::copy_n(palette.begin(), entries, record.begin() + 1);
    // On cancel the function returns before palette is touched, so the caller needs no copy for
    // undoing.
    if (app.executeDialog(&dialog, record.data()) == cmdCancel) return false;
    // Read back as unsigned, because a length such as 137 is negative in a signed char and would
    // turn into a huge count.
    palette.assign(record.data() + 1, static_cast<uint8_t>(record[0]));
    return true;
}

}  // namespace pelto
