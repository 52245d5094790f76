#include "base/io/i_input_stream.h"

#include <fmt/format.h>

#include <string>

namespace CommonLang {

uint64_t IInputStream::GetVU64() {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = GetU8();
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    // A shift of 63 is the tenth byte: stop there whatever it says, so a
    // run of continuation bytes never reads on.
    if ((b & 0x80) == 0 || shift >= 63) return value;
  }
}

int64_t IInputStream::GetVS64() {
  const uint64_t code = GetVU64();
  const uint64_t magnitude = code >> 1;
  return static_cast<int64_t>((code & 1) != 0 ? 0 - magnitude : magnitude);
}

int32_t IInputStream::GetBytesCount() {
  const int32_t n = GetS32();
  if (n > BYTES_LIMIT) throw IOException("Bytes overflow : " + std::to_string(n));
  return n;
}

Ref<Object> IInputStream::GetExtAny() {
  const int32_t id = GetS32();
  if (id == 0) return nullptr;
  const TypeMeta* type = ResolveType(id);
  if (type == nullptr) ThrowUnresolved(id);
  Ref<Object> object = type->CreateInstance().ObjectRef();
  auto* ext = dynamic_cast<IExternalizable*>(object.get());
  if (ext == nullptr) ThrowCast(*type, IExternalizable::StaticType());
  ext->ReadExternal(*this);
  return object;
}

const TypeMeta* IInputStream::ResolveType(int32_t id) const {
  return mFactory != nullptr ? mFactory->GetType(id) : nullptr;
}

void IInputStream::ThrowUnresolved(int32_t id) {
  throw IOException(
      fmt::format("Can Not Resolve IExternalizable Message : 0x{:X}", static_cast<uint32_t>(id)));
}

void IInputStream::ThrowCast(const TypeMeta& from, const TypeMeta& to) {
  throw InvalidCastException("Unable to cast object of type '" + from.FullName() + "' to type '" +
                             to.FullName() + "'.");
}

}  // namespace CommonLang
