/*
 * Drives two kinds of tab from the state of an engine toggle. Both seed toggleIsOn at creation,
 * listen for changes and let CheckToggleIsOn turn the state into colour and effects. Item_Toggle
 * is also driven from outside: SetData stores the value and callback, InitSelect picks the initial
 * state by that value, and InitListener reports clicks. The two differ in how they hide effects:
 * Item_Toggle shrinks them and keeps them for reuse, while ToggleExpandComp destroys them and
 * plays new ones on the next show.
 */
#include "ui/widgets/item_toggle.h"

#include "ui/widgets/toggle_helper.h"

#include "anim/effects/client_effect_res_pool.h"
#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "game_utils/particels_order_set.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/audio/audio_manager.h"
#include "ui/widgets/item_badges.h"
#include "ui/widgets/tab_select_effects.h"
#include "ui/widgets/toggle_helper.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Transform;

// A missing child gives an empty handle instead of failing, so a tab may lack parts; code that
// uses the result has to test it.
template <class T>
Handle<T> TabToggleAt(const Transform& root, std::string_view path) {
  const Handle<Transform> at = TabSelectEffects::FindPath(root, path);
  return at ? at->GetSceneObject().GetComponent<T>() : Handle<T>();
}

}  // namespace

// --- Item_Toggle

void Item_Toggle::InitTransform() {
  const Transform& root = GetTransform();
  selfToggle = TabToggleAt<Platform::Engine::Toggle>(root, "Toggle");
  _bgImg = TabToggleAt<Platform::Engine::Image>(root, "Toggle/Background");
  _unselectIconImg = TabToggleAt<Platform::Engine::Image>(root, "Toggle/Background/UnselectIcon");
  _selectIconImg = TabToggleAt<Platform::Engine::Image>(root, "Toggle/Background/Checkmark");
  _selectIconSprite = TabToggleAt<Platform::Engine::SpriteRenderer>(root, "Toggle/Background/Checkmark");
  normalTxt = TabToggleAt<LangText>(root, "Toggle/normal");
  selectTxt = TabToggleAt<LangText>(root, "Toggle/selected");
  const Handle<Transform> toggleTrans = TabSelectEffects::FindPath(root, "Toggle");
  toggleHelper = toggleTrans ? toggleTrans->GetSceneObject().GetComponent<ToggleHelper>() : Handle<ToggleHelper>();
  _selectEffectParent = TabSelectEffects::FindPath(root, "Toggle/SelectEffect");
}

// Lets the public methods work before OnCreate has run. selfToggle marks the search as done, so a
// tab without a "Toggle" child searches again on each call.
void Item_Toggle::EnsureTransform() {
  if (!selfToggle) InitTransform();
}

void Item_Toggle::OnCreate() {
  InitTransform();
  // Without both parts no listener is added here and the starting state is not painted; SetData,
  // InitSelect and InitListener still work on whatever parts exist.
  if (!_selectEffectParent || !selfToggle) return;
  // Read before the listener is added, so that a notification repeating the current state is
  // dropped and only real changes reach CheckToggleIsOn.
  toggleIsOn = selfToggle->GetIsOn();
  Handle<Item_Toggle> self = Platform::Engine::HandleOf(this);
  selfToggle->OnValueChanged().AddListener([self](bool isOn) {
    if (!self || isOn == self->toggleIsOn) return;
    self->toggleIsOn = isOn;
    self->CheckToggleIsOn();
  });
  // The listener reports changes only, so the starting state has to be applied once by hand.
  CheckToggleIsOn();
}

void Item_Toggle::CheckToggleIsOn() {
  const bool on = selfToggle && selfToggle->GetIsOn();
  if (on)
    ShowSelectEffect();
  else
    HideSelectEffect();
  // Only parent tabs are tinted; a child tab keeps the colour its background already has.
  if (toggleType == 0 && _bgImg)
    _bgImg->SetColor(Fun::GetColor(on ? TabSelectEffects::kOnColor : TabSelectEffects::kOffColor));
}

void Item_Toggle::ShowSelectEffect() {
  if (toggleType == 1) {
    // The effect is made once and then reused. The scale is set on both routes, because a reused
    // effect was left at 0 by HideSelectEffect.
    if (!TabSelectEffects::Alive(effectComp_3)) effectComp_3 = TabSelectEffects::Play(TabSelectEffects::kChildTab, _selectEffectParent);
    TabSelectEffects::Scale(effectComp_3, TabSelectEffects::kChildTabScale);
    return;
  }
  // A toggleType other than 0 or 1 has no effects, here or in HideSelectEffect.
  if (toggleType != 0) return;
  if (TabSelectEffects::Alive(effectComp_1)) {
    TabSelectEffects::Scale(effectComp_1, 1);
    // Both effects were shrunk together, so both come back together.
    TabSelectEffects::Scale(effectComp_2, 1);
    return;
  }
  if (!_selectEffectParent) return;
  effectComp_1 =
      TabSelectEffects::PlayOrdered(TabSelectEffects::kSelect, _selectEffectParent, EffectOrder_1, particelsOrderSet_1);
  // Reached when the first effect had to be made anew. The second may have outlived it at scale 0,
  // in which case it is enlarged rather than played a second time.
  if (TabSelectEffects::Alive(effectComp_2)) {
    TabSelectEffects::Scale(effectComp_2, 1);
  } else {
    effectComp_2 = TabSelectEffects::PlayOrdered(TabSelectEffects::kIcon, _selectEffectParent, EffectOrder_2,
                                                 particelsOrderSet_2, &TabSelectEffects::kIconPosition);
  }
}

// Also runs for tabs whose effects were never played, such as one that starts off, so Scale gets
// handles here that have not been tested with Alive.
void Item_Toggle::HideSelectEffect() {
  if (toggleType == 1) {
    TabSelectEffects::Scale(effectComp_3, 0);
  } else if (toggleType == 0) {
    TabSelectEffects::Scale(effectComp_1, 0);
    TabSelectEffects::Scale(effectComp_2, 0);
  }
}

void Item_Toggle::SetData(const CommonLang::Str& bgSprite, const CommonLang::Str& markSprite,
                          const CommonLang::Str& content, int32_t value, SelectCallback callback,
                          int32_t /*selectValue*/, int64_t startTime_, int64_t endTime_, bool checkTime_) {
  startTime = startTime_;
  endTime = endTime_;
  checkTime = checkTime_;
  EnsureTransform();
  selectCallback = std::move(callback);
  // InitSelect compares against this value and the click listener hands it to selectCallback. Call
  // SetData before InitSelect: until then the value is 0, and InitSelect(0) would switch an
  // unfilled tab on.
  dataVaue = value;
  if (!bgSprite.IsNullOrEmpty() && _unselectIconImg) {
    ItemWidgetsSetSprite(_unselectIconImg.Get(), LoadSprite(bgSprite.view()));
    // Has to follow the sprite change, since the native size is that of the sprite now shown.
    _unselectIconImg->SetNativeSize();
  }
  if (!markSprite.IsNullOrEmpty()) {
    const SpritePtr sprite = LoadSprite(markSprite.view());
    if (_selectIconImg) {
      ItemWidgetsSetSprite(_selectIconImg.Get(), sprite);
      _selectIconImg->SetNativeSize();
    }
    // The checkmark may be drawn by an Image or by a SpriteRenderer. The renderer takes a sprite
    // by name, and a sprite that failed to load becomes an empty name.
    if (_selectIconSprite) _selectIconSprite->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  }
  if (normalTxt) normalTxt->SetText(content);
  if (selectTxt) selectTxt->SetText(content);
}

void Item_Toggle::InitSelect(int32_t selectedValue) {
  EnsureTransform();
  const bool on = selectedValue == dataVaue;
  if (selfToggle) selfToggle->SetIsOn(on);
  if (ToggleHelper* helper = toggleHelper.Get()) helper->OnChange(on);
  // The effect is set directly instead of through the toggle's listeners, so it is right even when
  // the toggle already had this state or has no listener.
  if (!_selectEffectParent) return;
  if (on)
    ShowSelectEffect();
  else
    HideSelectEffect();
}

void Item_Toggle::AddListener(bool canClick) {
  EnsureTransform();
  // Blocking a tab leaves listeners added earlier in place; only RemoveListener takes them off.
  if (selfToggle) selfToggle->SetInteractable(canClick);
  Fun::SetTransformGray(GetSceneObject(), !canClick, false, false, true);
  if (canClick) InitListener();
}

// Each call stacks another listener: after two calls one selection plays the sound twice and runs
// selectCallback twice. Call RemoveListener first when setting up a tab again.
void Item_Toggle::InitListener() {
  EnsureTransform();
  if (!selfToggle) return;
  Handle<Item_Toggle> self = Platform::Engine::HandleOf(this);
  selfToggle->OnValueChanged().AddListener([self](bool isOn) {
    if (!self) return;
    // Plays on every notification, for switching off as well as on.
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(kClickSound);
    if (!isOn) {
      self->HideSelectEffect();
      return;
    }
    if (self->selectCallback) self->selectCallback(self->dataVaue);
    // Tested again because the callback may have destroyed this tab.
    if (self) self->ShowSelectEffect();
  });
  if (ToggleHelper* helper = toggleHelper.Get()) helper->ResetListener();
}

// Afterwards CheckToggleIsOn no longer runs on changes. A later InitListener brings back the
// effects, but it does not touch the background colour.
void Item_Toggle::RemoveListener() {
  EnsureTransform();
  if (selfToggle) selfToggle->OnValueChanged().RemoveAllListeners();
}

void Item_Toggle::BindGroup(const Handle<Platform::Engine::ToggleGroup>& group) {
  EnsureTransform();
  if (group && selfToggle) selfToggle->SetGroup(group);
}

void Item_Toggle::Dispose() {
  UIBase::Dispose();
  HideSelectEffect();
}

// --- ToggleExpandComp

void ToggleExpandComp::OnCreate() {
  LifecycleComp::OnCreate();
  const Transform& root = GetTransform();
  _toggle = GetSceneObject().GetComponent<Platform::Engine::Toggle>();
  _bgImg = TabToggleAt<Platform::Engine::Image>(root, "Container/Background");
  _unselectIconImg = TabToggleAt<Platform::Engine::Image>(root, "Container/Background/UnselectIcon");
  _selectIconImg = TabToggleAt<Platform::Engine::Image>(root, "Container/Background/Checkmark");
  _valueText = TabToggleAt<LangText>(root, "Container/Text");
  _selectEffectParent = TabSelectEffects::FindPath(root, "Container/SelectEffect");
  if (Platform::Engine::Image* bg = _bgImg.Get()) {
    bg->SetNativeSize();
    // Has to come after SetNativeSize, which would otherwise replace the fixed size.
    if (Platform::Engine::RectTransform* rect = bg->GetRectTransform()) rect->SetSizeDelta({kBgWidth, kBgHeight});
    bg->GetTransform().SetLocalScale({1, 1, 1});
  }
  if (_unselectIconImg) _unselectIconImg->SetNativeSize();
  if (Platform::Engine::Image* mark = _selectIconImg.Get()) {
    mark->GetTransform().SetLocalScale({kCheckmarkScale, kCheckmarkScale, kCheckmarkScale});
    mark->SetNativeSize();
  }
  // The sizes and scales above apply even without a toggle; only following its state is skipped.
  if (!_toggle) return;
  toggleIsOn = _toggle->GetIsOn();
  Handle<ToggleExpandComp> self = Platform::Engine::HandleOf(this);
  _toggle->OnValueChanged().AddListener([self](bool isOn) {
    if (!self || isOn == self->toggleIsOn) return;
    self->toggleIsOn = isOn;
    self->CheckToggleIsOn();
  });
  CheckToggleIsOn();
}

void ToggleExpandComp::CheckToggleIsOn() {
  const bool on = _toggle && _toggle->GetIsOn();
  if (Platform::Engine::Image* icon = _unselectIconImg.Get()) {
    // The unselected icon is hidden by scale 0 while the tab is on and returns at 1.2 when it goes
    // off.
    const float scale = on ? 0 : kUnselectedIconScale;
    icon->GetTransform().SetLocalScale({scale, scale, scale});
  }
  if (on)
    ShowSelectEffect();
  else
    HideSelectEffect();
  if (_bgImg) _bgImg->SetColor(Fun::GetColor(on ? TabSelectEffects::kOnColor : TabSelectEffects::kOffColor));
}

void ToggleExpandComp::ShowSelectEffect() {
  // HideSelectEffect destroys rather than shrinks, so a living effect is already at full size and
  // needs no rescaling.
  if (TabSelectEffects::Alive(effectComp_1)) return;
  effectComp_1 =
      TabSelectEffects::PlayOrdered(TabSelectEffects::kSelect, _selectEffectParent, EffectOrder_1, particelsOrderSet_1);
  if (!TabSelectEffects::Alive(effectComp_2))
    effectComp_2 = TabSelectEffects::PlayOrdered(TabSelectEffects::kIcon, _selectEffectParent, EffectOrder_2,
                                                 particelsOrderSet_2, &TabSelectEffects::kIconPosition);
}

// Both handles are cleared even when there is no pool or the effect is already dead, so the next
// ShowSelectEffect starts afresh.
void ToggleExpandComp::HideSelectEffect() {
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  for (EffectCompHandle* effect : {&effectComp_1, &effectComp_2}) {
    if (pool != nullptr && TabSelectEffects::Alive(*effect)) pool->DestroyEffectComp(*effect);
    *effect = nullptr;
  }
}

void ToggleExpandComp::Dispose() {
  LifecycleComp::Dispose();
  HideSelectEffect();
}
