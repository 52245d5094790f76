/*
 * Plays a floating word's animation once and tells its owner when it ends. The animator's enabled
 * flag doubles as the "is playing" state: Play sets it, Update polls it, and Stop, Clear and
 * OnDisable drop it. Ends reached through Update, Stop or a Play that cannot run go through
 * Finish, while OnDisable handles an interrupted word by itself. The styled text words at the end
 * share none of this and just set text and colour.
 */
#include "battle_view/fly_word_object.h"

#include "battle_view/fly_words.h"

#include <exception>
#include <string>

#include "battle_view/fly_words.h"
#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/rich_text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

template <class T>
Platform::Engine::Handle<T> OwnOrChild(const Platform::Engine::SceneObject& object) {
  if (Platform::Engine::Handle<T> own = object.GetComponent<T>()) return own;
  return object.GetComponentInChildren<T>(true);
}

}  // namespace

void FlyWordObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FlyWordObject, Platform::Engine::Behaviour>("FlyWordObject", "Game.Battle.FlyWordObject");
}

void FlyWordObject::Awake() {
  // Handles that are already set are kept; the search fills in just the missing ones.
  if (!Text) Text = OwnOrChild<LangText>(GetSceneObject());
  if (!animator) animator = OwnOrChild<Platform::Engine::Animator>(GetSceneObject());
  if (Platform::Engine::Animator* a = animator.Get()) {
    // Read before the animator is switched off, since Play and OnDisable later start the state by
    // this hash.
    AnimationName = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
    a->SetEnabled(false);
  }
}

void FlyWordObject::Update() {
  Platform::Engine::Animator* a = animator.Get();
  if (a == nullptr || !a->IsEnabled()) return;
  // normalizedTime counts played lengths of the state: 0.5 is halfway, 1 is one full pass.
  if (a->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) return;
  // Off before Finish: if the action deactivates the object, OnDisable then finds nothing playing
  // and does not report a second end. It also lets the action call Play again without that being
  // undone here.
  a->SetEnabled(false);
  Finish(true);
}

void FlyWordObject::OnDisable() {
  Platform::Engine::Animator* a = animator.Get();
  if (a == nullptr || !a->IsEnabled()) return;
  // Jumps to the end of the state (time 1) so the word is left in its final pose, not frozen
  // midway.
  a->Play(AnimationName, 0, 1);
  a->SetEnabled(false);
  // The object is gone whatever the action does with it, so it hears so.
  HandlerPlayFinished action = playFinishedAction;
  GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
  if (!action) return;
  try {
    action(this, false);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("FlyWordObject finish action failed: ") + e.what());
  }
}

void FlyWordObject::Finish(bool isAlive) {
  if (!playFinishedAction) {
    GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
    return;
  }
  HandlerPlayFinished action = playFinishedAction;  // the action may replace itself
  try {
    action(this, isAlive);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("FlyWordObject finish action failed: ") + e.what());
  }
}

void FlyWordObject::Clear() {
  // With the action gone, the next finish destroys the object, so a reused word needs a new action
  // before Play.
  if (Platform::Engine::Animator* a = animator.Get()) a->SetEnabled(false);
  playFinishedAction = nullptr;
}

void FlyWordObject::SetSpriteAsset(std::shared_ptr<Platform::Assets::SpriteFont> picAsset) {
  spriteAsset = std::move(picAsset);
}

void FlyWordObject::SetNumText(int64_t num) {
  LangText* text = Text.Get();
  if (text == nullptr || picNumKey.empty()) return;
  // Built here rather than through SetPicText, which takes 32 bits only.
  std::string digits = num > 0 ? "+" : "";
  // to_string brings its own minus sign, so 25 gives "+25", 0 gives "0" and -7 gives "-7".
  digits += std::to_string(num);
  text->ShowPicText_Symbo(CommonLang::Str(digits), picNumKey, true);
}

void FlyWordObject::SetTextInfo(const CommonLang::Str& word) {
  if (LangText* text = Text.Get()) text->SetText(word);
}

void FlyWordObject::SetTextColor(const Platform::Engine::Color& color) {
  if (LangText* text = Text.Get()) text->SetColor(color);
}

void FlyWordObject::SetTextColor(const Platform::Engine::Color& colorU, const Platform::Engine::Color& colorD) {
  if (LangText* text = Text.Get())
    text->ChangeVerticalColorByColor(colorU.r, colorU.g, colorU.b, colorU.a, colorD.r, colorD.g, colorD.b, colorD.a);
}

void FlyWordObject::Play() {
  Platform::Engine::Animator* a = animator.Get();
  // In an inactive hierarchy Update would not run and the end would go unseen, so such a word, or
  // one without an animator, finishes at once as alive.
  if (a != nullptr && a->GetSceneObject().ActiveInHierarchy()) {
    a->SetEnabled(true);
    a->Play(AnimationName, 0, 0);
    return;
  }
  Finish(true);
}

void FlyWordObject::Stop() {
  if (Platform::Engine::Animator* a = animator.Get()) a->SetEnabled(false);
  // Reports even when nothing was playing, so two calls to Stop run the action twice.
  Finish(true);
}

void FlyBaseTextWord::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FlyBaseTextWord, Platform::Engine::Behaviour>("FlyBaseTextWord", "Game.Battle.FlyBaseTextWord");
}

void FlyBaseTextWord::Awake() {
  if (!langText) langText = GetSceneObject().GetComponent<::LangText>();
}

void FlyBaseTextWord::SetWord(FlyTextStyle wordStyle, const CommonLang::Str& word, float r, float g, float b,
                              float a) {
  // Kept even when there is no text component, so Style still answers with the latest request.
  style = wordStyle;
  ::LangText* text = langText.Get();
  if (text == nullptr) return;
  text->SetText(word);
  text->SetColor({r, g, b, a});
}

void FlyUDTextWord::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // The base must be known before a type is registered on top of it; RegisterOnce allows for it
  // being there already.
  registry.RegisterOnce<FlyBaseTextWord>();
  registry.Register<FlyUDTextWord, FlyBaseTextWord>("FlyUDTextWord", "Game.Battle.FlyUDTextWord");
}
