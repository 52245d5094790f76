// The feature panels: the script-driven skill panel (its steps, its end,
// a script that declines or throws, its pace) and the unit cut-in (its
// placement, its play-through, the portrait kept for the same unit), both
// parked under the battle host's root when idle.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "base/tests/support/temp_dir.h"
#include "battle_flow/battle_main.h"
#include "battle_view/panel_feature_skill.h"
#include "battle_view/panel_feature_unit.h"
#include "battle_view/tests/audio/audio_feature_fixture.h"
#include "config/config_tools.h"
#include "frame/coroutine_mgr.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/lua_asset_loader.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// Records every call in Panel.log; Panel.play answers "SetValue",
// Panel.steps counts the "UpdateAnimation" calls that go on, Panel.throw
// names a function that raises.
constexpr const char* kPanelScript = R"(
function SetValue(skillId, callback)
  table.insert(Panel.log, "SetValue " .. tostring(skillId))
  Panel.callback = callback
  if Panel.throw == "SetValue" then error("set value broke") end
  return Panel.play
end
function UpdateAnimation()
  table.insert(Panel.log, "UpdateAnimation")
  if Panel.throw == "UpdateAnimation" then error("update broke") end
  Panel.steps = Panel.steps - 1
  return Panel.steps > 0
end
function DisposePanel()
  table.insert(Panel.log, "DisposePanel")
end
)";

// Runs both panels against a real Lua environment, a stepped runtime and asset bundles written to
// a temporary folder. The panels, the Lua manager, the battle root and the icon lookup are all
// reached through statics, so the constructor sets up what a show needs and the destructor clears
// it. Tests then show a panel, step frames and read what the script logged or where the panel
// stands.
class FeaturePanelsTest : public ::testing::Test {
 protected:
  FeaturePanelsTest() {
    // The path has to match the one the skill panel loads its script from, below the folder given
    // to the Lua asset loader.
    const std::filesystem::path file = scripts.Path() / "LuaScripts/UI/Battle/PanelFeatureSkill.lua";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << kPanelScript;
    LuaScript::SetLuaEnvManager(lua.get());
    // The script's functions index Panel as soon as they are called, so the table must exist
    // before the first show.
    lua->DoString(R"(Panel = {log = {}, play = true, steps = 3, throw = ""})");

    CoroutineMgr::RegisterType(w.runtime.Registry());
    w.runtime.CreateObject("CoroutineMgr")->AddComponent<CoroutineMgr>();
    BattleMain::Root = w.runtime.CreateObject("BattleRoot");
    parent = &w.runtime.CreateObject("UnitNode", &w.view->GetTransform())->GetTransform();

    std::ofstream(WriteTarget("Image/Hero/Hero_101.asset"), std::ios::binary)
        << Bundle("Hero_101");
    std::ofstream(WriteTarget("Image/Hero/Hero_102.asset"), std::ios::binary)
        << Bundle("Hero_102");
    ResourceManager::SetLocalFolder(w.folder.Path());
    // Records each lookup, even one that finds nothing, so a test can tell a kept portrait from
    // one asked for again. Id 0 and ids above 102 give a null string, which stands for a unit
    // without a portrait. The lambda captures this fixture, so it must not outlive it.
    ConfigTools::GetHeroAtlasIcon = [this](int32_t id) {
      iconAsked.push_back(id);
      return id == 0 || id > 102 ? CommonLang::Str() : CommonLang::Str("Image/Hero/Hero_" + std::to_string(id));
    };
  }
  // The body runs before the members are destroyed, so the panels are reset while the world and
  // the Lua environment still exist. Without it the statics would carry a panel, a root or a
  // lambda over this fixture into the next test.
  ~FeaturePanelsTest() override {
    ConfigTools::GetHeroAtlasIcon = nullptr;
    BattleMain::Root = nullptr;
    PanelFeatureSkill::ResetForTests();
    PanelFeatureUnit::ResetForTests();
    LuaScript::SetLuaEnvManager(nullptr);
  }

  std::filesystem::path WriteTarget(const std::string& path) const {
    const std::filesystem::path file = w.folder.Path() / path;
    // An output stream does not create missing folders, so they are made here before the caller
    // opens the file.
    std::filesystem::create_directories(file.parent_path());
    return file;
  }
  // Builds a bundle with one 16 by 16 texture and a sprite over it. The sprite keeps the given
  // name, which is what the tests read back from the cut-in's image.
  static std::string Bundle(const std::string& sprite) {
    const std::vector<uint8_t> bytes =
        Platform::Assets::BundleBuilder().AddTexture(sprite + "_tex", 16, 16).AddSprite(sprite, sprite + "_tex").Build();
    return std::string(bytes.begin(), bytes.end());
  }
  std::string Eval(const std::string& expression) {
    // Evaluates one expression and gives its first result as text; at(0) throws if the chunk
    // returned nothing.
    return lua->LuaEnv().ToText(lua->DoString("return " + expression).at(0));
  }
  // The script's log since the last call.
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    const int count = std::stoi(Eval("#Panel.log"));
    for (int i = 1; i <= count; ++i) out.push_back(Eval("Panel.log[" + std::to_string(i) + "]"));
    // A fresh table replaces the old one. The script looks Panel.log up on every call, so its next
    // entry goes into the new table.
    lua->DoString("Panel.log = {}");
    return out;
  }
  // Parked takes both conditions: a direct child of the battle root and the far-off position. It
  // dereferences the root, so the root must be set.
  static bool Parked(const Transform& panel) {
    return panel.GetParent().Get() == &BattleMain::Root->GetTransform() &&
           panel.GetLocalPosition() == Vector3{-9990, -9990, -9990};
  }
  PanelFeatureSkill* ShowSkill(int32_t skillId = 9001) {
    return PanelFeatureSkill::Show(w.view->assetLoader, parent, skillId, [this] { ++skillFinished; });
  }
  PanelFeatureUnit* ShowUnit(int32_t templateId, int32_t face = 0) {
    return PanelFeatureUnit::Show(w.view, parent, 3.0f, templateId, face);
  }

  // Declared first and so destroyed last: the Lua environment's loader reads from this folder.
  CommonLang::testing::TempDir scripts;
  // Made before the world: scripted components call into it while the
  // runtime destroys them.
  std::unique_ptr<LuaEnvManager> lua =
      std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(scripts.Path()));
  AudioFeatureTesting::ViewWorld w;
  Transform* parent = nullptr;
  int skillFinished = 0;
  std::vector<int32_t> iconAsked;
};

TEST_F(FeaturePanelsTest, TheSkillPanelStepsItsScriptOnceAFrameThenParks) {
  PanelFeatureSkill* panel = ShowSkill();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(PanelFeatureSkill::instance.Get(), panel);
  EXPECT_EQ(panel->GetTransform().GetParent().Get(), parent);
  // Only SetValue has run: the show itself makes no animation step. Reading the log also empties
  // it, so each later check sees just the new calls.
  EXPECT_EQ(Log(), std::vector<std::string>{"SetValue 9001"});
  EXPECT_TRUE(CoroutineMgr::Instance()->HasKey("PanelFeatureSkill"));
  // The callback the script got reaches the caller.
  lua->DoString("Panel.callback()");
  EXPECT_EQ(skillFinished, 1);

  // Panel.steps goes from 3 to 2 to 1 here, and both calls answer true, so the panel stays up.
  w.Step(2);
  EXPECT_EQ(Log(), (std::vector<std::string>{"UpdateAnimation", "UpdateAnimation"}));
  EXPECT_FALSE(Parked(panel->GetTransform()));
  // The first of these frames takes Panel.steps to 0 and the script answers false, which ends the
  // run with DisposePanel. The two further frames show that nothing is called after the end.
  w.Step(3);
  EXPECT_EQ(Log(), (std::vector<std::string>{"UpdateAnimation", "DisposePanel"}));
  EXPECT_TRUE(Parked(panel->GetTransform()));
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("PanelFeatureSkill"));

  // The next show moves the same panel.
  lua->DoString("Panel.steps = 1");
  EXPECT_EQ(ShowSkill(9002), panel);
  EXPECT_EQ(panel->GetTransform().GetParent().Get(), parent);
  w.Step(2);
  EXPECT_EQ(Log(), (std::vector<std::string>{"SetValue 9002", "UpdateAnimation", "DisposePanel"}));
}

TEST_F(FeaturePanelsTest, ASkillPanelItsScriptDeclinesOrBreaksIsParkedAtOnce) {
  struct Case {
    const char* setUp;
    std::vector<std::string> log;
    bool logged;
  };
  // nil counts as a refusal just as false does. A throwing UpdateAnimation is called once and not
  // tried again, and DisposePanel follows in every case.
  const std::vector<Case> cases = {
      {"Panel.play = false", {"SetValue 9001", "DisposePanel"}, false},
      {"Panel.play = nil", {"SetValue 9001", "DisposePanel"}, false},
      {"Panel.throw = 'SetValue'", {"SetValue 9001", "DisposePanel"}, true},
      {"Panel.throw = 'UpdateAnimation'", {"SetValue 9001", "UpdateAnimation", "DisposePanel"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setUp);
    // Replaces the whole table, so a play or throw setting from the round before does not leak
    // into this one.
    lua->DoString(std::string("Panel = {log = {}, play = true, steps = 3, throw = ''}; ") + c.setUp);
    Platform::Engine::LogCapture capture;
    PanelFeatureSkill* panel = ShowSkill();
    ASSERT_NE(panel, nullptr);
    w.Step(3);
    EXPECT_EQ(Log(), c.log);
    EXPECT_TRUE(Parked(panel->GetTransform()));
    EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("PanelFeatureSkill"));
    bool sawThrow = false;
    for (const auto& entry : capture.Entries())
      sawThrow = sawThrow || entry.text.find("broke") != std::string::npos;
    EXPECT_EQ(sawThrow, c.logged);
  }
}

// At scale 0.5 two frames last 0.0625 s, short of 0.066 s, so each step takes three frames and 9
// frames give 3 steps. At scale 2 the wait is 0.0165 s, less than one frame, so 4 frames give 4
// steps.
TEST_F(FeaturePanelsTest, TheSkillPanelPacesItsStepsByTheBattleSpeed) {
  struct Case {
    float scale;
    int frames;
    int steps;
  };
  // Frames of 1/32 s; a step waits 0.033 s ÷ scale (0.066 s: three frames).
  for (const Case& c : {Case{0.5f, 9, 3}, Case{2, 4, 4}, Case{0, 9, 3}}) {
    SCOPED_TRACE(c.scale);
    // Sets a known speed first. The row with scale 0 expects the same 3 steps in 9 frames as 0.5,
    // which shows that 0 leaves the earlier speed in force.
    PanelFeatureSkill::ChangeSpeed(0.5f);
    PanelFeatureSkill::ChangeSpeed(c.scale);
    // 100 steps are more than any row uses, so the script does not end the run by itself.
    lua->DoString("Panel = {log = {}, play = true, steps = 100, throw = ''}");
    ShowSkill();
    // Drops the SetValue entry, leaving only the steps to count.
    Log();
    w.Step(c.frames);
    EXPECT_EQ(Log(), std::vector<std::string>(c.steps, "UpdateAnimation"));
    PanelFeatureSkill::Recover();
  }
}

TEST_F(FeaturePanelsTest, DestroyingTheSkillPanelForgetsItAndTheNextShowMakesAnother) {
  PanelFeatureSkill* first = ShowSkill();
  // Taken before the destroy, because the static handle is cleared by it.
  const Handle<PanelFeatureSkill> firstHandle = PanelFeatureSkill::instance;
  const Handle<SceneObject> object = Platform::Engine::HandleOf(&first->GetSceneObject());
  PanelFeatureSkill::Destroy();
  EXPECT_EQ(PanelFeatureSkill::instance.Get(), nullptr);
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("PanelFeatureSkill"));
  // The static forgets the panel at once, but the scene object goes only when the runtime steps.
  w.Step();
  EXPECT_FALSE(object);
  PanelFeatureSkill* second = ShowSkill();
  ASSERT_NE(second, nullptr);
  // Compares instance ids, not pointers: the new panel could be allocated at the address of the
  // old one.
  EXPECT_NE(second->GetInstanceID(), firstHandle.InstanceId());
}

TEST_F(FeaturePanelsTest, TheCutInStandsAboveTheUnitFacingItAndParksWhenPlayedThrough) {
  w.view->timeScale = 2;
  PanelFeatureUnit* panel = ShowUnit(101, PanelFeatureUnit::FaceLeft);
  ASSERT_NE(panel, nullptr);
  Transform& trans = panel->GetTransform();
  EXPECT_EQ(trans.GetParent().Get(), parent);
  EXPECT_EQ(trans.GetLocalScale(), (Vector3{-1, 1, 1}));
  // The height of 3 gives y = 2 * 3 / 3 * 60 = 120.
  EXPECT_EQ(trans.GetLocalPosition(), (Vector3{0, 2 * 3.0f / 3 * 60, 100}));
  ASSERT_NE(panel->unitImage.Get(), nullptr);
  EXPECT_EQ(panel->unitImage->GetSprite(), "Hero_101");
  EXPECT_EQ(panel->unitId, 101);
  EXPECT_TRUE(panel->isPlay);
  Platform::Engine::Animator* animator = panel->animator.Get();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->IsEnabled());
  EXPECT_EQ(animator->GetSpeed(), 2);
  EXPECT_EQ(animator->GetLastPlayedState(), "BigSkill_Astral_1_Anim");

  PanelFeatureUnit::ChangeSpeed(4);
  EXPECT_EQ(animator->GetSpeed(), 4);
  // Showing the same unit again reuses the panel, turns it back and returns the animator to the
  // view's speed of 2. Had the 4 stayed, the animation would be through after 12 frames and the
  // check after 23 would fail.
  EXPECT_EQ(ShowUnit(101, 0), panel);
  EXPECT_EQ(trans.GetLocalScale(), (Vector3{1, 1, 1}));

  w.Step(23);  // 1.5 s at speed 2 takes 24 frames of 1/32 s
  EXPECT_FALSE(Parked(trans));
  w.Step();
  EXPECT_TRUE(Parked(trans));
  EXPECT_FALSE(panel->isPlay);
  // Clearing the unit id at the end is what makes the next show ask for its portrait afresh.
  EXPECT_EQ(panel->unitId, 0);
}

// The portrait is looked up only when the unit differs from the one on the panel, so two shows of
// 101 give one entry and the change to 102 adds another.
TEST_F(FeaturePanelsTest, TheCutInKeepsThePortraitForTheSameUnitWhileItPlays) {
  ShowUnit(101);
  ShowUnit(101);
  EXPECT_EQ(iconAsked, std::vector<int32_t>{101});
  ShowUnit(102);
  EXPECT_EQ(iconAsked, (std::vector<int32_t>{101, 102}));
  EXPECT_EQ(PanelFeatureUnit::instance->unitImage->GetSprite(), "Hero_102");

  w.Step(60);  // played through: the portrait is asked for again
  ShowUnit(102);
  EXPECT_EQ(iconAsked, (std::vector<int32_t>{101, 102, 102}));
}

TEST_F(FeaturePanelsTest, ACutInWithoutAPortraitPlaysNothingAndStaysParked) {
  // The icon lookup answers both ids with a null string. The show still returns the panel, so a
  // non-null result does not mean that anything plays; isPlay tells.
  for (const int32_t templateId : {0, 555}) {
    SCOPED_TRACE(templateId);
    PanelFeatureUnit* panel = ShowUnit(templateId);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isPlay);
    EXPECT_FALSE(panel->animator->IsEnabled());
    EXPECT_TRUE(Parked(panel->GetTransform()));
  }
}

TEST_F(FeaturePanelsTest, TheViewReleasesTheCutInThroughItsLoader) {
  PanelFeatureUnit* panel = ShowUnit(101);
  // The handle is taken while the panel lives; it turns false once the step has removed the
  // object.
  const Handle<SceneObject> object = Platform::Engine::HandleOf(&panel->GetSceneObject());
  PanelFeatureUnit::Destroy(w.view->assetLoader);
  EXPECT_EQ(PanelFeatureUnit::instance.Get(), nullptr);
  w.Step();
  EXPECT_FALSE(object);
  PanelFeatureUnit::ChangeSpeed(3);  // no panel: nothing
  EXPECT_NE(ShowUnit(101), nullptr);
}

}  // namespace
