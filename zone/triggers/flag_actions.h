#pragma once

// Flag, region, area and item actions.
// - FlagOpenAction / FlagCloseAction: switch a flag (invisible walls
//   included) on or off; the flag reports only a change (or its first
//   switch ever).
// - FlagTagAction: sets a flag's tag; the flag tells clients only when the
//   tag differs.
// - WhenUnit{Enter,Leave}{Region,Area}OnceDo: run Action once, the next
//   time the unit enters (leaves) the region or area, with the arguments
//   as they were at registration plus TriggingFlag and TriggingUnit. The
//   listener stays with the region or area, not with the script: it holds
//   the script and its action weakly and does nothing once the script is
//   disposed or released.
// - AddItemAction / RemoveItemAction: put an item into the zone, take one
//   out.
// - EveryRangedItemDoAction / EveryItemInRegionDoAction: run Action for
//   every item inside a circle or a region, over the items found before
//   the first run; items the action adds or removes do not change the
//   walk.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class FlagValue;
class UnitValue;
class StringValue;
class IntegerValue;
class RealValue;
class PositionValue;
class ItemValue;

// Sets the flag's Enable state to the row's value.
template <class Row>
class FlagEnableAction : public AbstractAction {
  CL_REFLECT(FlagEnableAction)
  FlagEnableAction();

  CommonLang::Ref<FlagValue> Flag;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

namespace flag_action_rows {
struct FlagOpenAction;
struct FlagCloseAction;
struct WhenUnitEnterRegionOnceDo;
struct WhenUnitLeaveRegionOnceDo;
struct WhenUnitEnterAreaOnceDo;
struct WhenUnitLeaveAreaOnceDo;
}  // namespace flag_action_rows

using FlagOpenAction = FlagEnableAction<flag_action_rows::FlagOpenAction>;
using FlagCloseAction = FlagEnableAction<flag_action_rows::FlagCloseAction>;

class FlagTagAction : public AbstractAction {
  CL_REFLECT(FlagTagAction)
  FlagTagAction();

  CommonLang::Ref<FlagValue> Flag;
  CommonLang::Ref<StringValue> Tag;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

// The one-shot region and area actions; the row names the flag class,
// the crossing and the stored name of the flag field ("Region", "Area").
template <class Row>
class UnitOnceDoAction : public AbstractAction {
  CL_REFLECT(UnitOnceDoAction)
  UnitOnceDoAction();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<FlagValue> Flag;
  CommonLang::Ref<AbstractAction> Action;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

using WhenUnitEnterRegionOnceDo = UnitOnceDoAction<flag_action_rows::WhenUnitEnterRegionOnceDo>;
using WhenUnitLeaveRegionOnceDo = UnitOnceDoAction<flag_action_rows::WhenUnitLeaveRegionOnceDo>;
using WhenUnitEnterAreaOnceDo = UnitOnceDoAction<flag_action_rows::WhenUnitEnterAreaOnceDo>;
using WhenUnitLeaveAreaOnceDo = UnitOnceDoAction<flag_action_rows::WhenUnitLeaveAreaOnceDo>;

// Adds an item of template ItemTemplateID; nothing when the position
// yields nothing or the store lacks the template.
class AddItemAction : public AbstractAction {
  CL_REFLECT(AddItemAction)
  AddItemAction();

  int32_t ItemTemplateID = 0;
  CommonLang::Str Name;
  CommonLang::Ref<IntegerValue> TargetForce;
  CommonLang::Ref<PositionValue> Position;
  CommonLang::Ref<RealValue> Direction;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class RemoveItemAction : public AbstractAction {
  CL_REFLECT(RemoveItemAction)
  RemoveItemAction();

  CommonLang::Ref<ItemValue> Item;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

// Items whose position lies in the circle (boundary included).
class EveryRangedItemDoAction : public AbstractAction {
  CL_REFLECT(EveryRangedItemDoAction)
  EveryRangedItemDoAction();

  CommonLang::Ref<PositionValue> Position;
  float Range = 10;
  CommonLang::Ref<AbstractAction> Action;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class EveryItemInRegionDoAction : public AbstractAction {
  CL_REFLECT(EveryItemInRegionDoAction)
  EveryItemInRegionDoAction();

  CommonLang::Ref<FlagValue> Region;
  CommonLang::Ref<AbstractAction> Action;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
