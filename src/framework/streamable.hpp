#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace pelto {

class IStream;
class OStream;

// An object that object streams can store: its type id comes first, then its own fields.
class Streamable {
  public:
    virtual ~Streamable() = default;
    virtual uint16_t typeId() const = 0;
    virtual void write(OStream& out) const = 0;
};

// Reads the fields that follow a type id and returns the object, or null when they are damaged.
using StreamableReader = std::function<std::unique_ptr<Streamable>(IStream&)>;

// Type id 0 stands for a null object and cannot be registered. Registering an id again replaces
// its reader, so every unit may register its types whenever it is about to need them.
void registerType(uint16_t typeId, StreamableReader reader);
bool isTypeRegistered(uint16_t typeId);
// The reader of a registered type, or null.
const StreamableReader* findReader(uint16_t typeId);

}  // namespace pelto
