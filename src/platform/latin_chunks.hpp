#pragma once

#include <cstddef>
#include <cstdint>

// Converting message text 32 bytes at a time where it holds only ASCII and the Latin-1 letters
// that CP437 has (umlauts, ß, é, £), as German mail does: the line ends and two-byte sequences of
// a whole chunk are converted by a few vector instructions (AVX-512 byte permutes and
// compression) instead of a step each. A chunk holding anything else is left to the caller, which
// converts it character by character.
namespace pelto::latinChunks {

inline constexpr size_t chunkSize = 32;

// Whether this processor has the instructions; without them every chunk is left to the caller.
bool available();

// How far a conversion went: the bytes it read and wrote.
struct Converted {
    size_t read = 0;
    size_t written = 0;
};

// Converts the file bytes fileBegin..fileEnd chunk by chunk from their end into the text that ends
// at textEnd: each LF becomes CR LF (with lines), each two-byte sequence its CP437 byte (with
// utf8). Stops when fewer than 32 bytes are left, or before a chunk that starts inside a sequence
// or holds another character. Each chunk is read whole before its text is written, which never
// reaches below the chunk's start when the text ends where the file's LFs leave room for it: the
// file may be converted in place.
Converted fileToText(const uint8_t* fileBegin, const uint8_t* fileEnd, uint8_t* textEnd, bool lines,
                     bool utf8);

// Converts the text's n bytes chunk by chunk from their start to the file's form at out: each
// CR LF becomes LF (with lines), each upper-half byte its UTF-8 sequence (with utf8). Stops before
// the chunk whose next byte is not among the n (it tells whether a CR at the chunk's end starts a
// pair), when out has no room for 64 more bytes (each chunk stores 64), or before a chunk that
// holds an upper-half byte that is no Latin-1 letter.
Converted textToFile(const uint8_t* text, size_t n, bool lines, bool utf8, uint8_t* out,
                     size_t room);

}  // namespace pelto::latinChunks
