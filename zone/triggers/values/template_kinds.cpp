/*
 * Implements the trigger expressions that compare two templates or yield a template id, as class
 * templates whose labels, operand types and lookups come from row structs. Each kind works in the
 * same pattern: StaticType describes it to the registry and editor, GetValue evaluates it during a
 * script run, and ToString builds its display text. Operand fields are evaluated through Eval, and
 * the resulting template is then reduced to its ID or compared by it. The explicit instantiations
 * near the end produce the code that other sources link against, and RegisterTemplateKinds enters
 * the finished kinds into a module.
 */
#include "zone/triggers/values/template_kinds.h"

#include <string>

#include "base/binding/desc_attributes.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_item.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/buff_template_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/skill_template_value.h"
#include "zone/triggers/values/spell_template_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeBuilder;
using CommonLang::TypeMeta;
using CommonLang::Formula::FormulaHelper;
using CommonLang::Formula::ObjectComparisonOP;

// ---- Comparisons ----

template <class Row>
const TypeMeta& TemplateComparisonKind<Row>::StaticType() {
  return KindType<TemplateComparisonKind, BooleanValue>(
      Row::kFullName, [](TypeBuilder<TemplateComparisonKind>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "比较");
        CL_FIELDS(t, Value1, Op, Value2);
        // The strings here must match the member names listed in CL_FIELDS, so a renamed field has
        // to change in both places.
        t.Member("Value1").template Attr<DescAttribute>(Row::kLabel1);
        t.Member("Op").template Attr<DescAttribute>("比较符");
        t.Member("Value2").template Attr<DescAttribute>(Row::kLabel2);
      });
}

template <class Row>
TemplateComparisonKind<Row>::TemplateComparisonKind()
    : Value1(New<typename Row::Family::Trigging>()),
      Value2(New<typename Row::Family::Trigging>()) {}

template <class Row>
bool TemplateComparisonKind<Row>::GetValue(IEditorValueAdapter& adapter,
                                           const EventArguments& args) {
  // Separate statements fix the evaluation order, which C++ leaves open for the arguments of one
  // call. Value2 is evaluated even when Value1 gives nothing.
  const auto a = Eval(Value1, adapter, args, "Value1");
  const auto b = Eval(Value2, adapter, args, "Value2");
  // The null tests guard the ID reads: two nulls already match through a == b, and a single null
  // gives false. Two distinct objects with ID 7 give true, so NOT_EQUAL then compares true with
  // true and yields false.
  const bool same = a == b || (a != nullptr && b != nullptr && a->ID == b->ID);
  // The operator rule (and its error for an unknown operator) is the one
  // of every object comparison.
  return FormulaHelper::Compare(CommonLang::Dyn(same), Op, CommonLang::Dyn(true));
}

template <class Row>
Str TemplateComparisonKind<Row>::ToString() const {
  return Str("(" + Text(Value1).str() + ")" + FormulaHelper::ToString(Op).str() + "(" +
             Text(Value2).str() + ")");
}

// ---- Literal ids ----

template <class Row>
const TypeMeta& TemplateLiteralIdKind<Row>::StaticType() {
  return KindType<TemplateLiteralIdKind, IntegerValue>(
      Row::kFullName, [](TypeBuilder<TemplateLiteralIdKind>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "模板ID");
        CL_FIELDS(t, ID);
        t.Member("ID").template Attr<DescAttribute>("模板ID").template Attr<TemplateIDAttribute>(
            &Row::TemplateType());
      });
}

template <class Row>
int32_t TemplateLiteralIdKind<Row>::GetValue(IEditorValueAdapter&, const EventArguments&) {
  // No catalogue is consulted, so an id without a loaded template is returned all the same.
  return ID;
}

template <class Row>
Str TemplateLiteralIdKind<Row>::ToString() const {
  return Str(Row::kText + std::to_string(ID));
}

// ---- Ids of expressions ----

template <class Row>
const TypeMeta& TemplateIdOfKind<Row>::StaticType() {
  return KindType<TemplateIdOfKind, IntegerValue>(
      Row::kFullName, [](TypeBuilder<TemplateIdOfKind>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "模板ID");
        // The field lives in the Row::Field base under a name that differs by row, so it is
        // entered through its member pointer.
        t.template Field<Ref<typename Row::Operand>>(Row::kFieldName, Row::kField)
            .template Attr<DescAttribute>(Row::kFieldLabel);
      });
}

template <class Row>
TemplateIdOfKind<Row>::TemplateIdOfKind() {
  // Assigned in the body because a constructor's initializer list cannot name a member through a
  // pointer.
  this->*Row::kField = New<typename Row::Operand::Trigging>();
}

template <class Row>
int32_t TemplateIdOfKind<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  return Row::IdOf(Eval(this->*Row::kField, adapter, args, Row::kFieldName));
}

template <class Row>
Str TemplateIdOfKind<Row>::ToString() const {
  // The inner parentheses make a std::string first; without them, two C strings would be added,
  // which does not compile.
  return Str(Row::kText + ("(" + Text(this->*Row::kField).str() + ")"));
}

// ---- Rows ----

namespace detail {

namespace {

template <class T>
int32_t IdOrZero(const Ref<T>& data) {
  // A result of 0 therefore cannot be told apart from a template whose ID is 0.
  return data != nullptr ? data->ID : 0;
}

}  // namespace

// Defined here because StaticType needs the complete template class, which the header only
// forward-declares.
const TypeMeta& BuffTemplateIdRow::TemplateType() {
  return BuffTemplate::StaticType();
}
const TypeMeta& ItemTemplateIdRow::TemplateType() {
  return ItemTemplate::StaticType();
}
const TypeMeta& SkillTemplateIdRow::TemplateType() {
  return SkillTemplate::StaticType();
}
const TypeMeta& SpellTemplateIdRow::TemplateType() {
  return SpellTemplate::StaticType();
}
const TypeMeta& UnitTemplateIdRow::TemplateType() {
  return UnitInfo::StaticType();
}

int32_t ValueBuffTemplateIdRow::IdOf(const Ref<BuffTemplate>& value) {
  return IdOrZero(value);
}
int32_t ValueItemTemplateIdRow::IdOf(const Ref<ItemTemplate>& value) {
  return IdOrZero(value);
}
int32_t ValueSkillTemplateIdRow::IdOf(const Ref<SkillTemplate>& value) {
  return IdOrZero(value);
}
int32_t ValueSpellTemplateIdRow::IdOf(const Ref<SpellTemplate>& value) {
  return IdOrZero(value);
}
int32_t InstanceItemTemplateIdRow::IdOf(const Ref<Instance::InstanceItem>& value) {
  // Two steps can come up empty: no item, or an item whose Info() is null. Both give 0.
  return value != nullptr ? IdOrZero(value->Info()) : 0;
}

}  // namespace detail

// These must follow the member definitions above, since an explicit instantiation covers only
// members already defined. They pair with the header's extern declarations; a new row needs both,
// or its users fail to link.
template class TemplateComparisonKind<detail::BuffTemplateComparisonRow>;
template class TemplateComparisonKind<detail::ItemTemplateComparisonRow>;
template class TemplateComparisonKind<detail::SkillTemplateComparisonRow>;
template class TemplateComparisonKind<detail::SpellTemplateComparisonRow>;
template class TemplateLiteralIdKind<detail::BuffTemplateIdRow>;
template class TemplateLiteralIdKind<detail::ItemTemplateIdRow>;
template class TemplateLiteralIdKind<detail::SkillTemplateIdRow>;
template class TemplateLiteralIdKind<detail::SpellTemplateIdRow>;
template class TemplateLiteralIdKind<detail::UnitTemplateIdRow>;
template class TemplateIdOfKind<detail::ValueBuffTemplateIdRow>;
template class TemplateIdOfKind<detail::ValueItemTemplateIdRow>;
template class TemplateIdOfKind<detail::ValueSkillTemplateIdRow>;
template class TemplateIdOfKind<detail::ValueSpellTemplateIdRow>;
template class TemplateIdOfKind<detail::InstanceItemTemplateIdRow>;

void RegisterTemplateKinds(CommonLang::CodeModule& module) {
  // Instantiating a kind does not register it, so a new alias must be added to this list too.
  module.Add<BuffTemplateComparison, ItemTemplateComparison, SkillTemplateComparison,
             SpellTemplateComparison, BuffTemplateID, ItemTemplateID, SkillTemplateID,
             SpellTemplateID, UnitTemplateID, ValueBuffTemplateID, ValueItemTemplateID,
             ValueSkillTemplateID, ValueSpellTemplateID, InstanceItemTemplateID>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
