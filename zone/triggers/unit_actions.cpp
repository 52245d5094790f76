/*
 * Carries out what event scripts do to units, from spawning and cloning to healing, buffs and
 * inventory. An action pairs reflected metadata with a text form for display and a DoAction that
 * evaluates its expression fields, checks the results and then calls the unit, the zone or the
 * script collection. Kinds that differ only in labels and the final call share a class template
 * filled by a small row struct; the others are written out. No DoAction here writes to its own
 * action's fields, so a run leaves nothing behind in the action. RegisterUnitActionKinds adds the
 * listed kinds to a code module.
 */
#include "zone/triggers/unit_actions.h"

#include <initializer_list>
#include <string>

#include "base/binding/desc_attributes.h"
#include "base/binding/type_of.h"
#include "base/lang/numeric.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_way_point.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/kind_type.h"
#include "zone/units/i_guard_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceUnit;
using unit_actions_detail::ForceByte;
using unit_actions_detail::Number;
using unit_actions_detail::Show;

namespace unit_actions_detail {

// Copies the pattern byte by byte and swaps a placeholder of exactly one digit for the part with
// that index. With the parts U and 5, "给({0})增加金钱({1})" becomes "给(U)增加金钱(5)". Inserted text is
// not scanned again, so a part that itself contains {0} stays as it is.
Str Show(const char* pattern, std::initializer_list<Str> parts) {
  std::string out;
  for (const char* p = pattern; *p != '\0'; ++p) {
    // The tests run left to right and stop at the first mismatch, so a brace at the end of the
    // pattern does not make the loop read past the terminating zero. {10} and {x} fail the test
    // and are copied literally.
    if (p[0] == '{' && p[1] >= '0' && p[1] <= '9' && p[2] == '}') {
      const size_t i = static_cast<size_t>(p[1] - '0');
      // An index without a part adds nothing, yet the placeholder still disappears: {2} with only
      // two parts leaves a gap in the text instead of failing.
      if (i < parts.size()) {
        const Str& part = parts.begin()[i];
        // A null Str counts as empty text; the check has to come before str() is called on the
        // part.
        if (!part.IsNull()) out += part.str();
      }
      // Two steps here and one from the loop header pass the three characters of the placeholder.
      p += 2;
      continue;
    }
    out += *p;
  }
  return Str(out);
}

// Lets plain integer fields such as template IDs go into Show, which takes Str parts only.
Str Number(int32_t value) {
  return Str(std::to_string(value));
}

}  // namespace unit_actions_detail

// --- Switching sibling scripts ---

namespace unit_action_rows {
// Row for GroupSwitchAction. Its kActive flag alone decides which call is made: a unit row and a
// scene row with the same flag run the same code and differ only in registered name, labels and
// the attribute put on EventName. The collection that gets switched comes from the adapter's
// Group(), not from the row.
struct UnitEventTriggerActive {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.UnitEventTriggerActive";
  static constexpr const char* kDesc = "激活单位事件触发器";
  static constexpr const char* kCategory = "单位触发器";
  static constexpr const char* kDisplay = "激活单位事件触发器({0})";
  static constexpr bool kActive = true;
  using NameAttribute = UnitEventIDAttribute;
};
struct UnitEventTriggerDeactive {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.UnitEventTriggerDeactive";
  static constexpr const char* kDesc = "关闭单位事件触发器";
  static constexpr const char* kCategory = "单位触发器";
  static constexpr const char* kDisplay = "关闭单位事件触发器({0})";
  static constexpr bool kActive = false;
  using NameAttribute = UnitEventIDAttribute;
};
struct EventTriggerActive {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.EventTriggerActive";
  static constexpr const char* kDesc = "激活场景事件触发器";
  static constexpr const char* kCategory = "场景触发器";
  static constexpr const char* kDisplay = "激活场景事件触发器({0})";
  static constexpr bool kActive = true;
  using NameAttribute = SceneEventIDAttribute;
};
struct EventTriggerDeactive {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.EventTriggerDeactive";
  static constexpr const char* kDesc = "关闭场景事件触发器";
  static constexpr const char* kCategory = "场景触发器";
  static constexpr const char* kDisplay = "关闭场景事件触发器({0})";
  static constexpr bool kActive = false;
  using NameAttribute = SceneEventIDAttribute;
};
}  // namespace unit_action_rows

template <class Row>
const CommonLang::TypeMeta& GroupSwitchAction<Row>::StaticType() {
  return KindType<GroupSwitchAction<Row>, AbstractAction>(
      Row::kFullName, [](CommonLang::TypeBuilder<GroupSwitchAction<Row>>& t) {
        // The extra template keyword is required because the type of t depends on Row; without it
        // the < after Attr would be parsed as a comparison.
        t.template Attr<DescAttribute>(Row::kDesc, Row::kCategory);
        t.Field("EventName", &GroupSwitchAction::EventName)
            .template Attr<DescAttribute>("事件触发器名字")
            .template Attr<typename Row::NameAttribute>();
      });
}

template <class Row>
Str GroupSwitchAction<Row>::ToString() const {
  return Show(Row::kDisplay, {EventName});
}

template <class Row>
void GroupSwitchAction<Row>::DoAction(EventTriggerAdapter& api, const EventArguments&) {
  IEventTriggerCollection* group = api.Group();
  // An adapter may have no script collection; the switch is then dropped without an error.
  if (group == nullptr) return;
  // kActive is a compile-time constant, so an instantiation always takes the same branch.
  if (Row::kActive)
    group->EventActive(EventName);
  else
    group->EventDeactive(EventName);
}

// The member functions are defined in this source, so other sources can link against these kinds
// only through explicit instantiations. They must stay below both the rows and the member
// definitions: the header merely forward-declares the rows, and an instantiation covers just the
// members already defined at that point.
template class GroupSwitchAction<unit_action_rows::UnitEventTriggerActive>;
template class GroupSwitchAction<unit_action_rows::UnitEventTriggerDeactive>;
template class GroupSwitchAction<unit_action_rows::EventTriggerActive>;
template class GroupSwitchAction<unit_action_rows::EventTriggerDeactive>;

// --- One call on one unit ---

namespace unit_action_rows {
// Row for UnitCallAction, which needs the texts and a static Do. Do takes a reference because
// DoAction has already ruled out a missing unit.
struct KillUnit {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.KillUnitAction";
  static constexpr const char* kDesc = "杀死单位";
  static constexpr const char* kDisplay = "杀死({0})";
  static void Do(InstanceUnit& unit) { unit.kill(nullptr, true, nullptr); }
};
// Takes the unit out through its parent and makes no call to kill, unlike the row above.
struct RemoveUnit {
  static constexpr const char* kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.RemoveUnitAction";
  static constexpr const char* kDesc = "直接移除单位";
  static constexpr const char* kDisplay = "直接移除({0})";
  static void Do(InstanceUnit& unit) { unit.Parent().RemoveObject(unit); }
};
struct CleanBuff {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.UnitCleanBuffAction";
  static constexpr const char* kDesc = "单位清除所有BUFF（Debuff）";
  static constexpr const char* kDisplay = "清理{0}所有的BUFF";
  // The string is the same one that UnitRemoveBuffAction passes to removeBuff.
  static void Do(InstanceUnit& unit) { unit.clearBuffs(Str("code")); }
};
}  // namespace unit_action_rows

template <class Row>
const CommonLang::TypeMeta& UnitCallAction<Row>::StaticType() {
  return KindType<UnitCallAction<Row>, AbstractAction>(
      Row::kFullName, [](CommonLang::TypeBuilder<UnitCallAction<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "单位");
        t.Field("Unit", &UnitCallAction::Unit).template Attr<DescAttribute>("单位");
      });
}

// A new action starts with a Trigging expression rather than a null Unit. The other constructors
// here give their unit expressions the same default.
template <class Row>
UnitCallAction<Row>::UnitCallAction() : Unit(New<UnitValue::Trigging>()) {}

template <class Row>
Str UnitCallAction<Row>::ToString() const {
  return Show(Row::kDisplay, {Text(Unit)});
}

template <class Row>
void UnitCallAction<Row>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // The last argument repeats the registered field name, as it does in the other Eval calls, so
  // renaming a field means changing both strings.
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  if (unit != nullptr) Row::Do(*unit);
}

template class UnitCallAction<unit_action_rows::KillUnit>;
template class UnitCallAction<unit_action_rows::RemoveUnit>;
template class UnitCallAction<unit_action_rows::CleanBuff>;

// --- Inventory calls with a count ---

namespace unit_action_rows {
// Row for InventoryCountAction. Do is reached only with a non-null item and a count above 0, which
// is why the two rows after this one can read item->ID without a test. Adding hands over the
// template itself, while dropping and using hand over only its ID.
struct AddInventoryItem {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddInventoryItemAction";
  static constexpr const char* kDesc = "给单位背包添加道具";
  static constexpr const char* kDisplay = "给({0})背包添加{2}个物品({1})";
  static void Do(InstanceUnit& unit, const Ref<ItemTemplate>& item, int32_t count) {
    unit.AddItemToEmptyInventory(item, count);
  }
};
struct DropInventoryItem {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.UnitDropInventoryItemAction";
  static constexpr const char* kDesc = "从单位背包丢弃道具";
  static constexpr const char* kDisplay = "从({0})背包丢弃{2}个物品({1})";
  static void Do(InstanceUnit& unit, const Ref<ItemTemplate>& item, int32_t count) {
    unit.DropInventoryItemByType(item->ID, count);
  }
};
struct UseInventoryItem {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.UnitUseInventoryItemAction";
  static constexpr const char* kDesc = "使用背包内的道具";
  static constexpr const char* kDisplay = "使用({0})背包内的{2}个道具({1})";
  static void Do(InstanceUnit& unit, const Ref<ItemTemplate>& item, int32_t count) {
    unit.UseInventoryItemByType(item->ID, count);
  }
};
}  // namespace unit_action_rows

template <class Row>
const CommonLang::TypeMeta& InventoryCountAction<Row>::StaticType() {
  return KindType<InventoryCountAction<Row>, AbstractAction>(
      Row::kFullName, [](CommonLang::TypeBuilder<InventoryCountAction<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "单位 - 背包");
        t.Field("Unit", &InventoryCountAction::Unit).template Attr<DescAttribute>("单位");
        t.Field("Item", &InventoryCountAction::Item).template Attr<DescAttribute>("物品");
        t.Field("Count", &InventoryCountAction::Count).template Attr<DescAttribute>("数量");
      });
}

template <class Row>
InventoryCountAction<Row>::InventoryCountAction()
    : Unit(New<UnitValue::Trigging>()),
      Item(New<ItemTemplateValue::Template>()),
      Count(New<IntegerValue::VALUE>(1)) {}

template <class Row>
Str InventoryCountAction<Row>::ToString() const {
  return Show(Row::kDisplay, {Text(Unit), Text(Item), Text(Count)});
}

template <class Row>
void InventoryCountAction<Row>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Separate statements fix the evaluation order; as arguments of a single call, the order would
  // be left to the compiler. Item goes first although Unit is the first registered field. Count is
  // evaluated even after a null item or unit, so leaving early would change what is drawn from the
  // zone's random source.
  const Ref<ItemTemplate> item = Eval(Item, api, args, "Item");
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  const int32_t count = Eval(Count, api, args, "Count");
  // A count of 0 or below does nothing. The default of 1 is also the smallest count that reaches
  // the row.
  if (item != nullptr && unit != nullptr && count > 0) Row::Do(*unit, item, count);
}

template class InventoryCountAction<unit_action_rows::AddInventoryItem>;
template class InventoryCountAction<unit_action_rows::DropInventoryItem>;
template class InventoryCountAction<unit_action_rows::UseInventoryItem>;

// --- AddUnitAction ---

CL_TYPE(AddUnitAction, "CommonAI.Zone.ZoneEditor.EventTrigger.AddUnitAction", AbstractAction) {
  t.Attr<DescAttribute>("添加单位", "单位");
  // The ID is a plain number; the attribute carries the UnitInfo metadata to tell which type of
  // template it refers to.
  t.Field("UnitTemplateID", &AddUnitAction::UnitTemplateID)
      .Attr<DescAttribute>("单位模板ID")
      .Attr<TemplateIDAttribute>(&CommonLang::TypeOf<UnitInfo>());
  t.Field("UnitLevel", &AddUnitAction::UnitLevel)
      .Attr<DescAttribute>("单位等级")
      .Attr<TemplateLevelAttribute>();
  t.Field("Force", &AddUnitAction::Force).Attr<DescAttribute>("单位阵营");
  t.Field("UnitName", &AddUnitAction::UnitName).Attr<DescAttribute>("用户定义名字(编辑器名字)");
  t.Field("Position", &AddUnitAction::Position).Attr<DescAttribute>("位置");
  t.Field("Direction", &AddUnitAction::Direction).Attr<DescAttribute>("朝向");
  t.Field("StartPoint", &AddUnitAction::StartPoint).Attr<DescAttribute>("开始寻路");
}

// StartPoint gets no default, and DoAction reads a null one as "no path", so a new action only
// places the unit. Until other expressions are set, that is with force 0 at (0, 0).
AddUnitAction::AddUnitAction()
    : Force(New<IntegerValue::VALUE>(0)), Position(New<PositionValue::VALUE>(0.0f, 0.0f)) {}

Str AddUnitAction::ToString() const {
  return Show("添加单位({0})到({1})", {Number(UnitTemplateID), Text(Position)});
}

void AddUnitAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<CommonLang::Vector::Vector2> pos = Eval(Position, api, args, "Position");
  // Without a position the action ends before Force is evaluated. Moving the Force line above this
  // test would add a possible random draw to runs that spawn nothing.
  if (pos == nullptr) return;
  // Values outside 0 to 255 are folded into that range: 300 becomes 44 and -1 becomes 255.
  const uint8_t force = ForceByte(Eval(Force, api, args, "Force"));
  InstanceUnit* unit = api.ZoneAPI()->AddUnit(UnitTemplateID, UnitName, force, UnitLevel, pos->X(),
                                              pos->Y(), Direction);
  // dynamic_cast of a null pointer gives null, so the one test below covers both an AddUnit that
  // returned nothing and a unit that is not a guard. A unit that is not a guard simply stays where
  // it was added.
  auto* guard = dynamic_cast<Instance::IGuardUnit*>(unit);
  if (guard == nullptr || StartPoint == nullptr) return;
  // Evaluated only after the spawn and only for a guard, so for other units the expression does
  // not run at all. GetValue is called on StartPoint directly, which is why the line above has to
  // test it for null.
  const Ref<Instance::InstanceFlag> flag = StartPoint->GetValue(api, args);
  if (flag != nullptr) guard->AttackTo(dynamic_cast<Instance::ZoneWayPoint*>(flag.get()));
}

// --- Money, buffs, items ---

CL_TYPE(UnitAddMoneyAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddMoneyAction",
        AbstractAction) {
  t.Attr<DescAttribute>("单位增加金钱", "单位");
  t.Field("Unit", &UnitAddMoneyAction::Unit).Attr<DescAttribute>("单位");
  t.Field("Money", &UnitAddMoneyAction::Money).Attr<DescAttribute>("金钱");
}

UnitAddMoneyAction::UnitAddMoneyAction()
    : Unit(New<UnitValue::Trigging>()), Money(New<IntegerValue::VALUE>(100)) {}

Str UnitAddMoneyAction::ToString() const {
  return Show("给({0})增加金钱({1})", {Text(Unit), Text(Money)});
}

void UnitAddMoneyAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Money comes before Unit, the reverse of the registered order, and Unit is evaluated even when
  // the amount turns out to be 0.
  const int32_t money = Eval(Money, api, args, "Money");
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // An amount of 0 skips the setter altogether. CurrentMoney without an argument reads the balance
  // and with one stores it. The sum goes through WrapAdd because overflow of a plain signed + is
  // undefined in C++. With a balance of 50 and an amount of -80, the setter receives -30; this
  // method applies no floor.
  if (money != 0 && unit != nullptr)
    unit->CurrentMoney(CommonLang::WrapAdd(unit->CurrentMoney(), money));
}

CL_TYPE(UnitAddBuffAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddBuffAction",
        AbstractAction) {
  t.Attr<DescAttribute>("给单位添加BUFF", "单位");
  t.Field("Unit", &UnitAddBuffAction::Unit).Attr<DescAttribute>("单位");
  // A plain number, unlike the Buff expression of UnitRemoveBuffAction, so the action adds the
  // same template on every run. DoAction passes the ID on as it is and leaves the lookup to the
  // unit.
  t.Field("BuffTemplateID", &UnitAddBuffAction::BuffTemplateID)
      .Attr<DescAttribute>("Buff模板ID")
      .Attr<TemplateIDAttribute>(&CommonLang::TypeOf<BuffTemplate>());
}

UnitAddBuffAction::UnitAddBuffAction() : Unit(New<UnitValue::Trigging>()) {}

Str UnitAddBuffAction::ToString() const {
  return Show("给({0})添加BUFF({1})", {Text(Unit), Number(BuffTemplateID)});
}

void UnitAddBuffAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  if (unit != nullptr) unit->AddBuff(BuffTemplateID);
}

CL_TYPE(UnitRemoveBuffAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitRemoveBuffAction",
        AbstractAction) {
  t.Attr<DescAttribute>("给单位删除BUFF", "单位");
  t.Field("Unit", &UnitRemoveBuffAction::Unit).Attr<DescAttribute>("单位");
  t.Field("Buff", &UnitRemoveBuffAction::Buff).Attr<DescAttribute>("Buff");
}

UnitRemoveBuffAction::UnitRemoveBuffAction()
    : Unit(New<UnitValue::Trigging>()), Buff(New<BuffTemplateValue::Template>()) {}

Str UnitRemoveBuffAction::ToString() const {
  return Show("给({0})删除BUFF({1})", {Text(Unit), Text(Buff)});
}

void UnitRemoveBuffAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Both expressions run before the test, so a missing unit does not spare the evaluation of Buff.
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  const Ref<BuffTemplate> buff = Eval(Buff, api, args, "Buff");
  // The evaluated template serves only to supply its ID; removal goes by that ID, not by a
  // particular buff instance.
  if (unit != nullptr && buff != nullptr) unit->removeBuff(buff->ID, Str("code"));
}

CL_TYPE(UnitUseItemAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitUseItemAction",
        AbstractAction) {
  t.Attr<DescAttribute>("单位直接使用物品", "单位");
  t.Field("Unit", &UnitUseItemAction::Unit).Attr<DescAttribute>("单位");
  t.Field("Item", &UnitUseItemAction::Item).Attr<DescAttribute>("物品");
}

UnitUseItemAction::UnitUseItemAction()
    : Unit(New<UnitValue::Trigging>()), Item(New<ItemTemplateValue::Template>()) {}

Str UnitUseItemAction::ToString() const {
  return Show("给({0})使用物品({1})", {Text(Unit), Text(Item)});
}

void UnitUseItemAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Item is evaluated ahead of Unit here, as in the inventory actions, while UnitRemoveBuffAction
  // takes Unit first. The orders are not interchangeable where expressions draw random numbers.
  const Ref<ItemTemplate> item = Eval(Item, api, args, "Item");
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // The unit appears twice, as the object that uses the item and as the argument beside it.
  if (item != nullptr && unit != nullptr) unit->UseItem(item, unit.get());
}

CL_TYPE(UnitClearInventoryItemAction,
        "CommonAI.Zone.ZoneEditor.EventTrigger.UnitClearInventoryItemAction", AbstractAction) {
  t.Attr<DescAttribute>("从单位背包清除道具", "单位 - 背包");
  t.Field("Unit", &UnitClearInventoryItemAction::Unit).Attr<DescAttribute>("单位");
  t.Field("Item", &UnitClearInventoryItemAction::Item).Attr<DescAttribute>("物品");
}

UnitClearInventoryItemAction::UnitClearInventoryItemAction()
    : Unit(New<UnitValue::Trigging>()), Item(New<ItemTemplateValue::Template>()) {}

Str UnitClearInventoryItemAction::ToString() const {
  return Show("从({0})背包清除物品({1})", {Text(Unit), Text(Item)});
}

void UnitClearInventoryItemAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<ItemTemplate> item = Eval(Item, api, args, "Item");
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // The call takes no count, so this kind does not fit the rows of InventoryCountAction, whose Do
  // expects one.
  if (item != nullptr && unit != nullptr) unit->ClearInventoryItemByType(item->ID);
}

// --- Spells, skills, triggers ---

CL_TYPE(UnitLaunchSpellAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitLaunchSpellAction",
        AbstractAction) {
  t.Attr<DescAttribute>("单位释放法术", "单位");
  t.Field("Unit", &UnitLaunchSpellAction::Unit).Attr<DescAttribute>("单位");
  t.Field("Spell", &UnitLaunchSpellAction::Spell).Attr<DescAttribute>("释放法术");
}

// The header only forward-declares LaunchSpell, so the default has to be built in this source,
// where the full type is known. The same holds for LaunchSkill in the next kind.
UnitLaunchSpellAction::UnitLaunchSpellAction()
    : Unit(New<UnitValue::Trigging>()), Spell(New<LaunchSpell>()) {}

Str UnitLaunchSpellAction::ToString() const {
  return Show("({0})释放法术({1})", {Text(Unit), Text(Spell)});
}

void UnitLaunchSpellAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // Spell is stored data, not an expression. No Eval call stands between the field and its use, so
  // it needs a null test of its own.
  if (unit == nullptr || Spell == nullptr) return;
  // The launch point is the unit's position at the moment the action runs.
  api.ZoneAPI()->unitLaunchSpell(*unit, Spell, unit->X(), unit->Y(), 0, nullptr);
}

CL_TYPE(UnitLaunchSkillAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitLaunchSkillAction",
        AbstractAction) {
  t.Attr<DescAttribute>("单位释放技能", "单位");
  t.Field("Unit", &UnitLaunchSkillAction::Unit).Attr<DescAttribute>("单位");
  t.Field("Skill", &UnitLaunchSkillAction::Skill).Attr<DescAttribute>("释放技能");
}

UnitLaunchSkillAction::UnitLaunchSkillAction()
    : Unit(New<UnitValue::Trigging>()), Skill(New<LaunchSkill>()) {}

Str UnitLaunchSkillAction::ToString() const {
  return Show("({0})释放技能({1})", {Text(Unit), Text(Skill)});
}

void UnitLaunchSkillAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  if (unit == nullptr || Skill == nullptr) return;
  // Only SkillID is taken from the record; the launch settings are those of a default-constructed
  // LaunchSkillParam.
  unit->launchSkill(Skill->SkillID, InstanceUnit::LaunchSkillParam());
}

CL_TYPE(UnitAddTriggerAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddTriggerAction",
        AbstractAction) {
  t.Attr<DescAttribute>("给单位添加被动触发", "单位");
  t.Field("Unit", &UnitAddTriggerAction::Unit).Attr<DescAttribute>("单位");
  // Works like BuffTemplateID in UnitAddBuffAction: a fixed number, tied by its attribute to
  // UnitTriggerTemplate and handed to the unit unchanged.
  t.Field("TriggerTemplateID", &UnitAddTriggerAction::TriggerTemplateID)
      .Attr<DescAttribute>("UnitTrigger模板ID")
      .Attr<TemplateIDAttribute>(&CommonLang::TypeOf<UnitTriggerTemplate>());
}

UnitAddTriggerAction::UnitAddTriggerAction() : Unit(New<UnitValue::Trigging>()) {}

Str UnitAddTriggerAction::ToString() const {
  return Show("给({0})添加被动触发({1})", {Text(Unit), Number(TriggerTemplateID)});
}

void UnitAddTriggerAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  if (unit != nullptr) unit->addTrigger(TriggerTemplateID);
}

// --- HP, moves, pauses ---

CL_TYPE(UnitAddHPAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddHPAction", AbstractAction) {
  t.Attr<DescAttribute>("单位添加HP", "单位");
  t.Field("Unit", &UnitAddHPAction::Unit).Attr<DescAttribute>("单位");
  t.Field("AddHP", &UnitAddHPAction::AddHP).Attr<DescAttribute>("增加HP");
}

UnitAddHPAction::UnitAddHPAction()
    : Unit(New<UnitValue::Trigging>()), AddHP(New<IntegerValue::VALUE>(10)) {}

Str UnitAddHPAction::ToString() const {
  return Show("给({0})添加({1})HP", {Text(Unit), Text(AddHP)});
}

void UnitAddHPAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // Returning here keeps AddHP from being evaluated when there is no unit, whereas
  // UnitAddHPPctAction evaluates its amount in any case. Giving both the same shape would change
  // the random draws of one of them.
  if (unit == nullptr) return;
  // Widening from 32 to 64 bits keeps the sign, so -10 arrives as -10 and takes HP away.
  unit->AddHP(static_cast<int64_t>(Eval(AddHP, api, args, "AddHP")));
}

CL_TYPE(UnitAddHPPctAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitAddHPPctAction",
        AbstractAction) {
  t.Attr<DescAttribute>("单位添加HP百分比", "单位");
  t.Field("Unit", &UnitAddHPPctAction::Unit).Attr<DescAttribute>("单位");
  t.Field("AddHPPct", &UnitAddHPPctAction::AddHPPct).Attr<DescAttribute>("增加HP百分比");
}

// The amount is in percent, not a fraction: 20.0 stands for 20%, as the % sign after the value in
// ToString shows, and DoAction passes it on without scaling.
UnitAddHPPctAction::UnitAddHPPctAction()
    : Unit(New<UnitValue::Trigging>()), AddHPPct(New<RealValue::VALUE>(20.0f)) {}

Str UnitAddHPPctAction::ToString() const {
  return Show("给({0})添加({1})%HP", {Text(Unit), Text(AddHPPct)});
}

void UnitAddHPPctAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  const float pct = Eval(AddHPPct, api, args, "AddHPPct");
  if (unit != nullptr) unit->AddHP_Pct(pct, unit.get());
}

CL_TYPE(UnitTransportAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitTransportAction",
        AbstractAction) {
  t.Attr<DescAttribute>("单位传送", "单位");
  t.Field("Unit", &UnitTransportAction::Unit).Attr<DescAttribute>("单位");
  t.Field("Pos", &UnitTransportAction::Pos).Attr<DescAttribute>("位置");
}

UnitTransportAction::UnitTransportAction()
    : Unit(New<UnitValue::Trigging>()), Pos(New<PositionValue::VALUE>(0.0f, 0.0f)) {}

Str UnitTransportAction::ToString() const {
  return Show("{0}传送到{1}", {Text(Unit), Text(Pos)});
}

void UnitTransportAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // Evaluated even when no unit was found; the move itself needs both results.
  const Ref<CommonLang::Vector::Vector2> pos = Eval(Pos, api, args, "Pos");
  if (unit != nullptr && pos != nullptr) unit->transport(pos->X(), pos->Y());
}

CL_TYPE(UnitPauseAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitPauseAction", AbstractAction) {
  t.Attr<DescAttribute>("单位暂停/继续逻辑", "单位");
  t.Field("Unit", &UnitPauseAction::Unit).Attr<DescAttribute>("单位");
  t.Field("Pause", &UnitPauseAction::Pause).Attr<DescAttribute>("暂停/继续");
  t.Field("PauseTimeMS", &UnitPauseAction::PauseTimeMS).Attr<DescAttribute>("暂停时长（毫秒）");
}

// Unless changed, the action pauses the unit and passes a duration of 0.
UnitPauseAction::UnitPauseAction()
    : Unit(New<UnitValue::Trigging>()),
      Pause(New<BooleanValue::VALUE>(true)),
      PauseTimeMS(New<IntegerValue::VALUE>(0)) {}

Str UnitPauseAction::ToString() const {
  // The duration is left out of the text, so two actions that differ only in PauseTimeMS read the
  // same.
  return Show("{0}.暂停逻辑={1}", {Text(Unit), Text(Pause)});
}

void UnitPauseAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  const bool pause = Eval(Pause, api, args, "Pause");
  // The duration is evaluated and passed along even when Pause yields false, so an action that
  // resumes a unit still runs this expression.
  const int32_t timeMS = Eval(PauseTimeMS, api, args, "PauseTimeMS");
  if (unit != nullptr) unit->Pause(pause, timeMS);
}

CL_TYPE(CloneUnitAction, "CommonAI.Zone.ZoneEditor.EventTrigger.CloneUnitAction", AbstractAction) {
  t.Attr<DescAttribute>("克隆单位", "单位");
  t.Field("SrcUnit", &CloneUnitAction::SrcUnit).Attr<DescAttribute>("克隆原始体");
  t.Field("NewType", &CloneUnitAction::NewType).Attr<DescAttribute>("克隆单位类型");
  t.Field("NewName", &CloneUnitAction::NewName).Attr<DescAttribute>("克隆单位名字");
  t.Field("NewForce", &CloneUnitAction::NewForce).Attr<DescAttribute>("克隆单位阵营");
  t.Field("NewLevel", &CloneUnitAction::NewLevel).Attr<DescAttribute>("克隆单位等级");
  t.Field("Position", &CloneUnitAction::Position).Attr<DescAttribute>("位置");
}

// Force and level are not inherited from the source: both are 0 unless the script sets them.
// Facing and visible data, by contrast, have no field here and are taken from the source in
// DoAction.
CloneUnitAction::CloneUnitAction()
    : SrcUnit(New<UnitValue::Trigging>()),
      NewForce(New<IntegerValue::VALUE>(0)),
      Position(New<PositionValue::VALUE>(0.0f, 0.0f)) {}

Str CloneUnitAction::ToString() const {
  return Show("克隆单位({0})到({1})", {Text(SrcUnit), NewName});
}

void CloneUnitAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Position goes before SrcUnit although it is the last registered field. Both are evaluated
  // before the null test, so a missing position does not skip SrcUnit.
  const Ref<CommonLang::Vector::Vector2> pos = Eval(Position, api, args, "Position");
  const Ref<InstanceUnit> src = Eval(SrcUnit, api, args, "SrcUnit");
  if (pos == nullptr || src == nullptr) return;
  // The new type is written to a copy of the template. Setting UType on src->Info() itself would
  // change the record the source unit is using.
  const Ref<UnitInfo> info = src->Info()->CloneUnitInfo();
  info->UType = NewType;
  // Evaluated only once both the position and the source are known. The same 8-bit folding applies
  // as in AddUnitAction, so 256 becomes force 0.
  const uint8_t force = ForceByte(Eval(NewForce, api, args, "NewForce"));
  // Takes the template object itself, where AddUnitAction passes an ID to AddUnit; an ID could not
  // carry the UType changed above.
  InstanceUnit* unit = api.ZoneAPI()->AddZoneUnit(info, NewName, force, NewLevel, pos->X(),
                                                  pos->Y(), src->Direction(), nullptr);
  // Visible data can be set only after the unit has been created, and only if the zone did return
  // one.
  if (unit != nullptr) unit->SetVisibleInfo(src->VisibleInfo());
}

CL_TYPE(UnitEscapeAction, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitEscapeAction",
        AbstractAction) {
  t.Attr<DescAttribute>("单位开始逃跑", "单位");
  t.Field("SrcUnit", &UnitEscapeAction::SrcUnit).Attr<DescAttribute>("单位");
  t.Field("KeepTimeMS", &UnitEscapeAction::KeepTimeMS).Attr<DescAttribute>("持续时间（ms）");
  t.Field("EscapeDistance", &UnitEscapeAction::EscapeDistance).Attr<DescAttribute>("逃跑距离");
}

// The default escape lasts 10000 ms, that is 10 seconds, with a distance of 20.
UnitEscapeAction::UnitEscapeAction()
    : SrcUnit(New<UnitValue::Trigging>()),
      KeepTimeMS(New<IntegerValue::VALUE>(10000)),
      EscapeDistance(New<RealValue::VALUE>(20.0f)) {}

Str UnitEscapeAction::ToString() const {
  return Show("单位({0})开始逃跑", {Text(SrcUnit)});
}

void UnitEscapeAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(SrcUnit, api, args, "SrcUnit");
  if (unit == nullptr) return;
  // Distance is evaluated before time, the reverse of both the registered order and the parameter
  // order of startEscape. Putting the two Eval calls straight into the call would give up this
  // order. Neither of them runs without a unit.
  const float distance = Eval(EscapeDistance, api, args, "EscapeDistance");
  const int32_t timeMS = Eval(KeepTimeMS, api, args, "KeepTimeMS");
  unit->startEscape(timeMS, distance);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// The single entry point for the unit actions. The aliases in the list name concrete template
// instances, so each row-based kind has to be listed separately, and defining a new kind above
// does not register it by itself.
void RegisterUnitActionKinds(CommonLang::CodeModule& module) {
  module.Add<UnitEventTriggerActive, UnitEventTriggerDeactive, AddUnitAction, UnitAddMoneyAction,
             KillUnitAction, RemoveUnitAction, UnitAddBuffAction, UnitRemoveBuffAction,
             UnitUseItemAction, UnitAddInventoryItemAction, UnitDropInventoryItemAction,
             UnitClearInventoryItemAction, UnitUseInventoryItemAction, UnitLaunchSpellAction,
             UnitLaunchSkillAction, UnitAddTriggerAction, UnitAddHPAction, UnitAddHPPctAction,
             UnitCleanBuffAction, UnitTransportAction, UnitPauseAction, CloneUnitAction,
             UnitEscapeAction>();
  // Adds the scene-side kinds to the same module, so a caller does not have to register them in a
  // second step.
  unit_actions_detail::RegisterZoneKinds(module);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
