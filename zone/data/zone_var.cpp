#include "zone/data/zone_var.h"

#include "base/binding/message_type_attribute.h"
#include "base/binding/property_util.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/ext/c_utils.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/composite_format.h"
#include "zone/triggers/abstract_value_type_map.h"

namespace CommonAI::Zone {

CL_TYPE(ZoneVar, "CommonAI.Zone.ZoneVar", CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4500);
  CL_FIELDS(t, Key, Value, SyncToClient);
  t.Property("ValueDesc", &ZoneVar::ValueDesc);
  t.Property("BaseDesc", &ZoneVar::BaseDesc);
}

Ref<CommonLang::DescAttribute> ZoneVar::ValueDesc() const {
  if (Value.IsNull()) return nullptr;
  return CommonLang::PropertyUtil::GetAttribute<CommonLang::DescAttribute>(*Value.Type());
}

namespace {

// The value of a block written by PutObj2Xml. A number, text or boolean is
// written as a root element named after its type with no "type" attribute,
// which the plain object reader cannot place; such a root is read with the
// primitive type its name gives, so those values survive the binary form.
Dyn ReadValueBlock(IInputStream& input) {
  const Ref<CommonLang::ByteArray> bytes = input.GetBytes();
  if (bytes == nullptr || bytes->Length() == 0) return Dyn();
  const Str text = CommonLang::CUtils::UTF8.GetString(bytes->Span());
  const Ref<CommonLang::XmlDocument> doc = CommonLang::XmlUtil::FromString(text.view());
  const CommonLang::XmlNode root = doc->document_element();
  if (!root.attribute("type")) {
    const CommonLang::TypeMeta* type = CommonLang::TypeRegistry::Global().FindType(root.name());
    if (type != nullptr && (type->IsPrimitive() || type->IsString()))
      return CommonLang::XmlUtil::XmlToObject(type, doc, nullptr);
  }
  return CommonLang::XmlUtil::XmlToObject(doc, nullptr);
}

}  // namespace

Ref<CommonLang::TypeDescAttribute> ZoneVar::BaseDesc() const {
  if (Value.IsNull()) return nullptr;
  return ZoneEditor::EventTrigger::AbstractValueTypeMap::GetBaseValueType(*Value.Type());
}

Str ZoneVar::ToString() const {
  const auto family = BaseDesc();
  if (family == nullptr) return CommonLang::Format("环境变量[{0}]", {Key});
  const Str desc = family->Desc != nullptr ? family->Desc->Desc() : Str("");
  return CommonLang::Format("环境变量[{0}] as {1}", {Key, desc});
}

void ZoneVar::WriteExternal(IOutputStream& output) {
  output.PutBool(SyncToClient);
  output.PutUTF(Key);
  output.PutObj2Xml(Value);
}

void ZoneVar::ReadExternal(IInputStream& input) {
  SyncToClient = input.GetBool();
  Key = input.GetUTF();
  Value = ReadValueBlock(input);
}

}  // namespace CommonAI::Zone
