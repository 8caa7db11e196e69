#include "platform/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/pasted_text.hpp"
#include "platform/utf8.hpp"

namespace pelto {

namespace {

constexpr char escByte = 0x1B;

// A key whose code changes with Shift, Ctrl or Alt held (Alt wins over Ctrl, Ctrl over Shift).
struct ModifiedKey {
    uint16_t base, shifted, ctrl, alt;
};

constexpr ModifiedKey modifiedKeys[] = {
    {kb::left, kb::left, kb::ctrlLeft, kb::left},
    {kb::right, kb::right, kb::ctrlRight, kb::right},
    {kb::up, kb::up, kb::ctrlUp, kb::up},
    {kb::down, kb::down, kb::ctrlDown, kb::down},
    {kb::home, kb::home, kb::ctrlHome, kb::home},
    {kb::end, kb::end, kb::ctrlEnd, kb::end},
    {kb::pgUp, kb::pgUp, kb::ctrlPgUp, kb::pgUp},
    {kb::pgDn, kb::pgDn, kb::ctrlPgDn, kb::pgDn},
    {kb::ins, kb::shiftIns, kb::ctrlIns, kb::ins},
    {kb::del, kb::shiftDel, kb::ctrlDel, kb::del},
    {kb::f11, kb::shiftF11, kb::ctrlF11, kb::altF11},
    {kb::f12, kb::shiftF12, kb::ctrlF12, kb::altF12},
};

// F1 … F10 and their Shift, Ctrl and Alt forms are four runs of consecutive scan codes.
uint16_t modifiedFunctionKey(uint16_t base, uint8_t shiftState) {
    int index = (base >> 8) - (kb::f1 >> 8);
    uint16_t first = shiftState & kb::altShift    ? kb::altF1
                     : shiftState & kb::ctrlShift ? kb::ctrlF1
                     : shiftState & kb::shift     ? kb::shiftF1
                                                  : kb::f1;
    return static_cast<uint16_t>(first + (index << 8));
}

uint16_t modifiedCode(uint16_t base, uint8_t shiftState) {
    if (base >= kb::f1 && base <= kb::f10) return modifiedFunctionKey(base, shiftState);
    for (const auto& k : modifiedKeys) {
        if (k.base != base) continue;
        if (shiftState & kb::altShift) return k.alt;
        if (shiftState & kb::ctrlShift) return k.ctrl;
        if (shiftState & kb::shift) return k.shifted;
        return base;
    }
    if (shiftState & kb::altShift) {
        uint16_t alt = kb::altCodeOf(static_cast<char>(base & 0xFF));
        if ((base & 0xFF) != 0 && alt != 0) return alt;
    }
    return base;
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint8_t shiftStateOfModifier(int modifier) {
    int bits = modifier > 1 ? modifier - 1 : 0;
    uint8_t state = 0;
    if (bits & 1) state |= kb::shift;
    if (bits & (2 | 8)) state |= kb::altShift;
    if (bits & 4) state |= kb::ctrlShift;
    return state;
}

// Ctrl with \ ] ^ _ gives the bytes 28 … 31.
constexpr uint16_t ctrlPunctuation[] = {0x2B1C, 0x1B1D, 0x071E, 0x0C1F};

struct Key {
    uint16_t code = 0;
    uint8_t shiftState = 0;
};

// A character that CP437 lacks and a user can type: not a broken sequence (U+FFFD), a C1 control
// or a surrogate.
bool isTypedForeign(char32_t code) {
    return code >= 0xA0 && code != 0xFFFD && (code < 0xD800 || code > 0xDFFF) && code <= 0x10FFFF;
}

// A single byte below 0x80 that is not ESC.
Key keyOfByte(uint8_t b) {
    switch (b) {
        case 0x0D:
        case 0x0A:
            return {kb::enter};
        case 0x09:
            return {kb::tab};
        case 0x08:
        case 0x7F:
            return {kb::back};
        default:
            break;
    }
    if (b >= 1 && b <= 26) {
        uint8_t scan = kb::scanCodeOfLetter(static_cast<char>('A' + b - 1));
        return {static_cast<uint16_t>(scan << 8 | b), kb::ctrlShift};
    }
    if (b >= 0x1C && b <= 0x1F) return {ctrlPunctuation[b - 0x1C], kb::ctrlShift};
    if (b >= 0x20 && b < 0x7F) return {kb::codeOfChar(b)};
    return {};
}

uint16_t keyOfCsiFinal(char final) {
    switch (final) {
        case 'A':
            return kb::up;
        case 'B':
            return kb::down;
        case 'C':
            return kb::right;
        case 'D':
            return kb::left;
        case 'H':
            return kb::home;
        case 'F':
            return kb::end;
        case 'P':
            return kb::f1;
        case 'Q':
            return kb::f2;
        case 'R':
            return kb::f3;
        case 'S':
            return kb::f4;
        default:
            return kb::noKey;
    }
}

uint16_t keyOfTildeNumber(int n) {
    switch (n) {
        case 1:
        case 7:
            return kb::home;
        case 2:
            return kb::ins;
        case 3:
            return kb::del;
        case 4:
        case 8:
            return kb::end;
        case 5:
            return kb::pgUp;
        case 6:
            return kb::pgDn;
        case 23:
            return kb::f11;
        case 24:
            return kb::f12;
        default:
            break;
    }
    if (n >= 11 && n <= 15) return static_cast<uint16_t>(kb::f1 + ((n - 11) << 8));
    if (n >= 17 && n <= 21) return static_cast<uint16_t>(kb::f6 + ((n - 17) << 8));
    return kb::noKey;
}

// One more decimal digit; the value stops at a bound no real report reaches, so that a long
// run of digits cannot overflow.
int withDigit(int value, char digit) {
    return std::min(value * 10 + (digit - '0'), 100000);
}

// "1;5" → {1, 5}; sub-parameters after ':' are ignored, an empty field counts as 1.
std::vector<int> numbersOf(std::string_view params) {
    std::vector<int> numbers;
    int value = -1;
    bool inSub = false;
    for (char c : params) {
        if (c == ';') {
            numbers.push_back(value < 0 ? 1 : value);
            value = -1;
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else if (c >= '0' && c <= '9' && !inSub) {
            value = withDigit(value < 0 ? 0 : value, c);
        }
    }
    numbers.push_back(value < 0 ? 1 : value);
    return numbers;
}

constexpr size_t maxSequenceLength = 64;

// The markers around a paste, and the number that opens one as "ESC [ 200 ~".
constexpr std::string_view pasteEnd = "\x1b[201~";
constexpr int pasteStartNumber = 200;

// The length of the longest end of bytes that is a start of the paste's end marker.
size_t partialMarker(std::string_view bytes) {
    for (size_t n = std::min(bytes.size(), pasteEnd.size() - 1); n > 0; --n)
        if (pasteEnd.starts_with(bytes.substr(bytes.size() - n))) return n;
    return 0;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
    decode(false);
}

void KeyDecoder::timeoutPassed() {
    decode(true);
}

bool KeyDecoder::next(TerminalEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void KeyDecoder::decode(bool timedOut) {
    size_t pos = 0;
    // A paste waits for its end even when no byte waits.
    while (pos < pending_.size() || (pasting_ && timedOut)) {
        if (pasting_) {
            if (decodePaste(pos, timedOut) == Step::incomplete) break;
            continue;
        }
        size_t p = pos;
        if (decodeOne(p) == Step::incomplete) {
            if (!timedOut) break;
            // Nothing more is coming: an ESC stands for itself, a cut character is dropped.
            if (pending_[pos] == escByte) pushKey(kb::esc, 0);
            p = pos + 1;
        }
        pos = p;
    }
    pending_.erase(0, pos);
}

KeyDecoder::Step KeyDecoder::decodeOne(size_t& pos) {
    auto b = static_cast<uint8_t>(pending_[pos]);
    if (b == escByte) return decodeEscape(pos);
    if (b >= 0x80) return decodeUtf8(pos, false);
    Key key = keyOfByte(b);
    if (key.code != kb::noKey) pushKey(key.code, key.shiftState);
    ++pos;
    return Step::done;
}

KeyDecoder::Step KeyDecoder::decodeEscape(size_t& pos) {
    if (pos + 1 >= pending_.size()) return Step::incomplete;
    char next = pending_[pos + 1];
    if (next == '[') return decodeCsi(pos, false);
    if (next == 'O') return decodeSs3(pos, false);
    if (next == escByte) {
        // ESC ESC [ … is Alt with a cursor or function key; a second ESC alone is a key of its own.
        if (pos + 2 >= pending_.size()) return Step::incomplete;
        char third = pending_[pos + 2];
        if (third != '[' && third != 'O') {
            pushKey(kb::esc, 0);
            ++pos;
            return Step::done;
        }
        size_t p = pos + 1;
        Step step = third == '[' ? decodeCsi(p, true) : decodeSs3(p, true);
        if (step == Step::done) pos = p;
        return step;
    }
    auto b = static_cast<uint8_t>(next);
    if (b >= 0x80) {
        size_t p = pos + 1;
        Step step = decodeUtf8(p, true);
        if (step == Step::done) pos = p;
        return step;
    }
    Key key = keyOfByte(b);
    uint8_t state = key.shiftState | kb::altShift;
    if (key.code != kb::noKey) pushKey(modifiedCode(key.code, state), state);
    pos += 2;
    return Step::done;
}

KeyDecoder::Step KeyDecoder::decodeCsi(size_t& pos, bool alt) {
    size_t i = pos + 2;
    if (i >= pending_.size()) return Step::incomplete;
    uint8_t altState = alt ? kb::altShift : 0;
    if (pending_[i] == '[') {  // Linux console F1 … F5: ESC [ [ A … E
        if (i + 1 >= pending_.size()) return Step::incomplete;
        char c = pending_[i + 1];
        if (c >= 'A' && c <= 'E')
            pushKey(modifiedCode(static_cast<uint16_t>(kb::f1 + ((c - 'A') << 8)), altState),
                    altState);
        pos = i + 2;
        return Step::done;
    }
    size_t j = i;
    while (j < pending_.size() && j - pos < maxSequenceLength && pending_[j] >= 0x20 &&
           pending_[j] <= 0x3F)
        ++j;
    // A runaway sequence is dropped at its limit, whether or not its end has been read yet, so
    // that the keys do not depend on how the bytes were split across reads.
    if (j - pos >= maxSequenceLength) {
        pos = j;
        return Step::done;
    }
    if (j >= pending_.size()) return Step::incomplete;
    char final = pending_[j];
    std::string_view params(pending_.data() + i, j - i);
    if (final < 0x40 || final > 0x7E) {  // malformed: the broken part is dropped
        pos = j;
        return Step::done;
    }
    if (final == 'M' && params.empty()) {  // X10 mouse report: three bytes, each offset by 32
        if (j + 3 >= pending_.size()) return Step::incomplete;
        auto at = [&](size_t k) { return static_cast<uint8_t>(pending_[k]) - 32; };
        mouseEvent(at(j + 1), at(j + 2) - 1, at(j + 3) - 1, (at(j + 1) & 3) == 3);
        pos = j + 4;
        return Step::done;
    }
    pos = j + 1;
    if (!params.empty() && params[0] == '<') {
        if (final == 'M' || final == 'm') decodeSgrMouse(params.substr(1), final == 'm');
        return Step::done;
    }
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) return Step::done;  // private
    std::vector<int> numbers = numbersOf(params);
    if (final == '~' && numbers[0] == pasteStartNumber) {
        pasting_ = true;
        return Step::done;
    }
    uint8_t state = (numbers.size() > 1 ? shiftStateOfModifier(numbers[1]) : 0) | altState;
    if (final == 'Z') {
        pushKey(kb::shiftTab, state | kb::shift);
        return Step::done;
    }
    uint16_t base = final == '~' ? keyOfTildeNumber(numbers[0]) : keyOfCsiFinal(final);
    if (base != kb::noKey) pushKey(modifiedCode(base, state), state);
    return Step::done;
}

KeyDecoder::Step KeyDecoder::decodeSs3(size_t& pos, bool alt) {
    size_t i = pos + 2;
    int modifier = 0;  // some terminals put the modifier between O and the final byte
    while (i < pending_.size() && pending_[i] >= '0' && pending_[i] <= '9')
        modifier = withDigit(modifier, pending_[i++]);
    if (i >= pending_.size()) return Step::incomplete;
    char final = pending_[i];
    pos = i + 1;
    uint8_t state = shiftStateOfModifier(modifier) | (alt ? kb::altShift : 0);
    uint16_t base = keyOfCsiFinal(final);
    if (final == 'M') base = kb::enter;
    if (final >= 'j' && final <= 'y') base = kb::codeOfChar(static_cast<uint8_t>(final - 0x40));
    if (base != kb::noKey) pushKey(modifiedCode(base, state), state);
    return Step::done;
}

KeyDecoder::Step KeyDecoder::decodePaste(size_t& pos, bool timedOut) {
    const std::string_view rest = std::string_view(pending_).substr(pos);
    const size_t end = rest.find(pasteEnd);
    // The end marker may have come in part: those bytes wait for the rest.
    const size_t content = end != std::string_view::npos ? end : rest.size() - partialMarker(rest);
    const size_t room = maxPasteBytes - paste_.size();
    paste_.append(rest.substr(0, std::min(content, room)));
    if (content > room) {
        // The bytes past the cap are keys again.
        pos += room;
        finishPaste();
        return Step::done;
    }
    pos += content;
    if (end != std::string_view::npos) {
        pos += pasteEnd.size();
    } else if (!timedOut) {
        return Step::incomplete;
    }
    // A cut-off end marker left at a silence is decoded as keys: a lone ESC is the Esc key.
    finishPaste();
    return Step::done;
}

void KeyDecoder::finishPaste() {
    pasting_ = false;
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::paste;
    event.pasted = std::make_shared<const PastedText>(
        pastedTextOf(paste_, byteCharset_ ? &*byteCharset_ : nullptr));
    events_.push_back(std::move(event));
    paste_ = std::string();
}

KeyDecoder::Step KeyDecoder::decodeUtf8(size_t& pos, bool alt) {
    const uint8_t state = alt ? kb::altShift : 0;
    if (byteCharset_) {
        pushTyped((*byteCharset_)[static_cast<uint8_t>(pending_[pos++]) - 0x80], state);
        return Step::done;
    }
    const utf8::Decoded typed = utf8::decode(pending_, pos);
    if (typed.status == utf8::Status::incomplete) return Step::incomplete;
    pos += typed.length;
    pushTyped(typed.code, state);
    return Step::done;
}

void KeyDecoder::pushTyped(char32_t code, uint8_t shiftState) {
    const int ch = cp437::fromUnicode(code);
    if (ch >= 0x80) {
        pushKey(kb::codeOfChar(static_cast<uint8_t>(ch)), shiftState);
    } else if (ch < 0 && isTypedForeign(code)) {
        TerminalEvent event = keyEvent(kb::noKey, shiftState);
        event.foreign = code;
        events_.push_back(event);
    } else {
        rejected_ = true;
    }
}

void KeyDecoder::decodeSgrMouse(std::string_view params, bool release) {
    std::vector<int> numbers = numbersOf(params);
    if (numbers.size() < 3) return;
    mouseEvent(numbers[0], numbers[1] - 1, numbers[2] - 1, release);
}

void KeyDecoder::mouseEvent(int code, int x, int y, bool release) {
    if (code & 128) return;  // extra buttons
    TerminalEvent event;
    if (code & 4) event.shiftState |= kb::shift;
    if (code & 8) event.shiftState |= kb::altShift;
    if (code & 16) event.shiftState |= kb::ctrlShift;
    event.where = {x, y};
    if (code & 64) {
        // The wheel: a press a notch, no release; buttons 2 and 3 tilt it sideways.
        if (release || (code & 32) || (code & 3) > 1) return;
        event.kind = TerminalEvent::Kind::mouseWheel;
        event.wheel = (code & 3) == 0 ? -1 : 1;
        events_.push_back(event);
        return;
    }
    constexpr std::array<uint8_t, 4> buttonOf = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    uint8_t button = buttonOf[code & 3];
    if (code & 32) {
        if ((buttons_ | button) == 0) return;  // motion without a button held
        buttons_ |= button;
        event.kind = TerminalEvent::Kind::mouseMove;
    } else if (release) {
        // An X10 release does not say which button: all of them are up.
        buttons_ &= static_cast<uint8_t>(button ? ~button : 0);
        event.kind = TerminalEvent::Kind::mouseUp;
    } else {
        if (button == 0) return;
        buttons_ |= button;
        event.kind = TerminalEvent::Kind::mouseDown;
    }
    event.buttons = buttons_;
    events_.push_back(event);
}

void KeyDecoder::pushKey(uint16_t code, uint8_t shiftState) {
    events_.push_back(keyEvent(code, shiftState));
}

}  // namespace pelto
