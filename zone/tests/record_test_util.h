#pragma once

// Helpers of the template record tests: a type registry holding the zone's
// record classes, tagged-record encoding and decoding over memory streams,
// the XML text of an object, and the generated golden bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/binding/message_factory_generator.h"
#include "base/binding/property_util.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"

namespace CommonAI::Zone::testing {

using CommonLang::Ref;

// The message registry over the zone's module, built once per process.
inline CommonLang::MessageFactoryGenerator& RecordCodec() {
  static CommonLang::MessageFactoryGenerator* codec = [] {
    auto* g = new CommonLang::MessageFactoryGenerator();
    std::vector<const CommonLang::CodeModule*> modules;
    for (const CommonLang::CodeModule* m : CommonLang::TypeRegistry::Global().Modules())
      if (m->FullName() == "CommonAI") modules.push_back(m);
    g->RegistAssembly(modules);
    return g;
  }();
  return *codec;
}

// The record as a tagged record: its type id, then its fields.
template <class T>
std::vector<uint8_t> EncodeExt(const Ref<T>& record) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &RecordCodec());
  if constexpr (std::is_base_of_v<CommonLang::IExternalizable, T>) {
    out.PutExt(record);
  } else {
    out.PutExt(dynamic_cast<CommonLang::IExternalizable*>(record.get()));
  }
  return CommonLang::testing::BytesOf(buffer);
}

// Reads one tagged record that must use up all of `bytes`.
template <class T>
Ref<T> DecodeExt(const std::vector<uint8_t>& bytes) {
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &RecordCodec());
  Ref<T> record;
  if constexpr (std::is_same_v<T, CommonLang::Object>) {
    record = in.GetExtAny();
  } else {
    record = in.GetExt<T>();
  }
  EXPECT_EQ(buffer.Position(), buffer.Length()) << "bytes left after the record";
  return record;
}

// The record's fields only (WriteExternal), without a type id.
template <class T>
std::vector<uint8_t> EncodeBody(T& record) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &RecordCodec());
  record.WriteExternal(out);
  return CommonLang::testing::BytesOf(buffer);
}

// Reads `bytes` into `record` with its ReadExternal.
template <class T>
void DecodeBody(const std::vector<uint8_t>& bytes, T& record) {
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &RecordCodec());
  record.ReadExternal(in);
  EXPECT_EQ(buffer.Position(), buffer.Length()) << "bytes left after the record";
}

// The object's XML binding form as text.
template <class T>
std::string XmlText(const Ref<T>& obj) {
  return CommonLang::XmlUtil::ToString(*CommonLang::XmlUtil::ObjectToXml(CommonLang::ToDyn(obj)));
}

// The text of one member's value (its XML binding form), or "<none>".
inline std::string MemberText(const CommonLang::MemberMeta& member, const CommonLang::Object& obj) {
  const CommonLang::Dyn value = member.GetValue(&obj);
  if (value.IsNull()) return "<none>";
  return CommonLang::XmlUtil::ToString(*CommonLang::XmlUtil::ObjectToXml(value, "v"));
}

// The names of the fields and properties of `a`'s type whose values differ
// between `a` and `b` (nested records compared whole), in member order.
inline std::vector<std::string> DifferingMembers(const CommonLang::Object& a,
                                                 const CommonLang::Object& b) {
  std::vector<std::string> names;
  const CommonLang::TypeMeta& type = a.GetTypeMeta();
  for (const auto members : {type.Fields(), type.Properties()}) {
    for (const CommonLang::MemberMeta* m : members) {
      if (m->IsStatic()) continue;
      if (MemberText(*m, a) != MemberText(*m, b)) names.push_back(m->Name());
    }
  }
  return names;
}

// Every object reachable from `root` through fields and collections, the
// root excluded.
inline std::set<const CommonLang::Object*> ReachableObjects(const Ref<CommonLang::Object>& root) {
  CommonLang::List<Ref<CommonLang::Object>> found;
  CommonLang::PropertyUtil::CollectFieldTypeValues<CommonLang::Object>(CommonLang::ToDyn(root),
                                                                       found);
  std::set<const CommonLang::Object*> out;
  for (const auto& o : found)
    if (o != root) out.insert(o.get());
  return out;
}

// The number of objects that both graphs reach.
inline size_t SharedObjects(const Ref<CommonLang::Object>& a, const Ref<CommonLang::Object>& b) {
  const auto left = ReachableObjects(a);
  const auto right = ReachableObjects(b);
  return static_cast<size_t>(
      std::count_if(left.begin(), left.end(), [&](const auto* o) { return right.count(o); }));
}

inline std::vector<uint8_t> RecordGolden(std::string_view name) {
  return CommonLang::testing::GoldenIn("zone/records/records.hex", name);
}

}  // namespace CommonAI::Zone::testing
