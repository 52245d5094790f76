/*
 * Draws a countdown kept in two floats, lifeTime and passTime, onto an icon, a mask and a level
 * text. Set starts the countdown and loads the picture, UpdateMS moves passTime on, and ShowFill
 * turns the two into the mask's fill. Set, SetLifeTime, SetOverlayLevel and Clear look for missing
 * parts first; UpdateMS uses what has been found by then. Clear blanks the icon between two loans,
 * and Set counts on that.
 */
#include "battle_view/ui_buff_state.h"

#include <algorithm>
#include <memory>

#include "base/lang/composite_format.h"
#include "base/lang/str.h"
#include "config/lang_text.h"
#include "game_utils/format_tools.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

namespace {

std::unique_ptr<AssetLoader>& SharedLoader() {
  static std::unique_ptr<AssetLoader> loader;
  return loader;
}

template <class T>
Platform::Engine::Handle<T> ChildComponent(const Platform::Engine::Transform& transform, std::string_view name) {
  const Platform::Engine::Handle<Platform::Engine::Transform> child = transform.Find(name);
  if (!child) return {};
  return child->GetSceneObject().GetComponent<T>();
}

}  // namespace

void UI_BuffState::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UI_BuffState, Platform::Engine::Behaviour>("UI_BuffState", "Game.Battle.UI_BuffState");
}

AssetLoader& UI_BuffState::assetLoader() {
  auto& loader = SharedLoader();
  if (loader == nullptr) loader = std::make_unique<AssetLoader>();
  return *loader;
}

// References taken from assetLoader() earlier are dead after this; the next call makes a new
// loader.
void UI_BuffState::ResetForTests() { SharedLoader().reset(); }

// Id 7 gives "UIAtlas/BattleBuffIconAtlas/BattleBuffIcon_7".
std::string UI_BuffState::IconPathOf(int32_t id) { return CommonLang::FormatOf(IconPath, id); }

void UI_BuffState::Awake() { FindParts(); }

void UI_BuffState::FindParts() {
  // A template builds its children after the root's components woke.
  if (!iconImg) iconImg = GetSceneObject().GetComponent<Platform::Engine::Image>();
  if (!prgsImg) prgsImg = ChildComponent<Platform::Engine::Image>(GetTransform(), "maskImg");
  if (!overlayText) overlayText = ChildComponent<LangText>(GetTransform(), "OverlayText");
}

void UI_BuffState::OnDestroy() { IsDestroy = true; }

// With no life the mask is left as it is, and with a level of 1 or less so is the text. A reused
// icon must therefore have been through Clear, or it would show the last buff's leftovers.
void UI_BuffState::Set(int32_t iconId, int32_t lifeMS, int32_t overlayLevel) {
  FindParts();
  buffIconId = iconId;
  lifeTime = static_cast<float>(lifeMS) / 1000.0f;
  passTime = 0;
  if (lifeMS > 0) {
    if (Platform::Engine::Image* mask = prgsImg.Get()) {
      mask->SetEnabled(true);
      mask->SetFillAmount(0);
    }
  }
  SetOverlayLevel(overlayLevel);
  SetSprite();
}

void UI_BuffState::SetOverlayLevel(int32_t level) {
  FindParts();
  if (level <= 1) return;
  LangText* text = overlayText.Get();
  if (text == nullptr) return;
  const CommonLang::Str digits = FormatTools::FormatNumSpritesText(kOverlayFontKey, level, false);
  text->SetText(digits);
  text->SetEnabled(!digits.empty());
}

void UI_BuffState::SetSprite() {
  Platform::Engine::Image* icon = iconImg.Get();
  if (icon == nullptr) return;
  const std::shared_ptr<Platform::Assets::Sprite> sprite = assetLoader().LoadSpritSync(IconPathOf(buffIconId));
  icon->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  // A picture that fails to load hides the image.
  icon->SetEnabled(sprite != nullptr);
}

// Keeps passTime: a life of 8000 ms set after 2 s have passed shows a fill of 2 / 8 = 0.25.
void UI_BuffState::SetLifeTime(int32_t lifeMS) {
  FindParts();
  lifeTime = static_cast<float>(lifeMS) / 1000.0f;
  // Leaves before ShowFill, which divides by lifeTime.
  if (lifeTime <= 0) return;
  if (Platform::Engine::Image* mask = prgsImg.Get()) mask->SetEnabled(true);
  ShowFill();
}

void UI_BuffState::UpdateMS(float intervalTime) {
  if (lifeTime <= 0) return;
  passTime += intervalTime;
  ShowFill();
}

void UI_BuffState::ShowFill() {
  // Callers make sure that lifeTime is above 0. The cap holds the mask at full when a step runs
  // past the end.
  if (Platform::Engine::Image* mask = prgsImg.Get()) mask->SetFillAmount(std::min(passTime / lifeTime, 1.0f));
}

void UI_BuffState::Clear() {
  FindParts();
  // A life of 0 also makes UpdateMS do nothing, so a pooled icon stays still.
  lifeTime = 0;
  buffIconId = 0;
  passTime = 0;
  if (Platform::Engine::Image* icon = iconImg.Get()) icon->SetEnabled(false);
  if (Platform::Engine::Image* mask = prgsImg.Get()) mask->SetEnabled(false);
  if (LangText* text = overlayText.Get()) {
    text->SetText(CommonLang::Str(""));
    text->SetEnabled(false);
  }
}
