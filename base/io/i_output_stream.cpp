#include "base/io/i_output_stream.h"

#include <string>

#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"

namespace CommonLang {

void IOutputStream::PutVU64(uint64_t value) {
  for (;;) {
    const auto group = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
    if (value == 0) {
      PutU8(group);
      return;
    }
    PutU8(static_cast<uint8_t>(group | 0x80));
  }
}

void IOutputStream::PutVS32(int32_t value) {
  // Computed in 64 bits, so INT32_MIN has a code of its own (2^32 + 1).
  const int64_t v = value;
  PutVU64(v >= 0 ? static_cast<uint64_t>(v) * 2 : 1 + static_cast<uint64_t>(-v) * 2);
}

void IOutputStream::PutVS64(int64_t value) {
  // Unsigned arithmetic: INT64_MIN wraps to the code 1, which reads back as
  // 0. Kept for result parity with the peers' writers.
  const auto u = static_cast<uint64_t>(value);
  PutVU64(value >= 0 ? u * 2 : 1 - u * 2);
}

bool IOutputStream::PutBytesCount(const Ref<ByteArray>& bytes) {
  if (bytes == nullptr) {
    PutS32(-1);
    return false;
  }
  const int32_t n = bytes->Length();
  if (n > BYTES_LIMIT) throw IOException("Bytes overflow : " + std::to_string(n));
  PutS32(n);
  return true;
}

void IOutputStream::PutEnum8(const Dyn& value) {
  if (!value.IsEnum() || value.Type()->UnderlyingType() != &TypeOf<uint8_t>())
    throw InvalidCastException("Specified cast is not valid.");
  PutU8(static_cast<uint8_t>(value.Unsigned()));
}

void IOutputStream::PutEnum32(const Dyn& value) {
  if (!value.IsEnum() || value.Type()->UnderlyingType() != &TypeOf<int32_t>())
    throw InvalidCastException("Specified cast is not valid.");
  PutS32(static_cast<int32_t>(value.Signed()));
}

void IOutputStream::PutExt(IExternalizable* record) {
  if (record == nullptr) {
    PutS32(0);
    return;
  }
  const auto* object = dynamic_cast<const Object*>(record);
  if (object == nullptr)
    throw InvalidCastException("Unable to cast a record that is not an Object.");
  const TypeMeta& type = TypeOf(*object);
  const int32_t id = mFactory != nullptr ? mFactory->GetTypeID(type) : 0;
  PutS32(id);
  if (id == 0) throw IOException("Can Not Resolve IExternalizable Message : " + type.FullName());
  record->WriteExternal(*this);
}

}  // namespace CommonLang
