#pragma once

// Positions in chat texts as the input field and the markup count them:
// UTF-16 units of the UTF-8 text. Conversions clamp: a position past the
// end is the end, a negative one is 0, and a UTF-16 position inside a
// surrogate pair (or a byte offset inside a UTF-8 sequence) moves to the
// end of that character. Malformed UTF-8 counts as U+FFFD, one unit for
// each bad byte run, as base's converters do.
//
// Threading: any.

#include <cstdint>
#include <string>
#include <string_view>

namespace ChatUtf16 {

// The text's length in UTF-16 units.
int32_t Length(std::string_view utf8);
// The byte offset in `utf8` of UTF-16 position `index`.
size_t ByteOffset(std::string_view utf8, int32_t index);
// The UTF-16 position of byte offset `offset` in `utf8`.
int32_t IndexOfByte(std::string_view utf8, size_t offset);
// The text between UTF-16 positions [start, start + length) (clamped);
// a negative length runs to the end.
std::string Substring(std::string_view utf8, int32_t start, int32_t length = -1);
// `utf8` with `inserted` put in at UTF-16 position `index`.
std::string Insert(std::string_view utf8, int32_t index, std::string_view inserted);
// `utf8` without the UTF-16 range [start, start + length) (clamped).
std::string Remove(std::string_view utf8, int32_t start, int32_t length);
// The UTF-16 position of the first `needle` at or after UTF-16 position
// `from`, -1 when absent.
int32_t IndexOf(std::string_view utf8, std::string_view needle, int32_t from = 0);

}  // namespace ChatUtf16
