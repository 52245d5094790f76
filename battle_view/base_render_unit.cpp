/*
 * Shows one battle unit: it turns the events of its wrapper, mUnitDE, into animations, effects,
 * numbers and bar changes, and takes the unit down on death. SetUnitDE binds wrapper and view and
 * starts an asynchronous skeleton load; onLoaded then registers the event handlers and catches up
 * with the current action. Callbacks that may come late hold a weak copy of mAlive, which
 * OnDestroy resets. With a bar in play, death runs from OnDead through the bar's OnDeadAction to
 * OnRealDead, a fade and DestroyUnit. Wrapper, view, skeleton and bar can each be absent, so
 * handlers test for them.
 */
#include "battle_view/base_render_unit.h"
#include "config/config_tools.h"

#include <algorithm>
#include <utility>

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_bone_mount_object.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation.h"
#include "anim/skeleton/unit_animation_tools.h"
#include "base/binding/type_meta.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/buff_de.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/feature_time_effect_animation.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/ui_buff_state.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "game_utils/fun.h"
#include "game_utils/particels_order_set.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/skeleton/skeleton_animation.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"
#include "zone/messages/object_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone_client/unit/zone_unit.h"

using CommonAI::Zone::BuffTemplate;
using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::UnitInfo;
using HalvoCommon::BuffConType;
using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

namespace {

// A hide buff with this id greys the skeleton, where the other hide buffs deactivate the whole
// object.
constexpr int32_t kTintBuffId = 1026030201;
// A unit whose sync index has this value gets no quality aura.
constexpr int32_t kQualityHiddenIndex = 100;
// Compared with the battle control's FuncID. Here and in kFuncVicePlay1, units of force 1 that are
// not elite show no quality aura.
constexpr int32_t kFuncHomeMonster = 40002;
// Together with kFuncVicePlay2 this also selects the bar style of monsters and summons in
// ChooseBarStyle.
constexpr int32_t kFuncVicePlay1 = 15001;
constexpr int32_t kFuncVicePlay2 = 15002;
constexpr int32_t kQualityLayer = 8;
constexpr int32_t kQualityOrder = 39;

// Null when there is no editor instance. FindSkill and FindBuff turn that into a null template, so
// their callers have a single case to test.
CommonAI::Zone::TemplateManager* Templates() {
  HalvoCommon::ClientEditorMgr* editor = HalvoCommon::ClientEditorMgr::Instance();
  return editor != nullptr ? editor->Templates : nullptr;
}

CommonLang::Ref<SkillTemplate> FindSkill(int32_t id) {
  CommonAI::Zone::TemplateManager* templates = Templates();
  return templates != nullptr ? templates->getSkill(id) : nullptr;
}

CommonLang::Ref<BuffTemplate> FindBuff(int32_t id) {
  CommonAI::Zone::TemplateManager* templates = Templates();
  return templates != nullptr ? templates->getBuff(id) : nullptr;
}

// Null both when the template has no properties and when they are of another type. The pointer is
// borrowed, so the template must stay referenced while it is used.
HalvoCommon::HalvoSkillProp* SkillProp(const SkillTemplate& skill) {
  return dynamic_cast<HalvoCommon::HalvoSkillProp*>(skill.Properties.get());
}

HalvoCommon::HalvoBuffProp* BuffProp(const BuffTemplate& buff) {
  return dynamic_cast<HalvoCommon::HalvoBuffProp*>(buff.Properties.get());
}

// OnBuffBegin and OnBuffEnd must agree on this set, or a unit hidden by one would not be shown
// again by the other.
bool IsHideCon(BuffConType con) { return con == BuffConType::Hide || con == BuffConType::Exile; }

bool IsMonsterOrSummon(UnitInfo::UnitType type) {
  return type == UnitInfo::UnitType::TYPE_MONSTER || type == UnitInfo::UnitType::TYPE_SUMMON;
}

template <class E>
std::string EnumText(E value) {
  // The null pointer only carries the type that picks the overload.
  return ClTypeOf(static_cast<E*>(nullptr)).EnumName(static_cast<int64_t>(value)).str();
}

}  // namespace

// The unit owns the token alone, so resetting or destroying it makes the weak copies in pending
// callbacks expire.
BaseRenderUnit::BaseRenderUnit() : mAlive(std::make_shared<BaseRenderUnit*>(this)) {}

BaseRenderUnit::~BaseRenderUnit() = default;

void BaseRenderUnit::ResetForTests() {
  // The next OnAwake builds the record again.
  NoramlDeadEffect = nullptr;
}

// ---- properties ----

Handle<Platform::Skeleton::SkeletonAnimation> BaseRenderUnit::SkeletonAnimation() const {
  return unitAnimation != nullptr ? unitAnimation->SkeletonAnimation() : Handle<Platform::Skeleton::SkeletonAnimation>{};
}

Platform::Skeleton::SkeletonAnimation* BaseRenderUnit::SkeletonOrNull() const {
  return unitAnimation != nullptr ? unitAnimation->SkeletonAnimation().Get() : nullptr;
}

ClientSkelanComp* BaseRenderUnit::SkelanComp() const {
  return unitAnimation != nullptr ? unitAnimation->SkelanComp() : nullptr;
}

// 0 stands for no wrapper. Effects are looked up and removed by this id, so such calls have to
// come before mUnitDE is cleared.
uint32_t BaseRenderUnit::ID() const { return mUnitDE != nullptr ? mUnitDE->ID() : 0; }

int32_t BaseRenderUnit::SortingOrder() const { return unitAnimation != nullptr ? unitAnimation->SortingOrder() : 0; }

Vector3 BaseRenderUnit::UI_UnitHP_SP_Pos() const {
  if (::UI_UnitHP_SP* bar = uiUnitHPSP.Get()) return bar->GetTransform().GetPosition();
  return {0, 0, 0};
}

// Reacts to changes only, so the bar effect starts once when the value becomes true and stops once
// when it becomes false.
void BaseRenderUnit::IsSpFull(bool value) {
  if (value == isSpFull) return;
  isSpFull = value;
  if (value) {
    OnSpFull();
  } else {
    OnSpNotFull();
  }
}

// The zone unit's own coordinates (the wrapper's X and Y are display
// coordinates).
namespace {
const CommonAIClient::ZoneUnit* ZoneOf(const CommonLang::Ref<UnitDE>& de) {
  return de != nullptr ? de->ZoneUnit().get() : nullptr;
}
}  // namespace

float BaseRenderUnit::X() const {
  const auto* unit = ZoneOf(mUnitDE);
  return unit != nullptr ? unit->X() : 0;
}
float BaseRenderUnit::Y() const {
  const auto* unit = ZoneOf(mUnitDE);
  return unit != nullptr ? unit->Y() : 0;
}
float BaseRenderUnit::Z() const {
  const auto* unit = ZoneOf(mUnitDE);
  return unit != nullptr ? unit->Z() : 0;
}
float BaseRenderUnit::Direction() const {
  const auto* unit = ZoneOf(mUnitDE);
  return unit != nullptr ? unit->Direction() : 0;
}

bool BaseRenderUnit::IsValid() const { return mUnitDE != nullptr && mUnitDE->ZoneUnit() != nullptr; }

// ---- engine life ----

void BaseRenderUnit::Awake() {
  RenderBase::Awake();
  OnAwake();
}

void BaseRenderUnit::OnAwake() {
  if (unitAnimation == nullptr) unitAnimation = std::make_shared<UnitAnimation>();
  // The default death effect is built once and kept for later units. PlayDeadEffect falls back on
  // it when the unit's template names no DeadEffect.
  if (NoramlDeadEffect == nullptr) {
    auto effect = CommonLang::New<CommonAI::Zone::LaunchEffect>();
    effect->Name = "Death_Effect";
    effect->LaunchEffectTarget = CommonAI::Zone::LaunchEffectTarget::Unit;
    effect->LaunchEffectLayer = CommonAI::Zone::LaunchEffectLayer::Layer_Body;
    effect->BindBody = false;
    effect->BindPartName = "Body";
    effect->ScaleToBodySize = 4.0f;
    effect->EffectTimeMS = 1000;
    effect->IsLoop = true;
    effect->OffsetX = 0;
    effect->OffsetY = 0;
    NoramlDeadEffect = effect;
  }
}

void BaseRenderUnit::OnDestroy() {
  // Reset before the rest, so that a callback set off by the teardown already finds the unit gone.
  mAlive.reset();
  RenderBase::OnDestroy();
  IsDestroy = true;
  OnDispose();
}

// ---- feature ----

void BaseRenderUnit::StartFeature(float z) {
  featureZ = z;
  // Lifts the skeleton into the mask's sorting order; FinishFeature puts it back.
  SetOrder(IBattleView::Order_Mask_Unit);
}

void BaseRenderUnit::FinishFeature() {
  featureZ = 0;
  SetOrder(IBattleView::Order_Unit);
}

void BaseRenderUnit::ToForeGround() { GetTransform().SetPosition(position.ToVector3()); }

void BaseRenderUnit::OnSpFull() {
  if (::UI_UnitHP_SP* bar = uiUnitHPSP.Get()) bar->PlaySpFullEffect();
}

void BaseRenderUnit::OnSpNotFull() {
  if (::UI_UnitHP_SP* bar = uiUnitHPSP.Get()) bar->StopSpFullEffect();
}

// Builds a fresh record on each call, so nothing shared is changed. The last argument is
// ignoralUnitDead.
void BaseRenderUnit::PlayFeatureUnitEffect() {
  auto effect = CommonLang::New<CommonAI::Zone::LaunchEffect>();
  effect->Name = FeatureUnitEffectName;
  effect->LaunchEffectTarget = CommonAI::Zone::LaunchEffectTarget::Unit;
  effect->LaunchEffectLayer = CommonAI::Zone::LaunchEffectLayer::Layer_Body;
  effect->BindBody = true;
  effect->BindPartName = "Shadow";
  effect->IsBindTarget = true;
  effect->ScaleToBodySize = 1.75f;
  LaunchEffect(effect, 0, 0, false, 0, true);
}

void BaseRenderUnit::OnDisplayerFeatureAction(int32_t featureSkillID) {
  const CommonLang::Ref<SkillTemplate> skill = FindSkill(featureSkillID);
  HalvoCommon::HalvoSkillProp* prop = skill != nullptr ? SkillProp(*skill) : nullptr;
  BattleControl* control = battleObject != nullptr ? battleObject->GetBattleControl() : nullptr;
  if (prop == nullptr || control == nullptr) return;
  // The template stores the time scale in ten-thousandths: 5000 gives 0.5.
  control->StartUnitFeatureSkillTimeScale(static_cast<float>(prop->FeatureTimeScale) / 10000.0f);
}

void BaseRenderUnit::RecoverAllFeatureTimeEffectAnimaion() {
  // Recover may reach back into this list; walk a copy.
  const auto list = std::move(FeatureTimeEffectAnimaionList);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  FeatureTimeEffectAnimaionList.clear();
  for (const auto& anim : list) {
    if (anim != nullptr) anim->Recover();
  }
}

void BaseRenderUnit::AddFeatureTimeEffectAnimaion(const std::shared_ptr<FeatureTimeEffectAnimation>& anim) {
  if (anim == nullptr) return;
  // Compares the shared pointers, so adding the same entry twice leaves one in the list.
  if (std::find(FeatureTimeEffectAnimaionList.begin(), FeatureTimeEffectAnimaionList.end(), anim) !=
      FeatureTimeEffectAnimaionList.end())
    return;
  FeatureTimeEffectAnimaionList.push_back(anim);
}

// Looks an entry up by the animation it wraps and erases the first match.
// BaseRenderSpell::OnRemove calls this before it destroys the animation, so the list does not keep
// a dead one.
void BaseRenderUnit::RemoveFearueTimeEffectAnimation(const SpellEffectAnimation* animation) {
  auto it = std::find_if(FeatureTimeEffectAnimaionList.begin(), FeatureTimeEffectAnimaionList.end(),
                         [&](const auto& entry) { return entry != nullptr && entry->Animation.get() == animation; });
  if (it != FeatureTimeEffectAnimaionList.end()) FeatureTimeEffectAnimaionList.erase(it);
}

// ---- steps ----

void BaseRenderUnit::UpdateAnimation(float detalTime) {
  // Only steps the animation; the mesh is refreshed separately in LateUpdateAnimation.
  if (auto* skeleton = SkeletonOrNull()) skeleton->UpdateAnimation(detalTime);
}

void BaseRenderUnit::UpdateUnitBuffState(float detalTime) {
  ::UI_UnitHP_SP* bar = uiUnitHPSP.Get();
  // The handle may still resolve while the bar is already marked as destroyed, so both are tested.
  if (bar == nullptr || bar->IsDestroy) return;
  bar->UpdateAllBuffStates(detalTime);
}

void BaseRenderUnit::LateUpdateAnimation() {
  if (auto* skeleton = SkeletonOrNull()) skeleton->RefreshMesh();
}

void BaseRenderUnit::SetTimeScale(float timeScale) {
  // A disabled unit ignores the new scale. onLoaded enables the unit and reads the view's current
  // timeScale itself, so the unit catches up there.
  if (IsEnabled() && unitAnimation != nullptr) unitAnimation->SetTimeScale(timeScale);
}

void BaseRenderUnit::InitRotation() { FaceTo(Face(), mUnitDE != nullptr ? mUnitDE->BodyScale() : 1); }

// ---- binding and loading ----

void BaseRenderUnit::SetUnitDE(const CommonLang::Ref<::UnitDE>& unitDE, float /*timeScale*/,
                               BaseBattleObject* view) {
  // Wrapper and view are stored first because the calls below read them. A null wrapper only
  // unbinds the old one and starts no load.
  mUnitDE = unitDE;
  battleObject = view;
  if (mUnitDE == nullptr) return;
  // Facing and position are set before the load starts, so the skeleton appears in the right place
  // when it arrives.
  OnStartLoadSkelan();
  GetSceneObject().SetName("Unit_" + std::to_string(ID()));
  ChooseBarStyle();

  const CommonLang::Ref<CommonAIClient::ZoneUnit>& zoneUnit = mUnitDE->ZoneUnit();
  const std::string fileName = zoneUnit != nullptr && zoneUnit->Info() != nullptr
                                   ? zoneUnit->Info()->FileName.str()
                                   : std::string();
  Fun::OutputLog(1, "SetUnitDE LoadSkelanAsync FileName = " + fileName);
  // The load may finish after the unit is gone; the callback then finds the token expired and
  // drops the result.
  std::weak_ptr<BaseRenderUnit*> alive = mAlive;
  SkelanPool::LoadSkelanAsync(fileName, transAnimation,
                              [alive](GameObject obj) {
                                if (auto self = alive.lock()) (*self)->onLoaded(obj);
                              },
                              false);
  // The aura hangs on the unit's own transform, so it need not wait for the skeleton.
  ShowQualityEffect();
}

void BaseRenderUnit::ChooseBarStyle() {
  ::UI_UnitHP_SP* bar = uiUnitHPSP.Get();
  if (bar == nullptr) return;
  // An earlier binding may have cleared the flag through `hide`.
  bar->IsVisible = true;
  const CommonLang::Ref<CommonAIClient::ZoneUnit>& zoneUnit = mUnitDE->ZoneUnit();
  const UnitInfo* info = zoneUnit != nullptr ? zoneUnit->Info().get() : nullptr;
  if (info == nullptr) return;
  BattleControl* control = battleObject != nullptr ? battleObject->GetBattleControl() : nullptr;
  const int32_t funcId = control != nullptr ? control->FuncID : 0;
  auto hide = [&] {
    bar->IsVisible = false;
    bar->GetSceneObject().SetActive(false);
  };

  // The tests run in order of priority and the first match decides: pet, elite, not a target, then
  // force 1. An elite unit that cannot be targeted therefore keeps its boss bar.
  if (info->UType == UnitInfo::UnitType::TYPE_PET) {
    CommonLang::HashMap<int32_t, int32_t> skills;
    mUnitDE->GetAllUnitSkills(skills);
    for (const auto& entry : skills) {
      // Entries with a value below 1 are passed over. The first SmallSkill that remains becomes
      // the one whose cooldown GetListenerSkillCD reports; a pet with no such skill gets no bar.
      if (entry.Value < 1) continue;
      const CommonLang::Ref<SkillTemplate> skill = FindSkill(entry.Key);
      HalvoCommon::HalvoSkillProp* prop = skill != nullptr ? SkillProp(*skill) : nullptr;
      if (prop == nullptr || prop->SkillType != HalvoCommon::HalvoSkillType::SmallSkill) continue;
      listenerCDSkillTemplateId = entry.Key;
      bar->SetSingleProgressStyle();
      return;
    }
    hide();
    return;
  }
  if (info->IsElite) {
    bar->SetBossProgressStyle();
    // In these two funcs elite monsters and summons take the boss style first and the style
    // without MP on top of it.
    if (IsMonsterOrSummon(info->UType) && (funcId == kFuncVicePlay1 || funcId == kFuncVicePlay2))
      bar->SetNotShowMPStyle();
    return;
  }
  if (!info->IsCanBeTarget) {
    hide();
    return;
  }
  // Reached only by targetable units that are neither pet nor elite.
  if (mUnitDE->Force() == 1 && IsMonsterOrSummon(info->UType) && funcId == kFuncVicePlay1) bar->SetNotShowStyle();
}

void BaseRenderUnit::OnStartLoadSkelan() {
  InitRotation();
  SetPos();
}

void BaseRenderUnit::onLoaded(const GameObject& obj) {
  SceneObject* object = obj.Get();
  // A load may come back empty, or after DestroyUnit has marked the unit; both are ignored.
  if (object == nullptr || IsDestroy) return;
  const CommonLang::Ref<CommonAIClient::ZoneUnit> zoneUnit =
      mUnitDE != nullptr ? mUnitDE->ZoneUnit() : CommonLang::Ref<CommonAIClient::ZoneUnit>{};
  const std::string fileName =
      zoneUnit != nullptr && zoneUnit->Info() != nullptr ? zoneUnit->Info()->FileName.str() : std::string();
  Fun::OutputLog(1, "SetUnitDE LoadSkelanAsync success FileName = " + fileName);
  // DestroyUnit and Recover leave the component disabled, so a newly loaded unit is switched on
  // again here.
  SetEnabled(true);
  // The loaded object arrives with a layer of its own, and cameras select what they draw by layer.
  object->SetLayer(GetSceneObject().GetLayer());
  if (unitAnimation == nullptr) unitAnimation = std::make_shared<UnitAnimation>();
  // The skeleton must be attached before the time scale, sorting order, bone mount and first
  // action below, which work through it.
  unitAnimation->SetSkeletonAnimation(object->GetComponent<Platform::Skeleton::SkeletonAnimation>());
  unitAnimation->SetTimeScale(battleObject != nullptr ? battleObject->timeScale : 1);
  SetOrder(IBattleView::Order_Unit);
  OnSkelanLoaded(obj);
  RegistEvents();
  if (battleObject != nullptr && battleObject->battlePlay != nullptr)
    Fun::OutputLog(3, "LoadSkelanAsync State = " + EnumText(battleObject->battlePlay->State()));
  if (mUnitDE != nullptr) Fun::OutputLog(3, "UnitDE.ActionStatus = " + EnumText(mUnitDE->ActionStatus));
  // Action changes that happened during the load had no handler yet, so the current status is
  // played once by hand.
  OnActChange();
  ShowUnitBindEffect();
}

void BaseRenderUnit::OnSkelanLoaded(const GameObject& /*obj*/) {
  Transform& self = GetTransform();
  Handle<SkelanBoneMountObject> mount;
  // A unit object that is used again already has the child, and a second mount would be left
  // hanging beside it.
  if (Transform* child = self.Find("BodyMount").Get()) {
    mount = child->GetSceneObject().GetComponent<SkelanBoneMountObject>();
    if (!mount) mount = child->GetSceneObject().AddComponent<SkelanBoneMountObject>();
  } else {
    const Handle<SceneObject> created = GetSceneObject().GetRuntime().CreateObject("BodyMount", &self);
    created->GetTransform().SetLocalPosition({0, 0, 0});
    mount = created->AddComponent<SkelanBoneMountObject>();
  }
  if (mount) {
    // Makes the mount follow the "Body" bone; TryGetBodyPosition reads its place from there.
    mount->BindBone(SkeletonAnimation(), "Body", false);
    bodyMountPoint = mount;
  }
}

void BaseRenderUnit::SetOrder(int32_t order) {
  if (unitAnimation != nullptr) unitAnimation->SetOrderIndex(order);
}

// ---- events ----

namespace {

// A handler that does nothing once the unit is gone.
template <class... A, class F>
std::function<void(A...)> Guarded(const std::shared_ptr<BaseRenderUnit*>& alive, F f) {
  // The handler must hold the token weakly, because a strong copy stored in the wrapper would keep
  // it from expiring. The first dereference below yields the stored pointer and the second the
  // unit.
  std::weak_ptr<BaseRenderUnit*> weak = alive;
  return [weak, f](A... args) {
    if (auto self = weak.lock()) f(**self, args...);
  };
}

}  // namespace

void BaseRenderUnit::RegistEvents() {
  ::UnitDE* de = mUnitDE.get();
  // Without a wrapper there is nothing to subscribe to. Most hooks below are single slots, so
  // registering again replaces the handler.
  if (de == nullptr) return;
  using namespace CommonAI::Zone;
  const auto& a = mAlive;
  de->OnHurtEvent = Guarded<const UnitHitEvent&>(a, [](BaseRenderUnit& u, const UnitHitEvent& e) { u.OnHurt(e); });
  de->OnActionChangeEvent = Guarded<>(a, [](BaseRenderUnit& u) { u.OnActChange(); });
  de->OnSkillActionStart = Guarded<>(a, [](BaseRenderUnit& u) { u.OnSkillActionStart(); });
  de->OnUnitDamageEvent =
      Guarded<const UnitDamageEvent&>(a, [](BaseRenderUnit& u, const UnitDamageEvent& e) { u.OnUnitDamageEvent(e); });
  de->OnEffectEvent = Guarded<const UnitEffectEvent&>(a, [](BaseRenderUnit& u, const UnitEffectEvent& e) { u.OnEffect(e); });
  de->OnSkillEvent =
      Guarded<const UnitLaunchSkillEvent&>(a, [](BaseRenderUnit& u, const UnitLaunchSkillEvent& e) { u.OnSkill(e); });
  de->OnSkillBlockedEvent = Guarded<int32_t>(a, [](BaseRenderUnit& u, int32_t id) { u.OnSkillBlocked(id); });
  de->OnSkillStopEvent = Guarded<int32_t>(a, [](BaseRenderUnit& u, int32_t id) { u.OnSkillStoped(id); });
  de->OnBuffBeginEvent =
      Guarded<const UnitLaunchBuffEvent&>(a, [](BaseRenderUnit& u, const UnitLaunchBuffEvent& e) { u.OnBuffBegin(e); });
  // Buff end accepts several subscribers, so registering twice would run OnBuffEnd twice. A token
  // of 0 means not subscribed.
  if (mBuffEndToken == 0) {
    mBuffEndToken = de->AddOnBuffEndEvent(
        Guarded<const UnitStopBuffEvent&>(a, [](BaseRenderUnit& u, const UnitStopBuffEvent& e) { u.OnBuffEnd(e); }));
  }
  de->OnBuffChangedEvent = Guarded<const UnitBuffAddLifeTimeEvent&>(
      a, [](BaseRenderUnit& u, const UnitBuffAddLifeTimeEvent& e) { u.OnBuffAddLifeTime(e); });
  de->OnBuffResetEvent = Guarded<const UnitBuffResetLifeTimeEvent&>(
      a, [](BaseRenderUnit& u, const UnitBuffResetLifeTimeEvent& e) { u.OnBuffReset(e); });
  de->OnDeadEvent = Guarded<const UnitDeadEvent&>(a, [](BaseRenderUnit& u, const UnitDeadEvent& e) { u.OnDead(e); });
  de->OnRebirchEvent = Guarded<>(a, [](BaseRenderUnit& u) { u.OnRebirch(); });
  de->OnFieldChangedEvent = Guarded<const UnitFieldChangedEvent&>(
      a, [](BaseRenderUnit& u, const UnitFieldChangedEvent& e) { u.OnFieldChange(e); });
  de->OnModifyHPEvent = Guarded<int64_t>(a, [](BaseRenderUnit& u, int64_t hp) { u.OnModifyHP(hp); });
  de->OnModifyMPEvent = Guarded<int32_t, bool>(a, [](BaseRenderUnit& u, int32_t sp, bool kill) { u.OnModifySP(sp, kill); });
  de->OnIntoNextEvent = Guarded<>(a, [](BaseRenderUnit& u) { u.OnIntoNext(); });
  de->OnFlyWordEvent = Guarded<HalvoCommon::FlyWordType, int32_t>(
      a, [](BaseRenderUnit& u, HalvoCommon::FlyWordType t, int32_t v) { u.OnFlyWord(t, v); });
  de->OnMPChangeEvent = Guarded<>(a, [](BaseRenderUnit& u) { u.OnSPChange(); });
  de->OnFeatureAction =
      Guarded<bool, int32_t>(a, [](BaseRenderUnit& u, bool on, int32_t id) { u.OnFeatureAction(on, id); });
  de->OnDisplayerFeatureAction = Guarded<int32_t>(a, [](BaseRenderUnit& u, int32_t id) { u.OnDisplayerFeatureAction(id); });
  de->OnSyncPosAction = Guarded<>(a, [](BaseRenderUnit& u) { u.OnSyncUnitPos(); });
  de->OnSkillActionChangeEvent = Guarded<const UnitSkillActionChangeEvent&>(
      a, [](BaseRenderUnit& u, const UnitSkillActionChangeEvent& e) { u.PlaySkillActChange(e); });
  de->OnPlayActEvent = Guarded<const HalvoCommon::HalvoPlayActEvent&>(
      a, [](BaseRenderUnit& u, const HalvoCommon::HalvoPlayActEvent& e) { u.PlayAct(e); });
  de->OnShieldEvent = Guarded<int32_t>(a, [](BaseRenderUnit& u, int32_t v) { u.OnShield(v); });
  de->OnAttackSpeedChangeEvent = Guarded<float>(a, [](BaseRenderUnit& u, float v) { u.OnAttackSpeedChange(v); });
  de->OnHpChangedEvent = Guarded<int64_t>(a, [](BaseRenderUnit& u, int64_t hp) { u.OnHpChanged(hp); });
}

void BaseRenderUnit::UnRegistEvent() {
  ::UnitDE* de = mUnitDE.get();
  // Works on mUnitDE, so callers clear that member only after this call.
  if (de == nullptr) return;
  de->OnHurtEvent = nullptr;
  de->OnActionChangeEvent = nullptr;
  de->OnUnitDamageEvent = nullptr;
  de->OnEffectEvent = nullptr;
  de->OnSkillEvent = nullptr;
  de->OnSkillBlockedEvent = nullptr;
  de->OnSkillStopEvent = nullptr;
  de->OnBuffBeginEvent = nullptr;
  // Back to 0, so that RegistEvents subscribes on the next wrapper.
  if (mBuffEndToken != 0) {
    de->RemoveOnBuffEndEvent(mBuffEndToken);
    mBuffEndToken = 0;
  }
  de->OnDeadEvent = nullptr;
  de->OnRebirchEvent = nullptr;
  de->OnFieldChangedEvent = nullptr;
  de->OnModifyHPEvent = nullptr;
  de->OnModifyMPEvent = nullptr;
  de->OnIntoNextEvent = nullptr;
  de->OnFlyWordEvent = nullptr;
  de->OnMPChangeEvent = nullptr;
  de->OnFeatureAction = nullptr;
  de->OnDisplayerFeatureAction = nullptr;
  de->OnSyncPosAction = nullptr;
  de->OnSkillActionChangeEvent = nullptr;
  de->OnShieldEvent = nullptr;
  de->OnHpChangedEvent = nullptr;
  // The wrapper itself is disposed as well, so this is part of teardown and no way to silence a
  // unit for a while.
  de->Dispose();
}

// ---- animations ----

void BaseRenderUnit::OnActChange() {
  if (mUnitDE == nullptr || unitAnimation == nullptr) return;
  // Stun shares the idle animation. Other states leave the current animation alone, since skills,
  // damage and played actions start theirs from their own events.
  switch (mUnitDE->ActionStatus) {
    case CommonAI::Zone::UnitActionStatus::Idle:
    case CommonAI::Zone::UnitActionStatus::Stun:
      unitAnimation->PlayIdle(nullptr, nullptr);
      break;
    case CommonAI::Zone::UnitActionStatus::Move:
      unitAnimation->PlayRun(nullptr, nullptr);
      break;
    default:
      break;
  }
}

void BaseRenderUnit::OnSkill(const CommonAI::Zone::UnitLaunchSkillEvent& evt) {
  const CommonLang::Ref<SkillTemplate> skill = FindSkill(evt.skill_id());
  if (skill == nullptr) return;
  // Remembered because action changes, collected effects, blocks and stops all refer to the skill
  // in progress.
  currentSkill = skill;
  HalvoCommon::HalvoSkillProp* prop = SkillProp(*skill);
  // A big skill puts the skeleton into idle before its own action starts.
  if (prop != nullptr && prop->SkillType == HalvoCommon::HalvoSkillType::BigSkill && unitAnimation != nullptr)
    unitAnimation->PlayIdle(nullptr, nullptr);
  PlaySkillAct(*skill, evt.action_index(), evt.action_speed());
  if (battleObject != nullptr && mUnitDE != nullptr) {
    const auto sync = mUnitDE->SyncInfo();
    // The view identifies the unit by force and sync index; the index is 0 when there is no sync
    // record.
    battleObject->OnUnitLaunchSkill(mUnitDE->Force(), sync != nullptr ? sync->index : 0, skill->ID);
  }
}

void BaseRenderUnit::PlaySkillAct(const SkillTemplate& skill, int32_t index, float actionSpeed) {
  if (unitAnimation == nullptr) return;
  // Set before any action is chosen, so it takes effect even when the index turns out to be
  // invalid.
  unitAnimation->ChangeTimeScale(actionSpeed);
  const auto& queue = skill.ActionQueue;
  // Without IsSingleAction the whole queue is played and `index` is ignored. With it, index 1 in a
  // queue of three plays the second action only, and index 3 plays nothing.
  if (!skill.IsSingleAction) {
    std::vector<PlayerActionData> actions;
    if (queue != nullptr) {
      for (int32_t i = 0; i < queue->Count(); ++i) {
        const auto& action = (*queue)[i];
        // Null entries are left out, so the list handed on may be shorter than the template's
        // queue.
        if (action != nullptr) actions.push_back({action->ActionName.str(), action->IsCycAction});
      }
    }
    unitAnimation->PlayQueueActs(actions);
    return;
  }
  if (queue == nullptr || index < 0 || index >= queue->Count()) return;
  const auto& action = (*queue)[index];
  if (action == nullptr || action->ActionName.IsNull() || action->ActionName.view().empty()) return;
  unitAnimation->PlaySignalAct(action->ActionName.str(), action->IsCycAction, nullptr, nullptr);
}

void BaseRenderUnit::PlaySkillActChange(const CommonAI::Zone::UnitSkillActionChangeEvent& evt) {
  // Depends on OnSkill having stored the skill; after OnSkillStoped such events have no effect.
  if (currentSkill == nullptr || unitAnimation == nullptr) return;
  const auto& queue = currentSkill->ActionQueue;
  const int32_t index = evt.ActionIndex;
  if (queue == nullptr || index >= queue->Count()) return;
  const auto& action = (*queue)[index];
  if (action == nullptr) return;
  unitAnimation->PlaySignalAct(action->ActionName.str(), action->IsCycAction, nullptr, nullptr);
}

void BaseRenderUnit::OnUnitDamageEvent(const CommonAI::Zone::UnitDamageEvent& evt) {
  if (unitAnimation == nullptr) return;
  // An event without an action name falls back on the general hurt animation.
  if (evt.DamageActionName.IsNull() || evt.DamageActionName.view().empty()) {
    unitAnimation->PlayHurt();
  } else {
    unitAnimation->PlaySignalActOnce(evt.DamageActionName.str(), nullptr, nullptr);
  }
}

void BaseRenderUnit::PlayAct(const HalvoCommon::HalvoPlayActEvent& evt) {
  if (unitAnimation != nullptr) unitAnimation->PlaySignalActOnce(evt.actionName.str(), nullptr, nullptr);
}

// ---- effects ----

Vector3 BaseRenderUnit::GetBonePosition(const std::string& boneName) const {
  return unitAnimation != nullptr ? unitAnimation->GetBonePosition(boneName) : Vector3{0, 0, 0};
}

bool BaseRenderUnit::TryGetBodyPosition(Vector3& pos) const {
  SkelanBoneMountObject* mount = bodyMountPoint.Get();
  // On false `pos` is left untouched. On true only x and y are written, and the caller keeps its
  // own z.
  if (mount == nullptr) return false;
  const Vector3 world = mount->GetTransform().GetPosition();
  pos.x = world.x;
  pos.y = world.y;
  return true;
}

BaseRenderUnit::EffectRef BaseRenderUnit::LaunchEffect(const LaunchEffectRef& effect, uint32_t targetId,
                                                       int32_t buffTemID, bool /*isSelfKill*/, float /*delayTime*/,
                                                       bool ignoralUnitDead) {
  // A null result means that nothing was shown. Callers store or pass on the handle without
  // testing it here, so later users check it.
  if (effect == nullptr || battleObject == nullptr) return nullptr;
  BattleEffectObject* effects = battleObject->effectObject.Get();
  if (effects == nullptr) return nullptr;
  // A link effect runs between two units and needs the target looked up in the view; any other
  // effect is shown on this unit alone and `targetId` is not used.
  EffectRef shown =
      effect->isLinkEffect
          ? effects->ShowLinkEffect(effect, this, battleObject->GetRenderUnit(targetId), battleObject, buffTemID)
          : effects->ShowEffect(effect, this, battleObject, buffTemID, ignoralUnitDead);
  MarkOwner(shown);
  return shown;
}

void BaseRenderUnit::MarkOwner(const EffectRef& shown) {
  // The unit's effects are found and removed by its id; make sure the
  // record names this unit.
  RenderSpellEffect* effect = shown.Get();
  if (effect == nullptr) return;
  // Only an unset id is filled in, so an effect that already names a unit keeps it.
  if (effect->targetId == 0) effect->targetId = ID();
}

void BaseRenderUnit::LaunchLinkEffect(const LaunchEffectRef& effect, BaseRenderUnit* linkTargetUnit,
                                      int32_t buffTemplateId) {
  if (effect == nullptr || battleObject == nullptr) return;
  if (BattleEffectObject* effects = battleObject->effectObject.Get())
    MarkOwner(effects->ShowLinkEffect(effect, this, linkTargetUnit, battleObject, buffTemplateId));
}

void BaseRenderUnit::OnHurt(const CommonAI::Zone::UnitHitEvent& hit) {
  // The effects come before the enabled test below, so a disabled unit still shows them while the
  // number is suppressed.
  LaunchEffect(hit.effect(), 0, 0, false, 0, false);
  if (const auto& targets = hit.TargetEffects()) {
    for (int32_t i = 0; i < targets->Count(); ++i) LaunchEffect((*targets)[i], 0, 0, false, 0, false);
  }
  if (!IsEnabled() || hit.hp == 0) return;
  // Damage arrives as a positive amount and is shown negative: a hit of 120 appears as -120.
  ShowFlyNum(-hit.hp, hit.isCritical() ? FlyWords::NumType::CritDamage : FlyWords::NumType::NormalDamage);
}

void BaseRenderUnit::OnEffect(const CommonAI::Zone::UnitEffectEvent& evt) {
  EffectRef shown = LaunchEffect(evt.effect, evt.targetId, 0, false, 0, false);
  // Only effects of the skill in progress are collected, so that OnSkillBlocked can take them
  // down.
  if (currentSkill != nullptr && evt.skillId == currentSkill->ID) allSkillEffects.push_back(std::move(shown));
}

void BaseRenderUnit::OnSkillBlocked(int32_t skillId) {
  // A block that refers to an earlier skill must not remove the effects of the current one.
  if (currentSkill == nullptr || currentSkill->ID != skillId) return;
  BattleEffectObject* effects = battleObject != nullptr ? battleObject->effectObject.Get() : nullptr;
  while (!allSkillEffects.empty()) {
    // Each handle leaves the list before it is examined, so the list ends up empty even when an
    // effect is already gone or the view has no effect object.
    EffectRef effect = std::move(allSkillEffects.back());
    allSkillEffects.pop_back();
    const RenderSpellEffect* live = effect.Get();
    if (live != nullptr && live->isValid && !live->isDestroy && effects != nullptr)
      effects->RemoveEffect(effect);
  }
}

// A skill that ends normally lets its effects play out: the handles are forgotten here, whereas
// OnSkillBlocked removes the effects themselves.
void BaseRenderUnit::OnSkillStoped(int32_t skillId) {
  if (currentSkill == nullptr || currentSkill->ID != skillId) return;
  currentSkill = nullptr;
  allSkillEffects.clear();
}

// ---- numbers and words ----

void BaseRenderUnit::ShowFlyNum(int64_t value, FlyWords::NumType numType) {
  if (battleObject == nullptr) return;
  if (FlyWords* words = battleObject->flyWords.Get()) words->ShowDamage(ID(), value, numType);
}

void BaseRenderUnit::ShowFlyWord(HalvoCommon::FlyWordType wordType, int32_t effectValue) {
  if (battleObject == nullptr) return;
  if (FlyWords* words = battleObject->flyWords.Get()) words->ShowDamage(ID(), wordType, effectValue);
}

void BaseRenderUnit::OnModifyHP(int64_t hp) {
  // A change of 0 shows no number, and neither does a disabled unit.
  if (!IsEnabled() || hp == 0) return;
  ShowFlyNum(static_cast<int32_t>(hp), FlyWords::NumType::NormalCure);
}

void BaseRenderUnit::OnModifySP(int32_t sp, bool /*isKill*/) {
  if (!IsEnabled() || sp == 0) return;
  ShowFlyNum(sp, FlyWords::NumType::MpChange);
}

// Widened before the negation, since the lowest 32-bit value has no positive counterpart in 32
// bits. A value of 50 is shown as -50.
void BaseRenderUnit::OnShield(int32_t value) { ShowFlyNum(-static_cast<int64_t>(value), FlyWords::NumType::Shield); }

void BaseRenderUnit::OnFlyWord(HalvoCommon::FlyWordType wordType, int32_t value) { ShowFlyWord(wordType, value); }

void BaseRenderUnit::OnHpChanged(int64_t newHp) {
  if (battleObject == nullptr || mUnitDE == nullptr) return;
  const auto& zoneUnit = mUnitDE->ZoneUnit();
  const auto sync = mUnitDE->SyncInfo();
  // The maximum is reported as 0 when there is no zone unit.
  battleObject->OnUnitHpChanged(mUnitDE->Force(), sync != nullptr ? sync->index : 0, newHp,
                                zoneUnit != nullptr ? zoneUnit->MaxHP() : 0);
}

float BaseRenderUnit::GetListenerSkillCD() const {
  // An id of 0 means that no skill is being followed; ChooseBarStyle picks one for pets only.
  if (listenerCDSkillTemplateId == 0 || mUnitDE == nullptr) return 0;
  return mUnitDE->GetSkillCD(listenerCDSkillTemplateId);
}

// ---- buffs ----

void BaseRenderUnit::OnAppendBuff(const CommonLang::Ref<BuffDE>& buffDE) {
  ::UI_UnitHP_SP* bar = uiUnitHPSP.Get();
  if (bar != nullptr && !bar->IsDestroy) bar->AppendBuff(buffDE);
}

void BaseRenderUnit::OnRemoveBuff(int32_t buffTemplateId) {
  ::UI_UnitHP_SP* bar = uiUnitHPSP.Get();
  if (bar != nullptr && !bar->IsDestroy) bar->RemoveBuff(buffTemplateId);
}

void BaseRenderUnit::LaunchBuffEffects(const std::vector<LaunchEffectRef>& effects, int32_t timeMS, int32_t buffId) {
  for (const LaunchEffectRef& effect : effects) {
    if (effect == nullptr) continue;
    // The record belongs to the buff template and serves each unit with that buff, so this buff's
    // duration goes into a copy.
    LaunchEffectRef clone = effect->CloneLaunchEffect();
    clone->EffectTimeMS = timeMS;
    LaunchEffect(clone, 0, buffId, false, 0, false);
  }
}

namespace {

std::vector<CommonLang::Ref<LaunchEffect>> EffectsOf(const BuffTemplate& buff) {
  std::vector<CommonLang::Ref<LaunchEffect>> out;
  if (buff.BindingEffectList != nullptr) {
    // Null entries are copied too, so the loops over this list test each one.
    for (int32_t i = 0; i < buff.BindingEffectList->Count(); ++i) out.push_back((*buff.BindingEffectList)[i]);
  }
  return out;
}

}  // namespace

void BaseRenderUnit::OnBuffBegin(const CommonAI::Zone::UnitLaunchBuffEvent& evt) {
  const CommonLang::Ref<BuffTemplate> buff = FindBuff(evt.buffTemplateID);
  // Without a template there is nothing to show, so an unknown buff id is ignored.
  if (buff == nullptr) return;
  HalvoCommon::HalvoBuffProp* prop = BuffProp(*buff);
  const int32_t buffId = evt.buffTemplateID;

  if (prop != nullptr && prop->IconId >= 1 && mUnitDE != nullptr) {
    // The record comes from the wrapper; without one no icon is added. The icon id is filled in
    // before the bar receives the record.
    if (CommonLang::Ref<BuffDE> record = mUnitDE->GetBuffDE(buffId)) {
      record->iconId = prop->IconId;
      OnAppendBuff(record);
    }
  }
  if (prop != nullptr && !prop->PlayerActionName.IsNull() && !prop->PlayerActionName.view().empty() &&
      unitAnimation != nullptr)
    unitAnimation->PlaySignalActOnce(prop->PlayerActionName.str(), nullptr, nullptr);

  const BuffConType con = prop != nullptr ? prop->ConType : BuffConType::None;
  // OnBuffEnd undoes exactly this step: white colour for the tint buff, an active object for the
  // others.
  if (IsHideCon(con)) {
    if (buffId == kTintBuffId) {
      if (unitAnimation != nullptr) unitAnimation->SetColor({0.48f, 0.48f, 0.48f, 1});
    } else {
      GetSceneObject().SetActive(false);
    }
  }

  if (con == BuffConType::Link) {
    // A link to nobody or to the unit itself has no second end, so nothing is drawn.
    if (evt.linkTargetID == 0 || evt.linkTargetID == ID()) return;
    BaseRenderUnit* target = battleObject != nullptr ? battleObject->GetRenderUnit(evt.linkTargetID) : nullptr;
    for (const LaunchEffectRef& effect : EffectsOf(*buff)) {
      if (effect == nullptr) continue;
      LaunchEffectRef clone = effect->CloneLaunchEffect();
      clone->EffectTimeMS = evt.buffTimeMS;
      // A link is launched once, from this unit. An ordinary effect is shown at both ends, with
      // the same copied record.
      if (clone->isLinkEffect) {
        LaunchLinkEffect(clone, target, buffId);
      } else {
        LaunchEffect(clone, 0, buffId, false, 0, false);
        if (target != nullptr) target->LaunchEffect(clone, 0, buffId, false, 0, false);
      }
    }
    // Link buffs have dealt with their effects above and skip the common path below.
    return;
  }

  // The shared display replaces the buff's own effects, so only one of the two sets appears.
  if (!CheckBuffCommonDisplayEffect(*buff, evt)) LaunchBuffEffects(EffectsOf(*buff), evt.buffTimeMS, buffId);

  // This action comes last and is skipped for buffs that make an avatar.
  if (!buff->MakeAvatar && !buff->LockStateAction.IsNull() && !buff->LockStateAction.view().empty() &&
      unitAnimation != nullptr)
    unitAnimation->PlaySignalActOnce(buff->LockStateAction.str(), nullptr, nullptr);
}

bool BaseRenderUnit::CheckBuffCommonDisplayEffect(const BuffTemplate& buffTemplate,
                                                  const CommonAI::Zone::UnitLaunchBuffEvent& evt) {
  HalvoCommon::HalvoBuffProp* prop = BuffProp(buffTemplate);
  // False tells OnBuffBegin to launch the buff's own effects; true means the shared ones have
  // already been launched.
  if (prop == nullptr || !prop->UseNormalEffect) return false;
  int32_t shared = 0;
  // The first match picks the buff template whose effects are borrowed, so a stun shows those of
  // 405. A Silent buff that is not Dispelled does not match its branch and may still match by
  // PropType.
  if (prop->ConType == BuffConType::Stun) {
    shared = 405;
  } else if (prop->ConType == BuffConType::Charm) {
    shared = 404;
  } else if (prop->ConType == BuffConType::Silent && prop->Dispelled) {
    shared = 402;
  } else if (prop->PropType == HalvoCommon::BuffPropType::RapidlyRate) {
    shared = 401;
  } else {
    return false;
  }
  const CommonLang::Ref<BuffTemplate> common = FindBuff(shared);
  // If the shared template is missing, the caller falls back on the buff's own effects.
  if (common == nullptr) return false;
  // The borrowed effects are launched under the original buff's id, because OnBuffEnd removes them
  // by that id.
  LaunchBuffEffects(EffectsOf(*common), evt.buffTimeMS, evt.buffTemplateID);
  return true;
}

void BaseRenderUnit::OnBuffEnd(const CommonAI::Zone::UnitStopBuffEvent& evt) {
  const CommonLang::Ref<BuffTemplate> buff = FindBuff(evt.buffTemplateID);
  if (buff == nullptr) return;
  HalvoCommon::HalvoBuffProp* prop = BuffProp(*buff);
  // Effects are removed before the property test below, since buffs without properties can have
  // them too.
  if (battleObject != nullptr) {
    if (BattleEffectObject* effects = battleObject->effectObject.Get())
      effects->RemoveUnitBuffEffect(ID(), evt.buffTemplateID);
  }
  if (prop == nullptr) return;
  // Uses the same bound as the icon test in OnBuffBegin: an IconId of at least 1.
  if (prop->IconId > 0) OnRemoveBuff(evt.buffTemplateID);
  if (IsHideCon(prop->ConType)) {
    if (evt.buffTemplateID == kTintBuffId) {
      if (unitAnimation != nullptr) unitAnimation->SetColor({1, 1, 1, 1});
    } else {
      GetSceneObject().SetActive(true);
    }
  }
}

void BaseRenderUnit::OnBuffAddLifeTime(const CommonAI::Zone::UnitBuffAddLifeTimeEvent& evt) {
  if (battleObject == nullptr) return;
  BattleEffectObject* effects = battleObject->effectObject.Get();
  if (effects == nullptr) return;
  // Lengthens the effect found for this unit and buff; if there is none, nothing happens.
  if (RenderSpellEffect* effect = effects->GetSpellEffect(ID(), evt.buffTemplateID).Get())
    effect->AddLifeMS(evt.addTimeMS);
}

void BaseRenderUnit::OnBuffReset(const CommonAI::Zone::UnitBuffResetLifeTimeEvent& evt) {
  ::UI_UnitHP_SP* bar = uiUnitHPSP.Get();
  if (bar == nullptr) return;
  // Restarts the elapsed time of the bar's icon; the effect on the body is not involved.
  if (UI_BuffState* icon = bar->GetBuffState(evt.buffTemplateID).Get()) icon->ResetPassTime();
}

void BaseRenderUnit::ClearAllBuff() {
  if (mUnitDE == nullptr || battleObject == nullptr) return;
  const auto& zoneUnit = mUnitDE->ZoneUnit();
  if (zoneUnit == nullptr || zoneUnit->SyncInfo() == nullptr) return;
  const auto& status = zoneUnit->SyncInfo()->CurrentBuffStatus;
  BattleEffectObject* effects = battleObject->effectObject.Get();
  if (status == nullptr || effects == nullptr) return;
  // Takes the buff ids from the synced status and removes only their effects; the status itself is
  // left as it is.
  for (int32_t i = 0; i < status->Length(); ++i) effects->RemoveUnitBuffEffect(ID(), (*status)[i].BuffTemplateID);
}

// ---- bound effect ----

void BaseRenderUnit::ShowUnitBindEffect() {
  if (mUnitDE == nullptr) return;
  const auto prop = mUnitDE->Prop();
  if (prop == nullptr || prop->BindingEffect == nullptr) return;
  BattleControl* control = battleObject != nullptr ? battleObject->GetBattleControl() : nullptr;
  // The effect has to last for the whole battle, so it loops.
  prop->BindingEffect->IsLoop = true;
  // TotalTime is turned into milliseconds: 90 becomes 90000. Without a battle control the duration
  // is 0.
  prop->BindingEffect->EffectTimeMS = (control != nullptr ? control->TotalTime : 0) * 1000;
  bindingEffect = LaunchEffect(prop->BindingEffect, 0, 0, false, 0, false);
}

void BaseRenderUnit::DestroyUnitBindEffect() {
  BattleEffectObject* effects =
      battleObject != nullptr ? battleObject->effectObject.Get() : nullptr;
  // The handle is cleared below, so a second call, as on the way from Disappear to DestroyUnit,
  // does not remove the effect again.
  if (bindingEffect && effects != nullptr) effects->RemoveEffect(bindingEffect);
  bindingEffect = nullptr;
  // Needs the unit's id, so mUnitDE must still be set at this point.
  if (effects != nullptr) effects->RemoveUnitBuffEffect(ID());
}

// ---- quality aura ----

void BaseRenderUnit::ShowQualityEffect() {
  if (!BattleMain::SwitchEffectOpen || mUnitDE == nullptr) return;
  const auto sync = mUnitDE->SyncInfo();
  if (sync == nullptr || sync->index == kQualityHiddenIndex) return;
  BattleControl* control = battleObject != nullptr ? battleObject->GetBattleControl() : nullptr;
  const int32_t funcId = control != nullptr ? control->FuncID : 0;
  const auto& zoneUnit = mUnitDE->ZoneUnit();
  const bool elite = zoneUnit != nullptr && zoneUnit->Info() != nullptr && zoneUnit->Info()->IsElite;
  // Elite units are exempt and show their aura in these two funcs as well.
  if ((funcId == kFuncHomeMonster || funcId == kFuncVicePlay1) && mUnitDE->Force() == 1 && !elite) return;
  // Auras start at quality 2, which leads to the key "Hero_MaskQuality_Effect2".
  if (sync->Quality < 2) return;
  const std::string key = "Hero_MaskQuality_Effect" + std::to_string(sync->Quality);
  // The aura already on show is kept. After RemoveQualityEffect the handle is empty, so the same
  // key loads again.
  if (qualityEffect && qualityEffectKey == key) return;

  const auto param = CommonLang::New<MapEffectParam>();
  ConfigTools::GetMapEffectParam(param, CommonLang::Str(key));
  ClientEffectResPool* pool = ClientEffectResPool::Shared();
  if (pool == nullptr) return;
  const EffectCompHandle comp =
      pool->PlayerEffectByLocalPath(param->fileName.IsNull() ? std::string() : param->fileName.str(),
                                    param->filePath.IsNull() ? std::string() : param->filePath.str(),
                                    static_cast<int32_t>(AnimationTypeEnum::Particels), HandleOf(&GetTransform()), true);
  IClientEffectComp* effect = comp.Get();
  if (effect == nullptr) return;
  // Handle and key are stored only once the effect exists, so a failed load is tried again on the
  // next call.
  qualityEffect = comp;
  qualityEffectKey = key;
  Transform& aura = effect->GetTransform();
  aura.SetLocalScale({0.15f, 0.15f, 0.15f});
  aura.SetEulerAngles({75, 0, 0});
  // Only an effect that carries this component gets the fixed layer and sorting order; others keep
  // their own.
  if (ParticelsOrderSet* order = effect->GetSceneObject().GetComponent<ParticelsOrderSet>().Get()) {
    RenderBase::SetLayer(aura, kQualityLayer);
    order->SetSortingOrder(kQualityOrder);
    order->SetSortingLayer("Default");
  }
}

void BaseRenderUnit::RemoveQualityEffect() {
  if (IClientEffectComp* effect = qualityEffect.Get()) {
    // An effect already marked as destroyed must not be handed to the pool a second time.
    if (!effect->IsDestroy()) {
      if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) pool->DestroyEffectComp(qualityEffect);
    }
  }
  qualityEffect = nullptr;
}

// ---- death ----

void BaseRenderUnit::OnDead(const CommonAI::Zone::UnitDeadEvent& /*evt*/) {
  // A unit that dies during its feature has to end it in the view first.
  if (IsFeatureTime && battleObject != nullptr) battleObject->FinishUnitFeature();
  ::UI_UnitHP_SP* bar = uiUnitHPSP.Get();
  // With no bar, or with a last fill of -1, the unit is destroyed at once and OnRealDead, with its
  // effect and fade, is not run. Otherwise the bar goes first and the unit stays until its
  // OnDeadAction fires.
  if (bar == nullptr || bar->LastFillAmount() == -1) {
    if (unitAnimation != nullptr) unitAnimation->IsDead = true;
    ClearAllBuff();
    if (bar != nullptr) bar->GetSceneObject().SetActive(false);
    IsDead = true;
    DestroyUnitBindEffect();
    RemoveQualityEffect();
    Destroy();
    return;
  }
  RemoveQualityEffect();
  bar->OnUnitDead();
  if (unitAnimation != nullptr) unitAnimation->IsDead = true;
  ClearAllBuff();
  // Holds the unit still and silent while the bar finishes.
  Pause = true;
  PauseSound();
  if (battleObject != nullptr && mUnitDE != nullptr) {
    const auto sync = mUnitDE->SyncInfo();
    battleObject->OnUnitDead(mUnitDE->Force(), sync != nullptr ? sync->index : 0, this);
  }
}

void BaseRenderUnit::OnRealDead() {
  // The effect must be started first, because Disappear destroys the unit immediately when there
  // is nothing to fade.
  PlayDeadEffect();
  Disappear();
}

void BaseRenderUnit::PlayDeadEffect() {
  StopSound();
  LaunchEffectRef effect = NoramlDeadEffect;
  if (mUnitDE != nullptr) {
    const auto& zoneUnit = mUnitDE->ZoneUnit();
    // The template's own effect takes precedence and gets the same BindBody setting as the default
    // record.
    if (zoneUnit != nullptr && zoneUnit->Info() != nullptr && zoneUnit->Info()->DeadEffect != nullptr) {
      effect = zoneUnit->Info()->DeadEffect;
      effect->BindBody = false;
    }
  }
  // The final `true` is ignoralUnitDead, needed because the unit is dead by now.
  LaunchEffect(effect, 0, 0, false, 0, true);
  if (!BattleMain::SwitchEffectOpen || battleObject == nullptr) return;
  hpEffectAnimation =
      SpellEffectAnimation::LoadSpellAnimation(battleObject->assetLoader, "Death_EffectHP", &GetTransform(), battleObject);
  if (hpEffectAnimation == nullptr) return;
  SceneObject* object = hpEffectAnimation->Object().Get();
  if (object == nullptr) return;
  object->SetActive(true);
  hpEffectAnimation->isLoop = false;
  // Only an animator animation can tell its own length; any other kind keeps the lifeMS it was
  // loaded with.
  if (auto* animator = dynamic_cast<SpellEffectAnimatorAnimation*>(hpEffectAnimation.get()))
    hpEffectAnimation->lifeMS = animator->AnimationLifeTime();
  // Sorted 60 steps above the units, so that it is drawn over them.
  hpEffectAnimation->SetSortingOrder(IBattleView::Order_Unit + 60);
  Transform& transform = object->GetTransform();
  const Vector3 bar = UI_UnitHP_SP_Pos();
  // Placed at the bar, slightly raised; without a bar UI_UnitHP_SP_Pos gives the origin.
  transform.SetPosition({bar.x, bar.y + 0.005f, bar.z});
  transform.SetLocalScale({0.11f, 0.11f, 0.11f});
}

void BaseRenderUnit::Disappear() {
  if (::UI_UnitHP_SP* bar = uiUnitHPSP.Get()) bar->GetSceneObject().SetActive(false);
  // The fade outlasts this call, so its end handler must cope with a unit that has gone in the
  // meantime.
  std::weak_ptr<BaseRenderUnit*> alive = mAlive;
  auto finish = [alive] {
    auto self = alive.lock();
    if (self == nullptr) return;
    BaseRenderUnit& unit = **self;
    unit.IsDead = true;
    unit.DestroyUnitBindEffect();
    unit.Destroy();
  };
  const Platform::Engine::TweenHandle fade =
      SkelanTools::DoFade(SkeletonAnimation(), 0, IBattleView::IntervalTime * 20);
  if (fade == nullptr) {
    // Nothing to fade (no skeleton or material): the unit goes now.
    finish();
    return;
  }
  fade->OnComplete(finish);
}

void BaseRenderUnit::Destroy() {
  // Hides the unit at once, before the teardown starts to take it apart.
  GetSceneObject().SetActive(false);
  DestroyUnit();
}

// ---- teardown ----

bool BaseRenderUnit::ReturnSkeleton() {
  // False means there was no valid skeleton to give back.
  if (unitAnimation == nullptr || !unitAnimation->IsValid()) return false;
  unitAnimation->Destroy();
  return true;
}

BaseRenderUnit::GameObject BaseRenderUnit::SkeletonObject() const {
  if (auto* skeleton = SkeletonAnimation().Get()) return HandleOf(&skeleton->GetSceneObject());
  return {};
}

void BaseRenderUnit::DestroyUnit() {
  // The two effect removals and UnRegistEvent need the wrapper for the unit's id and the hooks, so
  // mUnitDE is cleared only after them.
  RemoveQualityEffect();
  DestroyUnitBindEffect();
  UnRegistEvent();
  StopSound();
  mUnitDE = nullptr;
  SetEnabled(false);
  // From here on onLoaded ignores a skeleton that is still on its way.
  IsDestroy = true;
  ReturnSkeleton();
  if (hpEffectAnimation != nullptr) {
    hpEffectAnimation->DisposeAudio();
    hpEffectAnimation->Destroy();
    hpEffectAnimation = nullptr;
  }
  // Comes last because the view takes over the unit here, and no member is touched afterwards.
  if (battleObject != nullptr) battleObject->DestroyRenderUnit(this);
}

void BaseRenderUnit::Recover() {
  // The lighter teardown. It does not set IsDestroy or notify the view, so onLoaded accepts a
  // skeleton for the next binding.
  StopSound();
  UnRegistEvent();
  ReturnSkeleton();
  mUnitDE = nullptr;
  SetEnabled(false);
}

// ---- what both kinds share ----

Handle<Transform> BaseRenderUnit::FindChild(std::string_view path) const {
  Handle<Transform> at = HandleOf(&GetTransform());
  // Walks one name at a time: "PanelUI/PanelProgress" finds PanelUI, then PanelProgress below it.
  // A missing step empties the handle and ends the loop, and an empty path gives the unit's own
  // transform.
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

void BaseRenderUnit::FindChildren(Handle<Platform::Engine::Canvas>& canvas) {
  if (Transform* panel = FindChild("PanelUI").Get()) {
    canvas = panel->GetSceneObject().GetComponent<Platform::Engine::Canvas>();
    // A canvas placed in the world needs to know the camera that views it.
    if (Platform::Engine::Canvas* c = canvas.Get()) c->SetWorldCamera(BattleMain::BattleCameraComp);
  }
  // If the panel or the component is missing, there is no bar to find, which is why users of
  // uiUnitHPSP test it.
  if (Transform* progress = FindChild("PanelUI/PanelProgress").Get())
    uiUnitHPSP = progress->GetSceneObject().GetComponent<::UI_UnitHP_SP>();
  transFloatText = FindChild("PanelUI/FloatText");
  // SetUnitDE loads the skeleton under this child, so the children have to be found before a unit
  // is bound.
  transAnimation = FindChild("Animation");
}

void BaseRenderUnit::KillTween(Platform::Engine::TweenHandle& tween) {
  // Kills the tween and empties the caller's own slot, so a finished glide is not queried later.
  // An empty slot is fine.
  if (tween != nullptr) tween->Kill();
  tween = nullptr;
}

void BaseRenderUnit::GlideToPosition(Platform::Engine::TweenHandle& tween) {
  // A glide still running would fight the new one over the same transform.
  if (tween != nullptr && tween->IsPlaying()) KillTween(tween);
  // When SetPos returns false no glide is started.
  if (!SetPos()) return;
  Transform* transform = &GetTransform();
  std::weak_ptr<BaseRenderUnit*> alive = mAlive;
  // The completion handler writes through this pointer later, so `tween` must be a member of this
  // unit and not a local; the token then covers its lifetime too.
  Platform::Engine::TweenHandle* slot = &tween;
  tween = Platform::Engine::Tweens::To([transform] { return transform->GetPosition(); },
                                       [transform](Vector3 v) { transform->SetPosition(v); }, position.ToVector3(),
                                       BattleControl::WaitUpdateTime);
  tween->SetEase(Platform::Engine::Ease::Linear)
      .SetTarget(HandleOf<Platform::Engine::EngineObject>(&GetSceneObject()))
      .OnComplete([alive, slot] {
        if (alive.lock() != nullptr) KillTween(*slot);
      });
}

void BaseRenderUnit::RunFeatureAction(bool isFeature, int32_t featureSkillID) {
  // The start is left to the view, with a FeatureTime of 0 when the skill has no properties. The
  // end is undone here, and the view is told after the unit is back to normal.
  if (isFeature) {
    const CommonLang::Ref<SkillTemplate> skill = FindSkill(featureSkillID);
    HalvoCommon::HalvoSkillProp* prop = skill != nullptr ? SkillProp(*skill) : nullptr;
    if (battleObject != nullptr) battleObject->StartFeature(this, prop != nullptr ? prop->FeatureTime : 0, featureSkillID);
    return;
  }
  Pause = false;
  ResumeSound();
  IsFeatureTime = false;
  FinishFeature();
  // Runs after FinishFeature, so the unit returns to its normal order before the spell animations
  // raised with it.
  RecoverAllFeatureTimeEffectAnimaion();
  if (battleObject != nullptr) battleObject->FinishUnitFeature();
}

void BaseRenderUnit::RunDisplayerFeatureAction(int32_t featureSkillID) {
  // The qualified call bypasses an override, so a kind may call this from its own
  // OnDisplayerFeatureAction without recursing.
  BaseRenderUnit::OnDisplayerFeatureAction(featureSkillID);
  Pause = false;
  ResumeSound();
  PlayFeatureBg();
}

void BaseRenderUnit::FaceSkeleton(FaceToEnum faceToEnum, float scale) {
  auto* skeleton = SkeletonAnimation().Get();
  if (skeleton == nullptr) return;
  const Vector3 face = faceToEnum == FaceToEnum::Left ? VFaceLeft : VFaceRight;
  // The mirroring goes on the skeleton's transform and not on the unit's, so the bar and texts are
  // not flipped with it.
  skeleton->GetTransform().SetLocalScale({face.x * scale, face.y * scale, face.z * scale});
}

void BaseRenderUnit::ResizeBar(float scale) {
  ::UI_UnitHP_SP* bar = uiUnitHPSP.Get();
  if (bar == nullptr || mUnitDE == nullptr) return;
  Transform& transform = bar->GetTransform();
  Vector3 local = transform.GetLocalPosition();
  // Taller units carry the bar higher: a Height of 2 lifts it by 2000 times ScaleObject from where
  // it stands.
  local.y += mUnitDE->Height() * NormalBattleObject::ScaleObject * 1000;
  transform.SetLocalPosition(local);
  transform.SetLocalScale({scale, scale, 0});
}

const UnitInfo* BaseRenderUnit::TemplateInfo() const {
  // The returned pointer is borrowed through the wrapper and is not to be kept beyond it.
  if (mUnitDE == nullptr) return nullptr;
  const auto& zoneUnit = mUnitDE->ZoneUnit();
  return zoneUnit != nullptr ? zoneUnit->Info().get() : nullptr;
}

void BaseRenderUnit::BindBar() {
  ::UI_UnitHP_SP* bar = uiUnitHPSP.Get();
  if (bar == nullptr) return;
  bar->SetPosition(this);
  std::weak_ptr<BaseRenderUnit*> alive = mAlive;
  // This is the link from OnDead to OnRealDead. The bar may fire it late, so the unit is reached
  // through the weak token.
  bar->OnDeadAction = [alive] {
    if (auto self = alive.lock()) (*self)->OnRealDead();
  };
}

void BaseRenderUnit::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // The base has to be known before the second registration refers to it.
  registry.RegisterOnce<RenderBase>();
  registry.Register<BaseRenderUnit, RenderBase>("BaseRenderUnit", "Game.Battle.BaseRenderUnit");
}
