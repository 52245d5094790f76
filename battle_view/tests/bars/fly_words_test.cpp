// The fly words' hand-over to the script show functions: numbers and texts
// for units with a render unit, the words that are dropped, a throwing show
// function, the digit font loaded once, and the load routine.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle_flow/battle_main.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_view/audio_feature_components.h"
#include "battle_view/fly_word_object.h"
#include "battle_view/fly_words.h"
#include "battle_view/fly_words_lua_types.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/tests/bars/bar_world.h"
#include "battle_view/view_host_components.h"
#include "config/lang_text.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset_loader.h"

namespace {

using HalvoCommon::FlyWordType;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using NumType = FlyWords::NumType;

// A view whose render units the test names by id.
class WordView : public NormalBattleObject {
 public:
  // Looks the id up in the test's own map and answers nullptr for an id that isn't there. The drop
  // cases below rest on that: 8 and 9 are never entered, so a word for them finds no unit.
  BaseRenderUnit* GetRenderUnit(uint32_t unitId) const override {
    const auto it = units.find(unitId);
    return it != units.end() ? it->second : nullptr;
  }
  std::map<uint32_t, BaseRenderUnit*> units;
};

// A view with one render unit, id 7, and the FlyWords component on the view's own object, already
// bound to that view but with no show functions set. A test calls Listen when it wants to see what
// is handed over.
class FlyWordsTest : public BarTesting::BarWorld {
 protected:
  void SetUp() override {
    BarWorld::SetUp();
    auto& registry = runtime.Registry();
    RegisterLuaScriptComponents(registry);
    RegisterViewHostComponents(registry);
    RegisterAudioFeatureComponents(registry);
    RegisterRenderUnitComponents(registry);
    registry.Register<WordView, NormalBattleObject>("WordView", "WordView");
    view = runtime.CreateObject("View")->AddComponent<WordView>();
    unit = runtime.CreateObject("Unit", &view->GetTransform())->AddComponent<NormalRenderUnit>();
    view->units[7] = unit.Get();
    words = view->GetSceneObject().AddComponent<FlyWords>();
    words->SetBattleObject(view.Get());
    // Stands in for the word texts: a type gives W and its number, so Miss (1) gives W1, while
    // Kill gives an empty text to reach the drop of words with nothing to show.
    BattleEditorMgr::GetBattleFlyWord = [](int32_t type) {
      return type == static_cast<int32_t>(FlyWordType::Kill) ? CommonLang::Str("") : CommonLang::Str("W" + std::to_string(type));
    };
  }
  void TearDown() override {
    // The hook is a static of BattleEditorMgr and would stay set for the tests that follow, so it
    // is cleared before the world goes down.
    BattleEditorMgr::GetBattleFlyWord = nullptr;
    BarWorld::TearDown();
  }
  // Records every show call as one line.
  void Listen() {
    // Both functions check that they get the very view and unit of the fixture, then add a line to
    // the same list, so a test can check the order of numbers and texts as well.
    words->FuncShowNumFlyWord = [this](BaseBattleObject* v, BaseRenderUnit* u, NumType type, int64_t value) {
      EXPECT_EQ(v, view.Get());
      EXPECT_EQ(u, unit.Get());
      shown.push_back("num " + std::to_string(static_cast<int>(type)) + " " + std::to_string(value));
    };
    words->FuncShowTextFlyWord = [this](BaseBattleObject* v, BaseRenderUnit* u, int32_t type,
                                        const CommonLang::Str& text) {
      EXPECT_EQ(v, view.Get());
      EXPECT_EQ(u, unit.Get());
      shown.push_back("text " + std::to_string(type) + " " + text.str());
    };
  }

  Handle<WordView> view;
  Handle<NormalRenderUnit> unit;
  Handle<FlyWords> words;
  std::vector<std::string> shown;
};

TEST_F(FlyWordsTest, WordsReachTheShowFunctionsAtOnceOrAreDropped) {
  Listen();
  words->ShowDamage(7, -120, NumType::CritDamage);
  // Too large for 32 bits (the signed limit is 2147483647), so a value narrowed on its way to the
  // function would show up as a wrong number in the line.
  words->ShowDamage(7, 5000000000, NumType::Shield);
  words->ShowDamage(8, -120, NumType::NormalDamage);  // no render unit: dropped
  words->ShowDamage(7, FlyWordType::Miss, 0);
  words->ShowDamage(7, FlyWordType::Kill, 0);          // empty text: dropped
  words->ShowDamage(9, FlyWordType::Miss, 0);          // no render unit: dropped
  // Six calls, three lines, in call order. The first number is the kind passed on: CritDamage is
  // 2, Shield 4 and Miss 1, and the sign of the damage is kept.
  EXPECT_EQ(shown, (std::vector<std::string>{"num 2 -120", "num 4 5000000000", "text 1 W1"}));
  EXPECT_TRUE(words->allUnitFlyWords.empty()) << "nothing is queued natively";
}

TEST_F(FlyWordsTest, WordsWithoutTheirShowFunctionAreDropped) {
  words->ShowDamage(7, -1, NumType::NormalDamage);
  words->ShowDamage(7, FlyWordType::Miss, 0);
  // The view is taken away before the functions are set, so the last call has a function to reach
  // but no view to ask for unit 7.
  words->SetBattleObject(nullptr);
  Listen();
  words->ShowDamage(7, -1, NumType::NormalDamage);  // no view: no unit to find
  EXPECT_TRUE(shown.empty());
}

TEST_F(FlyWordsTest, ThrowingShowFunctionIsLoggedAndTheCallerGoesOn) {
  Listen();
  // Replaces the number function only; the text function from Listen stays and shows below that
  // the next word still gets through.
  words->FuncShowNumFlyWord = [](BaseBattleObject*, BaseRenderUnit*, NumType, int64_t) {
    throw std::runtime_error("no pooled word");
  };
  Platform::Engine::LogCapture log;
  EXPECT_NO_THROW(words->ShowDamage(7, -3, NumType::NormalDamage));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("no pooled word"), std::string::npos);
  words->ShowDamage(7, FlyWordType::Miss, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"text 1 W1"}));
}

TEST_F(FlyWordsTest, DigitFontLoadsOnceForAllKinds) {
  // The font belongs to the class, not to a FlyWords object, so this test depends on none being
  // loaded when it starts.
  EXPECT_EQ(FlyWords::GetSpriteAsset(NumType::NormalDamage), nullptr);
  AssetLoader first;
  FlyWords::LoadAllSpriteAssets(first);
  const auto font = FlyWords::GetSpriteAsset(NumType::NormalDamage);
  ASSERT_NE(font, nullptr);
  for (const NumType type : {NumType::NormalCure, NumType::CritDamage, NumType::MpChange, NumType::Shield})
    EXPECT_EQ(FlyWords::GetSpriteAsset(type), font);

  // With the font gone from the folder a second load would fail: it is
  // not tried.
  std::filesystem::remove(folder.Path() / "PicFont" / "Num_Mul.asset");
  // The manager is reset and pointed at the folder anew, so a second load would have to go to the
  // folder, where the file is now missing, rather than be answered from what was loaded before.
  ResourceManager::TEST_Reset();
  ResourceManager::SetLocalFolder(folder.Path());
  Platform::Engine::LogCapture log;
  AssetLoader second;
  FlyWords::LoadAllSpriteAssets(second);
  EXPECT_EQ(FlyWords::GetSpriteAsset(NumType::Shield), font);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FlyWordsTest, FailedFontLoadIsTriedAgain) {
  // The file is moved out of PicFont rather than deleted so that the same test can put it back for
  // the second attempt. The manager is reset after each move so that neither attempt is answered
  // from an earlier one.
  std::filesystem::rename(folder.Path() / "PicFont" / "Num_Mul.asset", folder.Path() / "Num_Mul.keep");
  ResourceManager::TEST_Reset();
  ResourceManager::SetLocalFolder(folder.Path());
  AssetLoader loader;
  FlyWords::LoadAllSpriteAssets(loader);
  EXPECT_EQ(FlyWords::GetSpriteAsset(NumType::MpChange), nullptr);
  std::filesystem::rename(folder.Path() / "Num_Mul.keep", folder.Path() / "PicFont" / "Num_Mul.asset");
  ResourceManager::TEST_Reset();
  ResourceManager::SetLocalFolder(folder.Path());
  FlyWords::LoadAllSpriteAssets(loader);
  EXPECT_NE(FlyWords::GetSpriteAsset(NumType::MpChange), nullptr);
}

TEST_F(FlyWordsTest, HostLoadsTheFontThroughTheInstalledHook) {
  // Nothing in this test fills the hook, so it must be installed by the time the fixture is up;
  // the assert ends the test before an empty one would be called.
  ASSERT_TRUE(BattleMain::LoadAllSpriteAssets);
  AssetLoader loader;
  BattleMain::LoadAllSpriteAssets(loader);
  EXPECT_NE(FlyWords::GetSpriteAsset(NumType::NormalCure), nullptr);
}

TEST_F(FlyWordsTest, LoadRoutineEndsAfterOneFrame) {
  Step();  // the view's own start
  const Platform::Engine::RoutineHandle load = words->StartRoutine(words->Load());
  ASSERT_TRUE(load);
  EXPECT_TRUE(load.IsRunning());
  Step();
  EXPECT_FALSE(load.IsRunning());
}

TEST_F(FlyWordsTest, InitUnitFlyWordAddsAnEmptyListOnce) {
  words->InitUnitFlyWord(7);
  // An entry is put into the list so that the second call has something to lose: had it replaced
  // the list, the size below would be 0 instead of 1.
  words->allUnitFlyWords[7].push_back({});
  words->InitUnitFlyWord(7);
  EXPECT_EQ(words->allUnitFlyWords.size(), 1u);
  EXPECT_EQ(words->allUnitFlyWords[7].size(), 1u);
}

}  // namespace

namespace {

// The fly text layer's script installs the show functions when the view is
// bound, as the script layer does; the scripts reach the fly words, their
// kinds and a fly word object through the bindings.
class FlyWordsScriptTest : public FlyWordsTest {
 protected:
  void SetUp() override {
    FlyWordsTest::SetUp();
    std::filesystem::create_directories(folder.Path() / "LuaScripts" / "Battle");
    // OnShow logs whether BattleObject is set and then installs both functions on the global
    // Words. The number function also compares the kind with the bound enum value; the text
    // function raises an error on purpose, to see a Lua error treated like a C++ exception.
    std::ofstream(folder.Path() / "LuaScripts" / "Battle" / "FlyText.lua") << R"(
function OnShow()
  ScriptLog[#ScriptLog + 1] = "OnShow " .. tostring(BattleObject ~= nil)
  Words.FuncShowNumFlyWord = function(view, unit, numType, value)
    ScriptLog[#ScriptLog + 1] = "num " .. numType .. " " .. value .. " " ..
        tostring(numType == Game.Battle.FlyWords.NumType.CritDamage)
  end
  Words.FuncShowTextFlyWord = function(view, unit, wordType, text)
    error("text show broken")
  end
end
)";
    manager = std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(folder.Path()));
    LuaScript::SetLuaEnvManager(manager.get());
    Platform::Lua::LuaTypeRegistry registry;
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    Platform::Lua::RegisterEngineRenderLuaTypes(registry);
    RegisterFlyWordsLuaTypes(registry);
    registry.RegisterAll(manager->LuaEnv().State());
    // ScriptLog has to exist before a script runs, since OnShow and the functions append to it.
    manager->DoString("ScriptLog = {}");
    Set("Words", words.Get());
  }
  void TearDown() override {
    // The static pointer is cleared first; the manager itself lives on until the fixture object is
    // destroyed, so the Lua state is still there while the world is taken down.
    LuaScript::SetLuaEnvManager(nullptr);
    FlyWordsTest::TearDown();
  }

  template <class T>
  void Set(const char* name, T* value) {
    auto& state = manager->LuaEnv();
    state.SetField(state.Globals(), name, [&](lua_State* L) { Platform::Lua::Push(L, value); });
  }
  // Runs the expression as a one-line script and returns its first result as text, which is why
  // numbers and booleans are compared as strings.
  std::string Eval(const std::string& expression) {
    return manager->LuaEnv().ToText(manager->DoString("return " + expression).at(0));
  }
  // Builds the layer under the view from a description. Binding finds it by the name FlyTextLayer,
  // and the script path leaves out the LuaScripts folder and the .lua ending.
  void AddLayer() {
    Platform::Engine::ObjectDescription layer;
    layer.name = "FlyTextLayer";
    Platform::Engine::ComponentDescription script;
    script.type = "LuaScript";
    script.params = {{"LuaScriptPath", "Battle/FlyText"}};
    layer.components.push_back(script);
    Platform::Engine::BuildObject(runtime, layer, &view->GetTransform());
  }

  std::unique_ptr<LuaEnvManager> manager;
};

TEST_F(FlyWordsScriptTest, BindingTheViewLetsTheLayerScriptInstallTheShowFunctions) {
  AddLayer();
  // Binds a second time, because the call in SetUp came before the layer existed. This one finds
  // the layer and runs its OnShow, with no frame stepped in between.
  words->SetBattleObject(view.Get());
  EXPECT_EQ(words->layerTransform->GetName(), "FlyTextLayer");
  EXPECT_EQ(Eval("table.concat(ScriptLog, '|')"), "OnShow true");
  ASSERT_TRUE(words->FuncShowNumFlyWord);

  words->ShowDamage(7, -120, NumType::CritDamage);
  Platform::Engine::LogCapture log;
  EXPECT_NO_THROW(words->ShowDamage(7, FlyWordType::Miss, 0));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("text show broken"), std::string::npos);
  // The number line reads kind 2, value -120 and true for the match with CritDamage; the failed
  // text call has added nothing.
  EXPECT_EQ(Eval("table.concat(ScriptLog, '|')"), "OnShow true|num 2 -120 true");
}

TEST_F(FlyWordsScriptTest, WithoutTheLayerNothingIsRaised) {
  words->SetBattleObject(view.Get());
  EXPECT_FALSE(words->layerTransform);
  EXPECT_EQ(Eval("#ScriptLog"), "0");
  EXPECT_FALSE(words->FuncShowNumFlyWord);
}

TEST_F(FlyWordsScriptTest, ScriptsDriveAFlyWordObject) {
  const Handle<SceneObject> object = runtime.CreateUIObject("Word", &view->GetTransform());
  object->AddComponent<LangText>();
  const Handle<FlyWordObject> word = object->AddComponent<FlyWordObject>();
  Set("W", word.Get());
  // The finish action is set before Play because the object has no animator: Play ends the word
  // within the call, and no frame is stepped before the log is read. The action gets the word and
  // a flag that is true here.
  manager->DoString(R"(
    W.Key = "crit"
    W:SetTextInfo("Miss")
    W:SetTextColor(Color.New(1, 0, 0, 1))
    W:SetPlayFinishedAction(function(o, alive) ScriptLog[#ScriptLog + 1] = o.Name .. " " .. tostring(alive) end)
    W:Play()
  )");
  EXPECT_EQ(word->Key.str(), "crit");
  EXPECT_EQ(word->Text->GetText(), "Miss");
  EXPECT_EQ(word->Text->GetColor(), (Platform::Engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(Eval("table.concat(ScriptLog, '|')"), "Word true") << "no animator: it finishes at once";
  EXPECT_EQ(Eval("Game.Battle.FlyWords.NumType.Shield"), "4");
}

}  // namespace
