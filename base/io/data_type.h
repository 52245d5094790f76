#pragma once

// DataType: the one-byte tag in front of a typed value (IOutputStream::
// PutData, IInputStream::GetData). The numbers are wire format.

#include <cstdint>

namespace CommonLang {

enum class DataType : uint8_t {
  NA = 0,  // null, or a value that has no tag (bools, enums, other objects)
  U8 = 1,
  S8 = 2,
  U16 = 3,
  S16 = 4,
  U32 = 5,
  S32 = 6,
  U64 = 7,
  S64 = 8,
  F32 = 9,
  F64 = 10,
  UTF = 11,
  EXT = 12,  // a record with its type id, as PutExt
  UC = 13,   // one UTF-16 code unit
};

}  // namespace CommonLang
