#include "zone/space/move_helper.h"

#include "base/lang/numeric.h"
#include "base/math/c_math.h"

namespace CommonAI::Zone::Helper {

namespace {
constexpr float kTwoPi = 6.2831855f;
}

uint16_t MoveHelper::ToPos16(float x) {
  // The low 16 bits of the truncated product: out-of-range values wrap.
  const float product = x * 255.0f;
  return static_cast<uint16_t>(static_cast<uint32_t>(CommonLang::TruncToS32(product)));
}

uint8_t MoveHelper::ToDirectionD8(float d) {
  const float normal = CommonLang::CMath::OpitimizeRadians(d);
  const float scaled = normal / kTwoPi * 255.0f;
  return static_cast<uint8_t>(static_cast<uint32_t>(CommonLang::TruncToS32(scaled)));
}

float MoveHelper::ToDirectionF32(uint32_t b) { return static_cast<float>(b & 0xFFu) * kTwoPi / 255.0f; }

void MoveHelper::WritePos(bool half, float x, CommonLang::IOutputStream& out) {
  if (half) {
    out.PutU16(ToPos16(x));
  } else {
    out.PutF32(x);
  }
}

void MoveHelper::WritePos(bool half, float x, float y, CommonLang::IOutputStream& out) {
  WritePos(half, x, out);
  WritePos(half, y, out);
}

void MoveHelper::WriteDirection(bool half, float d, CommonLang::IOutputStream& out) {
  if (half) {
    out.PutU8(ToDirectionD8(d));
  } else {
    out.PutF32(d);
  }
}

void MoveHelper::WritePosAndDirection(bool half, float x, float y, float d, CommonLang::IOutputStream& out) {
  WritePos(half, x, y, out);
  WriteDirection(half, d, out);
}

void MoveHelper::ReadPos(bool half, float& x, CommonLang::IInputStream& in) {
  x = half ? ToPosF32(in.GetU16()) : in.GetF32();
}

void MoveHelper::ReadPos(bool half, float& x, float& y, CommonLang::IInputStream& in) {
  ReadPos(half, x, in);
  ReadPos(half, y, in);
}

void MoveHelper::ReadDirection(bool half, float& d, CommonLang::IInputStream& in) {
  d = half ? ToDirectionF32(in.GetU8()) : in.GetF32();
}

void MoveHelper::ReadPosAndDirection(bool half, float& x, float& y, float& d, CommonLang::IInputStream& in) {
  ReadPos(half, x, y, in);
  ReadDirection(half, d, in);
}

}  // namespace CommonAI::Zone::Helper
