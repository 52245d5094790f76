/*
 * Turns a request for a tip into a queued float and plays a tip on its object. The static Show
 * first runs the sound check, then hands the text to FloatManager; on the instance side,
 * ShowContent writes the text, picks the background and starts the fly animation. The sound check
 * reads one id set shared by the whole program, which loading replaces as a whole.
 * InstallFloatTextPort leads the frame's entry point to the same static Show.
 */
#include "ui/panels/float_text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>
#include <utility>

#include "base/lang/exceptions.h"
#include "config/lang_text.h"
#include "frame/ports/float_text_port.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/panels/float_manager.h"
#include "ui/panels/float_parts_internal.h"
#include "ui/panels/float_text_fly_animation.h"
#include "ui/ports/ui_sound_port.h"

namespace {

// A function-local static is made on first use, so callers depend on no start-up order.
std::set<int32_t>& FloatTextSoundIds() {
  static std::set<int32_t> ids;
  return ids;
}

class FloatTextShowPort final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str& str, float time, const std::string& showTextType) override {
    FloatTextComp::Show(lang, str, time, showTextType);
  }
};

// The routine holds the tip by handle: it may be destroyed meanwhile.
Platform::Engine::Routine FloatTextPlayRoutine(Platform::Engine::Handle<FloatTextComp> self) {
  // `true` picks the reward motion. The empty callback means that nothing more runs once the
  // object is switched off.
  if (FloatTextComp* tip = self.Get(); tip != nullptr && tip->flyAni) tip->flyAni->ResetAni({}, true);
  // The routine waits one frame, not for the motion, which goes on by its own tween.
  co_await Platform::Engine::NextFrame{};
}

}  // namespace

void FloatTextComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FloatTextComp, FloatBase>("FloatText", "FloatText");
}

void FloatTextComp::Show(int32_t lang, const CommonLang::Str& str, float time, const std::string& showTextType) {
  // Comes before the choice of text, so a call with its own text still plays the sound when `lang`
  // is in the id set.
  CheckNotEnoughPlayAudio(lang);
  if (str.IsNull() || str.str().empty()) {
    // A language tip always takes the warning style.
    FloatManager::Instance().AddFloatText(lang, time);
    return;
  }
  FloatManager::Instance().AddFloatText_Content(str, time, showTextType == "Warning");
}

void FloatTextComp::Show_940410321() {
  // The null text leads Show into its language-text branch, where the style argument is not read.
  Show(940410321, CommonLang::Str::Null(), 1, "Warning");
}

void FloatTextComp::Show_InBattle() {
  Show(950110088, CommonLang::Str::Null(), 0.25f, "Warning");
}

void FloatTextComp::CheckNotEnoughPlayAudio(int32_t lang) {
  if (!IsNotEnoughSoundId(lang)) return;
  // The callback captures nothing and fetches the sound port only when the delay ends, so it
  // depends on no tip object still being there.
  UIAnimationTools::OnTweenToDelayed(kNotEnoughSoundDelay,
                                     [] { UISoundPort::Get()->Play(std::string(kNotEnoughSound)); });
}

void FloatTextComp::SetNotEnoughSoundIds(std::set<int32_t> ids) {
  FloatTextSoundIds() = std::move(ids);
}

// Collects into a new set and installs it at the end, so an empty text clears the ids and
// duplicates count once. The three lines "101 # a", "abc" and "101" leave one id and return 1.
size_t FloatTextComp::LoadNotEnoughSoundIds(std::string_view text) {
  std::set<int32_t> ids;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // After the last line the rest becomes empty, which ends the loop whether or not the text
    // closes with a newline.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    int32_t id = 0;
    const auto [at, error] = std::from_chars(line.data(), line.data() + line.size(), id);
    // The number must fill the whole line: "12x" stops the parse before the end and is dropped,
    // and a value too large for int32_t reports an error.
    if (!line.empty() && error == std::errc() && at == line.data() + line.size()) ids.insert(id);
  }
  const size_t count = ids.size();
  SetNotEnoughSoundIds(std::move(ids));
  return count;
}

bool FloatTextComp::IsNotEnoughSoundId(int32_t lang) {
  return FloatTextSoundIds().contains(lang);
}

void FloatTextComp::Awake() {
  BindOwnParts();
}

// The object's own parts, which a template may list after this component.
void FloatTextComp::BindOwnParts() {
  mPartPaths.Bind(GetTransform(), "text", text);
  mPartPaths.Bind(GetTransform(), "errorBg", errorBg);
  mPartPaths.Bind(GetTransform(), "rewardBg", rewardBg);
  // Looked up only while the handle is empty, so the repeated calls from Awake, ShowContent and
  // Play can pick up a component that was not there earlier without replacing one already found.
  if (!canvasGroup) canvasGroup = GetSceneObject().GetComponent<Platform::Engine::CanvasGroup>();
  if (!flyAni) flyAni = GetSceneObject().GetComponent<FloatTextFlyAnimation>();
}

void FloatTextComp::ShowContent(int32_t lang, const CommonLang::Str& str, float time,
                                const std::string& showTextType) {
  BindOwnParts();
  // A type other than "Warning" and "Normal" hides both backgrounds.
  if (errorBg) errorBg->SetActive(showTextType == "Warning");
  if (rewardBg) rewardBg->SetActive(showTextType == "Normal");
  waitTime = time;
  // Twice the given time: 0.25 gives a `waitTime` of 0.25 and a `waitForSeconds` of 0.5.
  waitForSeconds = time * 2;
  if (LangText* label = text.Get()) {
    if (str.IsNull() || str.str().empty())
      label->SetLang(lang);
    else
      label->SetText(str);
  }
  if (FloatTextFlyAnimation* fly = flyAni.Get()) {
    GetTransform().SetSiblingIndex(0);
    // Only "Normal" takes the reward motion; a warning or any other type takes the shorter tip
    // motion.
    fly->ResetAni({}, showTextType == "Normal");
  }
}

Platform::Engine::Routine FloatTextComp::Play() {
  BindOwnParts();
  return FloatTextPlayRoutine(Platform::Engine::HandleOf(this));
}

void FloatTextComp::ApplyParams(const nlohmann::json& params) {
  mPartPaths.Read(params, {"text", "errorBg", "rewardBg"});
}

void FloatTextComp::CloneInto(Platform::Engine::Component& copy) const {
  // The cast relies on `copy` being of this same type. Handles are left out, since they would
  // point at the source's parts.
  static_cast<FloatTextComp&>(copy).mPartPaths = mPartPaths;
}

void InstallFloatTextPort() {
  FloatText::Install(std::make_shared<FloatTextShowPort>());
}
