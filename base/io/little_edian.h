#pragma once

// LittleEdian: static codec of plain values, least significant byte first,
// into byte arrays at a position or onto a byte stream (see
// ByteOrderCodec). The network sessions frame each message with its s32
// body length through LittleEdian::PutS32 / GetS32.

#include "base/io/byte_order_codec.h"

namespace CommonLang {

class LittleEdian : public ByteOrderCodec<false> {
 public:
  LittleEdian() = delete;
};

}  // namespace CommonLang
