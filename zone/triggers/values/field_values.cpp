/*
 * Reads a named member of an engine object for event scripts, with one class template combined
 * from an owner row and a value row. GetValue takes the owner from the row, directly from the
 * adapter or by evaluating the stored owner expression, and passes it with the row's MapType and
 * FieldName to GameFields::GetValue. The row functions come first, then the template that uses
 * them, then its instantiation and registration, both driven by the header's kind list. Rows of
 * the extension families take their type from the installed factory, the others from a fixed
 * engine class.
 */
#include "zone/triggers/values/field_values.h"

#include <string>

#include "base/binding/desc_attributes.h"
#include "base/lang/composite_format.h"
#include "zone/data/buff_template.h"
#include "zone/data/config.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/editor_scene.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/triggers/kind_type.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeMeta;
using CommonLang::TypeOf;
using Instance::InstanceItem;
using Instance::InstanceUnit;

CL_INTERFACE_TYPE(IFieldMemberValue, "CommonAI.Zone.ZoneEditor.EventTrigger.IFieldMemberValue") {}

namespace FieldRows {
namespace {

// The object behind a property block or configuration interface.
template <class I>
Object* AsObject(const Ref<I>& block) {
  // A run-time cast across the hierarchy: a null block, or an object whose class does not derive
  // from Object, gives null.
  return dynamic_cast<Object*>(block.get());
}

// Fetched anew at each call and not cached, so the MapType functions that use it follow a factory
// installed later.
const Instance::InstanceZoneFactory& Factory() {
  return TemplateManager::Factory();
}

}  // namespace

// ---- Where each owner is and which map reads it ----

const TypeMeta* ConfigRow::MapType() {
  return &Config::StaticType();
}
Object* ConfigRow::Owner(IEditorValueAdapter& api) {
  // The template manager can be absent, so it is tested before the configuration is asked for.
  return api.Templates() != nullptr ? api.Templates()->CFG().get() : nullptr;
}

const TypeMeta* ZoneRow::MapType() {
  return &EditorScene::StaticType();
}
Object* ZoneRow::Owner(IEditorValueAdapter& api) {
  return api.ZoneAPI();
}

const TypeMeta* UnitRow::MapType() {
  return &InstanceUnit::StaticType();
}
Ref<UnitValue> UnitRow::DefaultOwner() {
  return New<UnitValue::Trigging>();
}
Object* UnitRow::Owner(const InstanceUnit& unit) {
  // The Owner functions share a mutable Object* result, so the const of the evaluated unit is
  // dropped here; FieldValue::GetValue passes the pointer on to GameFields::GetValue and does
  // nothing else with it.
  return const_cast<InstanceUnit*>(&unit);
}

const TypeMeta* UnitTemplateRow::MapType() {
  // The expression yields a unit, but the member is looked up in its UnitInfo, so this type must
  // match what Owner returns below.
  return &UnitInfo::StaticType();
}
Ref<UnitValue> UnitTemplateRow::DefaultOwner() {
  return New<UnitValue::Trigging>();
}
Object* UnitTemplateRow::Owner(const InstanceUnit& unit) {
  // A unit without info gives a null owner, which is handed on to GameFields::GetValue.
  return unit.Info().get();
}

const TypeMeta* ItemRow::MapType() {
  return &InstanceItem::StaticType();
}
Ref<ItemValue> ItemRow::DefaultOwner() {
  // Items start from the NA kind, where the unit rows start from Trigging.
  return New<ItemValue::NA>();
}
Object* ItemRow::Owner(const InstanceItem& item) {
  return const_cast<InstanceItem*>(&item);
}

const TypeMeta* ItemTemplateRow::MapType() {
  return &Zone::ItemTemplate::StaticType();
}
Ref<ItemTemplateValue> ItemTemplateRow::DefaultOwner() {
  return New<ItemTemplateValue::Template>();
}
Object* ItemTemplateRow::Owner(const Zone::ItemTemplate& t) {
  return const_cast<Zone::ItemTemplate*>(&t);
}

const TypeMeta* SkillTemplateRow::MapType() {
  return &Zone::SkillTemplate::StaticType();
}
Ref<SkillTemplateValue> SkillTemplateRow::DefaultOwner() {
  return New<SkillTemplateValue::Template>();
}
Object* SkillTemplateRow::Owner(const Zone::SkillTemplate& t) {
  return const_cast<Zone::SkillTemplate*>(&t);
}

const TypeMeta* SpellTemplateRow::MapType() {
  return &Zone::SpellTemplate::StaticType();
}
Ref<SpellTemplateValue> SpellTemplateRow::DefaultOwner() {
  return New<SpellTemplateValue::Template>();
}
Object* SpellTemplateRow::Owner(const Zone::SpellTemplate& t) {
  return const_cast<Zone::SpellTemplate*>(&t);
}

const TypeMeta* BuffTemplateRow::MapType() {
  return &Zone::BuffTemplate::StaticType();
}
Ref<BuffTemplateValue> BuffTemplateRow::DefaultOwner() {
  return New<BuffTemplateValue::Template>();
}
Object* BuffTemplateRow::Owner(const Zone::BuffTemplate& t) {
  return const_cast<Zone::BuffTemplate*>(&t);
}

const TypeMeta* ExtConfigRow::MapType() {
  return Factory().ExtConfigType;
}
Object* ExtConfigRow::Owner(IEditorValueAdapter& api) {
  return api.Templates() != nullptr ? AsObject(api.Templates()->ExtConfig()) : nullptr;
}

const TypeMeta* ZonePropertiesRow::MapType() {
  return Factory().ScenePropertiesType;
}
Object* ZonePropertiesRow::Owner(IEditorValueAdapter& api) {
  // Only a scene has scene data; any other zone has no block to read.
  const auto* scene = dynamic_cast<const EditorScene*>(api.ZoneAPI());
  // The scene pointer is null for a zone of another class, so it must be tested before Data(), and
  // Data() before Properties.
  return scene != nullptr && scene->Data() != nullptr ? AsObject(scene->Data()->Properties)
                                                      : nullptr;
}

const TypeMeta* UnitPropertiesRow::MapType() {
  return Factory().UnitPropertiesType;
}
Ref<UnitValue> UnitPropertiesRow::DefaultOwner() {
  return New<UnitValue::Trigging>();
}
Object* UnitPropertiesRow::Owner(const InstanceUnit& unit) {
  // Info() is tested here, unlike in UnitTemplateRow, because Properties is read through it;
  // AsObject then covers a null Properties.
  return unit.Info() != nullptr ? AsObject(unit.Info()->Properties) : nullptr;
}

const TypeMeta* ItemPropertiesRow::MapType() {
  return Factory().ItemPropertiesType;
}
Ref<ItemTemplateValue> ItemPropertiesRow::DefaultOwner() {
  return New<ItemTemplateValue::Template>();
}
Object* ItemPropertiesRow::Owner(const Zone::ItemTemplate& t) {
  return AsObject(t.Properties);
}

const TypeMeta* SkillPropertiesRow::MapType() {
  return Factory().SkillPropertiesType;
}
Ref<SkillTemplateValue> SkillPropertiesRow::DefaultOwner() {
  return New<SkillTemplateValue::Template>();
}
Object* SkillPropertiesRow::Owner(const Zone::SkillTemplate& t) {
  return AsObject(t.Properties);
}

const TypeMeta* SpellPropertiesRow::MapType() {
  return Factory().SpellPropertiesType;
}
Ref<SpellTemplateValue> SpellPropertiesRow::DefaultOwner() {
  return New<SpellTemplateValue::Template>();
}
Object* SpellPropertiesRow::Owner(const Zone::SpellTemplate& t) {
  return AsObject(t.Properties);
}

const TypeMeta* BuffPropertiesRow::MapType() {
  return Factory().BuffPropertiesType;
}
Ref<BuffTemplateValue> BuffPropertiesRow::DefaultOwner() {
  return New<BuffTemplateValue::Template>();
}
Object* BuffPropertiesRow::Owner(const Zone::BuffTemplate& t) {
  return AsObject(t.Properties);
}

}  // namespace FieldRows

// ---- The kind ----

template <class O, class V>
const TypeMeta& FieldValue<O, V>::StaticType() {
  // Built once per instantiation and kept for the program's life, since KindType receives a bare
  // character pointer. UnitRow with Integer joins "UnitField" and "IntegerValue", so the name ends
  // in UnitFieldIntegerValue.
  static const std::string fullName =
      std::string("CommonAI.Zone.ZoneEditor.EventTrigger.") + O::kPrefix + V::kSuffix;
  // Only extension rows make FieldValue derive from IFieldMemberValue (see OwnerTypeOf), so the
  // interface is listed for those alone.
  if constexpr (O::kExtension) {
    return KindType<FieldValue, typename V::Family, IFieldMemberValue>(fullName.c_str(), &Describe);
  } else {
    return KindType<FieldValue, typename V::Family>(fullName.c_str(), &Describe);
  }
}

template <class O, class V>
void FieldValue<O, V>::Describe(CommonLang::TypeBuilder<FieldValue>& t) {
  // The label joins both rows: UnitRow with Integer shows as "单位字段(int)".
  t.template Attr<DescAttribute>(Str(std::string(O::kStem) + V::kDescSuffix), Str(O::kCategory));
  // FieldName is declared in the Fields base, so its member pointer has the base's type; the cast
  // turns it into a pointer to a member of FieldValue.
  CommonLang::MemberBuilder name =
      t.Field("FieldName", static_cast<Str FieldValue::*>(&FieldValue::FieldName));
  name.Attr<DescAttribute>(Str("字段名"));
  // The extension kinds name their owner class through OwnerType.
  if constexpr (O::kExtension) {
    name.Attr<ObjectMemberNameAttribute>(&TypeOf<T>());
  } else {
    name.Attr<ObjectMemberNameAttribute>(O::MapType(), &TypeOf<T>());
  }
  // Rows with a fixed owner have neither an Owner field nor kExprName; the discarded branch is not
  // instantiated for them.
  if constexpr (!std::is_void_v<typename O::Expr>) {
    using Expr = typename O::Expr;
    t.Field(O::kExprName, static_cast<Ref<Expr> FieldValue::*>(&FieldValue::Owner))
        .template Attr<DescAttribute>(Str(O::kExprLabel));
  }
}

template <class O, class V>
FieldValue<O, V>::FieldValue() {
  // Each new value gets its own default expression object from the row. The explicit this-> is
  // required because Owner lives in a base that depends on the template arguments.
  if constexpr (!std::is_void_v<typename O::Expr>) this->Owner = O::DefaultOwner();
}

template <class O, class V>
typename FieldValue<O, V>::T FieldValue<O, V>::GetValue(IEditorValueAdapter& api,
                                                        const EventArguments& args) {
  if constexpr (std::is_void_v<typename O::Expr>) {
    // Owner and map type are both asked for at evaluation time, so nothing about them is stored in
    // the value.
    return GameFields::GetValue<T>(O::Owner(api), O::MapType(), this->FieldName);
  } else {
    // Held for the read: the owner lives at least as long as the value.
    const auto owner = Eval(this->Owner, api, args, O::kExprName);
    // Must precede the dereference below; the empty result is null, 0, 0.0 or false, depending on
    // the value row.
    if (owner == nullptr) return T{};
    // The evaluated object exists here, but the row can still find no block behind it, as with a
    // unit that has no Properties; the null then goes to GameFields::GetValue.
    return GameFields::GetValue<T>(O::Owner(*owner), O::MapType(), this->FieldName);
  }
}

template <class O, class V>
Str FieldValue<O, V>::ToString() const {
  if constexpr (std::is_void_v<typename O::Expr>) {
    // With the configuration row and FieldName "X", the format "({0}).{1}" gives "(配置).X".
    return Str(CommonLang::Format(O::kFormat, {O::kFixedWord, this->FieldName}));
  } else {
    // The owner's own text fills the first slot: for UnitTemplateRow, an owner shown as "U" and
    // FieldName "X" give "(U).模板.X".
    return Str(CommonLang::Format(O::kFormat, {Text(this->Owner), this->FieldName}));
  }
}

// The member definitions above are visible only in this source file, and the header declares these
// instantiations extern, so each listed row must be instantiated here or its users fail to link.
#define CL_FIELD_VALUE_INSTANTIATE_(Prefix, Row)                 \
  template class FieldValue<FieldRows::Row, FieldRows::String>;  \
  template class FieldValue<FieldRows::Row, FieldRows::Integer>; \
  template class FieldValue<FieldRows::Row, FieldRows::Real>;    \
  template class FieldValue<FieldRows::Row, FieldRows::Bool>;
// Expands to 16 rows times 4 value types, 64 classes. Prefix is unused by this macro but is part
// of the list's shape.
CL_FIELD_VALUE_KINDS_(CL_FIELD_VALUE_INSTANTIATE_)
#undef CL_FIELD_VALUE_INSTANTIATE_

void RegisterFieldKinds(CommonLang::CodeModule& module) {
  // Added separately, because the kind list below covers the concrete values and not the
  // interface.
  module.Add<IFieldMemberValue>();
// Pastes the prefix onto the suffixes to reach the header's aliases: UnitField becomes
// UnitFieldStringValue and so on. A row added to CL_FIELD_VALUE_KINDS_ is thereby aliased,
// instantiated and registered together.
#define CL_FIELD_VALUE_REGISTER_(Prefix, Row) \
  module.Add<Prefix##StringValue, Prefix##IntegerValue, Prefix##RealValue, Prefix##BoolValue>();
  CL_FIELD_VALUE_KINDS_(CL_FIELD_VALUE_REGISTER_)
#undef CL_FIELD_VALUE_REGISTER_
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
