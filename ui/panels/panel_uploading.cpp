/*
 * Creates, resets and drives the progress panel, with `instance` naming the latest one. Creation
 * finds the parts in the template and borrows a string builder from the pool. A task then calls
 * Show to reset the bar and the texts and to ask for the login picture, and SetProgress whenever
 * it advances. OnDestroy ends the running tween, returns the builder and destroys the sprite
 * loader.
 */
#include "ui/panels/panel_uploading.h"

#include <algorithm>
#include <string>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "resources/asset_loader.h"
#include "resources/res_main.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/panel_provide.h"
#include "ui/panels/start_panel_support.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;

// The template is built a frame after the request, as a load from the
// built-in resources arrives.
Platform::Engine::Routine UploadingArrive(std::function<void(Handle<PanelUploading>)> callback) {
  co_await Platform::Engine::NextFrame{};
  Handle<PanelUploading> panel = PanelUploading::CreatePanelUploading({});
  // A failed build ends the routine here, so the callback runs only with a panel that exists and
  // has its notch scale applied.
  if (!panel) co_return;
  panel->ApplyNotchScale();
  if (callback) callback(panel);
}

}  // namespace

void PanelUploading::ShowPanelUploadingUI(std::string_view /*bgSprite*/,
                                          std::function<void(Handle<PanelUploading>)> callback) {
  StartPanelSupport::StartKey({}, UploadingArrive(std::move(callback)));
}

Handle<PanelUploading> PanelUploading::CreatePanelUploading(std::string_view /*bgName*/) {
  // The update and a loading task may each ask for the panel while the
  // other's is up; closing goes to the last one made, so the one before
  // would stay over the screen with no one to close it: it makes way.
  Destroy();
  Handle<PanelUploading> panel = StartPanelSupport::CreateBuiltinPanel<PanelUploading>(kTemplate);
  if (!panel) return {};
  panel->SetUp();
  return panel;
}

void PanelUploading::ClosePanelUploadingUI(Handle<PanelUploading> panel) {
  // `instance` is left alone here; OnDestroy clears it when the closed panel is the current one.
  if (PanelUploading* p = panel.Get()) StartPanelSupport::DestroyObject(&p->GetSceneObject());
}

void PanelUploading::Destroy() {
  if (PanelUploading* p = instance.Get()) StartPanelSupport::DestroyObject(&p->GetSceneObject());
  // Cleared at once, without relying on OnDestroy, so that a caller can register a new panel
  // straight away.
  instance = nullptr;
}

void PanelUploading::SetUp() {
  instance = Platform::Engine::HandleOf(this);
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  loginRawImg = StartPanelSupport::FindAt<Platform::Engine::Image>(root, "RawImage");
  slider = StartPanelSupport::FindAt<Platform::Engine::Slider>(root, "Slider");
  if (slider) slider->SetMaxValue(static_cast<float>(kMaxProgress));  // the bar counts percent
  panelProvide = StartPanelSupport::FindAt<PanelProvide>(root, "PanelProvide");
  FindTexts();
  auto* rect = dynamic_cast<RectTransform*>(&root);
  // The panel is fitted before the strip, because the strip is sized from this rectangle.
  StartPanelSupport::FitScreen(rect);
  if (PanelProvide* provide = panelProvide.Get())
    StartPanelSupport::SizeLikePanel(dynamic_cast<RectTransform*>(&provide->GetSceneObject().GetTransform()), rect);
  sb = StringBuilderPool::Instance().Get();
}

void PanelUploading::FindTexts() {
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  textProgress = StartPanelSupport::FindAt<Platform::Engine::Text>(root, "TextProgress");
  textDesc = StartPanelSupport::FindAt<Platform::Engine::Text>(root, "TextDesc");
  textPoint = StartPanelSupport::FindAt<Platform::Engine::Text>(root, "TextDesc/TextPoint");
}

// Works on the current scale, so repeated calls compound: a notch scale of 0.9 applied twice gives
// 0.81. Show therefore puts the scale back to 1 before it calls this.
void PanelUploading::ApplyNotchScale() {
  if (!loginRawImg) return;
  Platform::Engine::Transform& t = loginRawImg->GetSceneObject().GetTransform();
  const float scale = StartPanelSupport::NotchScale();
  const Platform::Engine::Vector3 s = t.GetLocalScale();
  t.SetLocalScale({s.x * scale, s.y * scale, s.z * scale});
}

void PanelUploading::Show(const std::string& /*sprite*/, bool showNotice) {
  // The login renderer is a prefab of the bundle set: while the update
  // still installs that set, the panel shows without it.
  const bool rendererLoads = !Resource::ResMain::Instance().IsBundleAssets() || ResourceMainfest::HasRecords();
  if (UIManager* manager = rendererLoads ? UIManager::Existing() : nullptr) {
    const Handle<PanelUploading> self = Platform::Engine::HandleOf(this);
    manager->InitLoginRenderer(std::string(kRenderTag), [self](UIManager::TransformHandle) {
      // The renderer may arrive after the panel is gone, so the panel is looked up again and
      // nothing is bound without it.
      PanelUploading* p = self.Get();
      // A copy: the hook may replace itself.
      if (const UIManager::DelegateLoginRenderBindRawImg bind = UIManager::LoginRenderBindRawImg; p != nullptr && bind)
        bind(p->loginRawImg);
    });
  }
  // Undoes the notch scale applied when the panel was made; ApplyNotchScale at the end then
  // applies it once.
  if (loginRawImg) loginRawImg->GetSceneObject().GetTransform().SetLocalScale({1, 1, 1});
  if (slider) slider->SetValue(0);
  // The texts are looked up again before they are cleared, so handles left empty or stale by
  // earlier changes to the children are renewed.
  FindTexts();
  if (PanelProvide* provide = panelProvide.Get()) provide->GetSceneObject().SetActive(showNotice);
  if (textDesc) textDesc->SetText({});
  if (textPoint) textPoint->SetText({});
  ApplyNotchScale();
}

void PanelUploading::Show(const CommonLang::Str& spPath, bool isLocalRes, bool showNotice) {
  std::string sprite = spPath.str();
  if (isLocalRes) {
    if (const auto& builtins = ResourceManager::GetBuiltinResources())
      builtins->Load(sprite, Platform::Assets::AssetKind::Sprite);
  } else {
    // The loader is held in a member so that it outlives this call and OnDestroy can destroy it.
    assetLoader = std::make_shared<AssetLoader>();
    assetLoader->LoadSpritSync(sprite);
  }
  Show(sprite, showNotice);
}

void PanelUploading::SetProgress(int32_t progress, const CommonLang::Str& desc, bool /*isDot*/) {
  if (progress < 0) return;
  // The cap also holds for the text: 250 moves the bar to 100 and reads "(100%)".
  progress = std::min(progress, kMaxProgress);
  if (slider) {
    // The previous tween is stopped first, or two would write to the bar at once. The new one
    // starts from the bar's present value: if 60 is asked for while the bar is at 35 on its way to
    // 40, it goes on from 35.
    if (mSliderTween) mSliderTween->Kill();
    // The tween's functions hold a handle to the slider, so they do nothing harmful to a bar that
    // is gone: reading gives 0 and writing is skipped.
    const Handle<Platform::Engine::Slider> bar = slider;
    mSliderTween = Platform::Engine::Tweens::To([bar] { return bar ? bar->GetValue() : 0.0f; },
                                                [bar](float v) {
                                                  if (bar) bar->SetValue(v);
                                                },
                                                static_cast<float>(progress), kSliderTime);
    if (mSliderTween) mSliderTween->SetTarget(bar);
  }
  if (!textDesc) return;
  // An empty description leaves the percentage starting at its blank.
  std::string& text = sb ? *sb : *(sb = StringBuilderPool::Instance().Get());
  // The builder is reused from call to call, so the old text must go first. "Loading" with 42
  // gives "Loading (42%)".
  text.clear();
  text.append(desc.str()).append(" (").append(std::to_string(progress)).append("%)");
  // The text shows the new figure at once, while the bar takes 0.033 s to reach it.
  textDesc->SetText(text);
}

void PanelUploading::OnDestroy() {
  if (UIManager* manager = UIManager::Existing()) manager->RemoveLoginRender(std::string(kRenderTag));
  if (mSliderTween) mSliderTween->Kill();
  if (sb) StringBuilderPool::Instance().Put(sb);
  // Dropped once it is back in the pool, so that this panel cannot write into a builder that
  // someone else has taken since.
  sb = nullptr;
  Platform::Assets::BuiltinResources::UnloadUnusedAssets();
  if (assetLoader) assetLoader->Destroy();
  assetLoader = nullptr;
  // Only the current panel may clear the handle: a replaced one can get here after its successor
  // has registered itself.
  if (instance.Get() == this) instance = nullptr;
}
