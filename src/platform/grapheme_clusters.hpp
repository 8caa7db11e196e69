#pragma once

#include <cstdint>
#include <string_view>

// Grapheme clusters, the characters a reader sees (UAX #29: a letter with its marks, an emoji
// sequence joined by U+200D, a flag of two regional indicators, a Hangul syllable of jamo), and
// the cells a terminal gives them. The rules and widths come from utf8proc, as terminals take
// them, so no table of ours can fall behind Unicode.
namespace pelto::grapheme {

// Fed the code points of a text in order, says where clusters start. Start it anew at a point
// known to start a cluster (the text's start, a line's start).
class ClusterBreaker {
  public:
    // Whether code starts a new cluster, given the code points fed before it.
    bool startsCluster(char32_t code);

  private:
    char32_t previous_ = 0;
    int32_t state_ = 0;  // what the rules carry along: regional indicators, emoji sequences
    bool started_ = false;
};

// Whether a cluster surely starts at `after` behind `before`, whatever came before `before`: a
// point where a walk back through a text can stop and a ClusterBreaker start.
bool startsSurely(char32_t before, char32_t after);

// The cells of a code point on its own where the terminal can draw it: 2 for East Asian wide
// characters and most emoji, 0 for marks and other joiners, else 1.
int codeWidth(char32_t code);

// The cells of a cluster, measured as its code points are added, and whether terminals agree on
// them. They disagree on emoji sequences (a ZWJ family in 2 cells or 6, a heart with U+FE0F in 1
// or 2, flags, skin tones), so drawing addresses the cell after such a cluster itself.
class ClusterWidth {
  public:
    void add(char32_t code, int width);
    // Never below 1: a mark with no character before it stands on a cell of its own.
    int cells() const;
    bool certain() const { return certain_; }

  private:
    int first_ = -1;  // the first code point's width
    bool emoji_ = false;
    bool certain_ = true;
    bool afterJoiner_ = false;
    int indicators_ = 0;
};

// A cluster of several code points as one code beyond Unicode, so that a cell of the screen holds
// it like a single character. The same codes give the same code for the whole run.
char32_t clusterCode(std::u32string_view codes);
// The code points a code stands for: a cluster's, or the code itself.
std::u32string_view codesOf(const char32_t& code);
bool isClusterCode(char32_t code);

}  // namespace pelto::grapheme
