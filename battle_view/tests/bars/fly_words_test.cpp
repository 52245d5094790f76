// The fly words' hand-over to the script show functions: numbers and texts
// for units with a render unit, the words that are dropped, a throwing show
// function, the digit font loaded once, and the load routine.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle_flow/battle_main.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_view/audio_feature_components.h"
#include "battle_view/fly_words.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/tests/bars/bar_world.h"
#include "battle_view/view_host_components.h"
#include "frame/lua_script.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"

namespace {

using HalvoCommon::FlyWordType;
using Platform::Engine::Handle;
using NumType = FlyWords::NumType;

// A view whose render units the test names by id.
class WordView : public NormalBattleObject {
 public:
  BaseRenderUnit* GetRenderUnit(uint32_t unitId) const override {
    const auto it = units.find(unitId);
    return it != units.end() ? it->second : nullptr;
  }
  std::map<uint32_t, BaseRenderUnit*> units;
};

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
    BattleEditorMgr::GetBattleFlyWord = [](int32_t type) {
      return type == static_cast<int32_t>(FlyWordType::Kill) ? CommonLang::Str("") : CommonLang::Str("W" + std::to_string(type));
    };
  }
  void TearDown() override {
    BattleEditorMgr::GetBattleFlyWord = nullptr;
    BarWorld::TearDown();
  }
  // Records every show call as one line.
  void Listen() {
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
  words->ShowDamage(7, 5000000000, NumType::Shield);
  words->ShowDamage(8, -120, NumType::NormalDamage);  // no render unit: dropped
  words->ShowDamage(7, FlyWordType::Miss, 0);
  words->ShowDamage(7, FlyWordType::Kill, 0);          // empty text: dropped
  words->ShowDamage(9, FlyWordType::Miss, 0);          // no render unit: dropped
  EXPECT_EQ(shown, (std::vector<std::string>{"num 2 -120", "num 4 5000000000", "text 1 W1"}));
  EXPECT_TRUE(words->allUnitFlyWords.empty()) << "nothing is queued natively";
}

TEST_F(FlyWordsTest, WordsWithoutTheirShowFunctionAreDropped) {
  words->ShowDamage(7, -1, NumType::NormalDamage);
  words->ShowDamage(7, FlyWordType::Miss, 0);
  words->SetBattleObject(nullptr);
  Listen();
  words->ShowDamage(7, -1, NumType::NormalDamage);  // no view: no unit to find
  EXPECT_TRUE(shown.empty());
}

TEST_F(FlyWordsTest, ThrowingShowFunctionIsLoggedAndTheCallerGoesOn) {
  Listen();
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
  ResourceManager::TEST_Reset();
  ResourceManager::SetLocalFolder(folder.Path());
  Platform::Engine::LogCapture log;
  AssetLoader second;
  FlyWords::LoadAllSpriteAssets(second);
  EXPECT_EQ(FlyWords::GetSpriteAsset(NumType::Shield), font);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FlyWordsTest, FailedFontLoadIsTriedAgain) {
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
  words->allUnitFlyWords[7].push_back({});
  words->InitUnitFlyWord(7);
  EXPECT_EQ(words->allUnitFlyWords.size(), 1u);
  EXPECT_EQ(words->allUnitFlyWords[7].size(), 1u);
}

}  // namespace
