/*
 * Builds the composite reads of a record stream on its primitive getters: variable-length
 * integers, counted collections, tagged values and nested records. Counts are checked against
 * limits before anything is allocated, and a negative count stands for a null collection.
 * GetExtAny turns a type id into an object through the factory and lets that object read its own
 * fields from this same stream, which may recurse. Nested bounds that recursion.
 */
#include "base/io/i_input_stream.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "base/binding/xml_util.h"
#include "base/ext/c_utils.h"

namespace CommonLang {

// Each byte carries seven bits, lowest group first, and its top bit says that another follows. The
// bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300.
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

// The lowest bit is the sign and the rest is the magnitude: code 4 is 2 and code 5 is -2. Negating
// in unsigned arithmetic avoids signed overflow.
int64_t IInputStream::GetVS64() {
  const uint64_t code = GetVU64();
  const uint64_t magnitude = code >> 1;
  return static_cast<int64_t>((code & 1) != 0 ? 0 - magnitude : magnitude);
}

// The check comes before the increment: a constructor that throws gets no destructor call, so the
// depth must not have changed yet.
IInputStream::Nested::Nested(IInputStream& input) : mInput(input) {
  if (input.mDepth >= kMaxDepth)
    throw IOException("Records nested deeper than " + std::to_string(kMaxDepth) + " levels");
  ++input.mDepth;
}

// The count read from a stream does not prove that so many elements follow, so it only guides the
// reservation. With 20 bytes left, a count of 1000000 reserves at most 20; the list still grows as
// elements arrive. A negative hint sets no bound.
int32_t IInputStream::ReserveFor(int32_t count) const {
  int64_t room = std::min(count, kReserveAhead);
  const int64_t left = RemainingHint();
  if (left >= 0) room = std::min(room, left);
  return static_cast<int32_t>(std::max<int64_t>(room, 0));
}

// Only the upper limit is checked here; a negative count is passed on for the caller to interpret.
int32_t IInputStream::GetBytesCount() {
  const int32_t n = GetS32();
  if (n > BYTES_LIMIT) throw IOException("Bytes overflow : " + std::to_string(n));
  return n;
}

int32_t IInputStream::GetCollectionCount() {
  const int32_t n = GetS32();
  if (n > ARRAY_LIMIT)
    throw IOException("Collection overflow : " + std::to_string(n) + " > " +
                      std::to_string(ARRAY_LIMIT));
  return n;
}

Ref<Array<Str>> IInputStream::GetUTFArray() {
  const int32_t n = GetCollectionCount();
  // Null and empty stay distinct: a negative count gives null, zero an empty array.
  if (n < 0) return nullptr;
  return ReadArray<Str>(n, [&](Str& slot) { slot = GetUTF(); });
}

Ref<List<Str>> IInputStream::GetUTFList() {
  const int32_t n = GetCollectionCount();
  if (n < 0) return nullptr;
  auto list = New<List<Str>>(ReserveFor(n));
  for (int32_t i = 0; i < n; ++i) list->Add(GetUTF());
  return list;
}

Dyn IInputStream::GetData() {
  DataType type;
  return GetData(type);
}

Dyn IInputStream::GetData(DataType& type) {
  const auto tag = static_cast<DataType>(GetU8());
  type = tag;
  switch (tag) {
    case DataType::U8:
      return Dyn(GetU8());
    case DataType::S8:
      return Dyn(GetS8());
    case DataType::U16:
      return Dyn(GetU16());
    case DataType::S16:
      return Dyn(GetS16());
    case DataType::U32:
      return Dyn(GetU32());
    case DataType::S32:
      return Dyn(GetS32());
    case DataType::U64:
      return Dyn(GetU64());
    case DataType::S64:
      return Dyn(GetS64());
    case DataType::F32:
      return Dyn(GetF32());
    case DataType::F64:
      return Dyn(GetF64());
    case DataType::UTF:
      return Dyn(GetUTF());
    case DataType::EXT:
      return Dyn(GetExtAny());
    case DataType::UC:
      return Dyn(GetUnicode());
    case DataType::NA:
      break;
  }
  // No bytes beyond the tag are consumed here, and the caller sees NA even when the tag was some
  // other unknown value.
  type = DataType::NA;  // NA, or a tag no writer gives
  return Dyn();
}

Dyn IInputStream::GetXml2ObjAny(const XmlErrorHandler& error) {
  const Ref<ByteArray> bytes = GetBytes();
  // Null and empty data both give an empty value without reaching the XML parser.
  if (bytes == nullptr || bytes->Length() == 0) return Dyn();
  // XML values count towards the same depth limit as nested records.
  const Nested level(*this);
  const Str text = CUtils::UTF8.GetString(bytes->Span());
  return XmlUtil::XmlToObject(XmlUtil::FromString(text.view()), error);
}

Ref<Object> IInputStream::GetExtAny() {
  const int32_t id = GetS32();
  // Id 0 stands for a null record and has no fields to read.
  if (id == 0) return nullptr;
  const TypeMeta* type = ResolveType(id);
  if (type == nullptr) ThrowUnresolved(id);
  // Held until this method returns, so the level covers all that ReadExternal reads, including
  // further records.
  const Nested level(*this);
  Ref<Object> object = type->CreateInstance().ObjectRef();
  // ext is only another view of the instance; object owns it and keeps it alive during the read.
  auto* ext = dynamic_cast<IExternalizable*>(object.get());
  if (ext == nullptr) ThrowCast(*type, IExternalizable::StaticType());
  ext->ReadExternal(*this);
  return object;
}

const TypeMeta* IInputStream::ResolveType(int32_t id) const {
  // Having no factory is treated like an unknown id, so GetExtAny reports both through
  // ThrowUnresolved.
  return mFactory != nullptr ? mFactory->GetType(id) : nullptr;
}

void IInputStream::ThrowUnresolved(int32_t id) {
  // The unsigned cast prints a negative id as its bit pattern: -1 appears as 0xFFFFFFFF.
  throw IOException(
      fmt::format("Can Not Resolve IExternalizable Message : 0x{:X}", static_cast<uint32_t>(id)));
}

void IInputStream::ThrowCast(const TypeMeta& from, const TypeMeta& to) {
  throw InvalidCastException("Unable to cast object of type '" + from.FullName() + "' to type '" +
                             to.FullName() + "'.");
}

}  // namespace CommonLang
