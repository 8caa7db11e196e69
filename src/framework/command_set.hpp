#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace pelto {

// A set of commands. Only numbers below 256 can be disabled; all higher ones count as enabled.
class CommandSet {
  public:
    CommandSet() = default;
    CommandSet(std::initializer_list<uint16_t> commands) {
        for (auto c : commands) add(c);
    }
    bool has(uint16_t command) const { return command >= 256 || bits_.test(command); }
    void add(uint16_t command) {
        if (command < 256) bits_.set(command);
    }
    void remove(uint16_t command) {
        if (command < 256) bits_.reset(command);
    }
    void add(const CommandSet& other) { bits_ |= other.bits_; }
    void remove(const CommandSet& other) { bits_ &= ~other.bits_; }
    static CommandSet all() {
        CommandSet s;
        s.bits_.set();
        return s;
    }
    friend bool operator==(const CommandSet&, const CommandSet&) = default;

  private:
    std::bitset<256> bits_;
};

}  // namespace pelto
