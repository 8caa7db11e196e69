/*
 * Puts one cluster into a draw buffer: foreign text over a placeholder or the plain byte, then
 * mark and right half.
 */
#include "framework/cluster_drawing.hpp"

#include "framework/draw_buffer.hpp"

namespace pelto {

void putCluster(DrawBuffer& b, int x, const TextCluster& c, uint8_t byte) {
    if (c.foreign != 0) {
        b.putChar(x, foreignPlaceholder);
        b.putForeign(x, c.foreign);
    } else {
        b.putChar(x, byte);
    }
    if (c.mark != 0) b.putMark(x, c.mark);
    if (c.cells == 2) b.putForeign(x + 1, wideRightHalf);
}

}  // namespace pelto
