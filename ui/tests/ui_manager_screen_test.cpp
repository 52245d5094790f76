// The form manager's screen figures: phone and tablet camera fitting with
// the side bars, the canvas and safe-area binding with a notch, the
// panel-size adaptation, the cover fit, the 4:3 test and the scale
// helpers.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "frame/game_app.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "ui/manager/ui_manager.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

using Platform::Engine::Rect;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector2;
using UiTestSupport::UIManagerWorld;
using UiTestSupport::WorldSettings;

// The cast is to a reference, so a transform that is no RectTransform throws std::bad_cast and
// fails the test instead of giving a null pointer.
RectTransform& UiScreenRect(Platform::Engine::Transform& transform) {
  return dynamic_cast<RectTransform&>(transform);
}

// Height over width decides: 2400 / 1080 = 2.22 is a phone, 2048 / 1536 = 1.33 a tablet. Each case
// builds its own world, because the screen size is handed over when the world is made.
TEST(UIManagerScreenTest, TallScreensArePhonesAndOthersRunTheUIInACentredFrame) {
  struct Case {
    int32_t width;
    int32_t height;
    bool tablet;
    Rect viewport;
    Vector2 screen;  // ScreenW, ScreenH
  };
  // The tablet frame keeps the shape of 1080 x 1920 at full height: 0.5625 / (1536 / 2048) = 0.75
  // of the width. The remaining 0.25 is split into 0.125 on each side.
  const Case cases[] = {
      {1080, 2400, false, {0, 0, 1, 1}, {1080, 2400}},
      {1080, 1920, false, {0, 0, 1, 1}, {1080, 1920}},  // 1.777 reaches 1.77
      {1536, 2048, true, {0.125f, 0, 0.75f, 1}, {1080, 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    WorldSettings settings;
    settings.screenWidth = c.width;
    settings.screenHeight = c.height;
    UIManagerWorld w(settings);
    const UIManager& m = *w.manager;
    EXPECT_EQ(m.IsTablet(), c.tablet);
    EXPECT_EQ(m.CameraViewRect(), c.viewport);
    // The same rectangle is held by the manager, its camera and the static port, and the three
    // have to agree.
    EXPECT_EQ(m.UICamera()->GetRect(), c.viewport);
    EXPECT_EQ(UIManagerPort::cameraViewRect, c.viewport);
    EXPECT_EQ(UIManagerPort::isTablet, c.tablet);
    // These are the figures of the frame, so the tablet reports 1080 x 1920 and not its pixels.
    // ScreenRate below stays that of the real screen: 1.33 there, not the frame's 1.78.
    EXPECT_EQ(m.ScreenW(), c.screen.x);
    EXPECT_EQ(m.ScreenH(), c.screen.y);
    EXPECT_FLOAT_EQ(m.ScreenRate(), static_cast<float>(c.height) / static_cast<float>(c.width));
    EXPECT_EQ(w.runtime.FindObject("Tablet").Get() != nullptr, c.tablet);
  }
}

// What the manager published of a tablet screen goes with it: a camera
// made after it draws the whole screen again.
TEST(UIManagerScreenTest, AGoneManagerLeavesThePhoneDefaultsBehind) {
  WorldSettings settings;
  // A landscape screen has the rate 1080 / 1920 = 0.56, which is below 1.77, so it counts as a
  // tablet too.
  settings.screenWidth = 1920;
  settings.screenHeight = 1080;
  UIManagerWorld w(settings);
  // Without these two checks the ones after the destruction would also pass for a manager that had
  // published nothing.
  ASSERT_TRUE(UIManagerPort::isTablet);
  ASSERT_NE(UIManagerPort::cameraViewRect, (Rect{0, 0, 1, 1}));
  w.runtime.DestroyImmediate(w.manager);
  // The object behind this pointer is gone, so the world must not keep it.
  w.manager = nullptr;
  EXPECT_FALSE(UIManagerPort::isTablet);
  EXPECT_EQ(UIManagerPort::cameraViewRect, (Rect{0, 0, 1, 1}));
  EXPECT_FALSE(UIManagerPort::uiCamera);
  EXPECT_FALSE(UIManagerPort::BottomLayer);
}

TEST(UIManagerScreenTest, TabletSideBarsAreSizedFromTheBuiltInSprite) {
  // Declared before the world, the directory is destroyed after it, so the sprite file is there
  // for as long as the world lives.
  CommonLang::testing::TempDir builtins;
  UiTesting::WriteTabletSprite(builtins.Path());
  WorldSettings settings;
  settings.screenWidth = 1536;
  settings.screenHeight = 2048;
  settings.builtins = builtins.Path();
  UIManagerWorld w(settings);
  auto& canvas = *w.runtime.FindObject("Tablet")->GetTransform().Find("Canvas");
  for (const char* side : {"rect_left", "rect_right"}) {
    SCOPED_TRACE(side);
    RectTransform& rect = UiScreenRect(*canvas.Find(side));
    RectTransform& image = UiScreenRect(*rect.GetChild(0));
    // a = 400, s = 1920 / a = 4.8, b = 0.125 * 1536 / (0.75 * 1536 / 1080) = 180
    EXPECT_NEAR(rect.GetSizeDelta().x, 180, 1e-3);
    EXPECT_EQ(rect.GetSizeDelta().y, 2048);
    // The image is sized before scaling: 37.5 * 4.8 = 180 fills the bar's width, and 400 * 4.8 =
    // 1920 gives the design height.
    EXPECT_FLOAT_EQ(image.GetLocalScale().x, 4.8f);
    EXPECT_EQ(image.GetLocalScale().z, 1);
    EXPECT_NEAR(image.GetSizeDelta().x, 37.5, 1e-3);
    EXPECT_EQ(image.GetSizeDelta().y, 400);
    EXPECT_EQ(image.GetSceneObject().GetComponent<Platform::Engine::Image>()->GetSprite(), "Login_Ipad_Size");
  }
}

TEST(UIManagerScreenTest, ANotchMovesAFullSizeFormBelowItAndShortensIt) {
  WorldSettings settings;
  settings.screenWidth = 1080;
  settings.screenHeight = 2560;
  // The safe area starts at 0 and ends 80 short of the 2560 pixels, so the whole loss counts as
  // the notch at the top.
  settings.safeArea = Platform::Engine::ScreenRect{0, 0, 1080, 2480};
  settings.canvas = {1080, 2560};
  settings.withApp = true;
  UIManagerWorld w(settings);
  UIManager& m = *w.manager;
  EXPECT_EQ(UIManager::CanvasSize, (Vector2{1080, 2560}));
  // Half the canvas height, 2560 / 2, and below it half the width, 1080 / 2. The canvas is as wide
  // as the screen, so scaleW is 1.
  EXPECT_EQ(UIManager::CanvasSizeHH, 1280);
  EXPECT_EQ(UIManager::ScreenHW, 540);
  EXPECT_EQ(UIManager::scaleW, 1);
  // 2480 / 2560 = 0.96875 is the share of the height under the notch. The lower anchor does the
  // same with the fixed bottom offset of 20.
  EXPECT_EQ(UIManager::AdaptAnchorMax, (Vector2{1, 0.96875f}));
  EXPECT_EQ(UIManager::AdaptOffsetTop, 80);
  EXPECT_EQ(UIManager::AdaptAnchorMin, (Vector2{0, 20.0f / 2560}));
  EXPECT_EQ(UIManager::AdaptOffsetBottom, 20);
  const GameApp* app = GameApp::Registered();
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->HasNotch);
  EXPECT_EQ(app->NotchSize, 80);
  EXPECT_TRUE(m.HasNotchScreen());
  EXPECT_EQ(m.GetNotchSize(), (Vector2{0, 80}));

  m.ShowForm("UI_FullScreen");
  RectTransform& full = UiScreenRect(*m.GetForm("UI_FullScreen"));
  // The form is laid out at 1080 x 1920, which marks it as full size: it gets the canvas height
  // less the notch, 2560 - 80 = 2480. The bottom offset of 20 is not taken off here.
  EXPECT_EQ(full.GetAnchoredPosition3D(), (Platform::Engine::Vector3{0, 80, 0}));
  EXPECT_EQ(full.GetSizeDelta(), (Vector2{1080, 2480}));
  m.ShowForm("UI_CommonQuery");  // not 1080 x 1920: untouched
  EXPECT_EQ(UiScreenRect(*m.GetForm("UI_CommonQuery")).GetSizeDelta(), (Vector2{800, 600}));
  // The layer less the notch and the offset, 1080 x 2460, against the design size.
  EXPECT_FLOAT_EQ(m.GetPanelChangeScale(), 2460.0f / 1920);
  // The smaller of the two axis ratios: 1080 / 1080 = 1 against 2460 / 1920 = 1.28. The notch
  // variant below uses the full height of 2560 instead.
  EXPECT_FLOAT_EQ(m.GetPanelChangeScale_Min(), 1.0f);
  EXPECT_FLOAT_EQ(m.GetPanelChangeScale_Notch(), 2560.0f / 1920);
}

TEST(UIManagerScreenTest, OnAScreenNoTallerThan177AFullSizeFormKeepsTheDesignSize) {
  WorldSettings settings;
  settings.screenWidth = 1536;
  settings.screenHeight = 2048;
  UIManagerWorld w(settings);
  w.manager->ShowForm("UI_FullScreen");
  RectTransform& full = UiScreenRect(*w.manager->GetForm("UI_FullScreen"));
  EXPECT_EQ(full.GetAnchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(full.GetSizeDelta(), (Vector2{1080, 1920}));
}

TEST(UIManagerScreenTest, ScreenFitterCoversTheCanvasMatchingOneAxis) {
  WorldSettings settings;
  settings.screenWidth = 1080;
  settings.screenHeight = 2340;
  settings.canvas = {1080, 2340};
  UIManagerWorld w(settings);
  struct Case {
    Vector2 size;
    Vector2 fitted;
  };
  // The larger axis ratio scales both sides, so the canvas is covered without distortion. For 1080
  // x 1920 it is 2340 / 1920 = 1.21875, giving 1316.25 x 2340. For 540 x 2340 it is 1080 / 540 =
  // 2, giving 1080 x 4680.
  const Case cases[] = {
      {{1080, 1920}, {1316.25f, 2340}},
      {{540, 2340}, {1080, 4680}},
      {{1080, 2340}, {1080, 2340}},  // equal: untouched
      {{0, 0}, {0, 0}},              // stretched with its parent: no size to scale
      {{1080, 0}, {1080, 0}},
  };
  for (const Case& c : cases) {
    RectTransform& rect = UiScreenRect(w.runtime.CreateUIObject("Bg")->GetTransform());
    rect.SetSizeDelta(c.size);
    w.manager->ScreenFitter(&rect);
    EXPECT_EQ(rect.GetSizeDelta(), c.fitted) << c.size.x << "x" << c.size.y;
  }
}

TEST(UIManagerScreenTest, AManagerMadeWithoutTheSceneWarnsAndBindsAgainAtTheNextCoverFit) {
  // The instance is static, so one left by an earlier test would be returned below instead of a
  // new one.
  UIManager::TEST_Reset();
  Platform::Engine::Runtime runtime;
  Platform::Engine::LogCapture capture;
  UIManager* made = UIManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetSceneObject().GetName(), "UIManager");
  EXPECT_EQ(UIManager::Instance(), made);
  EXPECT_TRUE(made->UICacheRoot());
  // Zero scale keeps whatever is parked under the cache root from showing.
  EXPECT_EQ(made->UICacheRoot()->GetLocalScale(), (Platform::Engine::Vector3{0, 0, 0}));
  runtime.Step(UiTestSupport::kFrame);
  RectTransform& rect = UiScreenRect(runtime.CreateUIObject("Bg")->GetTransform());
  made->ScreenFitter(&rect);
  int warnings = 0;
  for (const std::string& line : capture.Lines()) warnings += line == "Warning: layerTrans没有被正确初始化！";
  // One warning comes from the first binding and one from the cover fit, which tries again because
  // the canvas size is still zero.
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(UIManager::CanvasSize.x, 0);
  UIManager::TEST_Reset();
}

TEST(UIManagerScreenTest, FourByThreeAndTheScaleHelpers) {
  const std::pair<Vector2, bool> screens[] = {
      {{1920, 1080}, false}, {{2048, 1536}, true}, {{1024, 768}, true}, {{1080, 1920}, false}};
  for (const auto& [size, is43] : screens) {
    Platform::Engine::Screen::SetSize(static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
    EXPECT_EQ(UIManager::Is4_3(), is43) << size.x << "x" << size.y;
  }
  // The screen size is global and would otherwise carry over into later tests.
  Platform::Engine::Screen::Reset();
  // The larger axis ratio wins: 2400 / 1920 = 1.25 over 1080 / 1080 = 1.
  EXPECT_FLOAT_EQ(UIManager::CalculateScale({1080, 2400}), 1.25f);
  EXPECT_FLOAT_EQ(UIManager::CalculateScale({2160, 1920}), 2.0f);
  // The second argument is a screen rate measured against 1.77: 2.0 / 1.77 = 1.13 exceeds the
  // size's own 1, while 1.5 stays below 1.77 and leaves 1.
  EXPECT_FLOAT_EQ(UIManager::CalculateScale({1080, 1920}, 2.0f), 2.0f / 1.77f);
  EXPECT_FLOAT_EQ(UIManager::CalculateScale({1080, 1920}, 1.5f), 1.0f);
  EXPECT_FLOAT_EQ(UIManager::CalculateScale_Min({2160, 1920}, 1.0f), 1.0f);
  // Here the rate shrinks the result: 1.77 / 3.54 = 0.5.
  EXPECT_FLOAT_EQ(UIManager::CalculateScale_Min({1080, 1920}, 3.54f), 0.5f);
}

}  // namespace
