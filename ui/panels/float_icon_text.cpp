/*
 * Runs the shared fade-in, rise and fade-out of two float kinds and fills the icon-and-text kind.
 * A request goes to the form manager with a callback that binds the parts and sets their content;
 * Play supplies the timed routine. Part paths are read from the params, carried over to copies and
 * resolved only when BindParts runs, so BindParts has to come before any use of the part handles.
 */
#include "ui/panels/float_icon_text.h"

#include <nlohmann/json.hpp>

#include "config/lang_text.h"
#include "game_utils/component_lookup_internal.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/float_parts_internal.h"

namespace {

constexpr float kFloatIconFadeIn = 0.2f;
// Counted from the start of the fade-in, so the float stands at full alpha for 0.8 - 0.2 = 0.6 s.
constexpr float kFloatIconShown = 0.8f;
constexpr float kFloatIconFadeOut = 1;
constexpr float kFloatIconRise = 150;
constexpr float kFloatIconAfterRise = 0.2f;
// The waits after the fade-out starts add up to 0.2 + 0.8 = 1 s, which equals kFloatIconFadeOut.
// Change them together, or the object goes off before or after its fade ends.
constexpr float kFloatIconAfterHold = 0.8f;

// Every step reads the float through its handle: the float may be
// destroyed while the routine waits.
Platform::Engine::Routine FloatIconFadeRise(Platform::Engine::Handle<FloatFadeRise> self) {
  using T = FloatFadeRise;
  if (T* f = self.Get()) {
    f->GetSceneObject().SetActive(true);
    if (f->canvasGroup) f->canvasGroup->SetAlpha(0);
    // Alpha and position are reset because an earlier run leaves the float faded out and 150 units
    // up.
    f->GetTransform().SetLocalPosition({0, 0, 0});
    f->hoding = true;
    f->fadeTweener1 = UIAnimationTools::OnDOFade(f->canvasGroup.Get(), 1, kFloatIconFadeIn, UIAnimationTools::Callback(), 0);
  }
  co_await Platform::Engine::WaitSeconds(kFloatIconShown);
  if (T* f = self.Get()) {
    f->fadeTweener2 = UIAnimationTools::OnDOFade(f->canvasGroup.Get(), 0, kFloatIconFadeOut, UIAnimationTools::Callback(), 0);
    f->moveTweener = UIAnimationTools::OnDOLocalMoveY(&f->GetTransform(), kFloatIconRise, kFloatIconFadeOut, UIAnimationTools::Callback(), 0);
  }
  co_await Platform::Engine::WaitSeconds(kFloatIconAfterRise);
  // Releases the kind 0.2 s into the fade-out, so the next float can start while this one is still
  // rising.
  if (T* f = self.Get()) f->hoding = false;
  co_await Platform::Engine::WaitSeconds(kFloatIconAfterHold);
  if (T* f = self.Get()) f->GetSceneObject().SetActive(false);
}

}  // namespace

// --- FloatFadeRise ---

void FloatFadeRise::Awake() {
  // Adding a missing group here gives the fades a target even when the template has none.
  canvasGroup = GameUtils::GetOrAddComponent<Platform::Engine::CanvasGroup>(GetSceneObject());
}

// The tweens drive this object's canvas group and transform, so they are stopped before those go
// away. This also runs for a float that never played, whose tween handles are still unset.
void FloatFadeRise::OnDestroy() {
  UIAnimationTools::StopAni(fadeTweener1);
  UIAnimationTools::StopAni(fadeTweener2);
  UIAnimationTools::StopAni(moveTweener);
}

Platform::Engine::Routine FloatFadeRise::Play() {
  return FloatIconFadeRise(Platform::Engine::HandleOf(this));
}

// --- FloatIconText ---

void FloatIconText::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FloatIconText, FloatBase>("FloatIconText", "FloatIconText");
}

void FloatIconText::Show(int32_t lang, const CommonLang::Str& str, const std::string& path) {
  // The callback holds its own copies of the arguments, so it does not depend on how long the
  // caller's references live.
  UIManager::ShowFloat(kKind, [lang, str, path](FloatBase* made) {
    auto* icon = dynamic_cast<FloatIconText*>(made);
    if (icon == nullptr) return;
    // Must come before the handles are read: a fresh copy has paths but no bound parts yet.
    icon->BindParts();
    if (LangText* label = icon->text.Get()) {
      // The null test comes first so that str() is not called on a null string. With lang 12 and
      // an empty text, the label gets SetLang(12).
      if (str.IsNull() || str.str().empty())
        label->SetLang(lang);
      else
        label->SetText(str);
    }
    if (icon->image) icon->image->GetSceneObject().SetActive(!path.empty());
  });
}

void FloatIconText::ApplyParams(const nlohmann::json& params) {
  mPartPaths.Read(params, {"image", "text"});
}

// Only the paths are copied, not the bound handles, so the copy finds its own children rather than
// those of its source. The cast relies on the copy being of the same class.
void FloatIconText::CloneInto(Platform::Engine::Component& copy) const {
  static_cast<FloatIconText&>(copy).mPartPaths = mPartPaths;
}

// Cheap to repeat, since Bind leaves a handle that is already set untouched.
void FloatIconText::BindParts() {
  mPartPaths.Bind(GetTransform(), "image", image);
  mPartPaths.Bind(GetTransform(), "text", text);
}

// --- FloatDungeonText ---

void FloatDungeonText::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FloatDungeonText, FloatBase>("FloatDungeonText", "FloatDungeonText");
}

void FloatDungeonText::ApplyParams(const nlohmann::json& params) {
  mPartPaths.Read(params, {"image", "title", "desc", "descObj"});
}

void FloatDungeonText::CloneInto(Platform::Engine::Component& copy) const {
  static_cast<FloatDungeonText&>(copy).mPartPaths = mPartPaths;
}

void FloatDungeonText::BindParts() {
  mPartPaths.Bind(GetTransform(), "image", image);
  mPartPaths.Bind(GetTransform(), "title", title);
  mPartPaths.Bind(GetTransform(), "desc", desc);
  // descObj is a scene object handle, so Bind takes the object at the path itself instead of
  // looking up a component on it.
  mPartPaths.Bind(GetTransform(), "descObj", descObj);
}
