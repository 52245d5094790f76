#pragma once

// UI_UnitHP_SP: the bar group over a battle unit: an HP bar whose front
// drops at once while a trailing bar slides down to it, an energy bar with
// a glow when full, a cool-down bar for pets, a race icon, the buff icon
// panel (three icons a row) and the flash of a feature skill.
//
// The render unit owns it: it picks the style, places it once its skeleton
// is loaded (SetPosition) and forwards buff, energy and death notices. The
// bar reads the unit every frame while its owner is set and it is enabled,
// and tells the owner when its energy is full and, through OnDeadAction
// (run once), when the trailing bar has drained to zero. Buff icons are
// borrowed from and returned to the battle view's pool; changes are
// queued and applied in the next frame. Once destroyed the bar hands its
// shown icons back in display order (those going down with its object
// stay) and ignores buff calls.
//
// Parts (UnitHPSPDescription builds them): "SliderHP/Image" (the front
// bar), "SliderHP/FillArea" (its full width), "PanelBuffIcon", the glow
// "SkillEnergyBar" and, unless set, "RaceImg", the sliders "SliderHP",
// "SliderSP", "SliderCD" and the HP image "SliderHP/Image". A template
// builds children after the root woke, so parts still missing are looked
// up again at start and before each use; the race icon and the cool-down
// bar are hidden when found.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "base/lang/object.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class BaseBattleObject;
class BaseRenderUnit;
class BuffDE;
class ParticelsOrderSet;
class UI_BuffState;

namespace Platform::Engine {
class Animator;
class ComponentRegistry;
class Image;
class RectTransform;
class Slider;
}  // namespace Platform::Engine

class UI_UnitHP_SP : public Platform::Engine::Behaviour {
 public:
  static constexpr Platform::Engine::Vector3 FeatureEffectScale{0.2f, 0.2f, 0.2f};
  static constexpr float PaddingFeatureEffectY = 0.01f;
  static constexpr float UpdateTime = 500;  // ms of the trailing-bar slide
  static constexpr int32_t kFeatureEffectOrder = 81;
  static constexpr std::string_view kHpRedSprite = "UIAtlas/BattleUI/Battle_Down_Img_HpRed";
  static constexpr std::string_view kHpGreenSprite = "UIAtlas/BattleUI/Battle_Down_Img_HpGreen";
  static constexpr std::string_view kBossLog = " >>> Boss Hp Style";

  // Registers the component type ("UI_UnitHP_SP").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // ---- styles ----
  void SetSingleProgressStyle();
  void SetBossProgressStyle();
  void SetNotShowStyle();
  void SetNotShowMPStyle();
  void SetNormalScale() noexcept { baseScale = 0.8f; }

  // Places the bar over `renderUnit` and takes it as owner.
  // REQUIRES: the unit has its display wrapper.
  void SetPosition(BaseRenderUnit* renderUnit);
  // The energy glow sorts at `index` + 1.
  void SetOrder(int32_t index);
  // The HP bars drain to zero; energy and cool-down go to zero.
  void OnUnitDead();
  void PlaySpFullEffect();
  void StopSpFullEffect();
  // Flashes the feature effect over the bar (borrowed from the view).
  void PlayFeatureEffect();

  // ---- buff icons ----
  void AppendBuff(const CommonLang::Ref<BuffDE>& buffDE);
  void RemoveBuff(int32_t buffTemplateId);
  // The icon shown for the buff, or null.
  Platform::Engine::Handle<UI_BuffState> GetBuffState(int32_t buffTemplateId) const;
  // The pool's answer to a request for an icon.
  void AppendBuffState(const Platform::Engine::Handle<UI_BuffState>& buffState, int32_t buffTemplateId);
  // Counts `intervalTime` seconds (already scaled) off every shown icon.
  void UpdateAllBuffStates(float intervalTime);

  const Platform::Engine::Handle<Platform::Engine::RectTransform>& ParentBuff() const noexcept { return parentBuff; }
  float LastFillAmount() const noexcept { return lastFillAmount; }

  Platform::Engine::Handle<BaseRenderUnit> RenderUnit;
  Platform::Engine::Handle<Platform::Engine::Slider> SliderHP;
  Platform::Engine::Handle<Platform::Engine::Slider> SliderSP;
  Platform::Engine::Handle<Platform::Engine::Slider> SliderCD;
  Platform::Engine::Handle<Platform::Engine::Image> imageHP;
  Platform::Engine::Handle<Platform::Engine::Image> raceImg;
  std::function<void()> OnDeadAction;
  Platform::Engine::Handle<Platform::Engine::RectTransform> imageHpRect;
  float totalWidthSliderHp = 0;
  Platform::Engine::Vector2 sizeForImageHp;
  Platform::Engine::Handle<ParticelsOrderSet> spFullEffect;
  Platform::Engine::Handle<Platform::Engine::Animator> featureAnimator;
  int32_t animatorHash = 0;
  bool isPlayFeatureAnimator = false;
  float baseScale = 0.8f;
  bool IsSingleProgressStyle = false;
  bool IsVisible = false;
  bool IsDestroy = false;
  bool unitDead = false;
  float lastFillAmount = -1;
  float current = 0;
  float slider = 0;
  bool isAnimation = false;
  float speed = 0;  // fraction per millisecond
  float rowH = 52;
  float width = 144;
  float startY = 5;
  float stepY = -53;
  std::array<float, 3> PosX{-54, 0, 54};
  uint8_t rowCount = 3;
  std::map<int32_t, CommonLang::Ref<BuffDE>> allShowBuffs;
  std::map<int32_t, Platform::Engine::Handle<UI_BuffState>> allShowBuffState;
  std::vector<int32_t> buffStateOrders;
  std::deque<int32_t> appendBuffs;
  std::deque<int32_t> removeBuffs;
  Platform::Engine::Handle<Platform::Engine::RectTransform> parentBuff;
  // The owner's view, kept so the icons can go back to its pool when the
  // owner is gone first.
  Platform::Engine::Handle<BaseBattleObject> battleObject;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FindParts();
  void SetFrontWidth(float fraction);
  void StartAnimation();
  void StopAnimation();
  void UpdateAnimation(float deltaSeconds);
  void CheckFeatureAnimator();
  void ApplyBuffChanges();
  void LayoutBuffStates();
};

// Marker components of the unit object template; no behaviour.
class RenderUnitHPMP : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
};

class RenderUnitName : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
};
