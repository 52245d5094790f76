#pragma once

// BaseBattleObject: the engine component that draws one battle; the
// battle flow reaches it through IBattleView. Every battle play owns one,
// made by the battle host from "Prefabs/Battle/MapBattleObject" with one
// concrete kind on it (NormalBattleObject for a formation battle over a
// background picture, MapBattleObject for one on a tiled battle map).
// Both kinds place effects, fly words and link lines by the rules here,
// each with its own numbers (Placement).
//
// The view keeps the battle's render units and render spells, owns the
// effect object (on "Units"), the sound component, the fly words and the
// feature darkening of "Mark", plays music and sounds, follows the
// battle's time scale and foreground/background state, shakes the
// picture, runs feature shows, pools small view objects (energy-bar
// bursts, feature cards, buff icons, drop rewards), shows the battle's
// script-driven UI and passes unit HP, skill and death notices to
// listeners the script layer sets.
//
// It advances only through UpdateByCoroutine, once per 33 ms battle step,
// called by the battle control; it has no per-frame update of its own.
//
// Engine life cycle: Awake records the instance id and runs OnAwake;
// Start binds (or adds) the BattleAudioComp on the view's node and runs
// OnStart; OnDestroy sets IsDestroy, releases the feature unit panel and
// the loader, and runs OnDispose. After that GetBuffState, PutBuffState,
// PutRewardObj and UpdateByCoroutine do nothing and GetRewardObj answers
// null.
//
// A throw from the battle UI's script functions is logged; the step goes
// on.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "battle_flow/battle_view_port.h"
#include "frame/lua_script.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"
#include "resources/asset_loader.h"

class BaseRenderSpell;
class BaseRenderUnit;
class BattleAudioComp;
class BattleEffectObject;
class BoneEffectObject;
class FeatureAnimation;
class FeatureCardEffect;
class FlyWords;
class RenderBase;
class RenderSpellEffect;
class UI_BuffState;
class UI_UnitHP_SP;

namespace CommonAI::Zone {
class LaunchEffect;
}
namespace Platform::Engine {
class Animator;
class Canvas;
class ComponentRegistry;
class LineRenderer;
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Assets {
class Sprite;
}

class BaseBattleObject;

// A unit during its feature (special skill) show.
class FeatureUnit {
 public:
  FeatureUnit(BaseBattleObject* battleObject, BaseRenderUnit* renderUnit, int32_t timeMS);

  void StartFeature(int32_t featureSkillId);
  void FinishFeature();
  // True once the time has run out.
  bool UpdateTime(int32_t intervalMS);
  bool EqualsUnit(BaseRenderUnit* unit) const;

  BaseRenderUnit* RenderUnit = nullptr;
  int32_t timeMS = 0;

 private:
  BaseBattleObject* mBattleObject = nullptr;
};

class BaseBattleObject : public Platform::Engine::Behaviour, public IBattleView {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  using ListenerUnitLaunchSkill = std::function<void(int32_t force, int32_t index, int32_t skillTemplateId)>;
  using ListenerUnitDead = std::function<void(int32_t force, int32_t index, BaseRenderUnit* unit)>;
  using ListenerUnitHpChanged = std::function<void(int32_t force, int32_t index, int64_t hp, int64_t maxHp)>;
  using RewardCallback = std::function<void(Platform::Engine::Handle<Platform::Engine::SceneObject>)>;

  // ---- class constants (scripts may change every one) ----
  static inline std::string FeatureCardEffectPath = "Prefabs/Effect/FeatureSkillCard/FeatureSkillCard";
  static inline std::string HpFeatureEffectPath = "Prefabs/Spell/SkillEnergyBarBoom/SkillEnergyBarBoom";
  static inline std::string BattleUIPath = "Prefabs/UI/Battle/UI_BattleMain";
  // A wait of Wait seconds; scripts only.
  static inline float Wait = 0.033f;
  static inline float ScaleEffect = 50.0f;
  static inline int32_t WidthInterVal = 50;
  static inline int32_t HeightInterVal = 60;
  static inline int32_t OffsetScreenSpell = 300;
  static inline int32_t PosConstValue = 32;
  static constexpr const char* DropRewardPath = "Prefabs/Map/DropItem_Battle";
  // Restores every writable static above and the port's orders.
  static void ResetForTests();

  ~BaseBattleObject() override;

  // ---- IBattleView ----
  void SetBattlePlay(BattlePlay* battlePlay, bool visible) override;
  void StartLoad() override;
  void OnInitParam() override = 0;
  void SetName(const std::string& name) override;
  void SetLocalScale(float scale) override;
  void UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) override;
  void EnterMap() override;
  void OuterMap() override;
  void QuitMap() override {}
  void Show() override;
  void Hide() override;
  void SetVisible(bool visible) override;
  void ToForeGround() override;
  void ToBackGround() override;
  void SetTimeScale(float scale) override;
  void ShowBattleUI(BattleControl* battleControl, const CommonLang::Str& showTitle, bool showSkip,
                    bool showBack, bool isReplay, bool isLocalBattle) override;
  void HideBattleUI() override;
  void AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) override;
  std::shared_ptr<SpellDE> AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) override;
  void RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) override;
  void OnUnitHpChanged(int32_t force, int32_t index, int64_t currentHp, int64_t maxHp) override;
  // The effect object shows the event's effect at its position.
  void ShowEffect(const CommonAI::Zone::AddEffectEvent& evt) override;
  void OnGameOverEvent(bool isWin) override;
  // Loads the sprite through this view's loader and shows it.
  bool SetBackGround(const std::string& path) override;
  void PlayBGM(const CommonLang::Str& bgm) override;
  void StopBGM() override;

  // ---- sound ----
  virtual void PlaySoundFinished(int32_t id);
  // `callback` gets the new sound's id when it starts.
  virtual void PlaySound(const std::string& file, bool isLoop, float timeScale,
                         std::function<void(int32_t)> callback);
  void PauseSound();
  void ResumeSound();
  void StopSound(int32_t id);
  void StopSelfSound();

  // ---- time ----
  virtual void SetPause(bool value) { pause = value; }
  bool Pause() const noexcept { return pause; }

  // ---- kinds ----
  virtual void UpdateFeatureAnimation();
  virtual void SetBackGround(const std::shared_ptr<Platform::Assets::Sprite>& sprite);
  virtual BaseRenderUnit* CreateRenderUnit(Platform::Engine::Transform* parent) = 0;
  virtual void DestroyRenderUnit(BaseRenderUnit* renderUnit);
  // The first live render unit whose wrapper's ID is `unitId`, or null.
  virtual BaseRenderUnit* GetRenderUnit(uint32_t unitId) const;
  virtual void OnLoadReady();
  virtual void StartShake(int32_t /*time*/, float /*power*/) {}
  // Tells the play only; the kinds run the feature show.
  virtual void StartFeature(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID);
  virtual void StopPause(BaseRenderUnit* /*unit*/) {}
  // The control ends the feature time scale, then the play is told.
  virtual void FinishUnitFeature();
  virtual void OnAwake() = 0;
  virtual void OnStart() = 0;
  virtual void OnDispose() = 0;
  virtual Platform::Engine::Routine Load(std::function<void()> loadReadyAction) = 0;

  // ---- placement ----
  // The numbers one kind places by. Read afresh on every call: scripts may
  // change the kinds' statics at any time.
  struct PlacementRules {
    // View units per unit of horizontal and vertical offsets, link widths
    // and fly-word offsets.
    float offsetXY = 0;
    // Depth per unit of a launch record's RealyOffsetZ.
    float offsetZ = 0;
    // Effect and link-effect scale factor.
    float objectScale = 0;
    // Divisor of z in a Layer_Body effect's depth; its sign is the kind's.
    float bodyDepthDivisor = 0;
    // A link effect is lifted by RealyOffsetZ (else by OffsetY).
    bool linkLiftByRealyOffsetZ = false;
    // A bone object faces left unless its bound faces right (else only
    // when its bound faces left); tells apart only facings out of range.
    bool boneLeftUnlessRight = false;
  };
  virtual PlacementRules Placement() const = 0;
  // The kind's scene centre; false (x, y untouched) without one.
  virtual bool SceneCentre(float& x, float& y) const = 0;
  // `renderBase` as a render spell of this kind, or null.
  virtual BaseRenderSpell* AsOwnRenderSpell(RenderBase* renderBase) const = 0;

  virtual void SyncPosBoneObject(BoneEffectObject* boneObject);
  virtual void InitEffectScaleBoneObject(BoneEffectObject* /*boneObject*/) {}
  // Places a fly word's node by the unit's body (bindBody) or bar.
  virtual void SyncUnitFlyWordPos(BaseRenderUnit* unit, Platform::Engine::Transform* transFlyWord, bool bindBody,
                                  float paramWidth, float paramHeight);
  virtual void SetLinkEffectPos(const CommonAI::Zone::LaunchEffect& launchEffect, BaseRenderUnit* targetUnit,
                                RenderSpellEffect* spellEffect);
  virtual Platform::Engine::Vector3 GetLinkTargetUnitPos(BaseRenderUnit* targetUnit,
                                                         const CommonAI::Zone::LaunchEffect& launchEffect);
  virtual void SetLinkLineWidth(Platform::Engine::LineRenderer* lineRenderer,
                                const CommonAI::Zone::LaunchEffect& launchEffect);
  virtual void ShowDropReward(int32_t rIndex, int32_t itemCid, int32_t quality, int32_t radius, float dis) = 0;
  virtual void ShowDropRewardByUnit(BaseRenderUnit* unit, int32_t itemCid, int32_t quality, int32_t radius,
                                    float dis) = 0;
  virtual void SetEffectScale(RenderSpellEffect* spellEffect, const CommonAI::Zone::LaunchEffect& launchEffect);
  virtual void SetEffectPosByRenderBase(Platform::Engine::SceneObject& object, RenderBase* renderBase,
                                        const CommonAI::Zone::LaunchEffect& launchEffect,
                                        RenderSpellEffect* spellEffect);
  virtual void SyncPosRenderSpellEffect(RenderSpellEffect* spellEffect);
  virtual void SetEffectPosByPos(Platform::Engine::SceneObject& object,
                                 const CommonAI::Zone::LaunchEffect& launchEffect, RenderSpellEffect* spellEffect,
                                 float x, float y);
  // The depth value of a scene point (the kinds' own rule).
  virtual float GetZ(float posX, float posY) const = 0;

  // ---- registry ----
  void AppendRenderSpellObj(RenderBase* spellObj);
  void ClearAllRenderSpellObj() {}
  void ReadyDispose();

  // ---- pools ----
  Platform::Engine::Handle<Platform::Engine::Animator> GetHpFeatureEffect();
  void PutHpFeatureEffect(const Platform::Engine::Handle<Platform::Engine::Animator>& animator);
  Platform::Engine::Handle<FeatureCardEffect> GetFeatureCardEffect();
  void PutFeatureCardEffect(const Platform::Engine::Handle<FeatureCardEffect>& card);
  void GetBuffState(UI_UnitHP_SP* unitHpSp, int32_t buffTemplateId);
  void PutBuffState(const Platform::Engine::Handle<UI_BuffState>& icon);
  void GetRewardObj(RewardCallback callback);
  void PutRewardObj(const Platform::Engine::Handle<Platform::Engine::SceneObject>& obj);

  // ---- listeners ----
  // Stores it and reports every render unit's HP to it at once, in list
  // order.
  void RegistUnitHpChangedListener(ListenerUnitHpChanged listener);
  void OnUnitLaunchSkill(int32_t force, int32_t formatIndex, int32_t skillTemplateId);
  void OnUnitDead(int32_t force, int32_t formatIndex, BaseRenderUnit* unit);

  // ---- feature ----
  void PlayFeatureCardEffect(BaseRenderUnit* unit, int32_t featureSkillId);
  virtual void StartUnitFeature(BaseRenderUnit* /*unit*/, int32_t /*timeMS*/, int32_t /*featureSkillId*/) {}
  void PauseShake(bool value);

  // ---- state ----
  // True when currentLayer is the host's hidden root's layer.
  bool IsHide() const;
  BattlePlay* GetBattlePlay() const noexcept { return battlePlay; }
  BattleControl* GetBattleControl() const;
  Platform::Engine::Transform& Trans() const { return GetTransform(); }

  // ---- fields ----
  ListenerUnitLaunchSkill UnitLaunchSkillListener;
  ListenerUnitDead UnitDeadListener;
  AssetLoader assetLoader;
  ListenerUnitHpChanged unitHpChangedListener;
  BattlePlay* battlePlay = nullptr;
  float timeScale = 1;
  bool pause = false;
  float deltaTime = 0;
  std::vector<Platform::Engine::Handle<BaseRenderUnit>> listUnit;
  std::vector<Platform::Engine::Handle<RenderBase>> listSpell;
  Platform::Engine::Handle<BattleEffectObject> effectObject;
  Platform::Engine::Handle<BattleAudioComp> audioComp;
  std::shared_ptr<FeatureAnimation> featureAnimation;
  Platform::Engine::Handle<Platform::Engine::Transform> TransUnits;
  Platform::Engine::Handle<Platform::Engine::Transform> TransEffect;
  Platform::Engine::Handle<FlyWords> flyWords;
  int32_t currentLayer = 0;
  bool IsDestroy = false;
  bool IsPlayFeatureTimeScale = false;
  int32_t instanceId = 0;
  std::deque<Platform::Engine::Handle<UI_BuffState>> buffStatePool;
  std::deque<Platform::Engine::Handle<FeatureCardEffect>> featureCardPool;
  std::deque<Platform::Engine::Handle<Platform::Engine::Animator>> hpFeatureEffectPool;
  std::deque<Platform::Engine::Handle<Platform::Engine::SceneObject>> rewardPool;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> showRewards;
  std::vector<std::string> allUsedHeroGPRes;
  Platform::Engine::Handle<Platform::Engine::Transform> UIRootTrans;
  Platform::Engine::Handle<Platform::Engine::Canvas> battleUICanvas;
  Platform::Engine::Handle<LuaScript> battleUILua;
  LuaScript::LuaRef battleUIUpdateAction;
  LuaScript::LuaRef battleHideAction;
  Platform::Engine::Handle<Platform::Engine::Transform> sceneTrans;
  Platform::Engine::Handle<Platform::Engine::Transform> markTrans;
  std::vector<int32_t> allPlayingAudio;
  Platform::Engine::TweenHandle shake_Scene;
  Platform::Engine::TweenHandle shake_Unit;
  Platform::Engine::TweenHandle shake_Effect;
  Platform::Engine::TweenHandle shake_Mark;
  bool isShakePause = false;
  // The nodes' scales when the last shake started.
  Platform::Engine::Vector3 transSceneScale{};
  Platform::Engine::Vector3 transUnitsScale{};
  Platform::Engine::Vector3 transEffectScale{};
  Platform::Engine::Vector3 transMarkScale{};
  // delayMS ÷ 1000 × timeScale of the last map step; not read.
  float updateTime = 0;

 protected:
  BaseBattleObject();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The shake both kinds run: keeps the four nodes' scales (Scene,
  // Units, Effects, Mark) and starts the tweens; hidden, nothing.
  void ShakeNodes(int32_t time, float power);
  // The feature show both kinds run: tells the play, darkens and starts
  // the unit's feature.
  void RunFeatureShow(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID);
  // The feature start both kinds run; `pauseSelf` pauses the featuring
  // unit too.
  void StartUnitFeatureWith(BaseRenderUnit* unit, int32_t timeMS, int32_t featureSkillId, bool pauseSelf);
  // The feature end both kinds run (before the base FinishUnitFeature).
  void ResumeAfterFeature();
  // Steps 6-8 of a step: the feature animation, the battle UI, the sound.
  void FinishStep();
  // One battle step as both kinds run it, the units taken into `taken`
  // (emptied afterwards, also when a unit throws). The map kind takes the
  // units active in the hierarchy and tests each again (active itself)
  // before it moves; the normal kind takes the units active themselves.
  void StepUnitsAndFinish(int32_t intervalMS, std::vector<BaseRenderUnit*>& taken, bool mapRules);
  // The map kind's step.
  void UpdateByCoroutineOnMap(int32_t intervalMS, int32_t delayMS);
  // Finds the view's nodes below "Scene" (which the kinds take first),
  // the darkening and the effect object.
  void FindViewNodes();
  // Adds the fly words and loads them, drawn by the battle camera.
  Platform::Engine::Routine LoadFlyWords();
  // SetVisible and Show of both kinds: the view under the map root.
  void SetVisibleUnderMapRoot(bool visible);
  void ShowOnMapRoot();
  // Loads a render unit's template under `parent`; the kind puts its
  // unit component on it.
  Platform::Engine::Handle<Platform::Engine::SceneObject> LoadRenderUnitObject(Platform::Engine::Transform* parent,
                                                                              const char* path);
  // Makes, binds and lists a render unit for `unitDE`; null when none.
  BaseRenderUnit* AddRenderUnit(const std::shared_ptr<UnitDE>& unitDE);
  // Calls a held battle UI function, logging a throw.
  void CallBattleUIFunction(const LuaScript::LuaRef& function, const char* name);

 private:
  // The depth of a Layer_Body effect on `renderBase`.
  float BodyDepth(const CommonAI::Zone::LaunchEffect& launchEffect, RenderBase* renderBase,
                  RenderSpellEffect* spellEffect, const PlacementRules& rules) const;

  // The map step's taken units; kept so the pass allocates no list.
  std::vector<BaseRenderUnit*> mStepUnits;
};
