/*
 * Takes wcwidth's verdict on whether the terminal can draw a character as the basis for both the
 * glyph shown and the cells counted, sums a cluster's width code by code, and keeps one cache of
 * widths per thread.
 */
#include "platform/foreign_glyph.hpp"

#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/grapheme_clusters.hpp"

namespace pelto {

namespace {

// -1 where the terminal cannot draw it (unprintable, or not in the locale's character set).
int terminalWidth(char32_t code) {
    // Values above Unicode's range, cluster codes among them, never reach wcwidth and count as
    // undrawable.
    return code <= 0x10FFFF ? wcwidth(static_cast<wchar_t>(code)) : -1;
}

}  // namespace

ForeignGlyph foreignGlyph(char32_t code) {
    if (terminalWidth(code) >= 0) return {static_cast<wchar_t>(code), false};
    return {foreignStandIn, true};
}

int cellWidth(char32_t code) {
    return terminalWidth(code) < 0 ? 1 : grapheme::codeWidth(code);
}

grapheme::ClusterWidth clusterWidth(char32_t code) {
    grapheme::ClusterWidth width;
    for (char32_t c : grapheme::codesOf(code)) width.add(c, cellWidth(c));
    return width;
}

CellWidths& cellWidths() {
    thread_local CellWidths widths;
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    if (locale == nullptr) locale = "";
    if (widths.locale_ != locale) {
        widths.slots_.fill({});
        widths.locale_ = locale;
    }
    return widths;
}

}  // namespace pelto
