/*
 * Splits a line into the units that are drawn. One pass gathers codes and widths until a new
 * cluster starts, and only then fills in the entry of the finished one, so the last needs a finish
 * after the loop.
 */
#include "platform/text_clusters.hpp"

#include <string>

#include "platform/foreign_glyph.hpp"
#include "platform/grapheme_clusters.hpp"
#include "platform/text_code.hpp"

namespace pelto {

std::vector<TextCluster> clustersOf(std::string_view text, std::span<const ForeignChar> foreign) {
    std::vector<TextCluster> chars;
    CellWidths& widths = cellWidths();
    grapheme::ClusterBreaker breaker;
    grapheme::ClusterWidth width;
    std::u32string codes;
    char32_t first = 0;  // the cluster's first character that CP437 lacks, 0 for a byte
    const auto finish = [&] {
        if (codes.empty()) return;
        TextCluster& c = chars.back();
        c.cells = width.cells();
        // As the text view draws it: one mark over its character, any other run as one cluster.
        if (codes.size() == 2 && width.certain()) {
            // For the byte e with a foreign U+0301, first is 0, so foreign stays 0 and the accent
            // becomes the mark.
            c.foreign = first;
            c.mark = codes[1];
        } else {
            c.foreign = codes.size() == 1 ? first : grapheme::clusterCode(codes);
        }
    };
    auto next = foreign.begin();
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        // Moves on only at an exact match, so positions must ascend without repeats; a repeated
        // one would hold back those after it.
        const char32_t kept = next != foreign.end() && next->pos == i ? (next++)->code : 0;
        const char32_t code =
            kept != 0 ? kept
                      : cp437::codeOfByte(static_cast<uint8_t>(text[static_cast<size_t>(i)]));
        // The breaker is asked first so that it meets every code, even where a byte starts a
        // cluster anyway.
        if (breaker.startsCluster(code) || kept == 0 || codes.empty()) {
            finish();
            chars.push_back({i, 1, 0, 0});
            width = {};
            codes.clear();
            first = kept;
        }
        width.add(code, kept != 0 ? widths.of(code) : 1);
        codes += code;
    }
    finish();
    return chars;
}

}  // namespace pelto
