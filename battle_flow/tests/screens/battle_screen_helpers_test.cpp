// The battle's small screens: the cut-scene into a battle (its capture,
// blur, zoom, timing and early end), the formation renderer's forwards to
// its script, and the unit list item.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_flow/screens/battle_cutscenes_ui.h"
#include "battle_flow/screens/battle_embattle_renderer.h"
#include "battle_flow/screens/item_battle_unit.h"
#include "battle_flow/tests/screens/screen_world.h"
#include "platform/assets/asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/transform.h"
#include "ui/ports/embattle_renderer_port.h"

namespace {

using BattleScreensTesting::ScreenWorld;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Strings = std::vector<std::string>;

// Gives the cut-scene a material to load and a camera to capture. The tests read its public fields
// between frames of 1/32 s.
class BattleCutscenesUITest : public ::testing::Test {
 protected:
  BattleCutscenesUITest() {
    // The asset starts at level 3, while the test expects 0 after creation. A level the cut-scene
    // failed to set itself would therefore show up.
    w.ServeMaterial(BattleCutscenesUI::MaterialPath, BattleCutscenesUI::LevelName, 3);
    camera = w.runtime.CreateObject("BattleCamera")->AddComponent<Platform::Engine::Camera>().Get();
  }
  // The body runs before the members are destroyed, so the static instance is dropped while the
  // world still exists.
  ~BattleCutscenesUITest() override { BattleCutscenesUI::ResetForTests(); }

  float Level(const BattleCutscenesUI& cut) { return cut.material->GetFloat(BattleCutscenesUI::LevelName); }

  ScreenWorld w;
  Platform::Engine::Camera* camera = nullptr;
  int callbacks = 0;
};

// Follows one run by frame count: 8 frames are 0.25 s, 12 are 0.375 s, 25 are 0.78 s and 29 are
// 0.91 s. Changing kFrame or the tween times moves these checkpoints.
TEST_F(BattleCutscenesUITest, ShowFreezesThePictureBlursZoomsAndRemovesItselfAfterTheZoom) {
  BattleCutscenesUI* cut = BattleCutscenesUI::Instance();
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(BattleCutscenesUI::Instance(), cut);
  // A handle turns empty once its object is destroyed, which the raw pointer cannot show. After
  // the removal the test looks at the handle and no longer at cut.
  Handle<SceneObject> object = Platform::Engine::HandleOf(&cut->GetSceneObject());
  EXPECT_EQ(object->GetTransform().GetParent().Get(), &w.Top());
  EXPECT_EQ(object->GetTransform().GetLocalPosition(), (Platform::Engine::Vector3{0, 0, 10}));
  ASSERT_NE(cut->material, nullptr);
  EXPECT_EQ(cut->image->GetMaterial(), cut->material);
  EXPECT_FLOAT_EQ(Level(*cut), 0);
  EXPECT_GT(cut->sizeW, 0);
  EXPECT_GT(cut->sizeH, 0);

  cut->Show(camera, [this] { ++callbacks; });
  // The callback runs inside Show, before any frame. The same count at the end proves that the
  // finished zoom does not call it again.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(camera->GetTargetTexture(), nullptr);  // the capture's own target is given back
  ASSERT_NE(cut->texture, nullptr);
  EXPECT_EQ(cut->texture->Format(), Platform::Assets::TextureFormat::RGB24);
  EXPECT_FALSE(cut->texture->MipChain());
  EXPECT_EQ(static_cast<int32_t>(cut->texture->Width()), cut->sizeW);
  EXPECT_EQ(static_cast<int32_t>(cut->texture->Height()), cut->sizeH);
  EXPECT_EQ(cut->texture->ApplyCount(), 1);
  EXPECT_EQ(cut->image->GetSprite(), cut->sprite->GetName());
  EXPECT_FLOAT_EQ(Level(*cut), BattleCutscenesUI::StartLevel);

  w.Step(7);  // 0.219 s: blurring, not zooming yet
  EXPECT_GT(Level(*cut), BattleCutscenesUI::StartLevel);
  EXPECT_EQ(cut->tweener2, nullptr);
  w.Step(1);  // 0.25 s: the zoom starts
  // keyStep marks the phase: 0 on a new cut-scene, 1 once the zoom has started, 2 later in the
  // zoom.
  EXPECT_EQ(cut->keyStep, 1);
  ASSERT_NE(cut->tweener2, nullptr);
  w.Step(4);  // the blur has ended
  EXPECT_FLOAT_EQ(Level(*cut), 10);
  EXPECT_GT(cut->image->GetTransform().GetLocalScale().x, 1);
  w.Step(13);  // 0.78 s: still zooming
  EXPECT_TRUE(BattleCutscenesUI::instance);
  EXPECT_EQ(cut->keyStep, 2);
  w.Step(4);  // 0.91 s: the zoom ended and the cut-scene went
  // The static instance empties first. The object itself is checked one frame later, when its
  // destruction has taken effect.
  EXPECT_FALSE(BattleCutscenesUI::instance);
  w.Step();
  EXPECT_FALSE(object);
  EXPECT_EQ(callbacks, 1);

  // Asking again after the removal builds a new cut-scene, which must not inherit the phase or the
  // shown flag of the old one.
  BattleCutscenesUI* next = BattleCutscenesUI::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->keyStep, 0);
  EXPECT_FALSE(next->isShow);
}

// Complements the first test, where the camera had no target and ended with none. Show must put
// back whatever target it found, not simply clear it.
TEST_F(BattleCutscenesUITest, ACameraThatRendersIntoATextureKeepsIt) {
  auto target = std::make_shared<Platform::Engine::RenderTexture>(64, 32, 24);
  camera->SetTargetTexture(target);
  BattleCutscenesUI* cut = BattleCutscenesUI::Instance();
  ASSERT_NE(cut, nullptr);
  cut->Show(camera, [this] { ++callbacks; });
  EXPECT_EQ(camera->GetTargetTexture(), target);
  EXPECT_TRUE(cut->isShow);
}

TEST_F(BattleCutscenesUITest, AnEarlyHideRemovesTheCutSceneAtOnce) {
  BattleCutscenesUI* cut = BattleCutscenesUI::Instance();
  ASSERT_NE(cut, nullptr);
  Handle<SceneObject> object = Platform::Engine::HandleOf(&cut->GetSceneObject());
  cut->Show(camera, [this] { ++callbacks; });
  // Ten frames are 0.31 s, after the zoom's start at 0.25 s and well before its end.
  w.Step(10);  // zooming
  cut->Hide();
  EXPECT_FALSE(BattleCutscenesUI::instance);
  // Hide deactivates the object at once but it still exists until a later frame, so the fields of
  // cut can be read here.
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_EQ(cut->texture, nullptr);
  EXPECT_EQ(cut->callback, nullptr);
  // Thirty frames are 0.94 s, longer than a full run, so a tween or timer left behind would have
  // fired by now.
  w.Step(30);  // nothing of it runs any more
  EXPECT_FALSE(object);
  BattleCutscenesUI* fresh = BattleCutscenesUI::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(&fresh->GetSceneObject(), nullptr);
  EXPECT_EQ(fresh->keyStep, 0);
  EXPECT_EQ(callbacks, 1);
}

// Clears the installed port and the static renderer while the world is still alive.
class BattleEmbattleRendererTest : public ::testing::Test {
 protected:
  ~BattleEmbattleRendererTest() override {
    EmbattleRendererPort::Reset();
    BattleEmbattleRenderer::ResetForTests();
  }
  Handle<BattleEmbattleRenderer> Make(const char* script) {
    Handle<SceneObject> object = w.runtime.CreateObject("Renderer");
    // The script component goes on before the renderer, so it is already on the object when the
    // renderer is added. A null path leaves it out.
    if (script != nullptr) object->AddComponent<LuaScript>()->Initialize(script);
    return object->AddComponent<BattleEmbattleRenderer>();
  }

  ScreenWorld w;
};

TEST_F(BattleEmbattleRendererTest, ShowAndHideReachTheScriptWhenItHasTheFunction) {
  // Each row gives the calls the script should record and whether an engine error is expected. A
  // missing function passes silently, while one that raises an error is caught and logged, so Show
  // and Hide do not throw in either case.
  struct Case {
    const char* script;
    Strings log;
    bool errorLogged;
  };
  const Case cases[] = {
      {"UI/Battle/BattleEmbattleRenderer", {"Show", "Hide"}, false},
      {"Test/ShowOnly", {"Show"}, false},
      {"Test/HideFails", {}, true},
      {nullptr, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script != nullptr ? c.script : "no script");
    Handle<BattleEmbattleRenderer> renderer = Make(c.script);
    EXPECT_EQ(BattleEmbattleRenderer::Instance(), renderer.Get());
    EXPECT_EQ(renderer->LuaScript() != nullptr, c.script != nullptr);
    // Capturing starts after the renderer is built, so only lines logged from here on count.
    Platform::Engine::LogCapture log;
    EXPECT_NO_THROW(renderer->Show());
    EXPECT_NO_THROW(renderer->Hide());
    EXPECT_EQ(w.Log(), c.log);
    EXPECT_EQ(!log.Lines().empty(), c.errorLogged);
    // The renderer must be gone before the next row makes its own, because Instance is shared by
    // the whole process.
    w.runtime.Destroy(&renderer->GetSceneObject());
    w.Step();
    EXPECT_EQ(BattleEmbattleRenderer::Instance(), nullptr);
  }
}

TEST_F(BattleEmbattleRendererTest, TheFormManagerLoadsItAndForwardsThroughThePort) {
  EmbattleRendererPort::Install(std::make_shared<BattleEmbattleRendererPort>());
  w.manager->ShowBattleEmbattleRenderer();
  // The manager loads the renderer over these frames. The first Show in the log below shows that
  // the request made before the load was carried out after it.
  w.Step(3);
  ASSERT_NE(BattleEmbattleRenderer::Instance(), nullptr);
  EXPECT_EQ(w.manager->BattleEmbattleRenderer().Get(), BattleEmbattleRenderer::Instance());
  w.manager->HideBattleEmbattleRenderer();
  w.manager->ShowBattleEmbattleRenderer();
  EXPECT_EQ(w.Log(), (Strings{"Show", "Hide", "Show"}));
}

// Stands in for a unit. The hooks cast the reference back to this struct, so code that used it as
// a real UnitDE would read the wrong memory.
struct ItemUnitFake {
  std::string name;
  float hp = 0;
  float mp = 0;
};

TEST(ItemBattleUnitTest, TheItemShowsTheUnitAndItsBarsFollowIt) {
  ScreenWorld w;
  // These hooks are static and are put back by the destructor of ScreenWorld, through the port's
  // ResetForTests.
  BattleScreenWrapperPort::unitFacts = [](UnitDE& unit) {
    return BattleScreenWrapperPort::UnitFacts{1, 0, CommonLang::Str(reinterpret_cast<ItemUnitFake&>(unit).name)};
  };
  BattleScreenWrapperPort::unitHPPercent = [](UnitDE& unit) { return reinterpret_cast<ItemUnitFake&>(unit).hp; };
  BattleScreenWrapperPort::unitMPPercent = [](UnitDE& unit) { return reinterpret_cast<ItemUnitFake&>(unit).mp; };
  Handle<SceneObject> object =
      w.manager->GetAssetLoader()->LoadGameObjectSync("Prefabs/UI/Battle/Item_BattleUnit", w.manager->TopLayer());
  ASSERT_TRUE(object);
  Handle<Item_BattleUnit> item = object->GetComponent<Item_BattleUnit>();
  ASSERT_TRUE(item);
  w.Step();
  ASSERT_TRUE(item->_hpSlider && item->_mpSlider && item->_nameText && item->_iconImg);
  // Without a unit the health bar starts full and the mana bar empty.
  EXPECT_FLOAT_EQ(item->_hpSlider->GetValue(), 1);
  EXPECT_FLOAT_EQ(item->_mpSlider->GetValue(), 0);

  ItemUnitFake unit{"Archer", 0.8f, 0.25f};
  // The pointer is built on an empty owner, so it is not null yet owns nothing, and the local
  // struct is not deleted through it. The struct must outlive the item's use of it.
  item->SetUnitDE(std::shared_ptr<UnitDE>(std::shared_ptr<void>(), reinterpret_cast<UnitDE*>(&unit)));
  EXPECT_EQ(item->_nameText->GetText(), "Archer");
  EXPECT_FLOAT_EQ(item->_hpSlider->GetValue(), 0.8f);
  EXPECT_FLOAT_EQ(item->_mpSlider->GetValue(), 0.25f);
  // Only the fake changes and no setter is called, so the item must read the percentages again on
  // the next frame.
  unit.hp = 0.5f;
  unit.mp = 1;
  w.Step();
  EXPECT_FLOAT_EQ(item->_hpSlider->GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(item->_mpSlider->GetValue(), 1);

  EXPECT_TRUE(item->Visible());
  item->Visible(false);
  EXPECT_FALSE(object->ActiveSelf());
  // Hiding also lets go of the unit, not just the object's visibility.
  EXPECT_EQ(item->UnitDE, nullptr);
}

}  // namespace
