/*
 * Supplies the bodies of the script values that have no operands and simply read an object. Each
 * row struct pairs its editor texts with a static Read, and ReadKind turns that row into a
 * registered type, a GetValue and a ToString. Reads draw on three sources: the event arguments,
 * the last-object records of the zone, and the unit bound to the adapter. Any of them may come
 * back null, and GetValue passes that on unchanged. The explicit instantiations at the end emit
 * the code that the family headers refer to by alias.
 */
#include "zone/triggers/values/object_value_reads.h"

#include "base/binding/desc_attributes.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_decoration.h"
#include "zone/instance/zone_region.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/buff_template_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/skill_template_value.h"
#include "zone/triggers/values/spell_template_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceItem;
using Instance::InstanceUnit;
using Instance::InstanceZone;

namespace {

// A last-object record of the zone: it keeps its object after the object
// died or left; never set, it holds nothing.
template <class T, const Ref<T>& (InstanceZone::*Get)() const noexcept>
struct ZoneRecord {
  // The getter is a template argument, so a row picks its record at compile time by inheriting
  // this Read. The result is a Ref of its own: a record that moves on to another object later does
  // not change a value already read.
  static Ref<T> Read(IEditorValueAdapter& adapter, const EventArguments&) {
    const InstanceZone* zone = adapter.ZoneAPI();
    // Without a zone the result is null, which a caller cannot tell from a record that was never
    // set.
    return zone != nullptr ? (zone->*Get)() : nullptr;
  }
};

// The template of the scene item in a record of the zone; nothing until
// the record is set.
template <const Ref<InstanceItem>& (InstanceZone::*Get)() const noexcept>
struct ItemRecordTemplate {
  // Going through ZoneRecord reuses its test for a missing zone, leaving one null check here for
  // both cases. The template is asked of the item at the time of the read, not when the record was
  // set.
  static Ref<ItemTemplate> Read(IEditorValueAdapter& adapter, const EventArguments& args) {
    const Ref<InstanceItem> item = ZoneRecord<InstanceItem, Get>::Read(adapter, args);
    return item != nullptr ? item->Info() : nullptr;
  }
};

}  // namespace

// Family and name must be string literals, since the full name is built by joining adjacent
// literals: "ItemValue" and "LastCreated" give
// "CommonAI.Zone.ZoneEditor.EventTrigger.ItemValue+LastCreated". Each row needs all four
// constants, because ReadKind reads them by these names.
#define OBJECT_READ_TEXTS(family, name, desc, category, display) \
  static constexpr const char* kFullName =                       \
      "CommonAI.Zone.ZoneEditor.EventTrigger." family "+" name;  \
  static constexpr const char* kDesc = desc;                     \
  static constexpr const char* kCategory = category;             \
  static constexpr const char* kDisplay = display;

namespace unit_rows {

// The struct's own name is turned into text for the full name, so renaming a row also changes the
// name its kind is registered under.
#define UNIT_READ(name, desc, category, display) \
  OBJECT_READ_TEXTS("UnitValue", #name, desc, category, display)
// Read is inherited from ZoneRecord and the body adds just the texts. The getter is qualified with
// InstanceZone, so a row may bear the same name as its getter, as LastPickableUnit does.
#define UNIT_RECORD(name, getter, desc, display)                  \
  struct name : ZoneRecord<InstanceUnit, &InstanceZone::getter> { \
    UNIT_READ(name, desc, "功能", display)                        \
  };

// Reads the same argument as PickingIteratingUnit and shows the same display text. The two differ
// in full name, description and category, where this one is marked as deprecated.
struct PickedUnit {
  UNIT_READ(PickedUnit, "（废弃）遍历迭代中的 - 单位", "（废弃）", "遍历迭代中的单位")
  static Ref<InstanceUnit> Read(IEditorValueAdapter&, const EventArguments& args) {
    return args.IteratingUnit;
  }
};
struct PickingIteratingUnit {
  UNIT_READ(PickingIteratingUnit, "遍历迭代中的 - 单位", "循环迭代", "遍历迭代中的单位")
  static Ref<InstanceUnit> Read(IEditorValueAdapter&, const EventArguments& args) {
    // The unit comes from the arguments of this evaluation, not from the zone. A loop therefore
    // has to evaluate its operands with arguments whose IteratingUnit it has set, as
    // RegionExpectUnitCount does with its copy.
    return args.IteratingUnit;
  }
};
// This line, for example, makes a struct LastAdded that reads InstanceZone::LastAddedUnit and is
// named "UnitValue+LastAdded" after the common prefix.
UNIT_RECORD(LastAdded, LastAddedUnit, "功能 - 最后添加的单位", "最后添加的单位")
UNIT_RECORD(LastActivated, LastActivatedUnit, "功能 - 最后激活的单位", "最后激活的单位")
UNIT_RECORD(LastRebirth, LastRebirthUnit, "功能 - 最后复活的单位", "最后复活的单位")
UNIT_RECORD(LastAttack, LastAttackUnit, "功能 - 最后发动攻击的单位", "最后发动攻击的单位")
UNIT_RECORD(LastHitted, LastHittedUnit, "功能 - 最后被打的单位", "最后被打的单位")
UNIT_RECORD(LastKilled, LastKilledUnit, "功能 - 最后被杀死的单位", "最后被杀死的单位")
UNIT_RECORD(LastPickingItemUnit, LastPickingItemUnit, "检取物品中的单位", "检取物品中的单位")
UNIT_RECORD(LastPickableUnit, LastPickableUnit, "最后被点选的单位", "最后被点选的单位")
UNIT_RECORD(LastLaunchSkillUnit, LastLaunchSkillUnit, "最后释放的技能的单位",
            "最后释放的技能的单位")
struct UnitAPI {
  UNIT_READ(UnitAPI, "绑定的单位", "单位触发器", "单位触发器绑定的单位")
  // Null for a script bound to no unit (a scene script).
  static Ref<InstanceUnit> Read(IEditorValueAdapter& adapter, const EventArguments&) {
    // The adapter gives a raw pointer, so it is tested before RefOf makes a Ref of it.
    InstanceUnit* unit = adapter.UnitAPI();
    return unit != nullptr ? CommonLang::RefOf(unit) : nullptr;
  }
};

#undef UNIT_RECORD
#undef UNIT_READ

}  // namespace unit_rows

namespace item_rows {

#define ITEM_READ(name, desc, category, display) \
  OBJECT_READ_TEXTS("ItemValue", #name, desc, category, display)
// Same scheme as the unit records, with InstanceItem as the object type; the category is fixed, so
// a row in another category has to be written out in full.
#define ITEM_RECORD(name, getter, desc, display)                  \
  struct name : ZoneRecord<InstanceItem, &InstanceZone::getter> { \
    ITEM_READ(name, desc, "功能", display)                        \
  };

// ItemTemplateValue's LastCreatedItem starts from this same record and goes on to the item's
// template.
ITEM_RECORD(LastCreated, LastCreatedInstanceItem, "功能 - 最后产生的场景物品", "最后产生的物品")
ITEM_RECORD(LastGotInstance, LastUnitGotInstanceItem, "单位最后从场景检取的场景物品",
            "单位最后从场景检取物品")
ITEM_RECORD(LastPickingInstance, LastPickingItem, "检取中的场景物品", "检取中的场景物品")
struct PickingIteratingItem {
  ITEM_READ(PickingIteratingItem, "遍历迭代中的场景物品", "循环迭代", "遍历迭代中的场景物品")
  static Ref<InstanceItem> Read(IEditorValueAdapter&, const EventArguments& args) {
    // Follows the arguments like the iterating unit, so a nested evaluation sees the item set in
    // the arguments passed to it.
    return args.IteratingItem;
  }
};

#undef ITEM_RECORD
#undef ITEM_READ

}  // namespace item_rows

namespace flag_rows {

#define FLAG_READ(name, desc, display) OBJECT_READ_TEXTS("FlagValue", #name, desc, "功能", display)

// The firing's flag when it is of the named kind.
struct TriggingRegion {
  FLAG_READ(TriggingRegion, "功能 - 触发的区域", "触发的区域")
  static Ref<Instance::InstanceFlag> Read(IEditorValueAdapter&, const EventArguments& args) {
    // All three flag rows return the common InstanceFlag, because a family has a single value type
    // whatever the flag's kind.
    return args.TriggingRegion();
  }
};
struct TriggingDecoration {
  FLAG_READ(TriggingDecoration, "功能 - 触发的装饰物", "触发的装饰物")
  static Ref<Instance::InstanceFlag> Read(IEditorValueAdapter&, const EventArguments& args) {
    return args.TriggingDecoration();
  }
};
struct TriggingArea {
  FLAG_READ(TriggingArea, "功能 - 触发的Area", "触发的Area")
  static Ref<Instance::InstanceFlag> Read(IEditorValueAdapter&, const EventArguments& args) {
    return args.TriggingArea();
  }
};

#undef FLAG_READ

}  // namespace flag_rows

// The template families' reads all sit in the editor's "功能" category.
#define TEMPLATE_READ(family, name, desc, display) \
  OBJECT_READ_TEXTS(family, #name, desc, "功能", display)

namespace buff_template_rows {

// Several template families have a row called Trigging. Their namespaces keep the structs apart,
// and the family part of the full name keeps the registered kinds apart, as in
// "BuffTemplateValue+Trigging" and "SkillTemplateValue+Trigging".
struct Trigging {
  TEMPLATE_READ("BuffTemplateValue", Trigging, "触发的BUFF", "触发的BUFF")
  static Ref<BuffTemplate> Read(IEditorValueAdapter&, const EventArguments& args) {
    return args.TriggingBuffTemplate;
  }
};

}  // namespace buff_template_rows

namespace item_template_rows {

// The item template reads show their description.
#define ITEM_TEMPLATE_READ(name, desc) TEMPLATE_READ("ItemTemplateValue", name, desc, desc)

struct Trigging {
  ITEM_TEMPLATE_READ(Trigging, "触发的物品模板")
  static Ref<ItemTemplate> Read(IEditorValueAdapter&, const EventArguments& args) {
    // Takes the template straight from the arguments and does not derive it from TriggingItem,
    // which is a separate field.
    return args.TriggingItemTemplate;
  }
};
// The zone records the scene item here, not its template, hence the extra step through
// ItemRecordTemplate.
struct LastCreatedItem : ItemRecordTemplate<&InstanceZone::LastCreatedInstanceItem> {
  ITEM_TEMPLATE_READ(LastCreatedItem, "最后创建的物品模板")
};
// This record already holds a template, so no scene item is involved.
struct LastUsedItem : ZoneRecord<ItemTemplate, &InstanceZone::LastUnitUseItem> {
  ITEM_TEMPLATE_READ(LastUsedItem, "最后使用的物品模板")
};
struct LastGotInventoryItem : ZoneRecord<ItemTemplate, &InstanceZone::LastUnitGotInventoryItem> {
  ITEM_TEMPLATE_READ(LastGotInventoryItem, "单位最后进入背包的物品模板")
};
// Unlike LastGotInventoryItem, which reads a recorded template, this one goes through the scene
// item that was picked up.
struct LastGotInstanceItem : ItemRecordTemplate<&InstanceZone::LastUnitGotInstanceItem> {
  ITEM_TEMPLATE_READ(LastGotInstanceItem, "单位最后从场景检取物品模板")
};

#undef ITEM_TEMPLATE_READ

}  // namespace item_template_rows

namespace skill_template_rows {

struct Trigging {
  TEMPLATE_READ("SkillTemplateValue", Trigging, "触发的技能", "触发的技能")
  static Ref<SkillTemplate> Read(IEditorValueAdapter&, const EventArguments& args) {
    return args.TriggingSkillTemplate;
  }
};
// The base's template argument names the zone's getter, while the struct of the same name is the
// row.
struct LastLaunchSkill : ZoneRecord<SkillTemplate, &InstanceZone::LastLaunchSkill> {
  TEMPLATE_READ("SkillTemplateValue", LastLaunchSkill, "最后释放的技能", "最后释放的技能")
};

}  // namespace skill_template_rows

namespace spell_template_rows {

struct Trigging {
  // The display text differs from the description.
  TEMPLATE_READ("SpellTemplateValue", Trigging, "触发的法术", "触发的Spell")
  static Ref<SpellTemplate> Read(IEditorValueAdapter&, const EventArguments& args) {
    return args.TriggingSpellTemplate;
  }
};
struct LastLaunchSpell : ZoneRecord<SpellTemplate, &InstanceZone::LastLaunchSpell> {
  TEMPLATE_READ("SpellTemplateValue", LastLaunchSpell, "最后释放的法术", "最后释放的法术")
};

}  // namespace spell_template_rows

#undef TEMPLATE_READ

#undef OBJECT_READ_TEXTS

template <class Family, class Row>
const CommonLang::TypeMeta& ReadKind<Family, Row>::StaticType() {
  // The attributes are the only thing added to the type: these kinds have no fields to register.
  // The lambda needs no capture because the row's texts are static constants.
  return KindType<ReadKind, Family>(Row::kFullName, [](CommonLang::TypeBuilder<ReadKind>& t) {
    t.template Attr<DescAttribute>(Row::kDesc, Row::kCategory);
  });
}

template <class Family, class Row>
typename Family::ValueType ReadKind<Family, Row>::GetValue(IEditorValueAdapter& adapter,
                                                           const EventArguments& args) {
  // The call is bound at compile time, so a row without a matching Read fails to compile when it
  // is instantiated below.
  return Row::Read(adapter, args);
}

template <class Family, class Row>
Str ReadKind<Family, Row>::ToString() const {
  // With no operands to describe, the text is constant and does not show which object would be
  // read.
  return Str(Row::kDisplay);
}

// The member bodies above are visible in this source file alone, so other files link against these
// instantiations. A new row needs a line here, after its struct is complete, as well as an entry
// in its family's registration function; without the line, uses of the kind elsewhere fail to
// link.
template class ReadKind<UnitValue, unit_rows::PickedUnit>;
template class ReadKind<UnitValue, unit_rows::PickingIteratingUnit>;
template class ReadKind<UnitValue, unit_rows::LastAdded>;
template class ReadKind<UnitValue, unit_rows::LastActivated>;
template class ReadKind<UnitValue, unit_rows::LastRebirth>;
template class ReadKind<UnitValue, unit_rows::LastAttack>;
template class ReadKind<UnitValue, unit_rows::LastHitted>;
template class ReadKind<UnitValue, unit_rows::LastKilled>;
template class ReadKind<UnitValue, unit_rows::LastPickingItemUnit>;
template class ReadKind<UnitValue, unit_rows::LastPickableUnit>;
template class ReadKind<UnitValue, unit_rows::LastLaunchSkillUnit>;
template class ReadKind<UnitValue, unit_rows::UnitAPI>;
// These four are the kinds that RegisterItemKinds lists through the aliases in ItemValue.
template class ReadKind<ItemValue, item_rows::LastCreated>;
template class ReadKind<ItemValue, item_rows::LastGotInstance>;
template class ReadKind<ItemValue, item_rows::LastPickingInstance>;
template class ReadKind<ItemValue, item_rows::PickingIteratingItem>;
template class ReadKind<FlagValue, flag_rows::TriggingRegion>;
template class ReadKind<FlagValue, flag_rows::TriggingDecoration>;
template class ReadKind<FlagValue, flag_rows::TriggingArea>;
template class ReadKind<BuffTemplateValue, buff_template_rows::Trigging>;
// RegisterItemTemplateKinds relies on these five; Template and Instance have their bodies
// elsewhere.
template class ReadKind<ItemTemplateValue, item_template_rows::Trigging>;
template class ReadKind<ItemTemplateValue, item_template_rows::LastCreatedItem>;
template class ReadKind<ItemTemplateValue, item_template_rows::LastUsedItem>;
template class ReadKind<ItemTemplateValue, item_template_rows::LastGotInventoryItem>;
template class ReadKind<ItemTemplateValue, item_template_rows::LastGotInstanceItem>;
template class ReadKind<SkillTemplateValue, skill_template_rows::Trigging>;
template class ReadKind<SkillTemplateValue, skill_template_rows::LastLaunchSkill>;
template class ReadKind<SpellTemplateValue, spell_template_rows::Trigging>;
template class ReadKind<SpellTemplateValue, spell_template_rows::LastLaunchSpell>;

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
