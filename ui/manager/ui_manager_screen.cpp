// Screen measuring and fitting: the tablet camera and side bars, the
// layer binding, the canvas and safe-area figures, panel-size adaptation,
// the cover fit and the scale helpers.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <tuple>

#include "base/lang/numeric.h"
#include "frame/game_app.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "resources/resource_manager.h"
#include "ui/manager/ui_manager.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Rect;
using Platform::Engine::RectTransform;
using Platform::Engine::Screen;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;

// Measures the screen, canvas and safe area, and derives the sizes and scales that panels are
// fitted with. InitializeLayerTrans has to come first, because InitializeScreenProperties measures
// the bottom layer as CanvasSize, and InitializeScreenNotchSize then uses CanvasSize to turn
// safe-area pixels into canvas units. The notch result goes to GameApp, where ChangePanelSize and
// the scale helpers read it. FitTablet handles screens with a low height-to-width ratio by
// narrowing the camera's viewport and filling the sides with bars. screenSizeDelta and
// cachedScreenSizeDelta are measured on first use and then reused.
constexpr float kUIScreenSizeTolerance = 0.01f;
constexpr std::string_view kUIScreenTabletSprite = "Login_Ipad_Size";

float UIScreenWidth() {
  return static_cast<float>(Screen::Width());
}
float UIScreenHeight() {
  return static_cast<float>(Screen::Height());
}

// The transform at the slash-separated `path` below `from`; empty when a
// step is missing.
Handle<Transform> UIScreenFindPath(Transform& from, std::string_view path) {
  Handle<Transform> at = Platform::Engine::HandleOf(&from);
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    // For "Canvas/rect_left" the first round finds Canvas and the second rect_left. On the last
    // step slash is npos, and substr then takes all that remains. An empty path returns the
    // starting transform.
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

Vector2 UIScreenRectSize(const RectTransform* rect) {
  // Zero also stands for "not measured yet" in screenSizeDelta, so a measurement taken without a
  // layer is tried again later.
  if (rect == nullptr) return {0, 0};
  const Rect r = rect->GetRect();
  return {r.width, r.height};
}

bool UIScreenDiffers(float a, float b) {
  // Layout sizes are floats, so near values count as equal: 750.005 matches 750, while 750.02
  // differs.
  return std::fabs(a - b) > kUIScreenSizeTolerance;
}

}  // namespace

void UIManager::FitTablet(Platform::Engine::Camera* camera) {
  const float width = UIScreenWidth();
  const float height = UIScreenHeight();
  // The inner term is the screen's width in design units once its height is scaled to the design
  // height. A screen of design height and twice the design width gives 0.5.
  cameraRectWidthRate = kDesignWidth / (kDesignHeight / height * width);
  screenRate = height / width;
  Rect viewport{0, 0, 1, 1};
  isTablet = height / width < kAspectThreshold;
  if (isTablet) {
    // Centres the narrowed view: a rate of 0.5 leaves a quarter of the screen on each side, so x
    // is 0.25.
    viewport = {(1 - cameraRectWidthRate) * 0.5f, 0, cameraRectWidthRate, 1};
    // On a tablet these hold design units instead of pixels, and ShowTabletUI sizes the bars on
    // that basis.
    screenW = kDesignWidth;
    screenH = kDesignHeight;
  } else {
    screenW = width;
    screenH = height;
  }
  // Stored before the side bars are sized: they are measured from it.
  if (camera != nullptr) camera->SetRect(viewport);
  cameraViewRect = viewport;
  // The port's statics repeat the two members, so they must be set together with them.
  UIManagerPort::isTablet = isTablet;
  UIManagerPort::cameraViewRect = viewport;
  if (isTablet) ShowTabletUI();
}

void UIManager::ShowTabletUI() {
  // The bars live beside the manager, under the same parent, and not among its children.
  Transform* parent = GetTransform().GetParent().Get();
  if (parent == nullptr) return;
  tabletTrans = parent->Find("Tablet");
  if (!tabletTrans) return;
  const auto rectAt = [this](std::string_view path) {
    // A missing step or a transform of another type gives an empty handle, which is why each rect
    // is tested before use.
    return Platform::Engine::HandleCast<RectTransform>(UIScreenFindPath(*tabletTrans, path));
  };
  tabletRect_left = rectAt("Canvas/rect_left");
  tabletRect_right = rectAt("Canvas/rect_right");
  imageRect_left = rectAt("Canvas/rect_left/image_left");
  imageRect_right = rectAt("Canvas/rect_right/image_right");
  if (imageRect_left) tabletImg_left = imageRect_left->GetSceneObject().GetComponent<Platform::Engine::Image>();
  if (imageRect_right) tabletImg_right = imageRect_right->GetSceneObject().GetComponent<Platform::Engine::Image>();
  // Switched on before the sprite is looked up, so without a texture the bars still appear, with
  // the image and size they already have.
  tabletTrans->GetSceneObject().SetActive(true);
  const std::shared_ptr<Platform::Assets::BuiltinResources>& builtins = ResourceManager::GetBuiltinResources();
  const auto sprite = builtins != nullptr ? std::dynamic_pointer_cast<Platform::Assets::Sprite>(builtins->Load(
                                                kUIScreenTabletSprite, Platform::Assets::AssetKind::Sprite))
                                          : nullptr;
  const std::shared_ptr<Platform::Assets::Texture> texture = sprite != nullptr ? sprite->GetTexture() : nullptr;
  if (texture == nullptr) return;
  const float a = static_cast<float>(texture->Height());
  // Scales the texture's height to the screen figure: a texture 1000 high with screenH 2000 gives
  // 2.
  const float s = screenH / a;
  // The side margin in pixels, divided by the pixels per design unit. With a screen 2000 wide, a
  // view of x 0.25 and width 0.5, and screenW 1000, that is 500 / (1000 / 1000) = 500.
  const float b = cameraViewRect.x * UIScreenWidth() / (cameraViewRect.width * UIScreenWidth() / screenW);
  for (const auto& [image, imageRect, sideRect] :
       {std::tuple{tabletImg_left, imageRect_left, tabletRect_left},
        std::tuple{tabletImg_right, imageRect_right, tabletRect_right}}) {
    if (image) image->SetSprite(sprite->GetName());
    if (RectTransform* rect = imageRect.Get()) {
      rect->SetLocalScale({s, s, 1});
      // The width is divided by the scale just set, so that it ends up as b: with b 500 and s 2,
      // 250 is drawn as 500. The height a becomes screenH in the same way.
      rect->SetSizeDelta({b / s, a});
    }
    if (RectTransform* side = sideRect.Get()) side->SetSizeDelta({b, UIScreenHeight()});
  }
}

void UIManager::InitializeLayerTrans() {
  Transform& self = GetTransform();
  // The order here fixes the index that LayerOf accepts as a form's UIType. layerTrans must not
  // have more slots than there are names.
  const char* const names[] = {"BottomLayer", "MiddleLayer", "TopLayer"};
  for (size_t i = 0; i < layerTrans.size(); ++i)
    layerTrans[i] = Platform::Engine::HandleCast<RectTransform>(self.Find(names[i]));
  UIManagerPort::BottomLayer = layerTrans[0];
  if (RectTransform* bottom = layerTrans[0].Get())
    mainUICanvas = bottom->GetSceneObject().GetComponent<Platform::Engine::Canvas>();
  cgLayer = self.Find("CGLayer");
  if (!cgLayer) return;
  if (Handle<Transform> mask = cgLayer->Find("Mask")) {
    cgMark = mask->GetSceneObject().GetComponent<Platform::Engine::Image>();
    // The backdrop must start inactive, since ShowCGBack hides the layers only when it finds it
    // off.
    if (cgMark) mask->GetSceneObject().SetActive(false);
  }
}

void UIManager::InitializeScreenProperties() {
  ScreenHW = UIScreenWidth() / 2;
  ScreenHH = UIScreenHeight() / 2;
  const RectTransform* bottom = layerTrans[0].Get();
  // The screen halves above are already set at this point; without a bottom layer the canvas
  // figures and scales keep their earlier values.
  if (bottom == nullptr) {
    Platform::Engine::EngineLog::Warning("layerTrans没有被正确初始化！");
    return;
  }
  CanvasSize = UIScreenRectSize(bottom);
  CanvasSizeW = CanvasSize.x;
  CanvasSizeH = CanvasSize.y;
  CanvasSizeHW = CanvasSize.x / 2;
  CanvasSizeHH = CanvasSize.y / 2;
  // Canvas units per screen pixel: a canvas 1000 wide on a screen 2000 wide gives 500 / 1000 =
  // 0.5.
  scaleW = CanvasSizeHW / ScreenHW;
  scaleH = CanvasSizeHH / ScreenHH;
}

void UIManager::InitializeScreenNotchSize() {
  // The display is the screen here: the stand-in has no lowered resolution.
  const float displayW = UIScreenWidth();
  const float displayH = UIScreenHeight();
  const Platform::Engine::ScreenRect safe = Screen::SafeArea();
  // Anchors are fractions of the display. With a display 2000 high and a safe area from 40 to
  // 1900, the upper anchor is 0.95, and on a canvas 1000 high the top offset becomes 50.
  AdaptAnchorMax = {(safe.x + safe.width) / displayW, (safe.y + safe.height) / displayH};
  AdaptOffsetTop = CanvasSize.y * (1 - AdaptAnchorMax.y);
  // Needs AdaptOffsetTop from the line above, because UIOffsetY is added to the bottom only when
  // something is cut off at the top.
  AdaptAnchorMin = {safe.x / displayW, (safe.y + (AdaptOffsetTop > 0 ? UIOffsetY : 0)) / displayH};
  AdaptOffsetBottom = AdaptAnchorMin.y * CanvasSize.y;
  if (GameApp* app = GameApp::Registered()) {
    app->HasNotch = AdaptOffsetTop > 0;
    // Rounded up so that the whole number covers the full offset: 50.2 becomes 51. The figure is
    // in canvas units.
    app->NotchSize = CommonLang::SaturateCast<int32_t>(std::ceil(static_cast<double>(AdaptOffsetTop)));
  }
}

void UIManager::ChangePanelSize(RectTransform* panel, bool isCGlayer) {
  if (panel == nullptr) return;
  const Vector2 size = panel->GetSizeDelta();
  // Only a panel that still has the design size is adapted. One that has been given another size
  // is left alone on later calls.
  if (UIScreenDiffers(size.x, kDesignWidth) || UIScreenDiffers(size.y, kDesignHeight)) return;
  if (screenSizeDelta.x == 0) screenSizeDelta = UIScreenRectSize(layerTrans[0].Get());
  const Platform::Engine::ScreenRect safe = Screen::SafeArea();
  const GameApp* app = GameApp::Registered();
  const Vector2 position = panel->GetAnchoredPosition();
  // kept: canvas units compared with the safe area's pixels; scripts rely on it
  if (safe.height / safe.width <= kAspectThreshold &&
      (UIScreenDiffers(position.x, safe.x) || UIScreenDiffers(position.y, safe.y) ||
       UIScreenDiffers(size.x, safe.width) || UIScreenDiffers(size.y, safe.height))) {
    // A safe area this wide for its height keeps the panel at design size; only its position may
    // follow the safe area.
    panel->SetAnchoredPosition(app != nullptr && app->isNotch ? Vector2{safe.x, safe.y} : Vector2{0, 0});
    panel->SetSizeDelta({kDesignWidth, kDesignHeight});
    return;
  }
  Vector2 target =
      isCGlayer ? UIScreenRectSize(dynamic_cast<const RectTransform*>(cgLayer.Get())) : screenSizeDelta;
  Platform::Engine::Vector3 anchored{0, 0, 0};
  if (app != nullptr && app->HasNotch) {
    // The panel moves up by the notch size and loses the same amount in height: with a target of
    // 1000 and a notch of 50, y is 50 and the height 950.
    anchored.y += static_cast<float>(app->NotchSize);
    target.y -= static_cast<float>(app->NotchSize);
  }
  panel->SetAnchoredPosition3D(anchored);
  panel->SetSizeDelta(target);
}

void UIManager::ScreenFitter(RectTransform* rectTrans) {
  // A zero width means the canvas has not been measured, and the ratios below depend on it.
  if (CanvasSize.x == 0) RunScreenBinding();
  if (rectTrans == nullptr) return;
  const Vector2 size = rectTrans->GetSizeDelta();
  // A rect that takes its size from its anchors has none of its own to
  // scale (and would divide by zero).
  if (size == CanvasSize || !(size.x > 0) || !(size.y > 0)) return;
  // The larger ratio is applied to both sides, so the rect covers the canvas, keeps its
  // proportions and may overhang. A 500 by 500 rect on a 1000 by 2000 canvas has ratios 2 and 4
  // and becomes 2000 by 2000.
  const float byWidth = CanvasSize.x / size.x;
  const float byHeight = CanvasSize.y / size.y;
  if (byHeight > byWidth)
    rectTrans->SetSizeDelta({size.x * byHeight, CanvasSize.y});
  else
    rectTrans->SetSizeDelta({CanvasSize.x, size.y * byWidth});
}

float UIManager::CalculateScale(Vector2 changeSize) {
  // The larger ratio wins, so design-sized content scaled by it fills both directions: ratios of
  // 1.2 and 1.5 give 1.5.
  return std::max(changeSize.y / kDesignHeight, changeSize.x / kDesignWidth);
}

float UIManager::CalculateScale(Vector2 changeSize, float aspectRatio) {
  float scale = std::max(changeSize.y / kDesignHeight, changeSize.x / kDesignWidth);
  // aspectRatio is width over height in the calls from this file. Above the threshold the scale
  // grows in proportion, so a ratio twice the threshold doubles it.
  if (aspectRatio > kAspectThreshold) scale *= aspectRatio / kAspectThreshold;
  return scale;
}

float UIManager::CalculateScale_Min(Vector2 changeSize, float aspectRatio) {
  float scale = std::min(changeSize.y / kDesignHeight, changeSize.x / kDesignWidth);
  // Mirrors CalculateScale: the smaller ratio is used, and a ratio above the threshold shrinks it
  // further.
  if (aspectRatio > kAspectThreshold) scale /= aspectRatio / kAspectThreshold;
  return scale;
}

float UIManager::GetPanelChangeScale_Notch() {
  // Shares the size cached by ChangePanelSize, with no notch taken off.
  if (screenSizeDelta.x == 0) screenSizeDelta = UIScreenRectSize(layerTrans[0].Get());
  return CalculateScale(screenSizeDelta);
}

namespace {

// The bottom layer's size, lowered by the notch when there is one.
Vector2 UIScreenPanelSize(const RectTransform* bottom) {
  // With a notch, a screen 2000 high and a safe area 1900 high, the height drops by 100 plus
  // UIOffsetY.
  Vector2 size = UIScreenRectSize(bottom);
  if (const GameApp* app = GameApp::Registered(); app != nullptr && app->HasNotch)
    size.y -= UIScreenHeight() - Screen::SafeArea().height + UIManager::UIOffsetY;
  return size;
}

}  // namespace

float UIManager::GetPanelChangeScale() {
  // Measures the bottom layer anew on each call, so it follows a change in size.
  return CalculateScale(UIScreenPanelSize(layerTrans[0].Get()), UIScreenWidth() / UIScreenHeight());
}

float UIManager::GetPanelChangeScale_Min() {
  return CalculateScale_Min(UIScreenPanelSize(layerTrans[0].Get()), UIScreenWidth() / UIScreenHeight());
}

UIManager::Vector2 UIManager::ScreenSize() {
  if (!cachedScreenSizeDelta) {
    const RectTransform* bottom = layerTrans[0].Get();
    // A missing layer is not cached, so a later call can still measure it. Once stored, the size
    // is no longer updated here.
    if (bottom == nullptr) return {0, 0};
    cachedScreenSizeDelta = UIScreenRectSize(bottom);
  }
  return *cachedScreenSizeDelta;
}

bool UIManager::HasNotchScreen() const {
  const GameApp* app = GameApp::Registered();
  return app != nullptr && app->HasNotch;
}

UIManager::Vector2 UIManager::GetNotchSize() const {
  const GameApp* app = GameApp::Registered();
  // Only the height is filled in; x is always 0, and without a registered app so is y.
  return {0, app != nullptr ? static_cast<float>(app->NotchSize) : 0};
}

Platform::Engine::ScreenRect UIManager::GetSafeArea() const {
  return Screen::SafeArea();
}

bool UIManager::Is4_3() {
  // Integer division drops the fraction: 1024 by 768 gives 102400 / 768 = 133. The upright 768 by
  // 1024 gives 75 and does not match.
  return CommonLang::DivNoTrap(Screen::Width() * 100, Screen::Height()) == 133;
}
