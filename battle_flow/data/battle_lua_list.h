#pragma once

// The list of battle data scripts ("GameEditor/data/luaFiles"): an s32
// little-endian count, then that many pairs of texts (script name, asset
// path), each a UTF-8 string after its byte count written 7 bits a byte,
// lowest group first, the top bit set while another byte follows.
//
// The list comes with the hot-updatable resources, so it is read as
// outside bytes: every count and length is checked against the bytes left
// before anything is kept, a length prefix longer than 5 bytes or above
// the s32 range is refused, and names and paths must be resource keys
// inside the resource root (no "..", "." or empty segments, no absolute
// or drive prefix, no backslash, no NUL) in valid UTF-8. Bytes after the
// last pair are ignored.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct BattleLuaListEntry {
  std::string name;  // the script's name, as battles ask for it
  std::string path;  // its text asset
  bool operator==(const BattleLuaListEntry&) const = default;
};

// Returns the entries in list order. Throws CommonLang::FormatException
// naming the first fault; nothing of a refused list is returned.
std::vector<BattleLuaListEntry> ParseBattleLuaList(std::span<const uint8_t> bytes);
