/*
 * Shows one unit's name and bars through BattleScreenWrapperPort, which supplies the values.
 * SetUnitDE writes the name once and fills the bars; Update then refreshes only the bars while a
 * unit is held.
 */
#include "battle_flow/screens/item_battle_unit.h"

#include "battle_flow/screens/battle_screen_wrapper_port.h"
#include "battle_flow/screens/screen_controls_internal.h"
#include "config/lang_text.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void Item_BattleUnit::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<Item_BattleUnit, Platform::Engine::Behaviour>("Item_BattleUnit", "Game.Battle.Item_BattleUnit");
}

void Item_BattleUnit::Awake() { FindChildren(); }

// A template's children may come after its root's creation step.
void Item_BattleUnit::Start() {
  if (!HasChildren()) FindChildren();
}

// One missing control makes this false, and the callers then look all four up again.
bool Item_BattleUnit::HasChildren() const { return _iconImg && _nameText && _hpSlider && _mpSlider; }

void Item_BattleUnit::FindChildren() {
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  _iconImg = BattleScreens::ControlAt<Platform::Engine::Image>(root, "IconImg");
  _nameText = BattleScreens::ControlAt<LangText>(root, "NameText");
  _hpSlider = BattleScreens::ControlAt<Platform::Engine::Slider>(root, "HPSlider");
  _mpSlider = BattleScreens::ControlAt<Platform::Engine::Slider>(root, "MPSlider");
  // Starting values until a unit is set: HP full, MP empty. A repeated lookup writes them again,
  // so SetUnitDE searches before it fills the bars.
  if (_hpSlider) _hpSlider->SetValue(1);
  if (_mpSlider) _mpSlider->SetValue(0);
}

bool Item_BattleUnit::Visible() const { return GetSceneObject().ActiveSelf(); }

void Item_BattleUnit::Visible(bool value) {
  GetSceneObject().SetActive(value);
  // Dropping the unit also stops Update's refresh; after showing the item again, SetUnitDE must be
  // called anew.
  if (!value) UnitDE = nullptr;
}

void Item_BattleUnit::SetUnitDE(const std::shared_ptr<::UnitDE>& unitDE) {
  if (!HasChildren()) FindChildren();
  UnitDE = unitDE;
  // A null unit ends the refresh and leaves the last name and bars in place.
  if (UnitDE == nullptr) return;
  if (_nameText) _nameText->SetText(BattleScreenWrapperPort::Unit(*UnitDE).name);
  FollowUnit();
}

void Item_BattleUnit::Update() {
  if (UnitDE != nullptr) FollowUnit();
}

// Requires a set unit, since it dereferences UnitDE unchecked; both callers test it first.
void Item_BattleUnit::FollowUnit() {
  if (_hpSlider) _hpSlider->SetValue(BattleScreenWrapperPort::HPPercent(*UnitDE));
  if (_mpSlider) _mpSlider->SetValue(BattleScreenWrapperPort::MPPercent(*UnitDE));
}
