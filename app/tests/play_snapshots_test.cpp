// The road's snapshot: a form with a text, a map and a battle, each drawn
// where its objects are, and a folder it cannot write refused by name.

#include "app/play/play_snapshots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/tests/support/picture_checks.h"
#include "base/tests/support/temp_dir.h"
#include "battle_flow/battle_main.h"
#include "map/frame/map_main.h"
#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
using testing::BoxHolds;
using testing::PictureColours;
using testing::ReadPicture;
using testing::Rgb;

// Gives each test its own runtime, a 200 x 100 screen and a temporary folder. Screen and the
// handles in MapMain and BattleMain are static, so whatever a test puts there must be undone for
// the next one.
class PlaySnapshotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Screen::SetSize(200, 100);
    Engine::RegisterEffectRenderComponents(mRuntime.Registry());
  }
  void TearDown() override {
    // gtest runs this before the fixture's members are destroyed, so the static handles are
    // emptied while mRuntime still exists.
    MapMain::Root = {};
    MapMain::MapCamera = {};
    BattleMain::Root = {};
    BattleMain::BattleCameraComp = {};
    Engine::Screen::Reset();
  }

  // Casting to a reference throws std::bad_cast when the object has a plain transform, so pass
  // objects made by CreateUIObject.
  static Engine::RectTransform& Rt(Engine::SceneObject& o) { return dynamic_cast<Engine::RectTransform&>(o.GetTransform()); }

  // A form of the UI root: a 200 x 100 canvas with a box at (x, y) from
  // its lower left.
  Engine::Handle<Engine::SceneObject> FormBox(float x, float y, float w, float h) {
    // The canvas is made on the first call and shared by later boxes. A test that never asks for a
    // box has no form in its scene.
    if (!mCanvas) {
      const auto root = mRuntime.CreateObject("UIRoot");
      mCanvas = mRuntime.CreateUIObject("TopLayer", &root->GetTransform());
      mCanvas->AddComponent<Engine::Canvas>();
      Rt(*mCanvas).SetSizeDelta({200, 100});
    }
    const auto o = mRuntime.CreateUIObject("Box", &mCanvas->GetTransform());
    Engine::RectTransform& r = Rt(*o);
    // With both anchors and the pivot in the lower left corner, the anchored position is the box's
    // own corner and the size delta is its full size.
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});
    return o;
  }

  // An orthographic size is half the view's height in units: size 1 shows 2 units over 100 pixels,
  // so 50 pixels a unit.
  Engine::Handle<Engine::Camera> Camera(const char* name, Engine::Vector3 at, float size) {
    const auto camera = mRuntime.CreateObject(name)->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(size);
    camera->GetTransform().SetPosition(at);
    return camera;
  }

  // Declared ahead of mCanvas so that it is destroyed after that handle.
  Engine::Runtime mRuntime;
  Engine::Handle<Engine::SceneObject> mCanvas;
  CommonLang::testing::TempDir mDir;
};

TEST_F(PlaySnapshotsTest, AFormIsDrawnWithItsText) {
  const auto panel = FormBox(0, 0, 120, 100);
  panel->AddComponent<Engine::Image>()->SetColor({0.2f, 0.4f, 0.8f, 1});
  const auto label = FormBox(130, 30, 70, 40);
  const auto text = label->AddComponent<Engine::Text>();
  text->SetColor({1, 1, 0, 1});
  text->SetFontSize(30);
  text->SetText("<b>Log in</b>");
  // The test does not create "pngs", so the writer has to. The number 3 comes out padded to two
  // digits in the file name.
  const std::filesystem::path file = WritePlaySnapshot(mRuntime, mDir.Path() / "pngs", 3, "login_panel");
  EXPECT_EQ(file.filename(), "03-login_panel.png");
  const auto image = ReadPicture(file);
  EXPECT_GT(PictureColours(image), 8u);
  // The box stays 2 pixels inside the 120 x 100 panel, which keeps its edges out of the share.
  EXPECT_GT(BoxHolds(image, 2, 2, 116, 96, Rgb(0.2, 0.4, 0.8)), 0.99);
  // Letters cover little of their box: 0.02 of 70 x 40 asks for more than 56 pixels in the text's
  // colour.
  EXPECT_GT(BoxHolds(image, 130, 30, 70, 40, Rgb(1, 1, 0)), 0.02);  // the text's letters
  // Picture rows count from the top, so this is the strip above the label, where no letter may
  // reach.
  EXPECT_EQ(BoxHolds(image, 0, 0, 200, 30, Rgb(1, 1, 0)), 0);
}

TEST_F(PlaySnapshotsTest, TheMapIsDrawnUnderTheForms) {
  const auto root = mRuntime.CreateObject("MapRoot");
  const auto ground = mRuntime.CreateObject("Ground", &root->GetTransform());
  ground->AddComponent<Engine::SpriteRenderer>()->SetSprite("HomeGround_1");
  // Scale 2 at 50 pixels a unit gives the 100 pixel tile, spanning x 50 to 150 round the screen's
  // middle; the form ends at x 40.
  ground->GetTransform().SetLocalScale({2, 2, 1});
  MapMain::Root = root;
  MapMain::MapCamera = Camera("MapCamera", {0, 0, -10}, 1);  // 50 pixels a unit
  FormBox(0, 0, 40, 100)->AddComponent<Engine::Image>()->SetColor({1, 0, 0, 1});
  const auto image = ReadPicture(WritePlaySnapshot(mRuntime, mDir.Path(), 7, "home_entered"));
  EXPECT_GT(PictureColours(image), 8u);
  // The ground's 100 x 100 pixel tile in the middle, the form at the left.
  const uint32_t ground_colour = image.At(60, 34) & 0xFFFFFFu;
  // The tile's colour is sampled from the picture instead of being written here, so the next check
  // is needed to rule out that the form's red was sampled.
  EXPECT_GT(BoxHolds(image, 52, 30, 30, 8, ground_colour), 0.99);
  EXPECT_NE(ground_colour, Rgb(1, 0, 0));
  EXPECT_GT(BoxHolds(image, 0, 0, 40, 100, Rgb(1, 0, 0)), 0.99);
}

TEST_F(PlaySnapshotsTest, TheBattleShowsItsUnitsBarsAndWords) {
  const auto scene = mRuntime.CreateObject("GameBattle");
  // The unit and the words hang beside BattleRoot under GameBattle, so a picture drawn from Root's
  // children alone would miss them.
  BattleMain::Root = mRuntime.CreateObject("BattleRoot", &scene->GetTransform());
  BattleMain::BattleCameraComp = Camera("BattleCamera", {0, -10, -10}, 1);
  const auto unit = mRuntime.CreateObject("Unit_1", &scene->GetTransform());
  // Half a unit left of the camera is 25 pixels, from the middle at x 100 to x 75; the equal y
  // keeps it at row 50.
  unit->GetTransform().SetPosition({-0.5f, -10, 0});
  unit->AddComponent<Engine::SpriteRenderer>()->SetSprite("archer");
  const auto panel = mRuntime.CreateObject("PanelUI", &unit->GetTransform());
  panel->AddComponent<Engine::Canvas>();
  // 0.7 units up is 35 pixels, from row 50 to row 15, clear of the tile that starts at row 25.
  panel->GetTransform().SetLocalPosition({0, 0.7f, 0});
  panel->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
  const auto bar = mRuntime.CreateUIObject("SliderHP", &panel->GetTransform());
  // 80 x 20 at scale 0.01 is 0.8 x 0.2 units, hence 40 x 10 pixels.
  Rt(*bar).SetSizeDelta({80, 20});
  bar->AddComponent<Engine::Image>()->SetColor({0, 1, 0, 1});
  const auto words = mRuntime.CreateUIObject("FlyTextLayer", &scene->GetTransform());
  words->AddComponent<Engine::Canvas>()->SetRenderMode(Engine::Canvas::RenderMode::WorldSpace);
  const auto word = mRuntime.CreateUIObject("Word", &words->GetTransform());
  word->GetTransform().SetPosition({0.5f, -10, 0});
  word->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
  Rt(*word).SetSizeDelta({80, 40});
  const auto text = word->AddComponent<Engine::Text>();
  text->SetColor({1, 0.2f, 0.2f, 1});
  text->SetFontSize(30);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetText("-120");
  const auto image = ReadPicture(WritePlaySnapshot(mRuntime, mDir.Path(), 12, "battle_shown"));
  EXPECT_GT(PictureColours(image), 8u);
  // The unit's tile (50 pixels) at (75, 50) less its label, its bar at
  // (75, 15) 40 x 10, the word's letters round (125, 50).
  const uint32_t unit_colour = image.At(55, 35) & 0xFFFFFFu;
  // Both the sample and the box lie in the tile's upper left corner, away from the label.
  EXPECT_GT(BoxHolds(image, 52, 27, 10, 10, unit_colour), 0.99);
  EXPECT_GT(BoxHolds(image, 56, 11, 38, 8, Rgb(0, 1, 0)), 0.99);
  // The word's 80 x 40 rect shrinks to 40 x 20 pixels round (125, 50), which is exactly this box.
  EXPECT_GT(BoxHolds(image, 105, 40, 40, 20, Rgb(1, 0.2, 0.2)), 0.02);
}

TEST_F(PlaySnapshotsTest, AFolderThatCannotBeWrittenIsNamed) {
  FormBox(0, 0, 10, 10)->AddComponent<Engine::Image>();
  const std::filesystem::path blocker = mDir.Path() / "file";
  // The temporary folder must exist before the blocking file can be written into it. A regular
  // file at that path then keeps any folder or picture from being created there.
  std::filesystem::create_directories(mDir.Path());
  { std::ofstream(blocker) << "x"; }
  try {
    WritePlaySnapshot(mRuntime, blocker, 1, "consent");
    FAIL() << "no throw";
  } catch (const std::runtime_error& e) {
    // Just the picture's file name is required, which leaves the rest of the message free to
    // change.
    EXPECT_NE(std::string(e.what()).find("01-consent.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tolvane
