#pragma once

// MoveHelper: the static position and direction codec of every zone message
// and sync record: f32 in the full form, or two bytes per coordinate
// (x × 255) and one byte per direction (2π / 255 steps) in the compact
// form. The compact form wraps coordinates outside 0..257; the zone allows
// it only for terrain at most 255 wide and high.

#include <cstdint>

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonAI::Zone::Helper {

class MoveHelper {
 public:
  static uint16_t ToPos16(float x);
  static float ToPosF32(uint32_t v) { return static_cast<float>(v) / 255.0f; }
  static uint8_t ToDirectionD8(float d);
  static float ToDirectionF32(uint32_t b);

  static void WritePos(bool half, float x, CommonLang::IOutputStream& out);
  static void WritePos(bool half, float x, float y, CommonLang::IOutputStream& out);
  static void WriteDirection(bool half, float d, CommonLang::IOutputStream& out);
  static void WritePosAndDirection(bool half, float x, float y, float d, CommonLang::IOutputStream& out);

  static void ReadPos(bool half, float& x, CommonLang::IInputStream& in);
  static void ReadPos(bool half, float& x, float& y, CommonLang::IInputStream& in);
  static void ReadDirection(bool half, float& d, CommonLang::IInputStream& in);
  static void ReadPosAndDirection(bool half, float& x, float& y, float& d, CommonLang::IInputStream& in);
};

}  // namespace CommonAI::Zone::Helper
