#pragma once

// BigEdian: static codec of plain values, most significant byte first (see
// ByteOrderCodec). Only integers are big-endian: floats keep the least
// significant byte first, as in LittleEdian.

#include "base/io/byte_order_codec.h"

namespace CommonLang {

class BigEdian : public ByteOrderCodec<true> {
 public:
  BigEdian() = delete;
};

}  // namespace CommonLang
