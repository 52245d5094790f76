/*
 * Drives the bar over a battle unit: its health with a trailing slide, its energy or skill
 * cooldown, a one-shot flash and its buff icons. SetPosition ties the bar to a render unit and
 * that unit's view; until then Update does nothing. AppendBuff and RemoveBuff queue ids, and
 * Update later works the queues off through the view's icon pool, which hands icons over by
 * AppendBuffState. allShowBuffs holds the wanted buffs, allShowBuffState the icons in hand and
 * buffStateOrders their places, so a change to one has to be matched in the others.
 */
#include "battle_view/ui_unit_hp_sp.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/lang/exceptions.h"
#include "battle_flow/battle_main.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/buff_de.h"
#include "battle_view/map_render_unit.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/ui_buff_state.h"
#include "battle_view/unit_de.h"
#include "game_utils/fun.h"
#include "game_utils/particels_order_set.h"
#include "platform/assets/asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

namespace {

// Bar lift per unit of body height, at the view's object scale; the map
// kind's scale stands in for its view's until that view exists.
float HeightFactor(const BaseRenderUnit& unit) {
  if (dynamic_cast<const MapRenderUnit*>(&unit) != nullptr) return 50 * (MapRenderUnit::ScaleObject / 0.06f);
  // At a ScaleObject of 0.06 the factor is the plain 60, so a body 2.5 high lifts the bar by 150;
  // half that scale halves the lift.
  return 60 * (NormalBattleObject::ScaleObject / 0.06f);
}

// The descendant at the '/'-separated `path`; empty when a step is missing.
Handle<Transform> FindPath(const Transform& root, std::string_view path) {
  // Goes down one name at a time: "SliderHP/Image" finds SliderHP under the root, then Image under
  // SliderHP. An empty path gives an empty handle, not the root.
  const Transform* at = &root;
  Handle<Transform> found;
  while (!path.empty()) {
    const size_t cut = path.find('/');
    found = at->Find(path.substr(0, cut));
    if (!found) return {};
    at = found.Get();
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return found;
}

template <class T>
Handle<T> FindComponent(const Transform& root, std::string_view path) {
  const Handle<Transform> t = FindPath(root, path);
  return t ? t->GetSceneObject().GetComponent<T>() : Handle<T>();
}

template <class T>
void SetActive(const Handle<T>& component, bool active) {
  // Switches the part's whole scene object, children included, and not just the component. A
  // missing part is passed over.
  if (T* c = component.Get()) c->GetSceneObject().SetActive(active);
}

void SetSize(const Handle<RectTransform>& rect, Vector2 size) {
  if (RectTransform* r = rect.Get()) r->SetSizeDelta(size);
}

void SetValue(const Handle<Platform::Engine::Slider>& slider, float value) {
  if (Platform::Engine::Slider* s = slider.Get()) s->SetValue(value);
}

float ValueOf(const Handle<Platform::Engine::Slider>& slider) {
  const Platform::Engine::Slider* s = slider.Get();
  // A missing slider reads as 0, so the "full" tests in Update come out false for it.
  return s != nullptr ? s->GetValue() : 0;
}

}  // namespace

void UI_UnitHP_SP::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UI_UnitHP_SP, Platform::Engine::Behaviour>("UI_UnitHP_SP", "Game.Battle.UI_UnitHP_SP");
}

void RenderUnitHPMP::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<RenderUnitHPMP, Platform::Engine::Behaviour>("RenderUnitHPMP", "Game.Battle.RenderUnitHPMP");
}

void RenderUnitName::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<RenderUnitName, Platform::Engine::Behaviour>("RenderUnitName", "Game.Battle.RenderUnitName");
}

// ---------------------------------------------------------------- parts

void UI_UnitHP_SP::Awake() { FindParts(); }

void UI_UnitHP_SP::Start() { FindParts(); }

void UI_UnitHP_SP::FindParts() {
  // A template builds its children after the root's components woke, so
  // whatever is still missing is looked up again before each use.
  const Transform& root = GetTransform();
  if (!SliderHP) SliderHP = FindComponent<Platform::Engine::Slider>(root, "SliderHP");
  if (!SliderSP) SliderSP = FindComponent<Platform::Engine::Slider>(root, "SliderSP");
  // The hiding belongs to the first find only. Done on each call, it would undo
  // SetSingleProgressStyle, which shows this slider.
  if (!SliderCD) {
    SliderCD = FindComponent<Platform::Engine::Slider>(root, "SliderCD");
    SetActive(SliderCD, false);
  }
  if (!imageHP) imageHP = FindComponent<Platform::Engine::Image>(root, "SliderHP/Image");
  if (!imageHpRect) {
    imageHpRect = FindComponent<RectTransform>(root, "SliderHP/Image");
    // Taken before SetFrontWidth first writes the size, so the image's own height is kept while
    // the width changes.
    if (const RectTransform* r = imageHpRect.Get()) sizeForImageHp = r->GetSizeDelta();
  }
  // 0 stands for "not measured yet", so the width is tried again until the fill area exists and
  // has one.
  if (totalWidthSliderHp == 0)
    if (const Handle<RectTransform> fill = FindComponent<RectTransform>(root, "SliderHP/FillArea"))
      totalWidthSliderHp = fill->GetRect().width;
  if (!parentBuff) parentBuff = FindComponent<RectTransform>(root, "PanelBuffIcon");
  if (!spFullEffect)
    if (const Handle<Transform> glow = FindPath(root, "SkillEnergyBar"))
      spFullEffect = ParticelsOrderSet::AddParticelsOrderSet(glow.Get());
  if (!raceImg) {
    raceImg = FindComponent<Platform::Engine::Image>(root, "RaceImg");
    SetActive(raceImg, false);
  }
}

// ---------------------------------------------------------------- styles

void UI_UnitHP_SP::SetSingleProgressStyle() {
  // Has to run before the sliders are switched: the first find of SliderCD hides it, and a later
  // one would hide it again.
  FindParts();
  // From here on Update feeds SliderCD with the skill cooldown and leaves health and energy alone.
  IsSingleProgressStyle = true;
  SetActive(SliderHP, false);
  SetActive(SliderSP, false);
  SetActive(SliderCD, true);
  if (Platform::Engine::Slider* cd = SliderCD.Get()) {
    const Transform& t = cd->GetTransform();
    SetSize(HandleOf(dynamic_cast<RectTransform*>(&cd->GetTransform())), {100, 10});
    SetSize(FindComponent<RectTransform>(t, "Background"), {100, 10});
    // The fill area keeps its width; only its height is brought to 10.
    if (const Handle<RectTransform> fill = FindComponent<RectTransform>(t, "Fill Area"))
      fill->SetSizeDelta({fill->GetSizeDelta().x, 10});
  }
  if (ParticelsOrderSet* glow = spFullEffect.Get()) glow->SetRenderScale(20, 25, 25);
}

void UI_UnitHP_SP::SetBossProgressStyle() {
  Fun::OutputLog(1, kBossLog);
  // Read when SetPosition sets the bar's scale, so this style has to be chosen before that call.
  baseScale = 2;
}

void UI_UnitHP_SP::SetNotShowStyle() {
  FindParts();
  SetActive(SliderHP, false);
  SetActive(SliderSP, false);
  // A scale of zero still holds after PlaySpFullEffect switches the glow's object on; switching
  // the object off here would not.
  if (ParticelsOrderSet* glow = spFullEffect.Get()) glow->SetRenderScale(0, 0, 0);
}

void UI_UnitHP_SP::SetNotShowMPStyle() {
  FindParts();
  SetActive(SliderSP, false);
  if (ParticelsOrderSet* glow = spFullEffect.Get()) glow->SetRenderScale(0, 0, 0);
  if (Platform::Engine::Slider* hp = SliderHP.Get())
    if (auto* rect = dynamic_cast<RectTransform*>(&hp->GetTransform())) {
      Vector2 at = rect->GetAnchoredPosition();
      // Moves down from the current place, so each further call would lower the health slider by
      // another 20.
      at.y -= 20;
      rect->SetAnchoredPosition(at);
    }
}

// ---------------------------------------------------------------- placement

void UI_UnitHP_SP::SetPosition(BaseRenderUnit* renderUnit) {
  FindParts();
  // Stored even when null, which unties the bar and stops Update.
  RenderUnit = Platform::Engine::HandleOf(renderUnit);
  if (renderUnit == nullptr) return;
  battleObject = Platform::Engine::HandleOf(renderUnit->BattleObject());
  UnitDE* de = renderUnit->GetUnitDE().get();
  if (de == nullptr) return;
  current = de->HPPercent();
  SetFrontWidth(current);
  SetValue(SliderHP, current);

  const bool enemy = de->Force() != 0;
  if (Platform::Engine::Image* image = imageHP.Get()) {
    if (BaseBattleObject* view = battleObject.Get()) {
      const auto sprite = BattleMain::LoadSprite(view->assetLoader, enemy ? kHpRedSprite : kHpGreenSprite);
      image->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
    }
  }
  if (enemy)
    if (Platform::Engine::Image* race = raceImg.Get()) {
      Vector3 at = race->GetTransform().GetLocalPosition();
      at.x = -at.x;
      race->GetTransform().SetLocalPosition(at);
    }

  Transform& self = GetTransform();
  Vector3 at = self.GetLocalPosition();
  at.y += de->Height() * HeightFactor(*renderUnit);
  self.SetLocalPosition(at);
  self.SetLocalScale({baseScale, baseScale, 0});
  // Comes last, so the bar appears already placed, scaled and filled.
  GetSceneObject().SetActive(IsVisible);
}

void UI_UnitHP_SP::SetOrder(int32_t index) {
  FindParts();
  // The glow sorts one above the given index: 5 gives 6.
  if (ParticelsOrderSet* glow = spFullEffect.Get()) glow->SetSortingOrder(index + 1);
}

void UI_UnitHP_SP::SetFrontWidth(float fraction) {
  // A fill area 200 wide at a fraction of 0.25 gives a front 50 wide; the height stays as
  // FindParts read it.
  sizeForImageHp.x = totalWidthSliderHp * fraction;
  SetSize(imageHpRect, sizeForImageHp);
}

// ---------------------------------------------------------------- per frame

void UI_UnitHP_SP::Update() {
  BaseRenderUnit* unit = RenderUnit.Get();
  // A disabled unit freezes the whole bar, queued buff changes included.
  if (unit == nullptr || !unit->IsEnabled()) return;
  if (BaseBattleObject* view = unit->BattleObject(); view != nullptr && view != battleObject.Get())
    battleObject = Platform::Engine::HandleOf(view);
  // Stands before the split by style, so a finished flash goes back to the view in both styles.
  CheckFeatureAnimator();
  UnitDE* de = unit->GetUnitDE().get();
  if (!IsSingleProgressStyle) {
    // After death the record is no longer read, so current stays at the 0 that OnUnitDead set.
    if (!unitDead && de != nullptr) {
      current = de->HPPercent();
      SetValue(SliderSP, de->MPPercent());
      unit->IsSpFull(ValueOf(SliderSP) >= 1);
    }
    // From rest, a drop from 0.8 to 0.5 puts the front at 0.5 at once, while SliderHP starts at
    // 0.8 and slides after it.
    if (lastFillAmount > current) {  // damage: the front drops, the trail slides
      SetFrontWidth(current);
      lastFillAmount = current;
      StopAnimation();
      StartAnimation();
    } else if (lastFillAmount < current) {  // heal, or the first frame
      StopAnimation();
      lastFillAmount = current;
      SetFrontWidth(current);
      SetValue(SliderHP, current);
    }
    // Also runs in the frame that starts a slide, so the trail begins to move without a frame's
    // delay.
    UpdateAnimation(GetSceneObject().GetRuntime().DeltaTime());
  } else if (!unitDead) {
    SetValue(SliderCD, unit->GetListenerSkillCD());
    unit->IsSpFull(ValueOf(SliderCD) >= 1);
  }
  if (!IsDestroy) ApplyBuffChanges();
}

void UI_UnitHP_SP::StartAnimation() {
  slider = ValueOf(SliderHP);
  // Negative for a drop, and per millisecond: UpdateAnimation turns its seconds into milliseconds,
  // so a slide from 0.8 to 0.5 spreads its -0.3 over UpdateTime.
  speed = (current - slider) / UpdateTime;
  isAnimation = true;
}

void UI_UnitHP_SP::StopAnimation() {
  // With no slide running the slider has to keep its value, since StartAnimation reads it as the
  // starting point.
  if (!isAnimation) return;
  isAnimation = false;
  SetValue(SliderHP, current);
}

void UI_UnitHP_SP::UpdateAnimation(float deltaSeconds) {
  if (!isAnimation) return;
  slider += speed * deltaSeconds * 1000;
  // Slides run downward only, so being at or below the target means the end; the exact value is
  // then set to remove any overshoot.
  if (slider > current) {
    SetValue(SliderHP, slider);
    return;
  }
  SetValue(SliderHP, current);
  isAnimation = false;
  // The death action waits for the slide to reach 0, so the bar is seen to empty first.
  if (current <= 0 && OnDeadAction) {
    // Moved out and cleared before the call, so it runs once, and an action that sets a new
    // OnDeadAction does not have it wiped.
    std::function<void()> action = std::move(OnDeadAction);
    OnDeadAction = nullptr;
    action();
  }
}

void UI_UnitHP_SP::OnUnitDead() {
  unitDead = true;
  // Only the target changes here. SliderHP keeps its value, so the next Update sees the drop and
  // slides the trail down to 0.
  current = 0;
  SetValue(SliderSP, 0);
  SetValue(SliderCD, 0);
}

// ---------------------------------------------------------------- glow and flash

void UI_UnitHP_SP::PlaySpFullEffect() {
  FindParts();
  SetActive(spFullEffect, true);
}

void UI_UnitHP_SP::StopSpFullEffect() {
  FindParts();
  SetActive(spFullEffect, false);
}

void UI_UnitHP_SP::PlayFeatureEffect() {
  BaseBattleObject* view = battleObject.Get();
  // A flash still held from an earlier call is rewound and moved, and no second one is borrowed.
  if (!featureAnimator) {
    if (view == nullptr) return;
    featureAnimator = view->GetHpFeatureEffect();
    Platform::Engine::Animator* flash = featureAnimator.Get();
    if (flash == nullptr) return;
    // Remembered so that Play can start this same state again on later calls.
    animatorHash = flash->GetCurrentAnimatorStateInfo(0).shortNameHash;
    flash->SetEnabled(true);
    if (auto sprite = flash->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>()) {
      sprite->SetEnabled(true);
      sprite->SetSortingOrder(kFeatureEffectOrder);
    }
  }
  Platform::Engine::Animator& flash = *featureAnimator;
  Vector3 at = GetTransform().GetPosition();
  if (Platform::Engine::Camera* camera = BattleMain::BattleCameraComp.Get())
    at = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(at));
  at.y += PaddingFeatureEffectY;
  flash.GetTransform().SetPosition(at);
  flash.GetTransform().SetLocalScale(FeatureEffectScale);
  // Starting at time 0 matters: CheckFeatureAnimator gives the flash back once its normalized time
  // reaches 1.
  flash.Play(animatorHash, 0, 0);
  isPlayFeatureAnimator = true;
}

void UI_UnitHP_SP::CheckFeatureAnimator() {
  if (!isPlayFeatureAnimator) return;
  Platform::Engine::Animator* flash = featureAnimator.Get();
  // A normalized time of 1 is one full pass. A flash that no longer exists also counts as
  // finished, so the flag cannot stay set for good.
  if (flash != nullptr && flash->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) return;
  if (BaseBattleObject* view = battleObject.Get()) view->PutHpFeatureEffect(featureAnimator);
  featureAnimator = nullptr;
  isPlayFeatureAnimator = false;
}

// ---------------------------------------------------------------- buff icons

void UI_UnitHP_SP::AppendBuff(const CommonLang::Ref<BuffDE>& buffDE) {
  if (IsDestroy || buffDE == nullptr) return;
  const int32_t id = buffDE->templateId;
  // An icon on show is updated in place. A buff that is known but has no icon yet goes on to the
  // queue.
  if (allShowBuffs.contains(id))
    if (UI_BuffState* icon = GetBuffState(id).Get()) {
      icon->SetOverlayLevel(buffDE->overlayLevel);
      icon->SetLifeTime(buffDE->buffTimeMS);
      return;
    }
  allShowBuffs.try_emplace(id, buffDE);  // a known buff keeps its first record
  appendBuffs.push_back(id);
}

void UI_UnitHP_SP::RemoveBuff(int32_t buffTemplateId) {
  if (IsDestroy) return;
  // The record goes at once, the icon only in the next Update. If a buff is added and removed
  // within one frame, the pool is still asked for an icon, but AppendBuffState finds no record and
  // sends it back.
  allShowBuffs.erase(buffTemplateId);
  removeBuffs.push_back(buffTemplateId);
}

Handle<UI_BuffState> UI_UnitHP_SP::GetBuffState(int32_t buffTemplateId) const {
  const auto it = allShowBuffState.find(buffTemplateId);
  return it != allShowBuffState.end() ? it->second : Handle<UI_BuffState>();
}

void UI_UnitHP_SP::AppendBuffState(const Handle<UI_BuffState>& buffState, int32_t buffTemplateId) {
  UI_BuffState* icon = buffState.Get();
  if (icon == nullptr) return;
  const auto buff = allShowBuffs.find(buffTemplateId);
  // The bar may have ended or the buff may have gone since the icon was asked for, so it returns
  // to the pool and does not leak out of it.
  if (IsDestroy || buff == allShowBuffs.end()) {
    if (BaseBattleObject* view = battleObject.Get()) view->PutBuffState(buffState);
    return;
  }
  FindParts();
  if (RectTransform* panel = parentBuff.Get()) icon->GetTransform().SetParent(panel);
  icon->Set(buff->second->iconId, buff->second->buffTimeMS, buff->second->overlayLevel);
  // This entry is what tells ApplyBuffChanges that the icon was taken.
  allShowBuffState[buffTemplateId] = buffState;
}

// Update does not call this, so the icons count at the caller's pace, in seconds, and not by the
// bar's own frame time.
void UI_UnitHP_SP::UpdateAllBuffStates(float intervalTime) {
  for (const int32_t id : buffStateOrders)
    if (UI_BuffState* icon = GetBuffState(id).Get()) icon->UpdateMS(intervalTime);
}

void UI_UnitHP_SP::ApplyBuffChanges() {
  if (removeBuffs.empty() && appendBuffs.empty()) return;
  BaseBattleObject* view = battleObject.Get();
  bool changed = false;
  // Removals go first. A buff removed and added again within one frame gives up its old icon here
  // and gets a new one below; the other way round, the new request would be dropped as already
  // shown.
  while (!removeBuffs.empty()) {
    const int32_t id = removeBuffs.front();
    removeBuffs.pop_front();
    const auto shown = allShowBuffState.find(id);
    // A buff removed before it got an icon has nothing to hand back.
    if (shown == allShowBuffState.end()) continue;
    // Copied because the erase below ends the entry that shown points to.
    const Handle<UI_BuffState> icon = shown->second;
    allShowBuffState.erase(shown);
    std::erase(buffStateOrders, id);
    if (view != nullptr) view->PutBuffState(icon);
    changed = true;
  }
  // Without a view to lend icons the additions wait.
  while (view != nullptr && !appendBuffs.empty()) {
    const int32_t id = appendBuffs.front();
    appendBuffs.pop_front();
    // An id can be queued twice before its first icon arrives; the second request ends here.
    if (allShowBuffState.contains(id)) continue;
    // The icon comes back through AppendBuffState, and the check below sees it only if that
    // happens before this call returns.
    view->GetBuffState(this, id);
    // An icon the pool sent straight back (the buff went meanwhile) takes
    // no place in the order.
    if (!allShowBuffState.contains(id)) continue;
    buffStateOrders.push_back(id);
    changed = true;
  }
  // One layout serves the whole batch of changes.
  if (changed) LayoutBuffStates();
}

void UI_UnitHP_SP::LayoutBuffStates() {
  const size_t count = buffStateOrders.size();
  for (size_t i = 0; i < count; ++i) {
    UI_BuffState* icon = GetBuffState(buffStateOrders[i]).Get();
    // An icon that no longer exists leaves its place empty; the others do not close up.
    if (icon == nullptr) continue;
    const float y = startY + stepY * static_cast<float>(i / rowCount);
    // The remainder picks the column, so PosX needs at least rowCount entries.
    icon->GetTransform().SetLocalPosition({PosX[i % rowCount], y, 0});
  }
  // Rounds up: with a rowCount of 4, 5 icons take (5 + 3) / 4 = 2 rows, and no icons take 0, which
  // folds the panel to no height.
  const size_t rows = (count + rowCount - 1) / rowCount;
  SetSize(parentBuff, {width, rowH * static_cast<float>(rows)});
}

// ---------------------------------------------------------------- end

void UI_UnitHP_SP::OnDestroy() {
  // Set before any icon goes back, so buff calls that arrive during the teardown are turned away.
  IsDestroy = true;
  BaseBattleObject* view = battleObject.Get();
  for (const int32_t id : buffStateOrders) {
    const Handle<UI_BuffState> icon = GetBuffState(id);
    if (view == nullptr || !icon) continue;
    try {
      view->PutBuffState(icon);
    } catch (const CommonLang::InvalidOperationException&) {
      // Icons under a bar whose object is going go down with it and cannot
      // move; the pool skips them once they are destroyed.
    }
  }
  // Cleared only after the loop, which finds its icons through these maps.
  allShowBuffs.clear();
  allShowBuffState.clear();
  buffStateOrders.clear();
  appendBuffs.clear();
  removeBuffs.clear();
}
