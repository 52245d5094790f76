#pragma once

// FloatTextComp: the floating tip, known to the engine and to scripts as
// "FloatText" (the frame's FloatText is the system-wide entry point whose
// port this layer installs, see InstallFloatTextPort). A tip shows a
// language text or a literal text over the warning or the reward
// background and rises through its FloatTextFlyAnimation; FloatManager
// paces the queue.
//
// "Not enough" sound: tips of the ids in a data table (one id a line,
// SetNotEnoughSoundIds / LoadNotEnoughSoundIds; empty until the game data
// gives it) play "SFX_Btn_Click_09" 0.1 s after the call.
//
// Threading: main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "ui/panels/float_base.h"
#include "ui/panels/float_parts_internal.h"

class FloatTextFlyAnimation;
class LangText;

namespace Platform::Engine {
class CanvasGroup;
class SceneObject;
}  // namespace Platform::Engine

class FloatTextComp : public FloatBase, public Platform::Engine::IDescribedComponent {
 public:
  static constexpr std::string_view kNotEnoughSound = "SFX_Btn_Click_09";
  static constexpr float kNotEnoughSoundDelay = 0.1f;

  // Editor fields; the template binds them as paths below the object:
  // { "text": "Text", "errorBg": "ErrorBg", "rewardBg": "RewardBg" }. The
  // canvas group and the fly animation are the object's own.
  Platform::Engine::Handle<LangText> text;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  Platform::Engine::Handle<FloatTextFlyAnimation> flyAni;
  Platform::Engine::Handle<Platform::Engine::SceneObject> errorBg;
  Platform::Engine::Handle<Platform::Engine::SceneObject> rewardBg;
  Platform::Engine::Vector3 normalPosition{0, 500, 0};
  float waitTime = 0.25f;
  float waitForSeconds = 0.25f;

  // Registers "FloatText" (FloatBase first).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Queues a tip (see the top comment): the language text of `lang` in the
  // warning style when `str` is empty, else `str`, warning-styled iff
  // `showTextType` is "Warning".
  static void Show(int32_t lang, const CommonLang::Str& str, float time, const std::string& showTextType);
  static void Show_940410321();
  static void Show_InBattle();
  static void CheckNotEnoughPlayAudio(int32_t lang);
  static void SetNotEnoughSoundIds(std::set<int32_t> ids);
  // Reads one decimal id a line ("#" starts a comment); returns the count
  // read. A line that is no id is skipped.
  static size_t LoadNotEnoughSoundIds(std::string_view text);
  static bool IsNotEnoughSoundId(int32_t lang);

  // Shows one tip on this object.
  void ShowContent(int32_t lang, const CommonLang::Str& str, float time, const std::string& showTextType);
  Platform::Engine::Routine Play() override;

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Awake() override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  void BindOwnParts();
  FloatParts::PartPaths mPartPaths;
};

// Makes the frame's FloatText::Show reach FloatTextComp::Show (the app and
// the UI tests call it once the UI types are registered).
void InstallFloatTextPort();
