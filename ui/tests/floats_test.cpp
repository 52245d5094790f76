// Floating texts: the tip queue's pace and ring, the tip styles, the "not
// enough" sound, the reward lines and what scripts reach.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/game_event_manager.h"
#include "frame/ports/float_text_port.h"
#include "frame/ports/map_port.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "tolvane_paths.h"
#include "ui/panels/float_manager.h"
#include "ui/panels/float_reward_text.h"
#include "ui/panels/float_reward_text_item.h"
#include "ui/panels/float_text.h"
#include "ui/panels/floats_lua_types.h"
#include "ui/ports/ui_sound_port.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

using CommonLang::Str;
using Strings = std::vector<std::string>;

// Answers with whatever `shown` holds at the time of the call, so a test moves the player to
// another map by assigning the field.
class FloatsMapPort final : public IMapPort {
 public:
  MapTypeEnum CurrentShowMap() const override { return shown; }
  MapTypeEnum shown = MapTypeEnum::PlayerHome;
};

// Keeps each sound name in call order instead of playing it; tests clear the list between cases.
class FloatsSoundPort final : public IUISoundPort {
 public:
  void Play(const std::string& soundName) override { played.push_back(soundName); }
  Strings played;
};

// The manager, the reward panel, the ports and the config hooks are static state, so the
// constructor and the destructor both reset them and no test sees what an earlier one queued.
class FloatsTest : public ::testing::Test {
 protected:
  FloatsTest() {
    // The types go into the registry only when they are not there yet.
    if (w.runtime.Registry().Find("FloatBase") == nullptr) RegisterUiFloatsComponents(w.runtime.Registry());
    FloatManager::TEST_Reset();
    FloatRewardText::TEST_Reset();
    mSavedConstant = ConfigMain::constant;
    auto constant = std::make_shared<ConstantConfig>();
    // In milliseconds: 250 ms is 8 frames of 1/32 s, the shorter of the two paces the queue tests
    // expect.
    constant->MapRewardIntervalTime = 250;
    constant->MapRewardStartPoint = 100;
    constant->MapRewardMoveHeight = 50;
    constant->MapRewardMoveTime = 500;
    constant->MapRewardFadeTime = 250;
    ConfigMain::constant = constant;
    MapPort::Install(map);
    UISoundPort::Install(sound);
    InstallFloatTextPort();
  }
  // Runs before the members are destroyed, so the world and both port objects still exist while
  // the static state lets go of them. Every hook or id list that a test sets has to be undone here
  // too.
  ~FloatsTest() override {
    FloatText::Reset();
    UISoundPort::Reset();
    MapPort::Reset();
    ConfigMain::constant = mSavedConstant;
    FloatManager::TEST_Reset();
    FloatRewardText::TEST_Reset();
    FloatTextComp::SetNotEnoughSoundIds({});
    ConfigTools::CheckShieldItem = nullptr;
    ConfigTools::GetItemName = nullptr;
    ConfigTools::GetNpcName = nullptr;
    ConfigTools::GetLanguageValue = nullptr;
  }

  // The tip objects made so far, not the tips waiting. The list grows by one when a tip starts on
  // a new object and stops growing at ten.
  std::vector<Platform::Engine::Handle<FloatTextComp>>& Tips() { return FloatManager::Instance().cacheFloats; }
  static std::string TextOf(const FloatTextComp& tip) { return tip.text ? tip.text->GetText() : "?"; }

  UiTestSupport::UIManagerWorld w;
  std::shared_ptr<FloatsMapPort> map = std::make_shared<FloatsMapPort>();
  std::shared_ptr<FloatsSoundPort> sound = std::make_shared<FloatsSoundPort>();
  CommonLang::Ref<ConstantConfig> mSavedConstant;
};

// --- the tip queue ---

TEST_F(FloatsTest, TipsStartOnePerIntervalInCallOrderAtThePaceOfTheFirstCall) {
  struct Case {
    const char* name;
    bool byLanguage;  // the first call gives a language id
    // MapRewardIntervalTime of 250 ms gives 0.25 * 32 = 8 frames, and 0.5 s gives 16.
    int interval;     // frames of 1/32 s
  };
  const Case cases[] = {
      {"language tip first: MapRewardIntervalTime", true, 8},
      {"literal text first: 0.5 s", false, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pace comes from the first call on an empty queue, so each case needs a fresh manager.
    FloatManager::TEST_Reset();
    for (int i = 0; i < 5; ++i) {
      // The kinds alternate: language ids at i = 0, 2, 4 in the first case and at i = 1, 3 in the
      // second. A pace that followed each tip's own kind would give uneven gaps.
      const bool byLanguage = c.byLanguage ? i % 2 == 0 : i % 2 == 1;
      if (byLanguage)
        FloatText::Show(94000001 + i, Str(), 1, "Warning");
      else
        FloatText::Show(0, Str("tip " + std::to_string(i)), 0.25f, "Warning");
    }
    std::vector<int> startFrames;
    // One interval more than five tips need, which would catch a start too many. At 8 frames the
    // starts are 8, 16, 24, 32 and 40 and the loop ends at 48.
    for (int frame = 1; frame <= 6 * c.interval; ++frame) {
      const size_t before = Tips().size();
      w.Step();
      if (Tips().size() > before) startFrames.push_back(frame);
    }
    EXPECT_EQ(startFrames, (std::vector<int>{c.interval, 2 * c.interval, 3 * c.interval, 4 * c.interval,
                                             5 * c.interval}));
    ASSERT_EQ(Tips().size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const bool byLanguage = c.byLanguage ? i % 2 == 0 : i % 2 == 1;
      if (byLanguage)
        EXPECT_EQ(Tips()[static_cast<size_t>(i)]->text->GetLang(), 94000001 + i);
      else
        EXPECT_EQ(TextOf(*Tips()[static_cast<size_t>(i)]), "tip " + std::to_string(i));
    }
  }
}

// Literal texts start every 16 frames, so the eleventh starts at frame 176. The first object is
// then taken again and loses its old text, while the tenth keeps "tip 10".
TEST_F(FloatsTest, TheEleventhTipReusesTheFirstObject) {
  for (int i = 1; i <= 11; ++i) FloatText::Show(0, Str("tip " + std::to_string(i)), 0.25f, "Warning");
  w.Step(11 * 16);
  ASSERT_EQ(Tips().size(), 10u);
  EXPECT_EQ(TextOf(*Tips()[0]), "tip 11");
  EXPECT_EQ(TextOf(*Tips()[9]), "tip 10");
  // The position wraps after ten tips, and the eleventh moves it on to 1.
  EXPECT_EQ(FloatManager::Instance().curShowNum, 1);
  EXPECT_TRUE(FloatManager::Instance().cacheFloatTexts.empty());
}

// A language tip looks like a warning even when its type says Normal; only a literal text with
// type Normal gets the reward background and the higher start.
TEST_F(FloatsTest, TheStyleFollowsTheTypeOnlyForLiteralTexts) {
  struct Case {
    const char* name;
    int32_t lang;
    const char* text;
    const char* type;
    bool warning;
    float startY;  // the motion's start
  };
  const Case cases[] = {
      {"literal Normal", 0, "You got it", "Normal", false, 510},
      {"literal Warning", 0, "Not now", "Warning", true, 250},
      {"language Normal", 940410321, "", "Normal", true, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FloatManager::TEST_Reset();
    FloatText::Show(c.lang, Str(c.text), 1, c.type);
    // Long enough for either pace: the language tip starts at frame 8 and the literal ones at
    // frame 16.
    w.Step(16);
    ASSERT_EQ(Tips().size(), 1u);
    const FloatTextComp& tip = *Tips()[0];
    EXPECT_EQ(tip.errorBg->ActiveSelf(), c.warning);
    EXPECT_EQ(tip.rewardBg->ActiveSelf(), !c.warning);
    EXPECT_EQ(tip.waitTime, 1);
    EXPECT_EQ(tip.waitForSeconds, 2);
    EXPECT_EQ(tip.GetTransform().GetSiblingIndex(), 0);
    const float y = tip.GetTransform().GetLocalPosition().y;
    EXPECT_GE(y, c.startY);
    // The tip may already have moved by now, so the height is checked as a range: 510 to 730 for
    // the reward style, 250 to 345 for the warning style.
    EXPECT_LE(y, c.startY + (c.startY == 510 ? 220 : 95));
  }
}

// The delay is 0.1 s, which falls between the third frame (0.094 s) and the fourth (0.125 s). Ids
// outside the loaded table, 0 among them, stay silent for all four frames.
TEST_F(FloatsTest, NotEnoughIdsPlayTheSoundATenthOfASecondLater) {
  const std::string table =
      UiTesting::ReadFixture(std::filesystem::path(TOLVANE_TESTDATA) / "ui/not_enough_sound_ids.txt");
  EXPECT_EQ(FloatTextComp::LoadNotEnoughSoundIds(table), 12u);
  struct Case {
    int32_t lang;
    bool plays;
  };
  const Case cases[] = {{700100000, true}, {950110088, true}, {0, false}, {700200000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    sound->played.clear();
    FloatTextComp::CheckNotEnoughPlayAudio(c.lang);
    w.Step(3);  // 0.094 s
    EXPECT_TRUE(sound->played.empty());
    w.Step();  // 0.125 s
    EXPECT_EQ(sound->played, c.plays ? Strings{"SFX_Btn_Click_09"} : Strings{});
  }
  // The fixed forms go through the same check.
  sound->played.clear();
  FloatTextComp::Show_InBattle();
  w.Step(4);
  EXPECT_EQ(sound->played, Strings{"SFX_Btn_Click_09"});
}

// --- reward lines ---

CommonLang::Ref<RewardData> FloatsReward(int32_t id, int32_t num) {
  auto reward = std::make_shared<RewardData>();
  reward->ID = id;
  reward->Num = num;
  return reward;
}

// Rewards pass through two stages: Show drops shielded items and queues the rest, then the panel
// turns one queued reward into a line at each interval. Both go on while the panel is invisible.
TEST_F(FloatsTest, RewardLinesStartEvery300MillisecondsAndShowOnlyOnTheStageMap) {
  ConfigTools::CheckShieldItem = [](int32_t id) { return id == 13; };
  // Each hook returns a text that names its source, so the labels show which lookup was used. A
  // hero goes through two of them: id 7 gives language id 70, which gives "lang 70".
  ConfigTools::GetItemName = [](int32_t id) { return Str("item " + std::to_string(id)); };
  ConfigTools::GetNpcName = [](int32_t id) { return id * 10; };
  ConfigTools::GetLanguageValue = [](int32_t id) { return Str("lang " + std::to_string(id)); };
  FloatRewardText* panel = FloatRewardText::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(FloatRewardText::Instance(), panel);
  EXPECT_EQ(panel->GetTransform().GetLocalPosition(), (Platform::Engine::Vector3{0, 480, 0}));
  EXPECT_EQ(panel->canvasGroup->GetAlpha(), 0) << "the home map is shown";
  FloatRewardText::Show(FloatsReward(13, 1), "Item", 0);  // shielded
  FloatRewardText::Show(FloatsReward(5, 0), "Item", 0);
  FloatRewardText::Show(FloatsReward(7, 3), "Hero", 920000001);
  FloatRewardText::Show(FloatsReward(9, 2), "Buff", 0);
  // Item 13 never enters the queue, but a reward with Num 0 does; its line only hides the amount.
  EXPECT_EQ(FloatRewardText::showRewards.size(), 3u);
  std::vector<int> lineFrames;
  // An interval of 0.3 s is 9.6 frames, so a line comes on the tenth. Each wait starts afresh:
  // carrying the remainder over would bring the third line at 28.8, thus frame 29 and not 30.
  for (int frame = 1; frame <= 40; ++frame) {
    const size_t before = panel->items.size();
    w.Step();
    if (panel->items.size() > before) lineFrames.push_back(frame);
  }
  // 0.3 s is ten frames of 1/32 s.
  EXPECT_EQ(lineFrames, (std::vector<int>{10, 20, 30}));
  ASSERT_EQ(panel->items.size(), 3u);
  const Item_FloatRewardText& item = *panel->items[0];
  // The reward was shown with title id 0, which falls back to this language id; the hero line
  // below keeps the id it was given.
  EXPECT_EQ(item.title->GetText(), "lang 950110141");
  EXPECT_EQ(item.itemNname->GetText(), "item 5");
  EXPECT_FALSE(item.numValue->GetSceneObject().ActiveSelf()) << "no amount for Num 0";
  EXPECT_TRUE(item.iconTrans->GetSceneObject().ActiveSelf());
  const Item_FloatRewardText& hero = *panel->items[1];
  EXPECT_EQ(hero.title->GetText(), "lang 920000001");
  EXPECT_EQ(hero.itemNname->GetText(), "lang 70");
  // The reward's Num is 3, yet the amount is empty: hero and buff lines show none.
  EXPECT_EQ(hero.numValue->GetText(), "");
  EXPECT_FALSE(hero.iconTrans->GetSceneObject().ActiveSelf());
  const Item_FloatRewardText& buff = *panel->items[2];
  EXPECT_EQ(buff.numValue->GetText(), "");
  // The lines rise from the start point while the panel stays invisible.
  EXPECT_GT(hero.GetTransform().GetLocalPosition().y, 100);
  EXPECT_EQ(panel->canvasGroup->GetAlpha(), 0);
  // The port changes before the event is raised, so a listener that asks for the current map
  // already gets the stage.
  map->shown = MapTypeEnum::PlayerStage;
  GameEventManager::CallEvent("MapCurrentChanged", false, nullptr);
  w.Step(3);
  EXPECT_EQ(panel->canvasGroup->GetAlpha(), 1);
}

// --- scripts ---

TEST_F(FloatsTest, ScriptsQueueTipsAndReadTheQueue) {
  // The base and engine types are registered ahead of the floats types, and RegisterAll then puts
  // them all into the state.
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterUiFloatsLuaTypes(registry);
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(state.State());
  state.DoString("FloatText.Show(0, 'from a script', 1, 'Normal')", "floats test");
  // Showing a tip only queues it. The position stays 0 until the tip starts, 16 frames later,
  // because a literal text came first.
  EXPECT_EQ(state.ToText(state.DoString("return FloatManager.Instance.curShowNum", "floats test").at(0)), "0");
  EXPECT_EQ(FloatManager::Instance().cacheFloatTexts.size(), 1u);
  w.Step(16);
  ASSERT_EQ(Tips().size(), 1u);
  EXPECT_EQ(TextOf(*Tips()[0]), "from a script");
  EXPECT_EQ(state.ToText(state.DoString("return FloatManager.Instance.curShowNum", "floats test").at(0)), "1");
}

}  // namespace
