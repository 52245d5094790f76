#pragma once

// TiledMapLayerData: one named bit field of the packed cell word. Its value
// in a word w is (w >> (offsetNum & 31)) & referNum, with the shift
// propagating the sign of the 32-bit word.

#include <cstdint>
#include <string>
#include <vector>

class MapByteReader;
class MapByteWriter;

class TiledMapLayerData {
 public:
  std::string name;
  int32_t offsetNum = 0;
  int32_t referNum = 0;

  int32_t GetValue(int32_t word) const noexcept { return (word >> (offsetNum & 31)) & referNum; }
  bool Equals(int32_t word, int32_t resValue) const noexcept { return GetValue(word) == resValue; }
  // The field's bits within the word.
  uint32_t Mask() const noexcept { return static_cast<uint32_t>(referNum) << (offsetNum & 31); }

  void Decode(MapByteReader& reader);
  void Encode(MapByteWriter& writer) const;
  std::vector<uint8_t> getBytes() const;
};
