/*
 * Loads and saves the settings record and the input history, each in its own file in the directory
 * the caller names. Both directions work on the shared record behind options() and the shared
 * block behind historyBlock(); an OptionsObject only carries a copy of the record through the
 * stream. registerOptionsType ties the type id to the reader and so belongs before the first
 * loadOptions. Colours beyond the options file's and the foreign part of the history follow in
 * further files, handled after the main file they belong to.
 */
#include "app/options.hpp"

#include <memory>

#include "colours/extra_colours.hpp"
#include "colours/palette_presets.hpp"
#include "framework/foreign_history.hpp"
#include "framework/history_block.hpp"
#include "framework/message_box_layout.hpp"
#include "framework/object_stream.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

constexpr size_t stringFieldSize = 256;

// The record as one stream object: four words, then two 256-byte string fields.
class OptionsObject : public Streamable {
  public:
    explicit OptionsObject(Options v) : values(std::move(v)) {}
    uint16_t typeId() const override { return optionsTypeId; }
    // The order and widths are the file format and must match read(): four 16-bit words and two
    // 256-byte fields, 8 + 512 = 520 bytes of content.
    void write(OStream& out) const override {
        out.write16(values.optSpecialCharFlags);
        out.write16(values.optSpellFlags);
        out.write16(values.optEditorFlags);
        out.write16(values.optLineLength);
        // The program's own colours beyond these go to a file of their own.
        out.writeFixedString(std::string_view(values.optPalette).substr(0, optionsFileEntries),
                             stringFieldSize);
        out.writeFixedString(values.optDictionary, stringFieldSize);
    }
    static std::unique_ptr<Streamable> read(IStream& in) {
        Options v;
        v.optSpecialCharFlags = in.read16();
        v.optSpellFlags = in.read16();
        v.optEditorFlags = in.read16();
        v.optLineLength = in.read16();
        v.optPalette = in.readFixedString(stringFieldSize);
        v.optDictionary = in.readFixedString(stringFieldSize);
        return std::make_unique<OptionsObject>(std::move(v));
    }

    Options values;
};

// Joins without adding a separator, so dir has to end in one: "/a/" and "pelto.opt" give
// "/a/pelto.opt".
std::string pathIn(std::string_view dir, std::string_view name) {
    return std::string(dir) + std::string(name);
}

// A file that opened but took not every byte: texts may be open, so the program goes on.
void reportWriteError(const OptionsReport& report, const std::string& name) {
    report(std::string("\x03"_cp) + std::string("Fehler beim Schreiben der Datei "_cp) + name + ".",
           mfError | mfOKButton);
}

}  // namespace

void setDefaultOptions(Options& o) {
    o.optSpecialCharFlags = specialWarnBeforeClose;
    o.optSpellFlags = spellSkipQuotes;
    o.optEditorFlags =
        editorAutoIndent | editorInsertMode | editorWindowsConversion | editorTimeSlices;
    o.optLineLength = 70;
    o.optPalette = std::string(presetPalette(ColourPreset::terMail, ScreenKind::colour));
    o.optDictionary = "NONAME.WOB";
}

void registerOptionsType() {
    registerType(optionsTypeId, &OptionsObject::read);
}

void loadOptions(std::string_view dir) {
    options() = Options{};
    FileIStream in(pathIn(dir, "pelto.opt"));
    std::unique_ptr<OptionsObject> loaded;
    // A stream that failed to open is not read at all; loaded then stays null and the defaults are
    // taken below.
    if (in.status() != streamInitError) loaded = readObjectAs<OptionsObject>(in);
    // A file holding another kind of object (or none) counts as missing.
    if (loaded && in.ok())
        options() = loaded->values;
    else
        setDefaultOptions(options());
    // Runs for a loaded record and for the defaults alike: the record on file holds at most
    // optionsFileEntries colours, and this call brings the palette to its full length.
    loadExtraColours(dir, options().optPalette);
}

void loadHistory(std::string_view dir) {
    FileIStream in(pathIn(dir, "history.dat"));
    if (in.status() == streamInitError) return;
    // The foreign history is loaded to go with the block just read, so it is left out when that
    // read fails.
    if (historyBlock().read(in)) loadForeignHistory(dir, historyBlock());
}

// The two halves are independent: a failure with the options makes the result false but still lets
// the history be written.
bool saveOptions(std::string_view dir, const OptionsReport& report) {
    bool ok = true;
    {
        std::string name = pathIn(dir, "pelto.opt");
        FileOStream out(name);
        if (out.status() == streamInitError) {
            report("\x03Optionen konnten nicht gespeichert werden"_cp, mfInformation | mfOKButton);
            ok = false;
        } else {
            // While the program runs a failed write must not end it: unsaved texts may be open.
            out.setErrorsReported(false);
            OptionsObject record(options());
            out.writeObject(&record);
            // Closed before ok() is asked, so that an error while closing counts as a failed write
            // too.
            out.close();
            if (!out.ok()) {
                reportWriteError(report, name);
                ok = false;
            }
        }
    }
    // Skipped once pelto.opt has failed, so the user gets one report for the options and not a
    // second for their colours.
    if (ok && !saveExtraColours(dir, options().optPalette)) {
        reportWriteError(report, pathIn(dir, extraColoursFile));
        ok = false;
    }
    std::string name = pathIn(dir, "history.dat");
    FileOStream out(name);
    if (out.status() == streamInitError) return false;
    out.setErrorsReported(false);
    historyBlock().write(out);
    out.close();
    if (!out.ok()) {
        reportWriteError(report, name);
        ok = false;
    } else if (!saveForeignHistory(dir, historyBlock())) {
        reportWriteError(report, pathIn(dir, foreignHistoryFile));
        ok = false;
    }
    return ok;
}

}  // namespace pelto
