#pragma once

// Field values: read a plain member of an engine object by its name
// (FieldName) through the member maps of GameFields. One class template,
// FieldValue<Owner, Value>, filled from 16 owner rows (where the owner
// object comes from and which owner class's map is used) and 4 value rows
// (text, integer, real, boolean): 64 top-level kinds named
// <Prefix><Suffix>, e.g. UnitFieldIntegerValue.
//
// An owner expression that yields nothing gives the value row's default
// (null, 0, 0.0, false) without a lookup; so does a name the map does not
// list (also the empty FieldName). A read that fails is logged and reads
// as nothing (see GameFields::GetValue), which is an error for the
// integer, real and boolean kinds.
//
// The seven extension families (the factory's property classes) also
// answer IFieldMemberValue::OwnerType: the property class of the factory
// installed now, so that after another factory is installed they find no
// map and give the default.
//
// Threading: evaluated on the thread that steps the zone.

#include <type_traits>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/game_fields.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/buff_template_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/skill_template_value.h"
#include "zone/triggers/values/spell_template_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// A field value whose owner class is one of the installed factory's
// property classes.
class IFieldMemberValue {
  CL_REFLECT_STATIC(IFieldMemberValue)
  virtual ~IFieldMemberValue() = default;
  virtual const CommonLang::TypeMeta* OwnerType() const = 0;
};

namespace FieldRows {

// ---- Value rows ----

struct String {
  using Family = StringValue;
  static constexpr const char* kSuffix = "StringValue";
  static constexpr const char* kDescSuffix = "(string)";
};
struct Integer {
  using Family = IntegerValue;
  static constexpr const char* kSuffix = "IntegerValue";
  static constexpr const char* kDescSuffix = "(int)";
};
struct Real {
  using Family = RealValue;
  static constexpr const char* kSuffix = "RealValue";
  static constexpr const char* kDescSuffix = "(float)";
};
struct Bool {
  using Family = BooleanValue;
  static constexpr const char* kSuffix = "BoolValue";
  static constexpr const char* kDescSuffix = "(bool)";
};

// ---- Owner rows ----
// Each gives its prefix, the description stem and category, the display
// format, and either a fixed owner (Expr void; kFixedWord shows in place
// of the owner) or an owner expression (its family, stored name, label
// and default). MapType is the owner class whose map is read; Owner finds
// the object whose member is read (null when it is missing).

#define CL_FIELD_ROW_(Row, Prefix, Stem, Category, Format, ExprType, Extension) \
  struct Row {                                                                  \
    using Expr = ExprType;                                                      \
    static constexpr const char* kPrefix = Prefix;                              \
    static constexpr const char* kStem = Stem;                                  \
    static constexpr const char* kCategory = Category;                          \
    static constexpr const char* kFormat = Format;                              \
    static constexpr bool kExtension = Extension;                               \
    static const CommonLang::TypeMeta* MapType();

// A fixed owner.
#define CL_FIELD_FIXED_ROW(Row, Prefix, Stem, Category, Word, Extension)   \
  CL_FIELD_ROW_(Row, Prefix, Stem, Category, "({0}).{1}", void, Extension) \
  static constexpr const char* kFixedWord = Word;                          \
  static CommonLang::Object* Owner(IEditorValueAdapter& api);              \
  }                                                                        \
  ;

// An owner expression.
#define CL_FIELD_EXPR_ROW(Row, Prefix, Stem, Category, Format, ExprType, Name, Label, Extension) \
  CL_FIELD_ROW_(Row, Prefix, Stem, Category, Format, ExprType, Extension)                        \
  static constexpr const char* kExprName = Name;                                                 \
  static constexpr const char* kExprLabel = Label;                                               \
  static CommonLang::Ref<ExprType> DefaultOwner();                                               \
  static CommonLang::Object* Owner(const typename ExprType::ValueType::element_type& value);     \
  }                                                                                              \
  ;

CL_FIELD_FIXED_ROW(ConfigRow, "ConfigField", "配置字段", "字段 - 配置", "配置", false)
CL_FIELD_FIXED_ROW(ZoneRow, "ZoneField", "场景字段", "字段 - 场景", "场景", false)
CL_FIELD_EXPR_ROW(UnitRow, "UnitField", "单位字段", "字段 - 单位", "({0}).{1}", UnitValue, "Unit",
                  "单位", false)
CL_FIELD_EXPR_ROW(UnitTemplateRow, "UnitTemplateField", "单位模板字段", "字段 - 单位模板",
                  "({0}).模板.{1}", UnitValue, "Unit", "单位", false)
CL_FIELD_EXPR_ROW(ItemRow, "ItemField", "物品字段", "字段 - 物品", "({0}).{1}", ItemValue, "Item",
                  "物品", false)
CL_FIELD_EXPR_ROW(ItemTemplateRow, "ItemTemplateField", "物品模板字段", "字段 - 物品模板",
                  "({0}).{1}", ItemTemplateValue, "Item", "物品", false)
CL_FIELD_EXPR_ROW(SkillTemplateRow, "SkillTemplateField", "技能模板字段", "字段 - 技能模板",
                  "({0}).{1}", SkillTemplateValue, "Skill", "技能", false)
CL_FIELD_EXPR_ROW(SpellTemplateRow, "SpellTemplateField", "法术模板字段", "字段 - 法术模板",
                  "({0}).{1}", SpellTemplateValue, "Spell", "法术", false)
CL_FIELD_EXPR_ROW(BuffTemplateRow, "BuffTemplateField", "BUFF模板字段", "字段 - BUFF模板",
                  "({0}).{1}", BuffTemplateValue, "Buff", "BUFF", false)
CL_FIELD_FIXED_ROW(ExtConfigRow, "ExtConfigField", "配置扩展字段", "扩展字段 - 配置模板",
                   "配置扩展", true)
CL_FIELD_FIXED_ROW(ZonePropertiesRow, "ZonePropertiesField", "场景扩展字段", "扩展字段 - 场景模板",
                   "场景扩展", true)
CL_FIELD_EXPR_ROW(UnitPropertiesRow, "UnitPropertiesField", "单位扩展字段", "扩展字段 - 单位模板",
                  "({0}).扩展.{1}", UnitValue, "Unit", "单位", true)
CL_FIELD_EXPR_ROW(ItemPropertiesRow, "ItemPropertiesField", "物品扩展字段", "扩展字段 - 物品模板",
                  "({0}).扩展.{1}", ItemTemplateValue, "Item", "物品", true)
CL_FIELD_EXPR_ROW(SkillPropertiesRow, "SkillPropertiesField", "技能扩展字段", "扩展字段 - 技能模板",
                  "({0}).扩展.{1}", SkillTemplateValue, "Skill", "技能", true)
CL_FIELD_EXPR_ROW(SpellPropertiesRow, "SpellPropertiesField", "法术扩展字段", "扩展字段 - 法术模板",
                  "({0}).扩展.{1}", SpellTemplateValue, "Spell", "法术", true)
CL_FIELD_EXPR_ROW(BuffPropertiesRow, "BuffPropertiesField", "BUFF扩展字段", "扩展字段 - BUFF模板",
                  "({0}).扩展.{1}", BuffTemplateValue, "Buff", "BUFF", true)

#undef CL_FIELD_EXPR_ROW
#undef CL_FIELD_FIXED_ROW
#undef CL_FIELD_ROW_

// The stored fields: FieldName, then the owner expression when the row
// has one.
template <class Family, class Expr>
class Fields : public Family {
 public:
  CommonLang::Str FieldName = CommonLang::Str("");
  CommonLang::Ref<Expr> Owner;

 protected:
  Fields() = default;
};
template <class Family>
class Fields<Family, void> : public Family {
 public:
  CommonLang::Str FieldName = CommonLang::Str("");

 protected:
  Fields() = default;
};

template <class O, bool = O::kExtension>
class OwnerTypeOf {};
template <class O>
class OwnerTypeOf<O, true> : public IFieldMemberValue {
 public:
  const CommonLang::TypeMeta* OwnerType() const override { return O::MapType(); }
};

}  // namespace FieldRows

template <class O, class V>
class FieldValue final : public FieldRows::Fields<typename V::Family, typename O::Expr>,
                         public FieldRows::OwnerTypeOf<O> {
  CL_REFLECT(FieldValue)
  using T = typename V::Family::ValueType;

  FieldValue();

  T GetValue(IEditorValueAdapter& api, const EventArguments& args) override;
  CommonLang::Str ToString() const override;

 private:
  static void Describe(CommonLang::TypeBuilder<FieldValue>& t);
};

#define CL_FIELD_VALUE_KINDS_(X)              \
  X(ConfigField, ConfigRow)                   \
  X(ZoneField, ZoneRow)                       \
  X(UnitField, UnitRow)                       \
  X(UnitTemplateField, UnitTemplateRow)       \
  X(ItemField, ItemRow)                       \
  X(ItemTemplateField, ItemTemplateRow)       \
  X(SkillTemplateField, SkillTemplateRow)     \
  X(SpellTemplateField, SpellTemplateRow)     \
  X(BuffTemplateField, BuffTemplateRow)       \
  X(ExtConfigField, ExtConfigRow)             \
  X(ZonePropertiesField, ZonePropertiesRow)   \
  X(UnitPropertiesField, UnitPropertiesRow)   \
  X(ItemPropertiesField, ItemPropertiesRow)   \
  X(SkillPropertiesField, SkillPropertiesRow) \
  X(SpellPropertiesField, SpellPropertiesRow) \
  X(BuffPropertiesField, BuffPropertiesRow)

#define CL_FIELD_VALUE_ALIASES_(Prefix, Row)                                   \
  using Prefix##StringValue = FieldValue<FieldRows::Row, FieldRows::String>;   \
  using Prefix##IntegerValue = FieldValue<FieldRows::Row, FieldRows::Integer>; \
  using Prefix##RealValue = FieldValue<FieldRows::Row, FieldRows::Real>;       \
  using Prefix##BoolValue = FieldValue<FieldRows::Row, FieldRows::Bool>;
CL_FIELD_VALUE_KINDS_(CL_FIELD_VALUE_ALIASES_)
#undef CL_FIELD_VALUE_ALIASES_

#define CL_FIELD_VALUE_EXTERN_(Prefix, Row)                             \
  extern template class FieldValue<FieldRows::Row, FieldRows::String>;  \
  extern template class FieldValue<FieldRows::Row, FieldRows::Integer>; \
  extern template class FieldValue<FieldRows::Row, FieldRows::Real>;    \
  extern template class FieldValue<FieldRows::Row, FieldRows::Bool>;
CL_FIELD_VALUE_KINDS_(CL_FIELD_VALUE_EXTERN_)
#undef CL_FIELD_VALUE_EXTERN_

// Enters IFieldMemberValue and the 64 kinds into the type registry.
void RegisterFieldKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
