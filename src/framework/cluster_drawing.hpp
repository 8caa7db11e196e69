#pragma once

#include <cstdint>

#include "platform/text_clusters.hpp"

namespace pelto {

class DrawBuffer;

// Puts c, whose first byte is byte, into the cells from x on as the text view draws a character;
// their attributes stay.
void putCluster(DrawBuffer& b, int x, const TextCluster& c, uint8_t byte);

}  // namespace pelto
