/*
 * Applies Unicode's cluster rules through utf8proc: it finds where clusters start, works out the
 * cells one takes, and lets a single char32_t stand for a cluster of several codes. clusterCode()
 * enters such a sequence in a table shared by all threads, and codesOf() turns the code back into
 * the sequence. A mutex guards the table; entries are never removed, so views of them outlive the
 * lock.
 */
#include "platform/grapheme_clusters.hpp"

#include <utf8proc.h>

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pelto::grapheme {

namespace {

int boundClass(char32_t code) {
    return utf8proc_get_property(static_cast<utf8proc_int32_t>(code))->boundclass;
}

bool isPictographic(int boundclass) {
    return boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC ||
           boundclass == UTF8PROC_BOUNDCLASS_E_BASE ||
           boundclass == UTF8PROC_BOUNDCLASS_E_BASE_GAZ ||
           boundclass == UTF8PROC_BOUNDCLASS_GLUE_AFTER_ZWJ;
}

// Within Unicode's range; a surrogate too has its properties (a control to the rules).
bool isValidCode(char32_t code) {
    return code < 0x110000;
}

constexpr char32_t emojiPresentation = 0xFE0F;

// Cluster codes lie above this, clear of Unicode and of the screen's own marker codes.
constexpr char32_t firstClusterCode = 0x40000000;

struct ClusterCodes {
    std::mutex lock;
    std::deque<std::u32string> clusters;  // by code - firstClusterCode; never moved once added
    std::unordered_map<std::u32string_view, char32_t> codes;
};

ClusterCodes& clusterCodes() {
    static ClusterCodes table;
    return table;
}

}  // namespace

bool ClusterBreaker::startsCluster(char32_t code) {
    if (!isValidCode(code)) code = 0xFFFD;
    // state_ carries what earlier codes decided, so a text's codes must be passed once each and in
    // order: of four regional indicators in a row, the first and the third start a cluster.
    const bool starts =
        !started_ || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous_),
                                                      static_cast<utf8proc_int32_t>(code), &state_);
    started_ = true;
    previous_ = code;
    return starts;
}

// Judges by two neighbouring codes alone, so false can also mean that the answer depends on codes
// further back.
bool startsSurely(char32_t before, char32_t after) {
    if (!isValidCode(before) || !isValidCode(after)) return true;
    const int a = boundClass(before);
    const int b = boundClass(after);
    // Regional indicators pair up counted from the run's start; an emoji after a joiner joins
    // only a sequence that began with an emoji.
    if (a == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR || isPictographic(b)) return false;
    return utf8proc_grapheme_break(static_cast<utf8proc_int32_t>(before),
                                   static_cast<utf8proc_int32_t>(after));
}

int codeWidth(char32_t code) {
    if (!isValidCode(code)) return 1;
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(code));
}

// Takes a cluster's codes in order. The first one sets the basic width; later ones can only turn
// the cluster into an emoji or make its width uncertain.
void ClusterWidth::add(char32_t code, int width) {
    const int boundclass = isValidCode(code) ? boundClass(code) : UTF8PROC_BOUNDCLASS_OTHER;
    if (boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR) {
        // A flag, or a lone indicator that some terminals draw as a letter in a box.
        if (++indicators_ == 2) emoji_ = true;
        certain_ = false;
    }
    if (first_ < 0) {
        first_ = width;
        if (width == 0) certain_ = false;
        afterJoiner_ = false;
        return;
    }
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
    const bool plainMark =
        width == 0 && (category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME);
    // An emoji selector, a skin tone modifier or a pictograph right after a joiner makes the whole
    // cluster an emoji.
    if (code == emojiPresentation || boundclass == UTF8PROC_BOUNDCLASS_E_MODIFIER ||
        (afterJoiner_ && isPictographic(boundclass)))
        emoji_ = true;
    if (!plainMark || code == emojiPresentation) certain_ = false;
    afterJoiner_ = boundclass == UTF8PROC_BOUNDCLASS_ZWJ;
}

int ClusterWidth::cells() const {
    // An emoji sequence takes two cells however many codes it has: two pictographs of width 2
    // around a joiner give 2, not 4.
    if (emoji_) return 2;
    return first_ < 1 ? 1 : first_;
}

char32_t clusterCode(std::u32string_view codes) {
    if (codes.size() == 1) return codes[0];
    ClusterCodes& table = clusterCodes();
    // Held over both search and insertion, so that two threads bringing the same sequence get the
    // same code.
    const std::lock_guard<std::mutex> guard(table.lock);
    if (const auto known = table.codes.find(codes); known != table.codes.end())
        return known->second;
    // The map's key has to view this stored copy, since the caller's characters may be gone later.
    // A deque leaves its elements in place when it grows at the end, which keeps the keys valid.
    const std::u32string& kept = table.clusters.emplace_back(codes);
    const auto code = static_cast<char32_t>(firstClusterCode + table.clusters.size() - 1);
    table.codes.emplace(kept, code);
    return code;
}

// For a single code the view points at the argument itself, so that variable must live as long as
// the view.
std::u32string_view codesOf(const char32_t& code) {
    if (!isClusterCode(code)) return {&code, 1};
    ClusterCodes& table = clusterCodes();
    const std::lock_guard<std::mutex> guard(table.lock);
    // The first cluster stored has index 0 and code 0x40000000, the next 0x40000001; a code beyond
    // the table stands for itself.
    const size_t index = code - firstClusterCode;
    return index < table.clusters.size() ? std::u32string_view(table.clusters[index])
                                         : std::u32string_view(&code, 1);
}

bool isClusterCode(char32_t code) {
    return code >= firstClusterCode;
}

}  // namespace pelto::grapheme
