/*
 * Fills in the small union widgets: a flag made of icon and background, a name line and a position
 * tag. The flag and tag overloads differ mainly in who loads the sprites, a panel or an asset
 * loader. The flag falls back to loading through itself when it is given neither, while the tag
 * then keeps its current sprite.
 */
#include "ui/widgets/union_helpers.h"

#include "config/lang_text.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "ui/widgets/item_badges.h"

// --- UnionFlagHelper

void UnionFlagHelper::ChangeShow(const std::string& iconPath, const Platform::Engine::Color& iconColor,
                                 const Platform::Engine::Color& /*markColor*/) {
  // This variant changes the icon alone: the background and the icon's size stay as they are, and
  // the last colour is ignored.
  Platform::Engine::Image* mark = _markIcon.Get();
  if (mark == nullptr) return;
  ItemWidgetsSetSprite(mark, LoadSprite(iconPath));
  mark->SetColor(iconColor);
}

// Shared body of the two overloads with a background; load maps a path to a sprite. Either image
// may be absent. SetNativeSize has to follow the sprite change, because it takes the size from the
// current sprite.
template <class Load>
void UnionFlagHelper::ShowWith(const std::string& iconPath, const Platform::Engine::Color& iconColor,
                               const std::string& bgPath, Load load) {
  if (Platform::Engine::Image* bg = _markBg.Get()) ItemWidgetsSetSprite(bg, load(bgPath));
  if (Platform::Engine::Image* mark = _markIcon.Get()) {
    ItemWidgetsSetSprite(mark, load(iconPath));
    mark->SetNativeSize();
    mark->SetColor(iconColor);
  }
}

void UnionFlagHelper::ChangeShow(const std::string& iconPath, const Platform::Engine::Color& iconColor,
                                 const std::string& bgPath, UIBase* uIBase) {
  UIBase* panel = uIBase != nullptr ? uIBase : this;
  // The lambda may hold a bare pointer because ShowWith calls it before returning and does not
  // keep it.
  ShowWith(iconPath, iconColor, bgPath, [panel](const std::string& path) { return panel->LoadSprite(path); });
}

void UnionFlagHelper::ChangeShow(const std::string& iconPath, const Platform::Engine::Color& iconColor,
                                 const std::string& bgPath, const std::shared_ptr<AssetLoader>& assetLoader) {
  if (assetLoader == nullptr) {
    // The typed null leads to the panel overload, which then loads through this helper.
    ChangeShow(iconPath, iconColor, bgPath, static_cast<UIBase*>(nullptr));
    return;
  }
  ShowWith(iconPath, iconColor, bgPath,
           [&assetLoader](const std::string& path) { return assetLoader->LoadSpritSync(path); });
}

// --- UnionNameHelper

void UnionNameHelper::Awake() { _name = GetSceneObject().GetComponent<LangText>(); }

// The second argument goes in front, in brackets: "Wolves" and "WLF" give "[WLF] Wolves".
std::string UnionNameHelper::UnionName(const std::string& mName, const std::string& sName) {
  return "[" + sName + "] " + mName;
}

// Looks the text up again if the handle is empty, so it also works before Awake. Without a union
// both names are ignored and the text comes from the language table.
void UnionNameHelper::ChangeName(bool hadUnion, const std::string& mName, const std::string& sName) {
  if (!_name) _name = GetSceneObject().GetComponent<LangText>();
  LangText* text = _name.Get();
  if (text == nullptr) return;
  if (hadUnion)
    text->SetText(CommonLang::Str(UnionName(mName, sName)));
  else
    text->SetText(ConfigToolsHooks::GetLanguageValue(kNoUnionLang));
}

// --- UnionPosTagHelper

void UnionPosTagHelper::ChangeShow(bool isLeader, const std::string& bgSprite, const std::string& posSprite) {
  // Both states share one image, so each call replaces what the previous one showed.
  if (Platform::Engine::Image* icon = iconImg.Get()) icon->SetSprite(isLeader ? bgSprite : posSprite);
}

void UnionPosTagHelper::ChangeShow(const std::string& iconPath, UIBase* uIBase) {
  if (uIBase != nullptr) ItemWidgetsSetSprite(iconImg.Get(), uIBase->LoadSprite(iconPath));
}

void UnionPosTagHelper::ChangeShow(const std::string& iconPath, const std::shared_ptr<AssetLoader>& assetLoader) {
  if (assetLoader != nullptr) ItemWidgetsSetSprite(iconImg.Get(), assetLoader->LoadSpritSync(iconPath));
}
