/*
 * Checks at which position the header block of a message ends, or that a text has none. Cases are
 * written with LF and carry their expected result as a mark inside the text. The loop converts the
 * line ends, reads the mark's position, removes the mark and only then loads the text into a
 * buffer, so the function under test doesn't see it. One case comes from a draft stored on disk,
 * where the mark is put in by searching for the first empty line.
 */
#include "message/header_block.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "editor/text_buffer_fakes.hpp"

namespace pelto {
namespace {

// A file as the editor holds it: LF line ends become CR LF.
std::string withCrLf(const std::string& lf) {
    std::string out;
    // Each LF grows to two characters, so positions taken before the conversion don't fit the
    // result. The input must hold bare LF: an existing CR LF would come out as CR CR LF.
    for (char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::string fixture(const char* name) {
    // Binary mode keeps the line ends as stored; the search for "\n\n" below depends on them.
    std::ifstream in(std::string(PELTO_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "|" marks where the header block ends; a text without it has none.
TEST(HeaderBlock, IsFoundOnlyWhereEveryLineUpToTheEmptyOneIsAHeaderLine) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string mutt = fixture("mutt-draft.txt");
    // The plus one steps over the LF that ends the last header line, so the mark stands at the
    // start of the empty line, as in the cases written out here.
    const size_t muttBody = mutt.find("\n\n") + 1;
    const Case cases[] = {
        {"mutt with edit_headers", mutt.substr(0, muttBody) + "|" + mutt.substr(muttBody)},
        {"git send-email --annotate",
         "From 8f3c1e2a9b Mon Sep 17 00:00:00 2001\n"
         "From: Hans Muster <hans@example.de>\n"
         "Date: Thu, 17 Dec 2026 02:00:00 +0100\n"
         "Subject: [PATCH] Keep the header block\n"
         "|\n"
         "The header lines stay as they are.\n"
         "---\n"
         " src/a.cpp | 2 +-\n"},
        {"news post",
         "Newsgroups: de.comp.editoren\n"
         "Subject: Mails im Editor\n"
         "From: Hans Muster <hans@example.de>\n"
         "Followup-To: poster\n"
         "Organization: keine\n"
         "X-Newsreader: tin\n"
         "|\n"
         "Hallo zusammen,\n"},
        {"continuation lines",
         "To: Erika <erika@example.org>,\n"
         " Anna <anna@example.org>,\n"
         "\tOtto <otto@example.org>\n"
         "References: <1@example.org>\n"
         "  <2@example.org>\n"
         "|\n"
         "Hallo\n"},
        {"names in any case", "subject: klein\nx-label: privat\n|\nText"},
        {"no empty line at all", "To: erika@example.org\nSubject: Gruss|"},
        {"no empty line, a line break at the end", "To: erika@example.org\n|"},
        {"a body line with a colon", "Hallo: wie geht's\n\nBis bald\n"},
        {"an unknown field among known ones", "To: erika@example.org\nHallo: du\n|\n"},
        {"a body line right behind the header lines", "To: erika@example.org\nHallo Erika\n"},
        {"a sentence with a colon", "Liebe Erika, heute: Regen\n\nGruss\n"},
        {"a continuation line first", " To: erika@example.org\n\nText\n"},
        {"no field that mail or news use", "Organization: keine\nSummary: nichts\n\nText\n"},
        {"umlauts in a field name", "Grüße: Hans\nTo: erika@example.org\n\nText\n"},
        {"header lines marked with byte 1", "\x01To: erika@example.org\n\x01Subject: x\n\nText\n"},
        {"an empty text", ""},
        {"an empty first line", "\nTo: erika@example.org\n"},
    };
    for (const Case& c : cases) {
        std::string text = withCrLf(c.text);
        const size_t mark = text.find('|');
        // The position is taken after the conversion and therefore counts the CRs. In "names in
        // any case" the two lines take 14 + 2 and 15 + 2 characters, so the block ends at 33. No
        // mark means 0.
        const TextPos expected = mark == std::string::npos ? 0 : static_cast<TextPos>(mark);
        // Only the first "|" goes; the one in the diffstat of the git case belongs to the body and
        // stays. Erasing shifts only what follows, so the expected position remains right.
        if (mark != std::string::npos) text.erase(mark, 1);
        test::FixedBuffer b(1 << 12);
        b.load(text);
        EXPECT_EQ(headerBlockEnd(b), expected) << c.name;
    }
}

}  // namespace
}  // namespace pelto
