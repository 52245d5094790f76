#pragma once

// The top-level kinds around the template families, each a shape filled
// from rows: a comparison of two templates of one family (a boolean), a
// template id picked in the editor, and the id of the template that an
// expression yields (integers).
//
// Threading: evaluated on the thread that steps the zone.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "base/math/formula.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class BuffTemplate;
class ItemTemplate;
class SkillTemplate;
class SpellTemplate;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class BuffTemplateValue;
class ItemTemplateValue;
class SkillTemplateValue;
class SpellTemplateValue;
class ItemValue;

// Whether Value1 and Value2 (evaluated in that order) are the same
// template: both nothing, the same object, or both present with the same
// ID (two copies of one buff template are the same template). EQUAL
// yields that, NOT_EQUAL its negation; any other operator number throws
// "ObjectComparisonOP未识别的操作数: " and the number.
//
// Row: Family; kFullName, kDesc; kLabel1, kLabel2 (editor labels).
template <class Row>
class TemplateComparisonKind final : public BooleanValue {
  CL_REFLECT(TemplateComparisonKind)
  // Both sides the family's triggering template, EQUAL.
  TemplateComparisonKind();

  CommonLang::Ref<typename Row::Family> Value1;
  CommonLang::Formula::ObjectComparisonOP Op = CommonLang::Formula::ObjectComparisonOP::EQUAL;
  CommonLang::Ref<typename Row::Family> Value2;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The template id ID as it was picked.
//
// Row: kFullName, kDesc; kText, the display text before the id;
// TemplateType() for the editor's id picker.
template <class Row>
class TemplateLiteralIdKind final : public IntegerValue {
  CL_REFLECT(TemplateLiteralIdKind)
  TemplateLiteralIdKind() = default;

  int32_t ID = 0;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The ID of the template that the row's one expression field gives; 0
// when it gives nothing.
//
// Row: Operand, the family of the field (its default is a new
// Operand::Trigging); Field, a struct holding it under its stored name, and
// kField pointing to it; kFieldName, kFieldLabel; IdOf(value);
// kFullName, kDesc; kText, the display text before "(field)".
template <class Row>
class TemplateIdOfKind final : public IntegerValue, public Row::Field {
  CL_REFLECT(TemplateIdOfKind)
  TemplateIdOfKind();

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

namespace detail {

struct BuffTemplateComparisonRow {
  using Family = BuffTemplateValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BuffTemplateComparison";
  static constexpr const char* kDesc = "BUFF模板";
  static constexpr const char* kLabel1 = "物品1";
  static constexpr const char* kLabel2 = "物品2";
};
struct ItemTemplateComparisonRow {
  using Family = ItemTemplateValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateComparison";
  static constexpr const char* kDesc = "物品模板";
  static constexpr const char* kLabel1 = "物品1";
  static constexpr const char* kLabel2 = "物品2";
};
struct SkillTemplateComparisonRow {
  using Family = SkillTemplateValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateComparison";
  static constexpr const char* kDesc = "技能模板";
  static constexpr const char* kLabel1 = "技能1";
  static constexpr const char* kLabel2 = "技能2";
};
struct SpellTemplateComparisonRow {
  using Family = SpellTemplateValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateComparison";
  static constexpr const char* kDesc = "法术模板";
  static constexpr const char* kLabel1 = "法术1";
  static constexpr const char* kLabel2 = "法术2";
};

struct BuffTemplateIdRow {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.BuffTemplateID";
  static constexpr const char* kDesc = "BUFF编辑器模板";
  static constexpr const char* kText = "BUFF模板:";
  static const CommonLang::TypeMeta& TemplateType();
};
struct ItemTemplateIdRow {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.ItemTemplateID";
  static constexpr const char* kDesc = "物品编辑器模板";
  static constexpr const char* kText = "物品模板:";
  static const CommonLang::TypeMeta& TemplateType();
};
struct SkillTemplateIdRow {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateID";
  static constexpr const char* kDesc = "技能编辑器模板";
  static constexpr const char* kText = "技能模板:";
  static const CommonLang::TypeMeta& TemplateType();
};
struct SpellTemplateIdRow {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateID";
  static constexpr const char* kDesc = "法术编辑器模板";
  static constexpr const char* kText = "法术模板:";
  static const CommonLang::TypeMeta& TemplateType();
};
struct UnitTemplateIdRow {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.UnitTemplateID";
  static constexpr const char* kDesc = "单位模板";
  static constexpr const char* kText = "单位模板:";
  static const CommonLang::TypeMeta& TemplateType();
};

struct ValueBuffTemplateIdRow {
  using Operand = BuffTemplateValue;
  struct Field {
    CommonLang::Ref<BuffTemplateValue> Buff;
  };
  static constexpr CommonLang::Ref<BuffTemplateValue> Field::*kField = &Field::Buff;
  static constexpr const char* kFieldName = "Buff";
  static constexpr const char* kFieldLabel = "BUFF";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ValueBuffTemplateID";
  static constexpr const char* kDesc = "BUFF模板";
  static constexpr const char* kText = "BUFF";
  static int32_t IdOf(const CommonLang::Ref<BuffTemplate>& value);
};
struct ValueItemTemplateIdRow {
  using Operand = ItemTemplateValue;
  struct Field {
    CommonLang::Ref<ItemTemplateValue> Item;
  };
  static constexpr CommonLang::Ref<ItemTemplateValue> Field::*kField = &Field::Item;
  static constexpr const char* kFieldName = "Item";
  static constexpr const char* kFieldLabel = "物品";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ValueItemTemplateID";
  static constexpr const char* kDesc = "物品模板";
  static constexpr const char* kText = "物品";
  static int32_t IdOf(const CommonLang::Ref<ItemTemplate>& value);
};
struct ValueSkillTemplateIdRow {
  using Operand = SkillTemplateValue;
  struct Field {
    CommonLang::Ref<SkillTemplateValue> Skill;
  };
  static constexpr CommonLang::Ref<SkillTemplateValue> Field::*kField = &Field::Skill;
  static constexpr const char* kFieldName = "Skill";
  static constexpr const char* kFieldLabel = "技能";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ValueSkillTemplateID";
  static constexpr const char* kDesc = "技能模板";
  static constexpr const char* kText = "技能";
  static int32_t IdOf(const CommonLang::Ref<SkillTemplate>& value);
};
struct ValueSpellTemplateIdRow {
  using Operand = SpellTemplateValue;
  struct Field {
    CommonLang::Ref<SpellTemplateValue> Spell;
  };
  static constexpr CommonLang::Ref<SpellTemplateValue> Field::*kField = &Field::Spell;
  static constexpr const char* kFieldName = "Spell";
  static constexpr const char* kFieldLabel = "法术";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ValueSpellTemplateID";
  static constexpr const char* kDesc = "法术模板";
  static constexpr const char* kText = "法术";
  static int32_t IdOf(const CommonLang::Ref<SpellTemplate>& value);
};
struct InstanceItemTemplateIdRow {
  using Operand = ItemValue;
  struct Field {
    CommonLang::Ref<ItemValue> Item;
  };
  static constexpr CommonLang::Ref<ItemValue> Field::*kField = &Field::Item;
  static constexpr const char* kFieldName = "Item";
  static constexpr const char* kFieldLabel = "物品";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.InstanceItemTemplateID";
  static constexpr const char* kDesc = "物品单位模板";
  static constexpr const char* kText = "物品单位";
  static int32_t IdOf(const CommonLang::Ref<Instance::InstanceItem>& value);
};

}  // namespace detail

using BuffTemplateComparison = TemplateComparisonKind<detail::BuffTemplateComparisonRow>;
using ItemTemplateComparison = TemplateComparisonKind<detail::ItemTemplateComparisonRow>;
using SkillTemplateComparison = TemplateComparisonKind<detail::SkillTemplateComparisonRow>;
using SpellTemplateComparison = TemplateComparisonKind<detail::SpellTemplateComparisonRow>;

using BuffTemplateID = TemplateLiteralIdKind<detail::BuffTemplateIdRow>;
using ItemTemplateID = TemplateLiteralIdKind<detail::ItemTemplateIdRow>;
using SkillTemplateID = TemplateLiteralIdKind<detail::SkillTemplateIdRow>;
using SpellTemplateID = TemplateLiteralIdKind<detail::SpellTemplateIdRow>;
// Not IntegerValue::UnitTemplateID (the template id of a live unit).
using UnitTemplateID = TemplateLiteralIdKind<detail::UnitTemplateIdRow>;

using ValueBuffTemplateID = TemplateIdOfKind<detail::ValueBuffTemplateIdRow>;
using ValueItemTemplateID = TemplateIdOfKind<detail::ValueItemTemplateIdRow>;
using ValueSkillTemplateID = TemplateIdOfKind<detail::ValueSkillTemplateIdRow>;
using ValueSpellTemplateID = TemplateIdOfKind<detail::ValueSpellTemplateIdRow>;
using InstanceItemTemplateID = TemplateIdOfKind<detail::InstanceItemTemplateIdRow>;

// Made once, in template_kinds.cpp.
extern template class TemplateComparisonKind<detail::BuffTemplateComparisonRow>;
extern template class TemplateComparisonKind<detail::ItemTemplateComparisonRow>;
extern template class TemplateComparisonKind<detail::SkillTemplateComparisonRow>;
extern template class TemplateComparisonKind<detail::SpellTemplateComparisonRow>;
extern template class TemplateLiteralIdKind<detail::BuffTemplateIdRow>;
extern template class TemplateLiteralIdKind<detail::ItemTemplateIdRow>;
extern template class TemplateLiteralIdKind<detail::SkillTemplateIdRow>;
extern template class TemplateLiteralIdKind<detail::SpellTemplateIdRow>;
extern template class TemplateLiteralIdKind<detail::UnitTemplateIdRow>;
extern template class TemplateIdOfKind<detail::ValueBuffTemplateIdRow>;
extern template class TemplateIdOfKind<detail::ValueItemTemplateIdRow>;
extern template class TemplateIdOfKind<detail::ValueSkillTemplateIdRow>;
extern template class TemplateIdOfKind<detail::ValueSpellTemplateIdRow>;
extern template class TemplateIdOfKind<detail::InstanceItemTemplateIdRow>;

// Enters the comparisons and id kinds into the type registry.
void RegisterTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
