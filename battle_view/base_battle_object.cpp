/*
 * Runs the visible side of a battle: it finds the scene nodes, keeps handles to the render units
 * and spells, and moves them forward step by step. A step updates effects first, then the units
 * that are active and not paused, then the feature animation, the battle UI script and the sound.
 * Feature skills pause units, effects and shakes together and resume them together. Pools hand out
 * effects, icons and rewards again instead of loading new ones. The placement methods at the end
 * turn launch effect records into positions and scales, using the factors that Placement gives.
 */
#include "battle_view/base_battle_object.h"

#include <exception>
#include <utility>

#include "battle_flow/battle_control.h"
#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/base_render_spell.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_audio_comp.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/bone_effect_object.h"
#include "battle_view/feature_animation.h"
#include "battle_view/feature_card_effect.h"
#include "battle_view/fly_words.h"
#include "battle_view/panel_feature_skill.h"
#include "battle_view/panel_feature_unit.h"
#include "battle_view/render_base.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/spell_de.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/ui_buff_state.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "zone_client/unit/zone_unit.h"
#include "platform/engine/rect_transform.h"
#include "platform/lua/lua_marshal.h"
#include "config/config_tools.h"
#include "game_utils/fun.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/audio/audio_manager.h"
#include "zone/data/launch_effect.h"
#include "zone/messages/zone_events.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// Views, rewards and the battle UI are shown and hidden through these two scales. An object hidden
// this way is still active, so checks on the active state do not notice it.
constexpr Vector3 kOne{1, 1, 1};
constexpr Vector3 kZero{0, 0, 0};

// A missing root counts as layer 0. If Root and Back are both missing they compare equal, and a
// view that was just shown still answers true to IsHide.
int32_t LayerOf(const Handle<SceneObject>& root) {
  SceneObject* object = root.Get();
  return object != nullptr ? object->GetLayer() : 0;
}

}  // namespace

// ---------------------------------------------------------------- FeatureUnit

FeatureUnit::FeatureUnit(BaseBattleObject* battleObject, BaseRenderUnit* renderUnit, int32_t time)
    : RenderUnit(renderUnit), timeMS(time), mBattleObject(battleObject) {}

// The feature mark is set before the effect switch is read, so the unit counts as being in feature
// time even when effects are off. Everything after that check is visual.
void FeatureUnit::StartFeature(int32_t featureSkillId) {
  if (RenderUnit == nullptr) return;
  RenderUnit->IsFeatureTime = true;
  if (!BattleMain::SwitchEffectOpen) return;
  RenderUnit->StartFeature(BattleEffectObject::OffsetZ_Mask_Unit);
  RenderUnit->PlayFeatureUnitEffect();
  if (mBattleObject != nullptr) mBattleObject->PlayFeatureCardEffect(RenderUnit, featureSkillId);
  if (UI_UnitHP_SP* bar = RenderUnit->UI_UnitHP_SP().Get()) bar->PlayFeatureEffect();
}

// Lifts the pause as well as the mark, because the featured unit may itself have been paused when
// the feature started with pauseSelf.
void FeatureUnit::FinishFeature() {
  if (RenderUnit == nullptr) return;
  RenderUnit->Pause = false;
  RenderUnit->ResumeSound();
  RenderUnit->IsFeatureTime = false;
  RenderUnit->FinishFeature();
  RenderUnit->RecoverAllFeatureTimeEffectAnimaion();
}

// Returns true on the step that uses up the time and on later ones. With 100 ms and steps of 33
// the rest goes 67, 34, 1, -32, so the fourth call is the first to return true.
bool FeatureUnit::UpdateTime(int32_t intervalMS) {
  timeMS -= intervalMS;
  return timeMS <= 0;
}

// Compares ids and not pointers, and a missing unit on either side equals nothing.
bool FeatureUnit::EqualsUnit(BaseRenderUnit* unit) const {
  return unit != nullptr && RenderUnit != nullptr && unit->ID() == RenderUnit->ID();
}

// ---------------------------------------------------------------- statics

void BaseBattleObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BaseBattleObject, Platform::Engine::Behaviour>("BaseBattleObject", "Game.Battle.BaseBattleObject");
}

// These settings are static and outlive any single view, so a test that changes one would
// otherwise affect the tests after it.
void BaseBattleObject::ResetForTests() {
  FeatureCardEffectPath = "Prefabs/Effect/FeatureSkillCard/FeatureSkillCard";
  HpFeatureEffectPath = "Prefabs/Spell/SkillEnergyBarBoom/SkillEnergyBarBoom";
  BattleUIPath = "Prefabs/UI/Battle/UI_BattleMain";
  Wait = 0.033f;
  ScaleEffect = 50.0f;
  WidthInterVal = 50;
  HeightInterVal = 60;
  OffsetScreenSpell = 300;
  PosConstValue = 32;
  Order_BG = 0;
  Order_Unit = 40;
  Order_Mask = 70;
  Order_BigSkill_BG = 75;
  Order_Mask_Unit = 80;
  Order_FlyWord = 90;
  // The same step length in milliseconds and in seconds; the two have to be changed together.
  IntervalMS = 33;
  IntervalTime = 0.033f;
}

BaseBattleObject::BaseBattleObject() = default;
BaseBattleObject::~BaseBattleObject() = default;

// ---------------------------------------------------------------- life cycle

void BaseBattleObject::Awake() {
  instanceId = GetInstanceID();
  OnAwake();
}

// Until this has run audioComp is empty, and the sound methods return without doing anything.
void BaseBattleObject::Start() {
  audioComp = GetSceneObject().GetComponent<BattleAudioComp>();
  if (!audioComp) {
    audioComp = GetSceneObject().AddComponent<BattleAudioComp>();
    if (audioComp) audioComp->SetBattleObject(this);
  }
  OnStart();
}

// IsDestroy is set first so that the pools and the map step turn away calls that come back during
// teardown. The feature panel is given the asset loader, so it has to go before the loader itself
// is destroyed.
void BaseBattleObject::OnDestroy() {
  IsDestroy = true;
  PanelFeatureUnit::Destroy(assetLoader);
  assetLoader.Destroy();
  OnDispose();
}

// The nodes are found by fixed child names. A missing one leaves an empty handle, which later code
// tests for, and without Units there is no effectObject either. The feature animation is made in
// any case, if need be with an empty renderer.
void BaseBattleObject::FindViewNodes() {
  Transform& trans = GetTransform();
  markTrans = trans.Find("Mark");
  Handle<Platform::Engine::SpriteRenderer> markRender;
  if (Transform* mark = markTrans.Get())
    markRender = mark->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  featureAnimation = std::make_shared<FeatureAnimation>(markRender);
  TransUnits = trans.Find("Units");
  TransEffect = trans.Find("Effects");
  UIRootTrans = trans.Find("uiRoot");
  if (Transform* uiRoot = UIRootTrans.Get())
    battleUICanvas = uiRoot->GetSceneObject().GetComponent<Platform::Engine::Canvas>();
  if (Transform* units = TransUnits.Get()) {
    effectObject = units->GetSceneObject().AddComponent<BattleEffectObject>();
    effectObject->SetBattleObject(this);
  }
}

Platform::Engine::Routine BaseBattleObject::LoadFlyWords() {
  flyWords = GetSceneObject().AddComponent<FlyWords>();
  if (Handle<Transform> layer = GetTransform().Find("FlyTextLayer")) {
    if (auto canvas = layer->GetSceneObject().GetComponent<Platform::Engine::Canvas>())
      canvas->SetWorldCamera(BattleMain::BattleCameraComp);
  }
  if (flyWords) {
    // The component needs its view before Load starts, since loading may span several frames
    // during which it is already part of the scene.
    flyWords->SetBattleObject(this);
    co_await flyWords->Load();
  }
}

// Sets the same two fields as Show and Hide but leaves parent and scale alone. The play is kept as
// a plain pointer and is not owned.
void BaseBattleObject::SetBattlePlay(BattlePlay* play, bool visible) {
  battlePlay = play;
  currentLayer = visible ? LayerOf(BattleMain::Root) : LayerOf(BattleMain::Back);
  InBackGround = !visible;
}

void BaseBattleObject::StartLoad() {
  StartRoutine(Load([this] { OnLoadReady(); }), "Load");
}

// IsReady is set before the play is told, so whatever the play does in reply already sees a ready
// view.
void BaseBattleObject::OnLoadReady() {
  IsReady = true;
  if (battlePlay != nullptr) battlePlay->OnBattleObjectLoadSuccess();
}

void BaseBattleObject::SetName(const std::string& name) { GetSceneObject().SetName(name); }

void BaseBattleObject::SetLocalScale(float scale) { GetTransform().SetLocalScale({scale, scale, scale}); }

void BaseBattleObject::EnterMap() {
  Handle<Transform> parent = GetTransform().GetParent();
  SceneObject* mapRoot = BattleMain::MapRoot.Get();
  // A view that already sits under the map root keeps its present scale; under another parent, or
  // without a map root, it is reset to one.
  if (mapRoot == nullptr || parent.Get() != &mapRoot->GetTransform()) GetTransform().SetLocalScale(kOne);
  Show();
}

// Takes the view out of the map but keeps the object and its pools. The HP listener is dropped
// before the units are torn down, so teardown cannot report HP to it; the launch and death
// listeners stay until after that. Units are destroyed through DestroyUnit first, and what remains
// under the Units node is then destroyed through the loader.
void BaseBattleObject::OuterMap() {
  unitHpChangedListener = nullptr;
  if (featureAnimation != nullptr) featureAnimation->OuterMap();
  StopBGM();
  ReadyDispose();
  for (const std::string& path : allUsedHeroGPRes) ConfigTools::HandlerUnloadHeroGPRes(CommonLang::Str(path));
  // Cleared so that a second call does not unload the same paths again.
  allUsedHeroGPRes.clear();
  HideBattleUI();
  if (effectObject) effectObject->OuterMap();
  for (size_t i = showRewards.size(); i-- > 0;) PutRewardObj(showRewards[i]);
  showRewards.clear();
  UnitLaunchSkillListener = nullptr;
  UnitDeadListener = nullptr;
  if (Transform* units = TransUnits.Get()) {
    // Counts down, because destroying a child can shift the ones after it to lower indices.
    for (int32_t i = units->ChildCount(); i-- > 0;) {
      Handle<Transform> child = units->GetChild(i);
      if (child) assetLoader.DestroyGameObject(HandleOf(&child->GetSceneObject()), DespawnType::Destroy);
    }
  }
}

void BaseBattleObject::ReadyDispose() {
  // A copy: a unit's teardown may reach back into the view.
  const std::vector<Handle<BaseRenderUnit>> units = listUnit;
  for (const Handle<BaseRenderUnit>& unit : units) {
    // A handle in the copy turns empty if its unit dies during an earlier teardown, and a unit
    // already marked destroyed is not destroyed twice.
    if (BaseRenderUnit* u = unit.Get(); u != nullptr && !u->IsDestroy) u->DestroyUnit();
  }
  listUnit.clear();
}

void BaseBattleObject::SetVisible(bool visible) {
  if (visible) {
    if (SceneObject* root = BattleMain::Root.Get()) {
      // The world position is read before the parent changes and written back afterwards, so the
      // view stays in place whatever offset the new parent has.
      const Vector3 world = GetTransform().GetPosition();
      GetTransform().SetParent(&root->GetTransform());
      GetTransform().SetPosition(world);
    }
    GetTransform().SetLocalScale(kOne);
    Show();
  } else {
    Hide();
    GetTransform().SetLocalScale(kZero);
  }
}

void BaseBattleObject::Show() {
  currentLayer = LayerOf(BattleMain::Root);
  InBackGround = false;
}

// Differs from SetVisible in two ways: showing does not restore the world position after the
// change of parent, and hiding leaves the scale as it is.
void BaseBattleObject::SetVisibleUnderMapRoot(bool visible) {
  if (visible) {
    if (SceneObject* mapRoot = BattleMain::MapRoot.Get()) GetTransform().SetParent(&mapRoot->GetTransform());
    GetTransform().SetLocalScale(kOne);
    Show();
  } else {
    Hide();
  }
}

// Changes just the layer; InBackGround keeps its value, unlike in Show.
void BaseBattleObject::ShowOnMapRoot() { currentLayer = LayerOf(BattleMain::MapRoot); }

void BaseBattleObject::Hide() {
  currentLayer = LayerOf(BattleMain::Back);
  InBackGround = true;
}

void BaseBattleObject::ToForeGround() {
  InBackGround = false;
  GetTransform().SetLocalScale(kOne);
  if (audioComp) audioComp->ToForeGround();
  // Walks backwards so that erasing an empty handle does not make the loop skip the next unit.
  // ToBackGround passes over empty handles and leaves them in the list.
  for (size_t i = listUnit.size(); i-- > 0;) {
    if (BaseRenderUnit* unit = listUnit[i].Get())
      unit->ToForeGround();
    else
      listUnit.erase(listUnit.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (const Handle<RenderBase>& spell : listSpell) {
    if (spell) spell->ToForeGround();
  }
}

void BaseBattleObject::ToBackGround() {
  GetTransform().SetLocalScale(kZero);
  InBackGround = true;
  if (audioComp) audioComp->ToBackGround();
  for (const Handle<BaseRenderUnit>& unit : listUnit) {
    if (unit) unit->ToBackGround();
  }
  for (const Handle<RenderBase>& spell : listSpell) {
    if (spell) spell->ToBackGround();
  }
}

// Goes by the layer, not by InBackGround. ToBackGround sets that flag without touching the layer,
// so a shown view sent to the background by it still answers false here.
bool BaseBattleObject::IsHide() const { return currentLayer == LayerOf(BattleMain::Back); }

BattleControl* BaseBattleObject::GetBattleControl() const {
  return battlePlay != nullptr ? battlePlay->GetBattleControl() : nullptr;
}

// ---------------------------------------------------------------- registry

BaseRenderUnit* BaseBattleObject::GetRenderUnit(uint32_t unitId) const {
  // Units marked destroyed can stay in the list until the next step removes them, so they are
  // passed over here. Returns null when no living unit has the id.
  for (const Handle<BaseRenderUnit>& handle : listUnit) {
    BaseRenderUnit* unit = handle.Get();
    if (unit == nullptr || unit->IsDestroy) continue;
    if (unit->UnitDE() != nullptr && unit->UnitDE()->ID() == unitId) return unit;
  }
  return nullptr;
}

void BaseBattleObject::AppendRenderSpellObj(RenderBase* spellObj) {
  if (spellObj != nullptr) listSpell.push_back(Platform::Engine::HandleOf(spellObj));
}

void BaseBattleObject::AppendRenderUnit(const std::shared_ptr<UnitDE>& /*unitDE*/) {}

Handle<SceneObject> BaseBattleObject::LoadRenderUnitObject(Transform* parent, const char* path) {
  AssetLoader::Parent under;
  if (parent != nullptr) under = Platform::Engine::HandleOf(parent);
  return assetLoader.LoadGameObjectSync(path, under);
}

// The unit gets its view before its data, and the current timeScale with the data, so one added
// during a battle starts at the right speed. It joins listUnit last; until then GetRenderUnit does
// not find it.
BaseRenderUnit* BaseBattleObject::AddRenderUnit(const std::shared_ptr<UnitDE>& unitDE) {
  BaseRenderUnit* unit = CreateRenderUnit(TransUnits.Get());
  if (unit == nullptr) return nullptr;
  unit->SetBattleObject(this);
  unit->SetUnitDE(unitDE, timeScale, this);
  listUnit.push_back(Platform::Engine::HandleOf(unit));
  return unit;
}

std::shared_ptr<SpellDE> BaseBattleObject::AppendRenderSpell(CommonAIClient::ZoneSpell& /*zoneSpell*/) {
  return nullptr;
}

void BaseBattleObject::RemoveRenderSpell(CommonAIClient::ZoneSpell& /*zoneSpell*/) {}

// The entry in listUnit is left alone. The next StepUnitsAndFinish or ToForeGround drops it once
// the handle is empty.
void BaseBattleObject::DestroyRenderUnit(BaseRenderUnit* renderUnit) {
  if (renderUnit == nullptr) return;
  assetLoader.DestroyGameObject(HandleOf(&renderUnit->GetSceneObject()), DespawnType::Destroy);
}

void BaseBattleObject::ShowEffect(const CommonAI::Zone::AddEffectEvent& evt) {
  if (effectObject && evt.effect != nullptr) effectObject->ShowEffect(evt.effect, evt.x, evt.y, this);
}

void BaseBattleObject::OnGameOverEvent(bool /*isWin*/) {}

// ---------------------------------------------------------------- sound and music

void BaseBattleObject::PlayBGM(const CommonLang::Str& bgm) {
  if (AudioManager* manager = AudioManager::Instance()) manager->Play(bgm.IsNull() ? std::string() : bgm.str());
}

// Pauses the shared music and then stops the sounds this view has started itself.
void BaseBattleObject::StopBGM() {
  if (AudioManager* manager = AudioManager::Instance()) manager->PauseMusic(true);
  StopSelfSound();
}

// The view is captured as a handle, because a sound can start or end after the view is gone. The
// caller's callback still runs in that case; without a sound component it is not called at all.
void BaseBattleObject::PlaySound(const std::string& file, bool isLoop, float scale,
                                 std::function<void(int32_t)> callback) {
  BattleAudioComp* audio = audioComp.Get();
  if (audio == nullptr) return;
  const Handle<BaseBattleObject> self = Platform::Engine::HandleOf(this);
  audio->PlayBattleAudio(
      file, isLoop, scale,
      [self, callback = std::move(callback)](int32_t id) {
        // The id is recorded before the caller hears of it, so a callback that pauses the view's
        // sounds reaches this one too.
        if (BaseBattleObject* view = self.Get()) view->allPlayingAudio.push_back(id);
        if (callback) callback(id);
      },
      [self](int32_t id) {
        if (BaseBattleObject* view = self.Get()) view->PlaySoundFinished(id);
      });
}

// Removes one entry and returns at once, since the erase invalidates the iterator. An unknown id
// changes nothing.
void BaseBattleObject::PlaySoundFinished(int32_t id) {
  for (auto it = allPlayingAudio.begin(); it != allPlayingAudio.end(); ++it) {
    if (*it == id) {
      allPlayingAudio.erase(it);
      return;
    }
  }
}

void BaseBattleObject::PauseSound() {
  if (BattleAudioComp* audio = audioComp.Get()) {
    // Loops over a copy, because a sound that finishes meanwhile erases its id from
    // allPlayingAudio.
    for (int32_t id : std::vector<int32_t>(allPlayingAudio)) audio->PauseAudio(id);
  }
}

void BaseBattleObject::ResumeSound() {
  if (BattleAudioComp* audio = audioComp.Get()) {
    for (int32_t id : std::vector<int32_t>(allPlayingAudio)) audio->ResumeAudio(id);
  }
}

void BaseBattleObject::StopSound(int32_t id) {
  if (BattleAudioComp* audio = audioComp.Get()) audio->StopAudio(id);
}

void BaseBattleObject::StopSelfSound() {
  // Stopping a sound may lead to PlaySoundFinished, which edits the list, so the ids are copied
  // first.
  const std::vector<int32_t> copy = allPlayingAudio;
  for (int32_t id : copy) StopSound(id);
}

// ---------------------------------------------------------------- time

void BaseBattleObject::SetTimeScale(float scale) {
  timeScale = scale;
  if (IsPlayFeatureTimeScale) return;
  PanelFeatureSkill::ChangeSpeed(scale);
  PanelFeatureUnit::ChangeSpeed(scale);
  if (effectObject) effectObject->SetTimeScale(scale);
  if (audioComp) audioComp->SetTimeScale(scale);
}

void BaseBattleObject::UpdateByCoroutine(int32_t /*intervalMS*/, int32_t /*delayMS*/) {}

void BaseBattleObject::UpdateByCoroutineOnMap(int32_t intervalMS, int32_t delayMS) {
  if (IsDestroy) return;
  // A delay of 50 ms at timeScale 2 gives 0.05 * 2 = 0.1 seconds.
  updateTime = static_cast<float>(delayMS) / 1000.0f * timeScale;
  StepUnitsAndFinish(intervalMS, mStepUnits, true);
}

// Works in two passes: the first drops dead units and collects those to update, the second updates
// them. Updating can change listUnit, so it must not happen during the walk over that list.
// Collecting runs from the end, so units added later are updated first.
void BaseBattleObject::StepUnitsAndFinish(int32_t intervalMS, std::vector<BaseRenderUnit*>& taken, bool mapRules) {
  deltaTime = static_cast<float>(intervalMS) / 1000.0f;
  if (effectObject) effectObject->UpdateEffects(deltaTime);
  taken.clear();
  // Clears the borrowed list on every way out, an exception included, so no plain unit pointers
  // remain in it after the step.
  struct Emptied {
    std::vector<BaseRenderUnit*>& units;
    ~Emptied() { units.clear(); }
  } emptied{taken};
  for (size_t i = listUnit.size(); i-- > 0;) {
    BaseRenderUnit* unit = listUnit[i].Get();
    if (unit == nullptr || unit->IsDestroy) {
      listUnit.erase(listUnit.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const SceneObject& object = unit->GetSceneObject();
    // Under map rules an inactive parent also keeps a unit out; otherwise only the unit's own
    // active flag counts.
    if ((mapRules ? object.ActiveInHierarchy() : object.ActiveSelf()) && !unit->Pause) taken.push_back(unit);
  }
  for (BaseRenderUnit* unit : taken) {
    // The update of an earlier unit can switch off or pause a later one that has already been
    // collected, so map rules check again just before the update.
    if (mapRules && (!unit->GetSceneObject().ActiveSelf() || unit->Pause)) continue;
    // Animation time is divided by the scale and buff time multiplied by it. For 33 ms at scale 2
    // the animation gets 0.0165 and the buff icons 0.066.
    unit->UpdateAnimation(deltaTime / timeScale);
    unit->UpdateUnitBuffState(timeScale * deltaTime);
    unit->LateUpdateAnimation();
  }
  FinishStep();
}

void BaseBattleObject::UpdateFeatureAnimation() {
  if (featureAnimation != nullptr) featureAnimation->UpdateAnimation();
}

void BaseBattleObject::FinishStep() {
  UpdateFeatureAnimation();
  // The function is empty before ShowBattleUI and after HideBattleUI, and the call then does
  // nothing.
  CallBattleUIFunction(battleUIUpdateAction, "OnDoUpdate");
  if (audioComp) audioComp->OnUpdate();
}

// ---------------------------------------------------------------- background

bool BaseBattleObject::SetBackGround(const std::string& path) {
  std::shared_ptr<Platform::Assets::Sprite> sprite = assetLoader.LoadSpritSync(path);
  if (sprite == nullptr) return false;
  SetBackGround(sprite);
  return true;
}

void BaseBattleObject::SetBackGround(const std::shared_ptr<Platform::Assets::Sprite>& /*sprite*/) {}

// ---------------------------------------------------------------- pools

Handle<Platform::Engine::Animator> BaseBattleObject::GetHpFeatureEffect() {
  while (!hpFeatureEffectPool.empty()) {
    Handle<Platform::Engine::Animator> pooled = hpFeatureEffectPool.front();
    hpFeatureEffectPool.pop_front();
    if (pooled) return pooled;
  }
  Handle<SceneObject> object = assetLoader.LoadGameObjectSync(HpFeatureEffectPath, TransEffect);
  if (!object) return {};
  return object->GetComponent<Platform::Engine::Animator>();
}

void BaseBattleObject::PutHpFeatureEffect(const Handle<Platform::Engine::Animator>& animator) {
  if (!animator) return;
  if (auto renderer = animator->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>())
    renderer->SetEnabled(false);
  animator->SetEnabled(false);
  hpFeatureEffectPool.push_back(animator);
}

Handle<FeatureCardEffect> BaseBattleObject::GetFeatureCardEffect() {
  while (!featureCardPool.empty()) {
    Handle<FeatureCardEffect> pooled = featureCardPool.front();
    featureCardPool.pop_front();
    if (pooled) return pooled;
  }
  Handle<SceneObject> object = assetLoader.LoadGameObjectSync(FeatureCardEffectPath, TransEffect);
  if (!object) return {};
  Handle<FeatureCardEffect> card = object->GetComponent<FeatureCardEffect>();
  // The component is added if the prefab does not carry it. Only new cards are given the view
  // here; pooled ones received it when they were made.
  if (!card) card = object->AddComponent<FeatureCardEffect>();
  card->SetBattleObject(this);
  return card;
}

void BaseBattleObject::PutFeatureCardEffect(const Handle<FeatureCardEffect>& card) {
  if (card) featureCardPool.push_back(card);
}

// The icon is handed to the bar through AppendBuffState instead of being returned, so when loading
// fails the bar is simply not called.
void BaseBattleObject::GetBuffState(UI_UnitHP_SP* unitHpSp, int32_t buffTemplateId) {
  if (IsDestroy || unitHpSp == nullptr) return;
  Handle<UI_BuffState> icon;
  while (!buffStatePool.empty() && !icon) {
    Handle<UI_BuffState> pooled = buffStatePool.front();
    buffStatePool.pop_front();
    if (pooled && !pooled->IsDestroy) icon = pooled;
  }
  if (!icon) {
    Handle<SceneObject> object = assetLoader.LoadGameObjectSync(kBuffIconStatePrefab);
    if (!object) return;
    // The icon template carries its component already.
    icon = object->GetComponent<UI_BuffState>();
    if (!icon) icon = object->AddComponent<UI_BuffState>();
  }
  unitHpSp->AppendBuffState(icon, buffTemplateId);
}

// The icon moves under the view before it is pooled, because as a child of the bar it would be
// destroyed together with the bar.
void BaseBattleObject::PutBuffState(const Handle<UI_BuffState>& icon) {
  if (IsDestroy || !icon || icon->IsDestroy) return;
  icon->Clear();
  icon->GetTransform().SetParent(&GetTransform());
  buffStatePool.push_back(icon);
}

// The callback runs inside this call for a pooled object and may run later for a loaded one, so
// callers must not count on either. It gets an empty handle if the view is destroyed or loading
// fails. Objects arrive at scale zero and have to be scaled up to be seen.
void BaseBattleObject::GetRewardObj(RewardCallback callback) {
  if (!callback) return;
  if (IsDestroy) {
    callback(nullptr);
    return;
  }
  while (!rewardPool.empty()) {
    Handle<SceneObject> pooled = rewardPool.front();
    rewardPool.pop_front();
    if (pooled) {
      callback(pooled);
      return;
    }
  }
  // The map frame's loader is out of this folder's reach; the view's own
  // loader serves the same template.
  assetLoader.LoadGameObjectASync(DropRewardPath, sceneTrans,
                                  [callback = std::move(callback)](const Handle<SceneObject>& object) {
                                    if (object) object->GetTransform().SetLocalScale(kZero);
                                    callback(object);
                                  });
}
// The object stays alive and is just shrunk out of sight. After the view is destroyed nothing is
// taken back.
void BaseBattleObject::PutRewardObj(const Handle<SceneObject>& obj) {
  if (IsDestroy || !obj) return;
  obj->GetTransform().SetLocalScale(kZero);
  rewardPool.push_back(obj);
}

// ---------------------------------------------------------------- battle UI

namespace {

// The control as a value of the script's own state; empty without one.
LuaScript::LuaRef ControlValue(LuaScript& script, BattleControl* control) {
  const LuaScript::LuaRef& table = script.Table();
  if (!table.IsValid()) return {};
  // The table is pushed just to learn the script's lua_State and popped at once. The control is
  // then pushed, kept as a reference and popped, so the Lua stack ends at the height it had
  // before.
  lua_State* L = table.Push();
  lua_pop(L, 1);
  Platform::Lua::Push(L, control);
  LuaScript::LuaRef value = Platform::Lua::KeepValue(L, -1);
  lua_pop(L, 1);
  return value;
}

}  // namespace

// The UI object is loaded on the first call and used again later, since hiding only shrinks it.
// The two script functions are fetched each time, because HideBattleUI lets go of them.
void BaseBattleObject::ShowBattleUI(BattleControl* battleControl, const CommonLang::Str& showTitle, bool showSkip,
                                    bool showBack, bool isReplay, bool isLocalBattle) {
  if (!UIRootTrans) return;
  if (!battleUILua) {
    Handle<SceneObject> ui = assetLoader.LoadGameObjectSync(BattleUIPath, UIRootTrans);
    if (ui) {
      battleUILua = ui->GetComponent<LuaScript>();
      if (auto rect = Platform::Engine::HandleCast<Platform::Engine::RectTransform>(HandleOf(&ui->GetTransform())))
        rect->SetAnchoredPosition3D({0, 0, 0});
      if (battleUICanvas) battleUICanvas->SetWorldCamera(BattleMain::BattleCameraComp);
    }
  }
  LuaScript* script = battleUILua.Get();
  if (script == nullptr) return;
  battleUIUpdateAction = script->GetFunc("OnDoUpdate");
  battleHideAction = script->GetFunc("OnDoHide");
  script->setParam("IsLocalBattle", CommonLang::Dyn(isLocalBattle));
  script->setParam("BattleControl", ControlValue(*script, battleControl));
  script->setParam("ShowTitle", CommonLang::Dyn(showTitle));
  script->setParam("ShowSkip", CommonLang::Dyn(showSkip));
  script->setParam("ShowBack", CommonLang::Dyn(showBack));
  script->setParam("IsReplay", CommonLang::Dyn(isReplay));
  try {
    // The script reads its parameters while showing, so all of them are set before this event. If
    // it throws, the error is logged and the UI is still scaled up below.
    script->DoLuaEvent(LuaEventEnum::OnShow);
  } catch (const std::exception& e) {
    // The battle is shown without its UI's answer; the control that asked
    // for it goes on stepping.
    Fun::LogErr(std::string("BaseBattleObject battle UI OnShow failed: ") + e.what());
  }
  script->GetTransform().SetLocalScale(kOne);
}

// The references are dropped after OnDoHide has been called, which also ends the OnDoUpdate call
// in each step. The UI object itself stays for the next battle.
void BaseBattleObject::HideBattleUI() {
  if (LuaScript* script = battleUILua.Get()) {
    script->GetTransform().SetLocalScale(kZero);
    CallBattleUIFunction(battleHideAction, "OnDoHide");
  }
  battleUIUpdateAction = {};
  battleHideAction = {};
}

// A script error ends here in the log. Were it to pass on, it would break off the rest of
// FinishStep or OuterMap.
void BaseBattleObject::CallBattleUIFunction(const LuaScript::LuaRef& function, const char* name) {
  if (!function.IsValid()) return;
  try {
    function.Call(name);
  } catch (const std::exception& e) {
    // The battle goes on without its UI's answer.
    Fun::LogErr(std::string("BaseBattleObject battle UI ") + name + " failed: " + e.what());
  }
}

// ---------------------------------------------------------------- listeners

void BaseBattleObject::RegistUnitHpChangedListener(ListenerUnitHpChanged listener) {
  unitHpChangedListener = std::move(listener);
  if (!unitHpChangedListener) return;
  // A copy, because the listener may cause units to be added or removed.
  const std::vector<Handle<BaseRenderUnit>> units = listUnit;
  for (const Handle<BaseRenderUnit>& handle : units) {
    BaseRenderUnit* unit = handle.Get();
    if (unit == nullptr || unit->UnitDE() == nullptr) continue;
    UnitDE& de = *unit->UnitDE();
    const auto sync = de.SyncInfo();
    const auto& zoneUnit = de.ZoneUnit();
    // The listener may unregister itself during a call, and calling an empty function would throw.
    if (!unitHpChangedListener) return;
    unitHpChangedListener(de.Force(), sync != nullptr ? sync->index : 0, zoneUnit != nullptr ? zoneUnit->HP() : 0,
                          zoneUnit != nullptr ? zoneUnit->MaxHP() : 0);
  }
}

void BaseBattleObject::OnUnitHpChanged(int32_t force, int32_t index, int64_t currentHp, int64_t maxHp) {
  if (unitHpChangedListener) unitHpChangedListener(force, index, currentHp, maxHp);
}

void BaseBattleObject::OnUnitLaunchSkill(int32_t force, int32_t formatIndex, int32_t skillTemplateId) {
  if (UnitLaunchSkillListener) UnitLaunchSkillListener(force, formatIndex, skillTemplateId);
}

void BaseBattleObject::OnUnitDead(int32_t force, int32_t formatIndex, BaseRenderUnit* unit) {
  if (UnitDeadListener) UnitDeadListener(force, formatIndex, unit);
}

// ---------------------------------------------------------------- feature and shake

void BaseBattleObject::PlayFeatureCardEffect(BaseRenderUnit* unit, int32_t featureSkillId) {
  if (unit == nullptr || unit->UnitDE() == nullptr) return;
  Handle<FeatureCardEffect> card = GetFeatureCardEffect();
  if (!card) return;
  // A card from the pool may have its drawing switched off, so it is turned on before it plays.
  card->EnableRender(true);
  card->Play(unit, unit->UnitDE()->UnitTemplateID(), featureSkillId);
}

void BaseBattleObject::StartFeature(BaseRenderUnit* /*unit*/, int32_t /*darkTime*/, int32_t /*featureSkillID*/) {
  if (battlePlay != nullptr) battlePlay->OnStartUnitFeature();
}

// StartFeature above only tells the play; this does the full show. The feature lasts as long as
// the animation returns for the dark time, or exactly darkTime when there is no animation.
void BaseBattleObject::RunFeatureShow(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID) {
  if (battlePlay != nullptr) battlePlay->OnStartUnitFeature();
  const int32_t timeMS = featureAnimation != nullptr ? featureAnimation->StartFeature(darkTime) : darkTime;
  StartUnitFeature(unit, timeMS, featureSkillID);
}

void BaseBattleObject::FinishUnitFeature() {
  if (BattleControl* control = GetBattleControl()) control->FinishUnitFeatureSkillTimeSale();
  if (battlePlay != nullptr) battlePlay->OnFinishUnitFeature();
}

// Pauses the units, the effects and any running shake, then starts the feature visuals. With
// pauseSelf false the featured unit goes on moving. FeatureUnit is a local helper here, so its
// timer is not counted down in this method.
void BaseBattleObject::StartUnitFeatureWith(BaseRenderUnit* unit, int32_t timeMS, int32_t featureSkillId,
                                            bool pauseSelf) {
  FeatureUnit featureUnit(this, unit, timeMS);
  for (const Handle<BaseRenderUnit>& handle : listUnit) {
    BaseRenderUnit* other = handle.Get();
    if (other == nullptr) continue;
    if (!pauseSelf && featureUnit.EqualsUnit(other)) continue;
    other->Pause = true;
    other->PauseSound();
  }
  if (effectObject) effectObject->Pause();
  PauseShake(true);
  featureUnit.StartFeature(featureSkillId);
}

// Pause is a plain flag and not a count, so this also releases units that were paused for some
// other reason.
void BaseBattleObject::ResumeAfterFeature() {
  for (const Handle<BaseRenderUnit>& handle : listUnit) {
    if (BaseRenderUnit* unit = handle.Get()) {
      unit->Pause = false;
      unit->ResumeSound();
    }
  }
  if (effectObject) effectObject->Resume();
  PauseShake(false);
}

// The scene tween answers for all four, since ShakeNodes starts them together. Resuming does
// nothing unless a running shake was paused here before.
void BaseBattleObject::PauseShake(bool value) {
  if (value) {
    if (shake_Scene && shake_Scene->IsPlaying()) {
      for (const auto& tween : {shake_Scene, shake_Unit, shake_Effect, shake_Mark}) {
        if (tween) tween->Pause();
      }
      isShakePause = true;
    }
  } else if (isShakePause && shake_Scene) {
    for (const auto& tween : {shake_Scene, shake_Unit, shake_Effect, shake_Mark}) {
      if (tween) tween->Play();
    }
  }
}

void BaseBattleObject::ShakeNodes(int32_t time, float power) {
  if (IsHide()) return;
  // nodes, saved, fields and the list inside OnComplete share one order: scene, units, effects,
  // mark. A change in one has to be made in all.
  const Handle<Transform> nodes[4] = {sceneTrans, TransUnits, TransEffect, markTrans};
  Vector3* saved[4] = {&transSceneScale, &transUnitsScale, &transEffectScale, &transMarkScale};
  for (int i = 0; i < 4; ++i) *saved[i] = nodes[i] ? nodes[i]->GetLocalScale() : Vector3{};
  // Dividing by 6000 turns milliseconds into seconds and spreads them over the 6 loops set below:
  // 3000 ms gives 0.5 s a loop and 3 s in all. A power of 10 gives a strength of 0.008.
  const float duration = static_cast<float>(time) / 6000.0f;
  const float strength = power * 0.0008f;
  Platform::Engine::TweenHandle* fields[4] = {&shake_Scene, &shake_Unit, &shake_Effect, &shake_Mark};
  Platform::Engine::ShakeSettings settings;
  settings.strength = {strength, strength, strength};
  settings.vibrato = 10;
  settings.randomness = 90;
  settings.fadeOut = true;
  for (int i = 0; i < 4; ++i) {
    Transform* node = nodes[i].Get();
    if (node == nullptr) {
      *fields[i] = nullptr;
      continue;
    }
    // The tween holds a handle and not the pointer, because the node can be destroyed while the
    // shake is still running.
    const Handle<Transform> handle = nodes[i];
    const Vector3 restore = *saved[i];
    Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::Shake(
        [handle] { return handle ? handle->GetLocalScale() : Vector3{}; },
        [handle](Vector3 v) {
          if (Transform* t = handle.Get()) t->SetLocalScale(v);
        },
        duration, settings);
    tween->SetTarget(handle).SetLoops(6, Platform::Engine::LoopType::Yoyo);
    // The callback is stored in the tween, so a strong reference to the tween would make it keep
    // itself alive.
    std::weak_ptr<Platform::Engine::Tween> weak = tween;
    const Handle<BaseBattleObject> self = Platform::Engine::HandleOf(this);
    tween->OnComplete([self, i, weak, handle, restore] {
      // A later shake may have replaced the field; only clear our own.
      if (BaseBattleObject* view = self.Get()) {
        Platform::Engine::TweenHandle* own[4] = {&view->shake_Scene, &view->shake_Unit, &view->shake_Effect,
                                                 &view->shake_Mark};
        if (own[i]->get() == weak.lock().get()) *own[i] = nullptr;
      }
      // Uses the scale captured for this shake, so it works even when the view is gone and its
      // saved fields with it.
      if (Transform* t = handle.Get()) t->SetLocalScale(restore);
    });
    *fields[i] = tween;
  }
}

// ---------------------------------------------------------------- placement

namespace {

using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LaunchEffectLayer;

// Degrees per radian; a direction of 1.5708 becomes about 90.
constexpr float kRadToDeg = 57.29578f;
// The depth divisor of bound effects and bone objects, in both kinds.
constexpr float kBoundDepthDivisor = -100000;

// The whole expression is in float, so dividing and multiplying by 1000 does not snap z to full
// thousands: z 1500 with divisor -100000 adds -0.015. With a negative divisor a larger z gives a
// smaller depth.
float Depth(const LaunchEffect& effect, float z, float offsetZ, float divisor) {
  return effect.RealyOffsetZ * offsetZ + z / 1000 * 1000 / divisor;
}

void MirrorIf(Transform& node, bool when) {
  if (!when) return;
  Vector3 scale = node.GetLocalScale();
  scale.x = -scale.x;
  node.SetLocalScale(scale);
}

// Moves x by the horizontal offset for the facing; left turns the angle
// by 180 towards zero. `object` is mirrored to the facing when given.
void ApplyFace(bool left, float offsetX, float& x, float& angle, Transform* object) {
  if (left) {
    // An angle of 30 becomes -150, -30 becomes 150 and 0 becomes -180, so angles from -180 to 180
    // stay in that range.
    angle = angle >= 0 ? angle - 180 : angle + 180;
    x -= offsetX;
    // Flips only a node that still faces the other way, so repeating the call with the same facing
    // does not turn it back.
    if (object != nullptr) MirrorIf(*object, object->GetLocalScale().x > 0);
  } else {
    x += offsetX;
    if (object != nullptr) MirrorIf(*object, object->GetLocalScale().x < 0);
  }
}

// Layers drawn at the record's own depth.
bool OwnDepthLayer(LaunchEffectLayer layer) {
  return layer == LaunchEffectLayer::Layer_Ground || layer == LaunchEffectLayer::Layer_Upper ||
         layer == LaunchEffectLayer::Layer_Top;
}

Transform* NodeOf(RenderSpellEffect* spellEffect) {
  return spellEffect != nullptr ? &spellEffect->GetTransform() : nullptr;
}

// A particle effect that must not be mirrored.
bool IsParticleEffect(RenderSpellEffect* spellEffect) {
  // When the host mirrors particles, no effect counts as an exception and all are turned to the
  // facing.
  if (BattleMain* host = BattleMain::Instance(); host != nullptr && host->UseParticelsMirror) return false;
  return spellEffect != nullptr && spellEffect->EffectAnimation != nullptr &&
         spellEffect->EffectAnimation->Type() == EffectAnimationTypeEnum::Particels;
}

}  // namespace

// Places an effect in one of two ways. A scene-centred one goes to SceneCentre, moved sideways by
// its offset, and needs no renderBase. The others start from the renderBase with both offsets
// applied, and stay where they are when it is null.
void BaseBattleObject::SetEffectPosByRenderBase(SceneObject& object, RenderBase* renderBase,
                                                const LaunchEffect& launchEffect, RenderSpellEffect* spellEffect) {
  const PlacementRules rules = Placement();
  Transform& node = object.GetTransform();
  const bool left = renderBase != nullptr && renderBase->Face() == FaceToEnum::Left;
  const float offsetX = launchEffect.OffsetX * rules.offsetXY;
  if (launchEffect.IsSceneTarget() && launchEffect.IsSceneCenter) {
    float x = 0;
    float y = 0;
    SceneCentre(x, y);
    // ApplyFace needs an angle to work on, but a scene-centred effect is not rotated, so the
    // result is dropped.
    float unusedAngle = 0;
    ApplyFace(left, offsetX, x, unusedAngle, &node);
    const float z = launchEffect.LaunchEffectLayer == LaunchEffectLayer::Layer_Body ? 0.0f : launchEffect.RealyOffsetZ;
    node.SetPosition({x, y, z});
    return;
  }
  if (renderBase == nullptr) return;
  float x = renderBase->X();
  float angle = renderBase->Direction() * kRadToDeg;
  // Particle effects stay unmirrored while the host keeps them so.
  ApplyFace(left, offsetX, x, angle, IsParticleEffect(spellEffect) ? nullptr : &node);
  // Ground, upper and top layers take the record's depth unscaled, the body layer works it out
  // from the scene, and other layers remain at 0.
  float z = 0;
  if (OwnDepthLayer(launchEffect.LaunchEffectLayer)) {
    z = launchEffect.RealyOffsetZ;
  } else if (launchEffect.LaunchEffectLayer == LaunchEffectLayer::Layer_Body) {
    z = BodyDepth(launchEffect, renderBase, spellEffect, rules);
  }
  node.SetPosition({x, renderBase->Y() + launchEffect.OffsetY * rules.offsetXY, z});
  if (launchEffect.isSameUnitDirection) {
    if (Transform* own = NodeOf(spellEffect)) own->SetLocalEulerAngles({0, 0, angle});
  }
}

// Without isSameUnitTargetZ the depth comes from the cell under the renderBase. With it, the
// renderBase must be this view's own kind of spell, or the depth is 0, and the spell's target is
// preferred over the cell.
float BaseBattleObject::BodyDepth(const LaunchEffect& launchEffect, RenderBase* renderBase,
                                  RenderSpellEffect* spellEffect, const PlacementRules& rules) const {
  const float divisor = rules.bodyDepthDivisor;
  if (!launchEffect.isSameUnitTargetZ)
    return Depth(launchEffect, GetZ(renderBase->X(), renderBase->Y()), rules.offsetZ, divisor);
  BaseRenderSpell* spell = AsOwnRenderSpell(renderBase);
  if (spell == nullptr) return 0;
  // The spell's target unit gives the depth and owns the effect; a
  // target without a render unit leaves the cell under the spell.
  const uint32_t targetId = spell->SpellDE() != nullptr ? spell->SpellDE()->TargetUnitID : 0;
  if (BaseRenderUnit* target = targetId != 0 ? GetRenderUnit(targetId) : nullptr) {
    // Besides giving the depth, this notes the target in the effect, so the method changes state
    // although it is const.
    if (spellEffect != nullptr) spellEffect->targetId = targetId;
    return Depth(launchEffect, target->Z(), rules.offsetZ, divisor);
  }
  return Depth(launchEffect, GetZ(renderBase->X(), renderBase->Y()), rules.offsetZ, divisor);
}

// Lets a bound effect follow its render object. It sets position and angle but does not mirror the
// node, and takes the object's own Z where BodyDepth may ask for the cell. If the bound object is
// gone or no longer valid, the effect stays where it was last put.
void BaseBattleObject::SyncPosRenderSpellEffect(RenderSpellEffect* spellEffect) {
  if (spellEffect == nullptr || spellEffect->launchEffect == nullptr) return;
  RenderBase* bound = spellEffect->bindRender.Get();
  if (bound == nullptr || !bound->IsValid()) return;
  Transform* node = NodeOf(spellEffect);
  if (node == nullptr) return;
  const PlacementRules rules = Placement();
  const LaunchEffect& effect = *spellEffect->launchEffect;
  float x = bound->X();
  float angle = bound->Direction() * kRadToDeg;
  ApplyFace(bound->Face() == FaceToEnum::Left, effect.OffsetX * rules.offsetXY, x, angle, nullptr);
  node->SetPosition({x, bound->Y() + effect.OffsetY * rules.offsetXY,
                     Depth(effect, bound->Z(), rules.offsetZ, kBoundDepthDivisor)});
  if (effect.isSameUnitDirection) node->SetLocalEulerAngles({0, 0, angle});
}

// The offsets are added to the position the node has now, so the bone's position must be written
// to it before each call; otherwise the object would drift by one offset per call.
void BaseBattleObject::SyncPosBoneObject(BoneEffectObject* boneObject) {
  if (boneObject == nullptr || boneObject->launchEffect == nullptr) return;
  const PlacementRules rules = Placement();
  const LaunchEffect& effect = *boneObject->launchEffect;
  Transform& node = boneObject->GetTransform();
  Vector3 pos = node.GetPosition();
  RenderBase* bound = boneObject->bindRender.Get();
  const FaceToEnum face = bound != nullptr ? bound->Face() : FaceToEnum::Right;
  // The two rules agree for left and right and differ for any other facing, which
  // boneLeftUnlessRight counts as left. Without a bound object the facing is right, so neither
  // rule mirrors to the left.
  const bool left = rules.boneLeftUnlessRight ? face != FaceToEnum::Right : face == FaceToEnum::Left;
  float unusedAngle = 0;
  ApplyFace(left, effect.OffsetX * rules.offsetXY, pos.x, unusedAngle, &node);
  node.SetPosition({pos.x, pos.y + effect.OffsetY * rules.offsetXY,
                    Depth(effect, bound != nullptr ? bound->Z() : 0, rules.offsetZ, kBoundDepthDivisor)});
}

// Acts on scene targets and leaves other effects alone. There is no render object and so no
// facing, which is why only the vertical offset is applied.
void BaseBattleObject::SetEffectPosByPos(SceneObject& object, const LaunchEffect& launchEffect,
                                         RenderSpellEffect* /*spellEffect*/, float x, float y) {
  if (!launchEffect.IsSceneTarget()) return;
  const float z = OwnDepthLayer(launchEffect.LaunchEffectLayer) ? launchEffect.RealyOffsetZ : 0.0f;
  object.GetTransform().SetPosition({x, y + launchEffect.OffsetY * Placement().offsetXY, z});
}

void BaseBattleObject::SetEffectScale(RenderSpellEffect* spellEffect, const LaunchEffect& launchEffect) {
  Transform* node = NodeOf(spellEffect);
  if (node == nullptr) return;
  const float objectScale = Placement().objectScale;
  const Vector3 s = node->GetLocalScale();
  const float f = spellEffect->face;
  // A positive ScaleToBodySize of 3 with objectScale 1 gives 3 * 4 * 0.5 = 6; with 0 or less the
  // factor is 4. It multiplies the present scale, so a second call on the same node would enlarge
  // it again. The face value acts on x alone.
  const float k = launchEffect.ScaleToBodySize > 0 ? launchEffect.ScaleToBodySize * objectScale * 4 * 0.5f
                                                   : objectScale * 4;
  node->SetLocalScale({s.x * f * k, s.y * k, s.z * k});
}

void BaseBattleObject::SetLinkEffectPos(const LaunchEffect& launchEffect, BaseRenderUnit* targetUnit,
                                        RenderSpellEffect* spellEffect) {
  Transform* node = NodeOf(spellEffect);
  if (node == nullptr || targetUnit == nullptr) return;
  const PlacementRules rules = Placement();
  const Vector3 at = targetUnit->GetTransform().GetPosition();
  // Depending on the rules, the upward shift is read from RealyOffsetZ or from OffsetY; either way
  // it moves y, and the depth stays that of the target.
  const float lift = rules.linkLiftByRealyOffsetZ ? launchEffect.RealyOffsetZ : launchEffect.OffsetY;
  node->SetPosition({at.x + launchEffect.OffsetX * rules.offsetXY, at.y + lift * rules.offsetXY, at.z});
  // Sets the scale outright instead of multiplying, so repeated calls give the same size.
  const float s = rules.objectScale * launchEffect.ScaleToBodySize;
  node->SetLocalScale({s, s, s});
}

// Starts from the named bone, or from the unit's own position when no part is named. The
// horizontal offset follows the facing, and a facing that is neither left nor right gets none. A
// null unit gives the origin.
Vector3 BaseBattleObject::GetLinkTargetUnitPos(BaseRenderUnit* targetUnit, const LaunchEffect& launchEffect) {
  if (targetUnit == nullptr) return {};
  const float offsetXY = Placement().offsetXY;
  Vector3 pos = launchEffect.BindPartName.IsNullOrEmpty() ? targetUnit->GetTransform().GetPosition()
                                                          : targetUnit->GetBonePosition(launchEffect.BindPartName.str());
  const float offset = launchEffect.OffsetX * offsetXY;
  if (targetUnit->Face() == FaceToEnum::Right)
    pos.x += offset;
  else if (targetUnit->Face() == FaceToEnum::Left)
    pos.x -= offset;
  pos.y += launchEffect.OffsetY * offsetXY;
  return pos;
}

void BaseBattleObject::SetLinkLineWidth(Platform::Engine::LineRenderer* lineRenderer,
                                        const LaunchEffect& launchEffect) {
  if (lineRenderer == nullptr) return;
  const float offsetXY = Placement().offsetXY;
  // LineWidth is in the same units as the offsets, so offsetXY converts it as well; equal ends
  // keep the line from tapering.
  lineRenderer->SetStartWidth(launchEffect.LineWidth * offsetXY);
  lineRenderer->SetEndWidth(launchEffect.LineWidth * offsetXY);
}

// Tries the body position if asked, then the HP bar, then the unit itself, so a word has a place
// even when the unit has no bar. With offsetXY 0.01, a paramHeight of 50 would lift it by 0.5.
void BaseBattleObject::SyncUnitFlyWordPos(BaseRenderUnit* unit, Transform* transFlyWord, bool bindBody,
                                          float paramWidth, float paramHeight) {
  if (unit == nullptr || transFlyWord == nullptr) return;
  const float offsetXY = Placement().offsetXY;
  Vector3 base{};
  if (!(bindBody && unit->TryGetBodyPosition(base))) {
    UI_UnitHP_SP* bar = unit->UI_UnitHP_SP().Get();
    base = bar != nullptr ? bar->GetTransform().GetPosition() : unit->GetTransform().GetPosition();
  }
  // The depth is fixed and not taken from the unit, so words of different units share one depth.
  transFlyWord->SetPosition({base.x + offsetXY * paramWidth, base.y + offsetXY * paramHeight, -100});
  transFlyWord->SetLocalScale({0.0015f, 0.0015f, 0.0015f});
}
