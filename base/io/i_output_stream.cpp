/*
 * Turns composite values into calls on the writer's primitive operations, so the bytes or text
 * produced depend on the concrete writer underneath. Variable-length integers end in PutU8, while
 * the null, length and limit rules of blocks and collections sit in two count helpers that run
 * before any content. A typed value is a one-byte tag followed by its payload, and a record is an
 * id from the factory followed by whatever the record writes of itself. Records write back into
 * this same stream, so the order of calls is the format.
 */
#include "base/io/i_output_stream.h"

#include <string>

#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/binding/xml_util.h"
#include "base/ext/c_utils.h"
#include "base/io/data_type.h"

namespace CommonLang {

// Sends seven bits per byte, lowest group first, with the high bit set on each byte but the last.
// 300 goes out as 0xAC, 0x02. The zero test comes after the group is taken, so 0 still yields one
// byte, and a full 64-bit value takes ten.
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
  // For -1, u * 2 wraps to 2^64 - 2 and 1 minus that wraps to 3, the same code PutVS32 gives, so
  // both widths agree on shared values other than INT32_MIN's neighbours beyond 32 bits.
  PutVU64(value >= 0 ? u * 2 : 1 - u * 2);
}

bool IOutputStream::PutBytesCount(const Ref<ByteArray>& bytes) {
  if (bytes == nullptr) {
    PutS32(-1);
    return false;
  }
  // An empty block passes through here as count 0 and returns true, which keeps it distinct from
  // null's -1.
  const int32_t n = bytes->Length();
  if (n > BYTES_LIMIT) throw IOException("Bytes overflow : " + std::to_string(n));
  PutS32(n);
  return true;
}

bool IOutputStream::PutCollectionCount(bool present, int32_t count) {
  if (!present) {
    PutS32(-1);
    return false;
  }
  if (count > ARRAY_LIMIT)
    throw IOException("Collection overflow : " + std::to_string(count) + " > " +
                      std::to_string(ARRAY_LIMIT));
  PutS32(count);
  return true;
}

void IOutputStream::ThrowNullElement(int32_t index) {
  throw ArgumentNullException("array",
                              "The record at index " + std::to_string(index) + " is null.");
}

void IOutputStream::PutUTFArray(const Ref<Array<Str>>& array) {
  // The length argument is evaluated before the call, so it needs its own null test; the false
  // return then keeps the loop from dereferencing null.
  if (!PutCollectionCount(array != nullptr, array != nullptr ? array->Length() : 0)) return;
  for (const Str& s : *array) PutUTF(s);
}

void IOutputStream::PutUTFList(const Ref<List<Str>>& list) {
  if (!PutCollectionCount(list != nullptr, list != nullptr ? list->Count() : 0)) return;
  for (const Str& s : *list) PutUTF(s);
}

void IOutputStream::PutData(const Dyn& value) {
  const auto tag = [this](DataType t) { PutU8(static_cast<uint8_t>(t)); };
  // Exact types only: an enum holds its raw value but is not a primitive.
  if (value.IsPrimitive()) {
    switch (value.Primitive()) {
      case PrimitiveId::UInt8:
        tag(DataType::U8);
        PutU8(static_cast<uint8_t>(value.Unsigned()));
        return;
      case PrimitiveId::Int8:
        tag(DataType::S8);
        PutS8(static_cast<int8_t>(value.Signed()));
        return;
      case PrimitiveId::UInt16:
        tag(DataType::U16);
        PutU16(static_cast<uint16_t>(value.Unsigned()));
        return;
      case PrimitiveId::Int16:
        tag(DataType::S16);
        PutS16(static_cast<int16_t>(value.Signed()));
        return;
      case PrimitiveId::UInt32:
        tag(DataType::U32);
        PutU32(static_cast<uint32_t>(value.Unsigned()));
        return;
      case PrimitiveId::Int32:
        tag(DataType::S32);
        PutS32(static_cast<int32_t>(value.Signed()));
        return;
      case PrimitiveId::UInt64:
        tag(DataType::U64);
        PutU64(value.Unsigned());
        return;
      case PrimitiveId::Int64:
        tag(DataType::S64);
        PutS64(value.Signed());
        return;
      case PrimitiveId::Float32:
        tag(DataType::F32);
        PutF32(static_cast<float>(value.Double()));
        return;
      case PrimitiveId::Float64:
        tag(DataType::F64);
        PutF64(value.Double());
        return;
      case PrimitiveId::Char16:
        tag(DataType::UC);
        PutUnicode(static_cast<char16_t>(value.Unsigned()));
        return;
      case PrimitiveId::Bool:
        // Leaves the switch for the NA tag at the end, so the value itself is lost to the reader.
        break;  // no tag for booleans
    }
  } else if (value.IsText()) {
    tag(DataType::UTF);
    PutUTF(value.Text());
    return;
  } else if (value.IsObject()) {
    if (auto* ext = dynamic_cast<IExternalizable*>(value.ObjectRef().get())) {
      // The tag is out before PutExt looks up the class, so an unknown class throws with the tag
      // and the id 0 already written.
      tag(DataType::EXT);
      PutExt(ext);
      return;
    }
  }
  tag(DataType::NA);
}

void IOutputStream::PutObj2Xml(const Dyn& obj) {
  if (obj.IsNull()) {
    PutBytes(nullptr);
    return;
  }
  const Ref<XmlDocument> doc = XmlUtil::ObjectToXml(obj, Str());
  PutBytes(CUtils::UTF8.GetBytes(Str(XmlUtil::ToString(*doc))));
}

void IOutputStream::PutEnum8(const Dyn& value) {
  // IsEnum is tested first because Type() is dereferenced next. The underlying type is compared by
  // identity, so an enum over another integer type is refused even when its value would fit.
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
  // The run-time class is looked up through Object, hence the cross-cast from the record
  // interface.
  const auto* object = dynamic_cast<const Object*>(record);
  if (object == nullptr)
    throw InvalidCastException("Unable to cast a record that is not an Object.");
  const TypeMeta& type = TypeOf(*object);
  // 0 is also the id of a null record, so it can't stand for a class; a missing factory takes the
  // same path as an unknown class.
  const int32_t id = mFactory != nullptr ? mFactory->GetTypeID(type) : 0;
  PutS32(id);
  if (id == 0) throw IOException("Can Not Resolve IExternalizable Message : " + type.FullName());
  record->WriteExternal(*this);
}

}  // namespace CommonLang
