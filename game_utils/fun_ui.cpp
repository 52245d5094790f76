// Fun's gray-out, material, component, animation and label helpers.

#include <cmath>
#include <memory>
#include <utility>

#include "base/lang/numeric.h"
#include "game_utils/client_graphics_raycaster.h"
#include "game_utils/component_lookup_internal.h"
#include "game_utils/fun.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/ports/gray_material_port.h"
#include "game_utils/ports/material_asset_loader.h"
#include "game_utils/scale_button.h"
#include "game_utils/transform_helper.h"
#include "game_utils/ui_adapt_screen_safe_area.h"
#include "game_utils/ui_animation_com.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/clipboard.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"

namespace {

}  // namespace

std::shared_ptr<Platform::Engine::RenderTexture> Fun::CreateRenderTexture(int32_t width,
                                                                          int32_t height,
                                                                          int32_t depth) {
  return std::make_shared<Platform::Engine::RenderTexture>(width, height, depth);
}

// Puts the gray material on the image if it is not there yet, then sets the switches on it. With
// show false the gray material stays on the image and just its _Enable switch goes to 0; the
// earlier material is not put back.
void Fun::SetImageGray(Platform::Engine::Image& image, bool show, bool /*isMask*/, bool useGray) {
  GameUtils::GrayMaterialPort& gray = GameUtils::GrayMaterialPort::Current();
  // The name tells whether an earlier call already swapped the material. If so, that material is
  // used again and no other is requested.
  if (image.GetMaterial()->GetName() != gray.MatColorGrayName()) {
    std::shared_ptr<Platform::Engine::Material> copy = gray.MatColorGray();
    if (copy == nullptr) {  // never write the gray switches into a shared default material
      LogErr("SetImageGray: no gray material for ", image.GetName());
      return;
    }
    image.SetMaterial(std::move(copy));
  }
  // Read again rather than reused from above, because the image may have just been given another
  // material.
  const std::shared_ptr<Platform::Engine::Material> material = image.GetMaterial();
  material->SetInt("_UseRectMask", 1);
  material->SetInt("_Enable", show ? 1 : 0);
  material->SetInt("_UseGray", useGray ? 1 : 0);
  // The switches were written to the material directly and not through the image, so the image has
  // to be told that its material changed.
  image.SetMaterialDirty();
}

void Fun::SetLangTextGray(LangTextBase& text, bool show) {
  if (show)
    text.SetGray();
  else
    text.CancelGray();
}

// Grays everything under the object, images first and then texts. With eliminateTxt true the texts
// are left as they are, neither grayed nor restored.
void Fun::SetTransformGray(Platform::Engine::SceneObject& object, bool show, bool /*isMask*/,
                           bool eliminateTxt, bool useGray) {
  // An object with a ScaleButton leaves the work to the button. In that case only show has an
  // effect; eliminateTxt and useGray are not passed on.
  if (const auto button = object.GetComponent<ScaleButton>()) {
    button->SetButtonGray(show);
    return;
  }
  for (const auto& image : object.GetComponentsInChildren<Platform::Engine::Image>())
    SetImageGray(*image, show, false, useGray);
  if (eliminateTxt) return;
  for (const auto& text : object.GetComponentsInChildren<LangTextBase>())
    SetLangTextGray(*text, show);
}

// Uses the shared loader; the overload below lets the caller supply one.
std::shared_ptr<Platform::Engine::Material> Fun::GetMaterial(std::string_view path) {
  return GetMaterial(GameUtils::MaterialAssetLoader::Shared(), path);
}

std::shared_ptr<Platform::Engine::Material> Fun::GetMaterial(GameUtils::MaterialAssetLoader& loader,
                                                             std::string_view path) {
  return loader.LoadSync(path);
}

// The canvas is bound whatever the flag says. A false flag just skips the raycaster and does not
// remove one that is already on the object.
void Fun::BindCanvas(Platform::Engine::SceneObject& object, bool bindGraphicsRaycaster) {
  GameUtils::GetOrAddComponent<Platform::Engine::Canvas>(object);
  if (bindGraphicsRaycaster) GameUtils::GetOrAddComponent<ClientGraphicsRaycaster>(object);
}

Platform::Engine::Handle<UIAdaptScreenSafeArea> Fun::BindUIAdaptScreenSafeArea(
    Platform::Engine::SceneObject& object) {
  return GameUtils::GetOrAddComponent<UIAdaptScreenSafeArea>(object);
}

Platform::Engine::Handle<UIAnimationCom> Fun::BindUIAnimationCom(
    Platform::Engine::SceneObject& object) {
  return GameUtils::GetOrAddComponent<UIAnimationCom>(object);
}

void Fun::SetSortingLayer(Platform::Engine::SceneObject& object, int32_t layer) {
  TransformHelper::SetChildrenLayer(object.GetTransform(), layer);
}

// Writes all four components, so any z and w set under this name before become 0. A null material
// is ignored.
void Fun::SetMaterialVector(Platform::Engine::Material* material, std::string_view name, float x,
                            float y) {
  if (material == nullptr) return;
  material->SetVector(name, {x, y, 0, 0});
}

// Plays on the animator as it stands and does not enable it, unlike PlayAni_Trans_Name.
void Fun::PlayAni_Name(Platform::Engine::Animator* animator, std::string_view stateName) {
  if (animator == nullptr) return;
  animator->Play(stateName);
}

void Fun::PlayAni_Trans_Name(Platform::Engine::SceneObject& object, std::string_view stateName) {
  const auto animator = object.GetComponent<Platform::Engine::Animator>();
  if (!animator) return;
  // StopAni_Trans_Name stops an animation by disabling the component, so it has to be enabled
  // again before Play. An object without an animator is skipped silently in both methods.
  animator->SetEnabled(true);
  animator->Play(stateName);
}

void Fun::StopAni_Trans_Name(Platform::Engine::SceneObject& object) {
  if (const auto animator = object.GetComponent<Platform::Engine::Animator>())
    animator->SetEnabled(false);
}

int32_t Fun::GetTxtHeight(LangTextBase& text) {
  // Comes before the measuring so that the height belongs to the text's present content and style.
  text.Rebuild();
  const Platform::Engine::RectTransform* rect = text.GetRectTransform();
  // Prefers the layout height of the rectangle; the text's own preferred height is the fallback
  // when it has no rectangle.
  const float height = rect != nullptr ? Platform::Engine::LayoutUtility::GetPreferredHeight(*rect)
                                       : text.PreferredHeight();
  // Rounds up so the last line is not cut: 20.1 gives 21. The saturating cast is there because
  // converting an out-of-range floating value to an integer directly is undefined.
  return CommonLang::SaturateCast<int32_t>(std::ceil(static_cast<double>(height)));
}

void Fun::SetTextAlignment(Platform::Engine::Text& text, int32_t alignment) {
  text.SetAlignmentValue(alignment);
}

// Runs done after the text has been handed to the clipboard and before returning. The test is
// needed because calling an empty std::function throws.
void Fun::CopyText(std::string text, const std::function<void()>& done) {
  Platform::Engine::Clipboard::SetText(std::move(text));
  if (done) done();
}
