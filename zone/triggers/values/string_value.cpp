/*
 * Evaluates and displays the event-script expressions that yield text. Every kind has two separate
 * paths: GetValue works on the running zone through the adapter, while ToString builds the
 * editor's text from the operands' display texts without evaluating them. A null Str is a result
 * of its own, distinct from "", and stands for a missing zone, unit, item, message or text
 * attribute. Kinds that differ only in labels and one read or conversion share a template filled
 * from a row, and the concatenating and formatting kinds share the helpers at the top.
 */
#include "zone/triggers/values/string_value.h"

#include <string>
#include <vector>

#include "base/binding/desc_attributes.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "zone/editor/editor_attributes.h"
#include "zone/server/zone_server_messages.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::FormatArg;
using CommonLang::List;
using CommonLang::ListAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeBuilder;
using CommonLang::TypeMeta;

namespace {

// Makes a new node on every call, so operands that start out as empty literals never share one and
// editing one leaves the others alone.
Ref<StringValue> EmptyLiteral() {
  return New<StringValue::VALUE>(Str(""));
}

Ref<List<Ref<StringValue>>> EmptyList() {
  return New<List<Ref<StringValue>>>();
}

// The text under `key` of an attribute bag when it is a text; a null key
// throws the bag's ArgumentNullException.
Str TextAttribute(const Instance::GameEntity& entity, const Str& key) {
  const CommonLang::Dyn value = entity.GetAttribute(key);
  // No conversion takes place: an attribute holding a number gives a null Str, not its digits.
  return value.IsText() ? value.Text() : Str();
}

// Runs the entries in list order and keeps one text per entry. A null entry becomes a null Str in
// its place instead of being dropped, so positions still match the placeholders of a format: for
// entries A, null, C the result has three texts and {2} still means C. A null list gives no texts.
std::vector<Str> Evaluate(const Ref<List<Ref<StringValue>>>& list, IEditorValueAdapter& adapter,
                          const EventArguments& args) {
  std::vector<Str> texts;
  if (list == nullptr) return texts;
  texts.reserve(static_cast<size_t>(list->Count()));
  for (const Ref<StringValue>& e : *list)
    texts.push_back(e == nullptr ? Str() : e->GetValue(adapter, args));
  return texts;
}

// The display counterpart of Evaluate, with the same one-text-per-entry rule, so placeholders in
// the editor line up with those at run time. Null entries are handed to Text as they are.
std::vector<Str> DisplayTexts(const Ref<List<Ref<StringValue>>>& list) {
  std::vector<Str> texts;
  if (list != nullptr)
    for (const Ref<StringValue>& e : *list) texts.push_back(Text(e));
  return texts;
}

// Puts the texts together with no separator: "a", "", "b" gives "ab". Null texts can arrive here
// from Evaluate, so view() has to act as an empty range for them.
Str Join(const std::vector<Str>& texts) {
  std::string out;
  for (const Str& t : texts) out += t.view();
  return Str(std::move(out));
}

// Text i of the vector fills placeholder {i}: the format "{1}{0}" with "a" and "b" gives "ba".
// Exceptions are left to the caller, so they leave GetValue but are caught by DisplayFormat.
Str FormatTexts(const Str& format, const std::vector<Str>& texts) {
  if (format.IsNull()) throw CommonLang::ArgumentNullException("format");
  std::vector<FormatArg> argList(texts.begin(), texts.end());
  return Str(CommonLang::Format(format.view(), argList));
}

// The editor shows a format it cannot fill as written.
Str DisplayFormat(const Str& format, const std::vector<Str>& texts) {
  try {
    return FormatTexts(format, texts);
  } catch (const CommonLang::Exception&) {
    // A null format also ends up here, because FormatTexts throws for it. The editor then shows an
    // empty text where GetValue would throw.
    return format.IsNull() ? Str("") : format;
  }
}

}  // namespace

CL_ABSTRACT_TYPE(StringValue, "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue", IEditorValue) {
  t.Attr<DescAttribute>("字符串");
}

// ---- NULL ----

CL_TYPE(StringValue::NULL_, "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+NULL", StringValue) {
  t.Attr<DescAttribute>("空", "值");
}

Str StringValue::NULL_::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Str();
}

// Shows a word, so that in the editor this kind can be told from an empty literal, which shows
// nothing.
Str StringValue::NULL_::ToString() const {
  return Str("NULL");
}

// ---- VALUE ----

CL_TYPE(StringValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+VALUE",
        StringValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, Value);
  t.Member("Value").Attr<DescAttribute>("值");
  // Literal texts and format strings carry this mark; the attribute keys of the other kinds do
  // not.
  t.Member("Value").Attr<LocalizationTextAttribute>();
}

// Passes a null Value on unchanged. Only the display below turns it into "", so the editor does
// not reveal the difference.
Str StringValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Value;
}

Str StringValue::VALUE::ToString() const {
  return Value.IsNull() ? Str("") : Value;
}

// ---- ZoneTextAttribute ----

CL_TYPE(StringValue::ZoneTextAttribute,
        "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+ZoneTextAttribute", StringValue) {
  t.Attr<DescAttribute>("场景用户自定义属性", "场景");
  CL_FIELDS(t, Key);
  t.Member("Key").Attr<DescAttribute>("键值");
}

// Without a zone the result is null before Key is looked at, so a null Key throws only when there
// is a zone to ask.
Str StringValue::ZoneTextAttribute::GetValue(IEditorValueAdapter& adapter, const EventArguments&) {
  const Instance::InstanceZone* zone = adapter.ZoneAPI();
  return zone == nullptr ? Str() : TextAttribute(*zone, Key);
}

Str StringValue::ZoneTextAttribute::ToString() const {
  return Str(CommonLang::FormatOf("场景键值[{0}]", Key));
}

// ---- ZoneLastRecvMessage, ZoneLastSentMessage ----

const char* const LastRecvMessageRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+ZoneLastRecvMessage";
// The row texts are constant-initialized pointers to literals, so they are already valid if a type
// record is built during static initialization.
const char* const LastRecvMessageRow::kDesc = "最后接收到的消息(从服务器)";
const char* const LastRecvMessageRow::kText = "最后从服务器接收到的消息";
// A null result has two possible causes that callers cannot tell apart: no message on record, or a
// message whose own text is null.
Str LastRecvMessageRow::Read(const Instance::InstanceZone& zone) {
  const auto& msg = zone.LastRecvMessageR2B();
  return msg == nullptr ? Str() : msg->Message;
}

const char* const LastSentMessageRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+ZoneLastSentMessage";
const char* const LastSentMessageRow::kDesc = "最后发送到的消息(到服务器)";
const char* const LastSentMessageRow::kText = "最后发送到服务器的消息";
// Reads the B2R record, the sending direction; R2B in the row above is the receiving one.
Str LastSentMessageRow::Read(const Instance::InstanceZone& zone) {
  const auto& msg = zone.LastSentMessageB2R();
  return msg == nullptr ? Str() : msg->Message;
}

// Builds the type record by hand, as the CL_TYPE kinds do through the macro. The registered name
// comes from the row, so each instantiation has a plain nested-kind name without template
// arguments.
template <class Row>
const TypeMeta& StringOfZoneMessage<Row>::StaticType() {
  return KindType<StringOfZoneMessage<Row>, StringValue>(
      Row::kFullName, [](TypeBuilder<StringOfZoneMessage<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "场景");
      });
}

template <class Row>
Str StringOfZoneMessage<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments&) {
  const Instance::InstanceZone* zone = adapter.ZoneAPI();
  return zone == nullptr ? Str() : Row::Read(*zone);
}

template <class Row>
Str StringOfZoneMessage<Row>::ToString() const {
  return Str(Row::kText);
}

// The member definitions are visible only in this file, so other files link against these
// instantiations. A new row needs its own line here, after the row's definitions.
template class StringOfZoneMessage<LastRecvMessageRow>;
template class StringOfZoneMessage<LastSentMessageRow>;

// ---- UnitTextAttribute ----

CL_TYPE(StringValue::UnitTextAttribute,
        "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+UnitTextAttribute", StringValue) {
  t.Attr<DescAttribute>("单位用户自定义属性", "单位");
  CL_FIELDS(t, Unit, Key);
  t.Member("Unit").Attr<DescAttribute>("单位");
  t.Member("Key").Attr<DescAttribute>("键值");
}

StringValue::UnitTextAttribute::UnitTextAttribute() : Unit(New<UnitValue::Trigging>()) {}

// The unit is evaluated first; when there is none, the attribute bag is not asked and a null Key
// goes unnoticed.
Str StringValue::UnitTextAttribute::GetValue(IEditorValueAdapter& adapter,
                                             const EventArguments& args) {
  const Ref<Instance::InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  return unit == nullptr ? Str() : TextAttribute(*unit, Key);
}

Str StringValue::UnitTextAttribute::ToString() const {
  return Str(CommonLang::FormatOf("单位({0})键值[{1}]", Text(Unit), Key));
}

// ---- UnitName, PlayerUUID ----

const char* const UnitNameRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+UnitName";
const char* const UnitNameRow::kDesc = "单位名字";
const char* const UnitNameRow::kFieldDesc = "单位";
const char* const UnitNameRow::kText = "单位({0})名字";
Str UnitNameRow::Read(const Instance::InstanceUnit& unit) {
  return unit.Name();
}

const char* const PlayerUUIDRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+PlayerUUID";
const char* const PlayerUUIDRow::kDesc = "玩家UUID";
const char* const PlayerUUIDRow::kFieldDesc = "玩家单位";
// ToString fills {0} with the display text of the Unit operand, so a row's kText has to keep that
// placeholder.
const char* const PlayerUUIDRow::kText = "玩家单位({0})UUID";
// The operand may yield any unit, hence the checked cast: a unit that is not a player gives null,
// the same as no unit at all.
Str PlayerUUIDRow::Read(const Instance::InstanceUnit& unit) {
  const auto* player = dynamic_cast<const Instance::InstancePlayer*>(&unit);
  return player == nullptr ? Str() : player->PlayerUUID();
}

template <class Row>
const TypeMeta& StringOfUnit<Row>::StaticType() {
  return KindType<StringOfUnit<Row>, StringValue>(
      Row::kFullName, [](TypeBuilder<StringOfUnit<Row>>& t) {
        // The type of t depends on Row, so the template keyword is needed for Attr<...> to parse
        // as a template call.
        t.template Attr<DescAttribute>(Row::kDesc, "单位");
        t.Field("Unit", &StringOfUnit::Unit);
        t.Member("Unit").template Attr<DescAttribute>(Row::kFieldDesc);
      });
}

template <class Row>
StringOfUnit<Row>::StringOfUnit() : Unit(New<UnitValue::Trigging>()) {}

// Row::Read is called only with an existing unit, which is why the rows take a reference and make
// no null check.
template <class Row>
Str StringOfUnit<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<Instance::InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  return unit == nullptr ? Str() : Row::Read(*unit);
}

template <class Row>
Str StringOfUnit<Row>::ToString() const {
  return Str(CommonLang::FormatOf(Row::kText, Text(Unit)));
}

template class StringOfUnit<UnitNameRow>;
template class StringOfUnit<PlayerUUIDRow>;

// ---- ItemName ----

CL_TYPE(StringValue::ItemName, "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+ItemName",
        StringValue) {
  t.Attr<DescAttribute>("物品名字", "物品");
  CL_FIELDS(t, Item);
  t.Member("Item").Attr<DescAttribute>("物品");
}

// Starts with the NA item, whereas the unit kinds start with the triggering unit.
StringValue::ItemName::ItemName() : Item(New<ItemValue::NA>()) {}

Str StringValue::ItemName::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<Instance::InstanceItem> item = Eval(Item, adapter, args, "Item");
  return item == nullptr ? Str() : item->Name();
}

Str StringValue::ItemName::ToString() const {
  return Str(CommonLang::FormatOf("物品({0})名字", Text(Item)));
}

// ---- IntegerToString, RealToString ----

const char* const IntegerTextRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+IntegerToString";
const char* const IntegerTextRow::kDesc = "整形转换为字符串";
Ref<IntegerValue> IntegerTextRow::Default() {
  return New<IntegerValue::VALUE>(1);
}
// Plain decimal digits with a leading '-' for negatives and no grouping: -1200 gives "-1200".
Str IntegerTextRow::Text(int32_t value) {
  return Str(std::to_string(value));
}

const char* const RealTextRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+RealToString";
const char* const RealTextRow::kDesc = "小数转换为字符串";
Ref<RealValue> RealTextRow::Default() {
  return New<RealValue::VALUE>(1.0f);
}
// ParseFromString gets the same float back from this text for finite values. The words for NaN and
// the infinities are outside its syntax and read back as 0.
Str RealTextRow::Text(float value) {
  return RealText(value);
}

template <class Row>
const TypeMeta& StringOfNumber<Row>::StaticType() {
  return KindType<StringOfNumber<Row>, StringValue>(
      Row::kFullName, [](TypeBuilder<StringOfNumber<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "转换");
        t.Field("Value", &StringOfNumber::Value);
        t.Member("Value").template Attr<DescAttribute>("值");
      });
}

// The row supplies the starting operand, a literal 1 of the matching family, so a new node is
// never without a value.
template <class Row>
StringOfNumber<Row>::StringOfNumber() : Value(Row::Default()) {}

template <class Row>
Str StringOfNumber<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  return Row::Text(Eval(Value, adapter, args, "Value"));
}

template <class Row>
Str StringOfNumber<Row>::ToString() const {
  // The qualified name picks the namespace's display helper, not the row's Text that GetValue uses
  // to convert the number.
  return Str(CommonLang::FormatOf("({0})转换为字符串", EventTrigger::Text(Value)));
}

template class StringOfNumber<IntegerTextRow>;
template class StringOfNumber<RealTextRow>;

// ---- StringConcat ----

CL_TYPE(StringValue::StringConcat, "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+StringConcat",
        StringValue) {
  t.Attr<DescAttribute>("字符串拼接", "字符串方法");
  CL_FIELDS(t, str0, str1, str2, str3);
  t.Member("str0").Attr<DescAttribute>("串0");
  t.Member("str1").Attr<DescAttribute>("串1");
  t.Member("str2").Attr<DescAttribute>("串2");
  t.Member("str3").Attr<DescAttribute>("串3");
}

StringValue::StringConcat::StringConcat()
    : str0(EmptyLiteral()), str1(EmptyLiteral()), str2(EmptyLiteral()), str3(EmptyLiteral()) {}

// One statement per operand fixes the order str0 to str3. It matters when operands have effects:
// two RandomReal draws turned into text take successive numbers from the zone's random source.
Str StringValue::StringConcat::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  std::vector<Str> texts;
  texts.push_back(Eval(str0, adapter, args, "str0"));
  texts.push_back(Eval(str1, adapter, args, "str1"));
  texts.push_back(Eval(str2, adapter, args, "str2"));
  texts.push_back(Eval(str3, adapter, args, "str3"));
  return Join(texts);
}

Str StringValue::StringConcat::ToString() const {
  return Join({Text(str0), Text(str1), Text(str2), Text(str3)});
}

// ---- StringConcatArray ----

CL_TYPE(StringValue::StringConcatArray,
        "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+StringConcatArray", StringValue) {
  t.Attr<DescAttribute>("字符串拼接（组）", "字符串方法");
  CL_FIELDS(t, array);
  t.Member("array").Attr<DescAttribute>("串0");
  // Names the abstract family as the element type, so an entry can be any string kind, another
  // concatenation included.
  t.Member("array").Attr<ListAttribute>(&StringValue::StaticType());
}

StringValue::StringConcatArray::StringConcatArray() : array(EmptyList()) {}

// Unlike StringConcat, takes any number of entries; an empty or null list gives "", not a null
// Str.
Str StringValue::StringConcatArray::GetValue(IEditorValueAdapter& adapter,
                                             const EventArguments& args) {
  return Join(Evaluate(array, adapter, args));
}

Str StringValue::StringConcatArray::ToString() const {
  return Join(DisplayTexts(array));
}

// ---- StringFormat4 ----

CL_TYPE(StringValue::StringFormat4,
        "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+StringFormat4", StringValue) {
  t.Attr<DescAttribute>("字符串格式化", "字符串方法");
  CL_FIELDS(t, FormatString, str0, str1, str2, str3);
  t.Member("FormatString").Attr<DescAttribute>("格式化文本(最多4个参数)");
  t.Member("FormatString").Attr<LocalizationTextAttribute>();
  t.Member("str0").Attr<DescAttribute>("串0");
  t.Member("str1").Attr<DescAttribute>("串1");
  t.Member("str2").Attr<DescAttribute>("串2");
  t.Member("str3").Attr<DescAttribute>("串3");
}

StringValue::StringFormat4::StringFormat4()
    : str0(EmptyLiteral()), str1(EmptyLiteral()), str2(EmptyLiteral()), str3(EmptyLiteral()) {}

// All four operands run before the format is looked at. So "{0}-{1}" still evaluates str2 and
// str3, and a null FormatString throws only after the operands have had their effects.
Str StringValue::StringFormat4::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  std::vector<Str> texts;
  texts.push_back(Eval(str0, adapter, args, "str0"));
  texts.push_back(Eval(str1, adapter, args, "str1"));
  texts.push_back(Eval(str2, adapter, args, "str2"));
  texts.push_back(Eval(str3, adapter, args, "str3"));
  return FormatTexts(FormatString, texts);
}

// Placeholders are filled with what the operands look like in the editor, not with their run-time
// texts.
Str StringValue::StringFormat4::ToString() const {
  return DisplayFormat(FormatString, {Text(str0), Text(str1), Text(str2), Text(str3)});
}

// ---- StringFormatArray ----

CL_TYPE(StringValue::StringFormatArray,
        "CommonAI.Zone.ZoneEditor.EventTrigger.StringValue+StringFormatArray", StringValue) {
  t.Attr<DescAttribute>("字符串格式化（组）", "字符串方法");
  CL_FIELDS(t, FormatString, array);
  t.Member("FormatString").Attr<DescAttribute>("格式化文本");
  t.Member("FormatString").Attr<LocalizationTextAttribute>();
  t.Member("array").Attr<DescAttribute>("参数");
  t.Member("array").Attr<ListAttribute>(&StringValue::StaticType());
}

StringValue::StringFormatArray::StringFormatArray() : array(EmptyList()) {}

// The list length sets the usable placeholders: three entries serve {0} to {2}. The entries are
// evaluated in full before FormatTexts checks FormatString for null.
Str StringValue::StringFormatArray::GetValue(IEditorValueAdapter& adapter,
                                             const EventArguments& args) {
  return FormatTexts(FormatString, Evaluate(array, adapter, args));
}

Str StringValue::StringFormatArray::ToString() const {
  return DisplayFormat(FormatString, DisplayTexts(array));
}

// The family is listed together with its kinds. A new kind needs an entry here besides its type
// record, since defining the record does not by itself add it to the module.
void RegisterStringKinds(CommonLang::CodeModule& module) {
  module.Add<StringValue, StringValue::NULL_, StringValue::VALUE, StringValue::ZoneTextAttribute,
             StringValue::ZoneLastRecvMessage, StringValue::ZoneLastSentMessage,
             StringValue::UnitTextAttribute, StringValue::UnitName, StringValue::ItemName,
             StringValue::PlayerUUID, StringValue::IntegerToString, StringValue::RealToString,
             StringValue::StringConcat, StringValue::StringConcatArray, StringValue::StringFormat4,
             StringValue::StringFormatArray>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
