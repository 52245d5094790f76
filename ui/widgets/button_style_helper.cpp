/*
 * Turns the size and colour classes into a look in two steps: ResetParam picks values from the
 * tables into the current fields, and SetNativeSize applies them to the nodes InitNode found.
 * SetColorType does both steps at once for colours and background. SetButtonImageGray works on an
 * image its caller passes, yet recolours this component's own light.
 */
#include "ui/widgets/button_style_helper.h"

#include <string_view>

#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/res_main.h"
#include "ui/animation/anim_tweens_internal.h"

namespace {

template <class T>
Platform::Engine::Handle<T> ButtonStyleChild(Platform::Engine::Transform& self, std::string_view path) {
  // A missing child gives an empty handle, which the callers test before each use.
  Platform::Engine::Transform* at = UiAnimTweens::FindByPath(self, path);
  if (at == nullptr) return nullptr;
  return at->GetSceneObject().GetComponent<T>();
}

void ButtonStyleSetSprite(Platform::Engine::Image& image, const UIBase::SpritePtr& sprite) {
  // The image takes a sprite by name, so a null sprite sets an empty name instead of leaving the
  // earlier one in place.
  image.SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
}

}  // namespace

void ButtonStyleHelper::OnCreate() {
  UIBase::OnCreate();
  InitNode();
}

// ResetParam reads colorType, so the store comes first. The background sprite and the textList
// labels keep their look; SetColorType is what changes those.
void ButtonStyleHelper::SetColorTypeProperty(int32_t value) {
  colorType = value;
  ResetParam();
  SetNativeSize();
}

void ButtonStyleHelper::InitNode() {
  isInitNode = true;
  Platform::Engine::Transform& self = GetTransform();
  _transRectTrans = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform()));
  _bgImg = GetSceneObject().GetComponent<Platform::Engine::Image>();
  _lineImg = ButtonStyleChild<Platform::Engine::Image>(self, "Container/LineImg");
  _lightImg = ButtonStyleChild<Platform::Engine::Image>(self, "Container/LightImg");
  _btnText = ButtonStyleChild<LangText>(self, "Container/Text");
  // Cleared because InitNode can run again, from scripts too; otherwise the two labels would be
  // listed twice.
  textList.clear();
  for (const char* path : {"VerticalConsume/Text", "HorizontalConsume/Text"})
    textList.push_back(ButtonStyleChild<LangText>(self, path));
}

void ButtonStyleHelper::ResetParam() {
  const float width = static_cast<float>(StyleEntry(btnWidths, scaleType));
  currentBtnSizeDelta = {width, static_cast<float>(StyleEntry(btnHeights, scaleType))};
  // Scales the light's width to the button's less the spacing: scaleType 1 gives (320 - 12) / 80 =
  // 3.85. A lightWidth of 0 gives 1 and avoids the division.
  zoomIn = lightWidth != 0 ? (width - static_cast<float>(spacing)) / static_cast<float>(lightWidth) : 1;
  currentBtnTextFontSize = StyleEntry(textFontSizes, scaleType);
  currentBtnTextColor = StyleEntry(textColors, colorType);
  currentBtnLightColor = StyleEntry(lightColors, colorType);
  if (!isInitNode) InitNode();
}

void ButtonStyleHelper::SetNativeSize() {
  if (Platform::Engine::RectTransform* rect = _transRectTrans.Get()) rect->SetSizeDelta(currentBtnSizeDelta);
  for (Platform::Engine::Image* image : {_lineImg.Get(), _lightImg.Get()})
    if (image != nullptr) image->GetTransform().SetLocalScale({zoomIn, zoomIn, zoomIn});
  if (Platform::Engine::Image* light = _lightImg.Get()) {
    // The offset follows the scale, so at a zoom of 3.85 the light sits 3.85 units below its
    // anchor.
    if (auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&light->GetTransform()))
      rect->SetAnchoredPosition({0, -zoomIn});
    light->SetColor(Fun::GetColor(currentBtnLightColor));
  }
  if (LangText* text = _btnText.Get()) {
    text->SetFontSize(currentBtnTextFontSize);
    text->SetColor(Fun::GetColor(currentBtnTextColor));
  }
}

// Does not call InitNode: before the nodes are found, the handles are empty and only the fields
// change. Type 2 loads "UIAtlas/CommonUI/Common_Btn_Red".
void ButtonStyleHelper::SetColorType(int32_t type, UIBase* /*uiBase*/) {
  colorType = type;
  currentBtnBgPath = StyleEntry(bgPaths, type);
  currentBtnTextColor = StyleEntry(textColors, type);
  currentBtnLightColor = StyleEntry(lightColors, type);
  if (Platform::Engine::Image* bg = _bgImg.Get()) {
    const std::shared_ptr<AssetLoader>& loader = Resource::ResMain::Instance().assetLoader;
    ButtonStyleSetSprite(*bg, loader != nullptr ? loader->LoadSpritSync(kAtlasFolder + currentBtnBgPath) : nullptr);
  }
  const Platform::Engine::Color textColor = Fun::GetColor(currentBtnTextColor);
  if (LangText* text = _btnText.Get()) text->SetColor(textColor);
  if (Platform::Engine::Image* light = _lightImg.Get()) light->SetColor(Fun::GetColor(currentBtnLightColor));
  for (const auto& label : textList)
    if (LangText* text = label.Get()) text->SetColor(textColor);
}

void ButtonStyleHelper::SetButtonImageGray(bool isGray, Platform::Engine::Image* btnImg) {
  if (!isInitNode) InitNode();
  if (btnImg == nullptr) return;
  // Taken before any swap and then kept; reading it afresh on a later call could record the gray
  // sprite as the one to go back to.
  if (btnImgFormer.empty()) btnImgFormer = btnImg->GetSprite();
  Platform::Engine::Image* light = _lightImg.Get();
  if (isGray) {
    // Already gray: neither the sprite is loaded again nor the light recoloured.
    if (btnImg->GetSprite() == btnImgGray) return;
    ButtonStyleSetSprite(*btnImg, LoadSprite(btnImgGrayPath));
    // Index 3 is the gray class. colorType itself stays unchanged, which lets the way back find
    // the button's own light colour.
    if (light != nullptr) light->SetColor(Fun::GetColor(StyleEntry(lightColors, 3)));
    return;
  }
  if (btnImg->GetSprite() == btnImgFormer) return;
  // btnImgFormer is a bare sprite name and needs the folder in front, whereas btnImgGrayPath
  // already contains it.
  ButtonStyleSetSprite(*btnImg, LoadSprite(kAtlasFolder + btnImgFormer));
  if (light != nullptr) light->SetColor(Fun::GetColor(StyleEntry(lightColors, colorType)));
}
