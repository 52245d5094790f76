#pragma once

// StringValue: the value family of event-script expressions that yield
// a Str, which may be null ("none"). Its kinds are nested in it.
//
// Formatting kinds fill composite formats ("{0}", "{1,-5}", "{{" and "}}"
// for braces; a format part after ':' has no effect on texts); a null
// argument fills in nothing. A malformed format or a placeholder past the
// arguments throws CommonLang::FormatException, a null format
// ArgumentNullException; both end the script's run. Display texts never
// throw: a format that cannot be filled shows as written.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class IntegerValue;
class RealValue;
class UnitValue;
class ItemValue;

// Shapes shared by several text kinds, filled from the rows below.
template <class Row>
class StringOfZoneMessage;
template <class Row>
class StringOfUnit;
template <class Row>
class StringOfNumber;

struct LastRecvMessageRow;
struct LastSentMessageRow;
struct UnitNameRow;
struct PlayerUUIDRow;
struct IntegerTextRow;
struct RealTextRow;

class StringValue : public AbstractValue<CommonLang::Str> {
  CL_REFLECT(StringValue)

  class NULL_;
  class VALUE;
  class ZoneTextAttribute;
  using ZoneLastRecvMessage = StringOfZoneMessage<LastRecvMessageRow>;
  using ZoneLastSentMessage = StringOfZoneMessage<LastSentMessageRow>;
  class UnitTextAttribute;
  using UnitName = StringOfUnit<UnitNameRow>;
  class ItemName;
  using PlayerUUID = StringOfUnit<PlayerUUIDRow>;
  using IntegerToString = StringOfNumber<IntegerTextRow>;
  using RealToString = StringOfNumber<RealTextRow>;
  class StringConcat;
  class StringConcatArray;
  class StringFormat4;
  class StringFormatArray;

 protected:
  StringValue() = default;
};

// Always none.
class StringValue::NULL_ : public StringValue {
  CL_REFLECT(NULL_)
  NULL_() = default;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class StringValue::VALUE : public StringValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  explicit VALUE(CommonLang::Str value) : Value(std::move(value)) {}

  CommonLang::Str Value = CommonLang::Str("");

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The zone's attribute under Key when it is a text, else none. A null
// Key throws ArgumentNullException (the attribute lookup's error).
class StringValue::ZoneTextAttribute : public StringValue {
  CL_REFLECT(ZoneTextAttribute)
  ZoneTextAttribute() = default;

  CommonLang::Str Key;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The Message of the last text the zone received from or sent to the game
// server; none before the first one.
template <class Row>
class StringOfZoneMessage : public StringValue {
  CL_REFLECT(StringOfZoneMessage)
  StringOfZoneMessage() = default;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// As ZoneTextAttribute on the unit's attributes; no unit gives none
// before the key is looked at.
class StringValue::UnitTextAttribute : public StringValue {
  CL_REFLECT(UnitTextAttribute)
  UnitTextAttribute();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Str Key;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// A text the row reads from the unit (its name, a player's UUID); none
// without a unit or when the row finds nothing.
template <class Row>
class StringOfUnit : public StringValue {
  CL_REFLECT(StringOfUnit)
  StringOfUnit();

  CommonLang::Ref<UnitValue> Unit;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The item's name; none without an item.
class StringValue::ItemName : public StringValue {
  CL_REFLECT(ItemName)
  ItemName();

  CommonLang::Ref<ItemValue> Item;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The decimal text of a number: an integer as "-42" (no leading zeros, no
// separators), a real as RealText gives it.
template <class Row>
class StringOfNumber : public StringValue {
  CL_REFLECT(StringOfNumber)
  StringOfNumber();

  CommonLang::Ref<typename Row::Operand> Value;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// str0 to str3 joined in order, nones skipped; never none itself.
class StringValue::StringConcat : public StringValue {
  CL_REFLECT(StringConcat)
  StringConcat();

  CommonLang::Ref<StringValue> str0;
  CommonLang::Ref<StringValue> str1;
  CommonLang::Ref<StringValue> str2;
  CommonLang::Ref<StringValue> str3;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The elements joined in list order, nones and empty entries skipped; an
// empty (or absent) list gives the empty text.
class StringValue::StringConcatArray : public StringValue {
  CL_REFLECT(StringConcatArray)
  StringConcatArray();

  CommonLang::Ref<CommonLang::List<CommonLang::Ref<StringValue>>> array;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// FormatString filled with str0 to str3 as arguments 0 to 3.
class StringValue::StringFormat4 : public StringValue {
  CL_REFLECT(StringFormat4)
  StringFormat4();

  CommonLang::Str FormatString = CommonLang::Str("{0}{1}{2}{3}");
  CommonLang::Ref<StringValue> str0;
  CommonLang::Ref<StringValue> str1;
  CommonLang::Ref<StringValue> str2;
  CommonLang::Ref<StringValue> str3;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// FormatString filled with one argument per element, in list order (an
// empty entry is a none argument, so later numbers keep their places).
// With its defaults ("{0}" and no elements) it throws the format error.
class StringValue::StringFormatArray : public StringValue {
  CL_REFLECT(StringFormatArray)
  StringFormatArray();

  CommonLang::Str FormatString = CommonLang::Str("{0}");
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<StringValue>>> array;

  CommonLang::Str GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Rows of the shared shapes (defined with the kinds).
struct LastRecvMessageRow {
  static const char* const kFullName;
  static const char* const kDesc;
  static const char* const kText;
  static CommonLang::Str Read(const Instance::InstanceZone& zone);
};
struct LastSentMessageRow {
  static const char* const kFullName;
  static const char* const kDesc;
  static const char* const kText;
  static CommonLang::Str Read(const Instance::InstanceZone& zone);
};
struct UnitNameRow {
  static const char* const kFullName;
  static const char* const kDesc;
  static const char* const kFieldDesc;
  static const char* const kText;
  static CommonLang::Str Read(const Instance::InstanceUnit& unit);
};
struct PlayerUUIDRow {
  static const char* const kFullName;
  static const char* const kDesc;
  static const char* const kFieldDesc;
  static const char* const kText;
  static CommonLang::Str Read(const Instance::InstanceUnit& unit);
};
struct IntegerTextRow {
  using Operand = IntegerValue;
  static const char* const kFullName;
  static const char* const kDesc;
  static CommonLang::Ref<IntegerValue> Default();
  static CommonLang::Str Text(int32_t value);
};
struct RealTextRow {
  using Operand = RealValue;
  static const char* const kFullName;
  static const char* const kDesc;
  static CommonLang::Ref<RealValue> Default();
  static CommonLang::Str Text(float value);
};

// Enters the family and its kinds into the type registry.
void RegisterStringKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
