#pragma once

// Item_Toggle: a tab the script layer fills and listens to — icons, label,
// the value handed back on selection, a click sound, a selection colour,
// and looping selection effects whose set depends on toggleType (0 a
// parent tab: a frame effect and an icon effect; 1 a child tab: one
// larger effect). Hidden effects shrink to scale 0 and stay alive for the
// next show; showing a parent tab again brings both of its effects back.
//
// Children by path: "Toggle" (the engine toggle and an optional
// ToggleHelper), "Toggle/Background", ".../UnselectIcon",
// ".../Checkmark", "Toggle/normal", "Toggle/selected" and
// "Toggle/SelectEffect"; without the last the tab has no colour or effect
// handling.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "anim/effects/client_effect_comp.h"
#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class LangText;
class ParticelsOrderSet;

namespace Platform::Engine {
class Image;
class SpriteRenderer;
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace Platform::Engine

class ToggleHelper;

class Item_Toggle : public UIBase {
 public:
  using SelectCallback = std::function<void(int32_t)>;

  static constexpr const char* kClickSound = "SFX_Btn_Click_Normal";

  int32_t toggleType = 0;
  Platform::Engine::Handle<Platform::Engine::Toggle> selfToggle;
  Platform::Engine::Handle<Platform::Engine::Image> _bgImg;
  Platform::Engine::Handle<Platform::Engine::Image> _unselectIconImg;
  Platform::Engine::Handle<Platform::Engine::Image> _selectIconImg;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> _selectIconSprite;
  Platform::Engine::Handle<LangText> normalTxt;
  Platform::Engine::Handle<LangText> selectTxt;
  Platform::Engine::Handle<ToggleHelper> toggleHelper;
  int32_t dataVaue = 0;
  int64_t startTime = 0;
  int64_t endTime = 0;
  bool checkTime = false;
  SelectCallback selectCallback;
  Platform::Engine::Handle<Platform::Engine::Transform> _selectEffectParent;
  bool toggleIsOn = false;
  EffectCompHandle effectComp_1;
  EffectCompHandle effectComp_2;
  EffectCompHandle effectComp_3;
  AnimationTypeEnum effect_Type_1 = AnimationTypeEnum::Particels;
  AnimationTypeEnum effect_Type_2 = AnimationTypeEnum::Particels;
  AnimationTypeEnum effect_Type_3 = AnimationTypeEnum::Particels;
  int32_t EffectOrder_1 = 0;
  int32_t EffectOrder_2 = 0;
  Platform::Engine::Handle<ParticelsOrderSet> particelsOrderSet_1;
  Platform::Engine::Handle<ParticelsOrderSet> particelsOrderSet_2;
  Platform::Engine::Handle<ParticelsOrderSet> particelsOrderSet_3;

  // A null or empty sprite leaves its icon as it is; `selectValue` is not
  // read.
  void SetData(const CommonLang::Str& bgSprite, const CommonLang::Str& markSprite, const CommonLang::Str& content,
               int32_t value, SelectCallback callback, int32_t selectValue, int64_t startTime, int64_t endTime,
               bool checkTime);
  // On exactly when `selectedValue` is this tab's value.
  void InitSelect(int32_t selectedValue);
  // Grays the tab and blocks it when it cannot be clicked; adds the click
  // listener (once more per call) when it can.
  void AddListener(bool canClick);
  void InitListener();
  // Removes every listener of the toggle, the creation step's included.
  void RemoveListener();
  void BindGroup(const Platform::Engine::Handle<Platform::Engine::ToggleGroup>& group);
  void Dispose() override;

  void InitTransform();
  void CheckToggleIsOn();
  void ShowSelectEffect();
  void HideSelectEffect();

 protected:
  // Finds the children and follows the toggle; the panel base's creation
  // step does not run here.
  void OnCreate() override;

 private:
  void EnsureTransform();
};

class ToggleExpandComp : public LifecycleComp {
 public:
  static constexpr float kBgWidth = 121.8f;
  static constexpr float kBgHeight = 120.4f;
  static constexpr float kCheckmarkScale = 1.25f;
  static constexpr float kUnselectedIconScale = 1.2f;

  Platform::Engine::Handle<Platform::Engine::Toggle> _toggle;
  Platform::Engine::Handle<Platform::Engine::Image> _bgImg;
  Platform::Engine::Handle<Platform::Engine::Image> _unselectIconImg;
  Platform::Engine::Handle<Platform::Engine::Image> _selectIconImg;
  Platform::Engine::Handle<LangText> _valueText;
  Platform::Engine::Handle<Platform::Engine::Transform> _selectEffectParent;
  bool toggleIsOn = false;
  EffectCompHandle effectComp_1;
  EffectCompHandle effectComp_2;
  AnimationTypeEnum effect_Type_1 = AnimationTypeEnum::Particels;
  AnimationTypeEnum effect_Type_2 = AnimationTypeEnum::Particels;
  int32_t EffectOrder_1 = 0;
  int32_t EffectOrder_2 = 0;
  Platform::Engine::Handle<ParticelsOrderSet> particelsOrderSet_1;
  Platform::Engine::Handle<ParticelsOrderSet> particelsOrderSet_2;

  void CheckToggleIsOn();
  void ShowSelectEffect();
  // Destroys the effects through the pool and forgets them.
  void HideSelectEffect();
  void Dispose() override;

 protected:
  void OnCreate() override;
};
