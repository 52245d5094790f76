// Frame snapshots: markup applied and never printed, texts in their
// rectangles only, a slider's fill to its value, a scroll view through its
// viewport, a named sprite's colour and label, and a world-space bar drawn
// through the camera.

#include "platform/snapshot/frame_snapshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/snapshot_text.h"

namespace {

using namespace Platform::Engine;
using Platform::Snapshot::DrawFrame;
using Platform::Snapshot::FramePicture;
using Platform::Snapshot::SceneImage;

// 8-bit channels of a premultiplied pixel over an opaque frame.
struct FsRgb {
  int r, g, b;
};
FsRgb Rgb(uint32_t p) { return {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p & 255)}; }
bool Near(uint32_t p, const Color& c, int slack = 12) {
  const FsRgb v = Rgb(p);
  return std::abs(v.r - static_cast<int>(c.r * 255)) <= slack && std::abs(v.g - static_cast<int>(c.g * 255)) <= slack &&
         std::abs(v.b - static_cast<int>(c.b * 255)) <= slack;
}

class FrameSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mCanvas = mRuntime.CreateUIObject("Canvas");
    mCanvas->AddComponent<Canvas>();
    Rt(*mCanvas).SetSizeDelta({200, 100});
  }

  static RectTransform& Rt(SceneObject& o) { return dynamic_cast<RectTransform&>(o.GetTransform()); }

  // A child of `parent` with its lower left corner at (x, y) of the
  // parent's rectangle, `w` x `h` units.
  Handle<SceneObject> Box(const char* name, SceneObject& parent, float x, float y, float w, float h) {
    const auto o = mRuntime.CreateUIObject(name, &parent.GetTransform());
    RectTransform& r = Rt(*o);
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});
    return o;
  }

  SceneImage Draw() {
    FramePicture picture;
    picture.width = 200;
    picture.height = 100;
    picture.uis.push_back({mCanvas.Get(), {0, 0, 1, 1}});
    std::string why;
    auto image = DrawFrame(picture, &why);
    EXPECT_TRUE(image) << why;
    return image ? *image : SceneImage{};
  }

  // Pixels of the canvas box (x, y up from the lower left, w x h) near `c`.
  static int Count(const SceneImage& image, int x, int y, int w, int h, const Color& c) {
    int n = 0;
    for (int py = image.height - y - h; py < image.height - y; ++py)
      for (int px = x; px < x + w; ++px) n += Near(image.At(px, py), c) ? 1 : 0;
    return n;
  }

  Runtime mRuntime;
  Handle<SceneObject> mCanvas;
};

TEST(SnapshotTextTest, MarkupIsAppliedOrDroppedNeverPrinted) {
  const struct {
    const char* markup;
    const char* shown;
  } cases[] = {
      {"<color=#FF0000>red</color> and <b>bold</b>", "red and bold"},
      {"read the <link=\"1\">user agreement</link>.", "read the user agreement."},
      {"<size=40>big</size><size=150%>er</size><i>x</i><u>y</u>", "bigerxy"},
      {"a < b > c", "a < b > c"},
      {"see <sprite=3>!", "see \u25A1!"},
      {"<noparse><b></noparse>", "<b>"},
      {"<unknown>tag", "<unknown>tag"},
      {"one<br>two", "one\ntwo"},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::Snapshot::SnapshotPlainText(c.markup), c.shown) << c.markup;
  std::string why;
  EXPECT_TRUE(Platform::Snapshot::SnapshotFontsReady(&why)) << why;
}

TEST_F(FrameSnapshotTest, ALabelIsDrawnInItsColoursInsideItsRectangleOnly) {
  const auto label = Box("Label", *mCanvas, 10, 40, 60, 30);
  const auto text = label->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetWrapping(false);
  text->SetColor({1, 1, 1, 1});
  text->SetText("WW<color=#FF0000>RRRRRRRRRRRRRRRRRRRRRRRRRR</color>");
  const SceneImage image = Draw();
  EXPECT_GT(Count(image, 10, 40, 60, 30, {1, 1, 1, 1}), 20);
  EXPECT_GT(Count(image, 10, 40, 60, 30, {1, 0, 0, 1}), 20);
  // Clipped at the rectangle: the long red run draws nothing past it.
  EXPECT_EQ(Count(image, 70, 0, 130, 100, {1, 0, 0, 1}), 0);
  EXPECT_EQ(Count(image, 0, 0, 200, 40, {1, 1, 1, 1}), 0);
}

TEST_F(FrameSnapshotTest, ASliderIsFilledToItsValue) {
  const auto bar = Box("Slider", *mCanvas, 0, 0, 200, 20);
  bar->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.2f, 1});
  const auto slider = bar->AddComponent<Slider>();
  slider->SetMaxValue(100);
  slider->SetValue(25);
  const auto fill = Box("Fill", *bar, 0, 0, 200, 20);
  fill->AddComponent<Image>()->SetColor({0, 1, 0, 1});
  const SceneImage image = Draw();
  EXPECT_EQ(Count(image, 2, 2, 46, 16, {0, 1, 0, 1}), 46 * 16);
  EXPECT_EQ(Count(image, 52, 2, 146, 16, {0.2f, 0.2f, 0.2f, 1}), 146 * 16);
}

TEST_F(FrameSnapshotTest, AScrollViewShowsItsContentThroughItsViewportOnly) {
  const auto list = Box("List", *mCanvas, 0, 50, 100, 50);
  const auto viewport = Box("Viewport", *list, 0, 0, 100, 50);
  const auto content = Box("Content", *viewport, 0, -150, 100, 200);
  const auto row = Box("Row", *content, 0, 0, 100, 200);
  row->AddComponent<Image>()->SetColor({0, 0, 1, 1});
  const auto scroll = list->AddComponent<ScrollRect>();
  scroll->SetViewport(&Rt(*viewport));
  scroll->SetContent(&Rt(*content));
  const SceneImage image = Draw();
  EXPECT_EQ(Count(image, 0, 50, 100, 50, {0, 0, 1, 1}), 100 * 50);
  EXPECT_EQ(Count(image, 0, 0, 200, 50, {0, 0, 1, 1}), 0);
}

// A sprite's path too long for its box is written by its last part, not
// dropped as too small to read.
TEST_F(FrameSnapshotTest, ALongSpritePathInASmallImageShowsItsLastPart) {
  const auto icon = Box("Icon", *mCanvas, 0, 0, 120, 40);
  icon->AddComponent<Image>()->SetSprite("AVeryLongAtlasFolderName/btn_close");
  const SceneImage image = Draw();
  const uint32_t corner = image.At(2, image.height - 38);
  const Color fill{Rgb(corner).r / 255.0f, Rgb(corner).g / 255.0f, Rgb(corner).b / 255.0f, 1};
  EXPECT_LT(Count(image, 0, 0, 120, 12, fill), 120 * 12);  // letters in the bottom strip
}

TEST_F(FrameSnapshotTest, AnImageWithASpriteTakesTheNamesColourAndShowsTheName) {
  const auto icon = Box("Icon", *mCanvas, 0, 0, 200, 100);
  icon->AddComponent<Image>()->SetSprite("hp_green");
  const SceneImage image = Draw();
  const uint32_t corner = image.At(2, 2);
  EXPECT_FALSE(Near(corner, {1, 1, 1, 1}));  // not a white box
  const Color fill{Rgb(corner).r / 255.0f, Rgb(corner).g / 255.0f, Rgb(corner).b / 255.0f, 1};
  // The name runs along the bottom (its 22 rows; boxes count from the
  // bottom), clear of the middle, where a label the image carries sits.
  EXPECT_EQ(Count(image, 0, 24, 200, 76, fill), 200 * 76);
  EXPECT_LT(Count(image, 0, 0, 200, 22, fill), 200 * 22);  // the name's letters
}

TEST(FrameSnapshotSceneTest, AWorldSpaceBarIsDrawnThroughTheCameraOverTheSprites) {
  Runtime runtime;
  RegisterEffectRenderComponents(runtime.Registry());
  const auto root = runtime.CreateObject("Battle");
  const auto camera = runtime.CreateObject("Camera")->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(1);  // 2 units tall over 100 pixels: 50 a unit
  const auto ground = runtime.CreateObject("Ground", &root->GetTransform());
  ground->AddComponent<SpriteRenderer>()->SetSprite("ground");
  ground->GetTransform().SetLocalScale({4, 4, 1});
  const auto unit = runtime.CreateObject("Unit", &root->GetTransform());
  unit->GetTransform().SetPosition({0.5f, 0.5f, 0});
  const auto panel = runtime.CreateObject("PanelUI", &unit->GetTransform());
  panel->AddComponent<Canvas>();
  panel->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
  const auto bar = runtime.CreateUIObject("Bar", &panel->GetTransform());
  dynamic_cast<RectTransform&>(bar->GetTransform()).SetSizeDelta({40, 20});  // 0.4 x 0.2 units: 20 x 10 pixels
  bar->AddComponent<Image>()->SetColor({1, 0, 0, 1});

  FramePicture picture;
  picture.width = 100;
  picture.height = 100;
  picture.scenes.push_back({root.Get(), camera.Get(), {}});
  std::string why;
  const auto image = DrawFrame(picture, &why);
  ASSERT_TRUE(image) << why;
  // The bar: 20 x 10 pixels centred on (75, 25) of the frame.
  int red = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) red += Near(image->At(x, y), {1, 0, 0, 1}) ? 1 : 0;
  EXPECT_EQ(red, 20 * 10);
  EXPECT_TRUE(Near(image->At(75, 25), {1, 0, 0, 1}));
  EXPECT_FALSE(Near(image->At(25, 75), {1, 0, 0, 1}));
}

}  // namespace
