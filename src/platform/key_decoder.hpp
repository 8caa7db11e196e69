#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/byte_charset.hpp"
#include "platform/terminal.hpp"

namespace pelto {

// Turns the bytes a terminal sends (xterm, tmux, screen, the Linux console) into key and mouse
// events with the 16-bit key codes of keys.hpp. Sequences may arrive split across reads.
class KeyDecoder {
  public:
    void feed(std::string_view bytes);
    // No byte followed within the escape delay (pasteSilenceMs while pasting): a waiting ESC is
    // a key of its own, a paste whose end marker never came ends with what came.
    void timeoutPassed();
    // True while the start of a sequence waits for its rest, or a paste for its end.
    bool waiting() const { return pasting_ || !pending_.empty(); }
    bool pasting() const { return pasting_; }
    // A paste ends at this much silence, or at maxPasteBytes, when its end marker does not come:
    // a cut-off marker must not turn every later key into text.
    static constexpr int pasteSilenceMs = 500;
    static constexpr size_t maxPasteBytes = size_t{16} << 20;
    // Takes the oldest decoded event; false when there is none.
    bool next(TerminalEvent& event);
    // Bytes above 0x7F are characters of this single-byte set instead of UTF-8.
    void setByteCharset(const ByteCharset& charset) { byteCharset_ = charset; }
    // True once after input that stands for no character the program can take.
    bool takeRejected() { return std::exchange(rejected_, false); }

  private:
    enum class Step { done, incomplete };
    void decode(bool timedOut);
    // Decodes one key or mouse report at pending_[pos]; on done, pos is moved past it.
    Step decodeOne(size_t& pos);
    Step decodeEscape(size_t& pos);
    Step decodeCsi(size_t& pos, bool alt);
    Step decodeSs3(size_t& pos, bool alt);
    Step decodeUtf8(size_t& pos, bool alt);
    // Collects a paste up to its end marker, however many reads it takes; timedOut or the size
    // cap ends it before.
    Step decodePaste(size_t& pos, bool timedOut);
    void finishPaste();
    void pushTyped(char32_t code, uint8_t shiftState);
    void decodeSgrMouse(std::string_view params, bool release);
    void mouseEvent(int code, int x, int y, bool release);
    void pushKey(uint16_t code, uint8_t shiftState);

    std::string pending_;               // bytes not yet decoded
    std::deque<TerminalEvent> events_;  // decoded, not yet taken
    uint8_t buttons_ = 0;               // mouse buttons held
    std::optional<ByteCharset> byteCharset_;
    bool pasting_ = false;  // between the paste markers
    std::string paste_;     // the paste so far
    bool rejected_ = false;
};

}  // namespace pelto
