/*
 * Tests listUnknown, the batch check that prints the words which neither the learned nor the
 * system dictionaries know. Each test writes its texts into a temporary directory, sets the shared
 * options and calls run, which hands back both output streams and the exit code. The code is 0
 * when all went well and 2 when a file or dictionary is missing or the arguments are wrong. Tests
 * that name de_DE or en_US need those dictionaries installed.
 */
#include "spelling/list_unknown.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "editor/options.hpp"
#include "spelling/dictionary.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

struct ListUnknown : ::testing::Test {
    test::TempDirectory dir;
    // Copied before the test body runs, because the tests write straight into the shared options.
    // The destructor puts them back, also when an ASSERT leaves the body early.
    Options savedOptions = options();
    ~ListUnknown() override { options() = savedOptions; }

    void write(const char* name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Runs the batch check; returns what it printed on standard output and on error.
    std::pair<std::string, std::string> run(const std::vector<std::string>& args, int& code,
                                            const HeaderOf& headerOf = {}) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        code = listUnknown(args, out, err, headerOf);
        return {contents(out), contents(err)};
    }
    // Closes the stream after reading it from the start, so each stream can be passed here once.
    static std::string contents(std::FILE* f) {
        std::string s;
        std::rewind(f);
        // c is an int so that the byte FF stays different from EOF; some tests expect output that
        // is not ASCII.
        for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
        std::fclose(f);
        return s;
    }
};

TEST_F(ListUnknown, PrintsEachUnknownWordOnceInOrderLeavingQuoteLinesAsTheOptionsSay) {
    Dictionary d;
    d.Reset("de.wob");
    for (const char* w : {"Hallo", "Welt", "aus"}) d.Insert(w);
    ASSERT_EQ(d.Save(), 0);
    write("brief.txt", "Hallo Welt, Gruesse aus Koeln.\nAB> Zitat mit Fehlr\nKoeln und Welt\n");
    write("zwei.txt", "Noch mehr Gruesse\r\n");
    // "AB> " marks a quoted line, whose three words are listed only when the flag is off.
    // "Gruesse" in the second file is not listed again, since one list serves all files of a run.
    const struct {
        uint16_t spellFlags;
        const char* expected;
    } cases[] = {
        {spellSkipQuotes, "Gruesse\nKoeln\nund\nNoch\nmehr\n"},
        {0, "Gruesse\nKoeln\nZitat\nmit\nFehlr\nund\nNoch\nmehr\n"},
    };
    for (const auto& c : cases) {
        options().optSpellFlags = c.spellFlags;
        int code = -1;
        const auto [out, err] =
            run({"--system-dictionary", "none", "--dictionary", "de.wob", "brief.txt", "zwei.txt"},
                code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(err, "");
    }
}

TEST_F(ListUnknown, AUtf8TextGetsItsWordsBackInUtf8) {
    // No file of this name exists here, and that is no error: the check runs without learned
    // words. A missing file named by --dictionary, as in the next test, is one.
    options().optDictionary = "NONAME.WOB";
    options().optSpellFlags = spellSkipQuotes;
    write("utf8.txt", "Grüße – 5 € Straße\n");
    int code = -1;
    EXPECT_EQ(run({"--system-dictionary", "none", "utf8.txt"}, code).first, "Grüße\nStraße\n");
    EXPECT_EQ(code, 0);
}

TEST_F(ListUnknown, AMissingFileOrDictionaryIsReportedWithExitCode2) {
    write("da.txt", "Wort\n");
    int code = -1;
    auto [out, err] =
        run({"--system-dictionary", "none", "--dictionary", "fehlt.wob", "da.txt"}, code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err, "Fehler beim Lesen der Datei fehlt.wob.\n");
    options().optDictionary = "NONAME.WOB";
    std::tie(out, err) = run({"--system-dictionary", "none", "fehlt.txt"}, code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err, "Fehler beim Lesen der Datei fehlt.txt.\n");
    // No arguments at all also end with 2.
    run({}, code);
    EXPECT_EQ(code, 2);
}

TEST_F(ListUnknown, AWordIsKnownWhenTheLearnedOrTheSystemDictionaryKnowsIt) {
    Dictionary d;
    d.Reset("de.wob");
    d.Insert("Pelto");
    ASSERT_EQ(d.Save(), 0);
    options().optSpellFlags = spellSkipQuotes;
    // With this flag FC and E4 in the text are read as the Windows characters "ü" and "ä". In
    // CP437 they would be other characters and the words would not be found.
    options().optEditorFlags |= editorWindowsConversion;
    write("mail.txt",
          "Pelto pr\xFC"
          "ft den Alltagstrott f\xFC"
          "r n\xE4"
          "chste Woche. Halo!\n");
    int code = -1;
    auto [out, err] =
        run({"--dictionary", "de.wob", "--system-dictionary", "de_DE", "mail.txt"}, code);
    EXPECT_EQ(out, "Halo\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(code, 0);
}

// "bzw." is right with its stop: the word is listed where it stands without one, in that place of
// the order.
TEST_F(ListUnknown, AWordRightAsWrittenInOnePlaceIsListedWhereItIsNot) {
    options().optDictionary = "NONAME.WOB";
    write("a.txt", "Das bzw. Wort, Tset und bzw. mehr\n");
    write("b.txt", "Tset, und bzw allein, bzw.\n");
    int code = -1;
    // "bzw" is first met in a.txt, but there it has its stop; it is unknown only in b.txt and so
    // comes after "Tset", which a.txt already brought.
    const auto [out, err] = run({"--system-dictionary", "de_DE", "a.txt", "b.txt"}, code);
    EXPECT_EQ(out, "Tset\nbzw\n");
    EXPECT_EQ(code, 0);
}

TEST_F(ListUnknown, GoesOnAfterAFileItCannotReadAndEndsWith2) {
    options().optDictionary = "NONAME.WOB";
    write("a.txt", "eins\n");
    write("b.txt", "zwei\n");
    int code = -1;
    auto [out, err] = run({"--system-dictionary", "none", "a.txt", "fehlt.txt", "b.txt"}, code);
    EXPECT_EQ(out, "eins\nzwei\n");
    EXPECT_EQ(err, "Fehler beim Lesen der Datei fehlt.txt.\n");
    EXPECT_EQ(code, 2);
}

TEST_F(ListUnknown, AnOptionWithoutItsValueIsAUsageError) {
    write("a.txt", "eins\n");
    // In the second case "a.txt" is taken as the option's value, which leaves no file to check.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"a.txt", "--dictionary"},
          std::vector<std::string>{"--system-dictionary", "a.txt"},
          std::vector<std::string>{"a.txt", "--system-dictionary"}}) {
        int code = -1;
        const auto [out, err] = run(args, code);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find("pelto --list-unknown"), std::string::npos);
    }
}

// The system dictionaries asked for must be there: without them the list would name words they
// know. One of the settings that is missing is said too, and the list goes on without it.
TEST_F(ListUnknown, AMissingSystemDictionaryIsAnErrorWithExitCode2) {
    options().optDictionary = "NONAME.WOB";
    write("a.txt", "Haus weekend\n");
    // One missing dictionary in the list stops the whole run before a word is printed. The space
    // after the comma is allowed, "NONE" works in capitals too, and en_US is what makes "weekend"
    // known.
    const struct {
        const char* systemDictionary;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {"fehlt", 2, "", "Fehler beim Lesen der Datei fehlt.aff.\n"},
        {"de_DE,fehlt", 2, "", "Fehler beim Lesen der Datei fehlt.aff.\n"},
        {"de_DE", 0, "weekend\n", ""},
        {"de_DE, en_US", 0, "", ""},
        {"NONE", 0, "Haus\nweekend\n", ""},
    };
    for (const auto& c : cases) {
        int code = -1;
        const auto [out, err] = run({"--system-dictionary", c.systemDictionary, "a.txt"}, code);
        EXPECT_EQ(code, c.code) << c.systemDictionary;
        EXPECT_EQ(out, c.out) << c.systemDictionary;
        EXPECT_EQ(err, c.err) << c.systemDictionary;
    }
    // Without the option the names come from systemwb.txt. The missing one is reported and gives
    // code 2, but the words are still listed, "Haus" among them because no system dictionary is
    // left to know it.
    write("systemwb.txt", "fehlt\n");
    int code = -1;
    const auto [out, err] = run({"a.txt"}, code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "Haus\nweekend\n");
    EXPECT_EQ(err, "Fehler beim Lesen der Datei fehlt.aff.\n");
    run({"--system-dictionary", "../fehlt", "a.txt"}, code);
    EXPECT_EQ(code, 2);
}

// A name CP437 cannot show reaches the file system as it is; the words come out in the locale's
// character set whatever the file's form.
TEST_F(ListUnknown, ANameCp437CannotShowIsReadAndWordsComeInTheLocalesCharacterSet) {
    options().optDictionary = "NONAME.WOB";
    // With the flag off, 81 and E1 in the first file are read as CP437 "ü" and "ß".
    options().optEditorFlags &= ~editorWindowsConversion;
    write("\u65E5\u672C.txt",
          "Gr\x81\xE1"
          "ee\n");  // "Grüßee" in CP437
    write("latin.txt", "\u00C4rger \u00FCber Dvo\u0159\u00E1k Gr\u00FC\u00DFee\n");
    // The same words come out in UTF-8 or ISO-8859-1 as the locale asks. ISO-8859-1 has no "ř", so
    // a plain "r" is printed for it, while "á" becomes E1. The C locale still gives UTF-8.
    const struct {
        const char* locale;
        const char* file;
        std::string out;
    } cases[] = {
        {"C.UTF-8", "\u65E5\u672C.txt", "Grüßee\n"},
        {"C", "\u65E5\u672C.txt", "Grüßee\n"},
        {"C.UTF-8", "latin.txt", "Dvořák\nGrüßee\n"},
        {"de_DE.ISO-8859-1", "latin.txt",
         "Dvor\xE1k\nGr\xFC\xDF"
         "ee\n"},
        {"de_DE.ISO-8859-1", "\u65E5\u672C.txt",
         "Gr\xFC\xDF"
         "ee\n"},
    };
    const char* saved = std::getenv("LC_ALL");
    for (const auto& c : cases) {
        // Nothing here calls setlocale, so the character set has to be found from the environment
        // anew on each run.
        setenv("LC_ALL", c.locale, 1);
        int code = -1;
        const auto [out, err] = run({"--system-dictionary", "de_DE", c.file}, code);
        EXPECT_EQ(code, 0) << c.locale << " " << c.file << ": " << err;
        EXPECT_EQ(out, c.out) << c.locale << " " << c.file;
    }
    if (saved != nullptr)
        setenv("LC_ALL", saved, 1);
    else
        unsetenv("LC_ALL");
    int code = -1;
    // The message gives the file's real name, not question marks in place of what CP437 lacks.
    EXPECT_EQ(run({"--system-dictionary", "none", "\u4E2D\u56FD.txt"}, code).second,
              "Fehler beim Lesen der Datei \u4E2D\u56FD.txt.\n");
    EXPECT_EQ(code, 2);
}

TEST_F(ListUnknown, AMinusReadsStandardInput) {
    options().optDictionary = "NONAME.WOB";
    write("ein.txt",
          "Vom Rohr Gr\xC3\xBC\xC3\x9F"
          "ee\n");
    write("b.txt", "zwoi\n");
    // Keeps the real standard input under another descriptor while the file takes its place; it is
    // put back straight after the run, before anything is checked.
    const int savedInput = dup(STDIN_FILENO);
    const int input = ::open("ein.txt", O_RDONLY);
    ASSERT_GE(input, 0);
    dup2(input, STDIN_FILENO);
    close(input);
    int code = -1;
    // The minus takes its place in the order of the files, so the word from standard input comes
    // before the one from b.txt.
    const auto [out, err] = run({"--system-dictionary", "de_DE", "-", "b.txt"}, code);
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    EXPECT_EQ(out, "Grüßee\nzwoi\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(code, 0);
}

TEST_F(ListUnknown, TheCallerSaysWhereCheckingStarts) {
    options().optDictionary = "NONAME.WOB";
    // The first capital "T" is the one in "Text", so the function passed below starts the check
    // there and neither "Subject" nor "Kopfzeile" is listed.
    write("draft.txt", "Subject: Kopfzeile\n\nText\n");
    int code = -1;
    const auto [out, err] =
        run({"--system-dictionary", "none", "draft.txt"}, code,
            [](const TextBuffer& text) { return LeftOutHeader{text.findChar('T', 0, 100)}; });
    EXPECT_EQ(out, "Text\n");
}

}  // namespace
}  // namespace pelto
