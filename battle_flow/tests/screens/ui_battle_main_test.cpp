// The battle head-up display over a real control: what the form's script
// gets, the skip countdown and button (a replay at once, otherwise after
// the wait and the server's result), where the clock goes, the speed
// button, the kill and endless-wave counters, the magic lamp, and the end
// of the battle, which opens the result screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle_flow/battle_play.h"
#include "battle_flow/screens/ui_battle_result.h"
#include "battle_flow/tests/screens/screen_world.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "game_utils/format_tools.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/transform.h"
#include "zone/data/spell_template.h"

namespace {

using BattleScreensTesting::NextBattleId;
using BattleScreensTesting::ScreenWorld;
using Platform::Engine::Handle;
using ResultType = GameModuleBattle::BattleResultType;
using Strings = std::vector<std::string>;

// A unit or spell wrapper as the screens see it through their port.
struct FakeUnit {
  // Compared with the owner of a spell to tell whose lamp spell it is.
  uint32_t id = 0;
  // 0 is the home side and 1 the visiting side, as the lamp tests use it.
  int32_t force = 0;
  bool lamp = false;
};
// Owner holds a unit's id. The display remembers objectId, while templateId decides whether the
// spell is a lamp spell at all.
struct FakeSpell {
  int32_t templateId = 0;
  uint32_t owner = 0;
  uint32_t objectId = 0;
  CommonLang::Ref<CommonAI::Zone::SpellTemplate> info;
};
template <class T, class F>
std::shared_ptr<T> Wrapper(F& fake) {
  // Points at the fake without owning it: the owner part is empty, so nothing is deleted. The fake
  // must outlive its use, and only the port's hooks may look inside, since the cast does not make
  // it a real T.
  return std::shared_ptr<T>(std::shared_ptr<void>(), reinterpret_cast<T*>(&fake));
}

// Replaces the texts, unit facts and spell facts the display asks for, and records skip events
// from the bus. The world's destructor clears the language and port hooks; this fixture clears its
// own listener and the function handler.
class UIBattleMainTest : public ::testing::Test {
 protected:
  UIBattleMainTest() {
    ConfigTools::GetLanguageValue = [](int32_t id) -> CommonLang::Str {
      switch (id) {
        case UI_BattleMain::LangSkipCountdown:
          return "wait {0}";
        case UI_BattleMain::LangSkipAvailable:
          return "skip";
        case UI_BattleMain::LangKillCount:
          return "kills {0}";
      }
      return {};
    };
    // Registered under a tag of its own, so it can be removed without touching the display's
    // listeners. It captures this and must go before the fixture does.
    GameEventManager::RegistEvent("OnBattleSkip", "ScreenTest",
                                  [this](const std::string&, const GameEventManager::EventArgs& args) {
                                    skipEvents.push_back((*args)[0].Signed());
                                  });
    BattleScreenWrapperPort::unitFacts = [](UnitDE& unit) {
      auto& fake = reinterpret_cast<FakeUnit&>(unit);
      return BattleScreenWrapperPort::UnitFacts{fake.id, fake.force, "unit"};
    };
    BattleScreenWrapperPort::unitHasSkill = [](UnitDE& unit, int32_t skill) {
      return skill == UI_BattleMain::LampSkillId && reinterpret_cast<FakeUnit&>(unit).lamp;
    };
    BattleScreenWrapperPort::spellFacts = [](SpellDE& spell) {
      auto& fake = reinterpret_cast<FakeSpell&>(spell);
      return BattleScreenWrapperPort::SpellFacts{fake.templateId, fake.owner, fake.objectId, fake.info};
    };
  }
  // Runs before the members are destroyed, so the listener is gone while skipEvents still exists.
  ~UIBattleMainTest() override {
    GameEventManager::UnRegistByTag("ScreenTest");
    DataTools::ClearIsFunctionOpenHandler();
  }

  std::unique_ptr<BattleControl> MakeControl(int32_t funcId) {
    auto control = std::make_unique<BattleControl>(funcId, NextBattleId(), 0, nullptr, 1, false);
    // 90 seconds is what the tests expect to read as 1:30.
    control->SetTotalTime(90);
    return control;
  }
  // Opens the display as a battle start does and runs ShowView as its
  // script does.
  Handle<UI_BattleMain> Open(BattleControl& control, bool showSkip, bool isReplay, bool isLocal = false) {
    // Opens the form, lets a frame build it, then calls ShowView by hand, because the recording
    // script only notes OnShow. The handle is empty if the form did not appear, so callers assert
    // it first.
    UI_BattleMain::ShowPanel(&control, "Title", showSkip, true, isReplay, isLocal);
    w.Step();
    Handle<UI_BattleMain> display = w.FormOf<UI_BattleMain>("UI_BattleMain");
    if (display) display->ShowView(&control, "Title", showSkip, true, isReplay);
    return display;
  }
  // InitListener, then the two seconds before the buttons answer.
  void Listen(UI_BattleMain& display) {
    display.SetLocalBattle(display.isLocalBattle);
    display.InitListener();
    // 2.1 s is 67 frames, just past the two seconds.
    w.StepSeconds(2.1f);
  }
  // A missing label reads differently from an empty one, so a failed lookup cannot pass as blank
  // text.
  static std::string TextOf(const Handle<LangText>& label) { return label ? label->GetText() : "<none>"; }
  static bool Clickable(const Handle<Platform::Engine::Button>& button) {
    // Reads whether the button's image takes pointer hits. This is separate from Press, which a
    // test can call even while the image takes none.
    return button->GetSceneObject().GetComponent<Platform::Engine::Image>()->GetRaycastTarget();
  }
  static std::string Titles(const UI_BattleMain& d) {
    return TextOf(d._timeTitleText) + "|" + TextOf(d._timeTitleText2);
  }

  ScreenWorld w;
  std::vector<int64_t> skipEvents;
};

// Opens the panel without ShowView, so the values come from ShowPanel alone. ShowBack differs from
// the other flags, so a mix-up with it would be noticed.
TEST_F(UIBattleMainTest, ShowPanelHandsTheSixValuesToTheFormScript) {
  auto control = MakeControl(1);
  UI_BattleMain::ShowPanel(control.get(), "Arena", true, false, true, true);
  w.Step();
  EXPECT_EQ(w.Log(), Strings{"UI_BattleMain.OnShow"});
  EXPECT_EQ(w.Eval("Shown[1].IsLocalBattle"), "true");
  EXPECT_EQ(w.Eval("type(Shown[1].BattleControl)"), "userdata");
  EXPECT_EQ(w.Eval("Shown[1].ShowTitle"), "Arena");
  EXPECT_EQ(w.Eval("tostring(Shown[1].ShowSkip) .. tostring(Shown[1].ShowBack) .. tostring(Shown[1].IsReplay)"),
            "truefalsetrue");
  Handle<UI_BattleMain> display = w.FormOf<UI_BattleMain>("UI_BattleMain");
  ASSERT_TRUE(display);
  // The display knows the battle is local before its script shows it.
  EXPECT_TRUE(display->isLocalBattle);
}

TEST_F(UIBattleMainTest, AReplayOffersTheSkipAtOnceAndEndsTheBattleWithoutABusEvent) {
  auto control = MakeControl(1);
  // Ending a battle opens the result screen only while a battle is on screen, so the host is told
  // which one it is.
  w.battleHost->CurrentShowBattle = control.get();
  Handle<UI_BattleMain> display = Open(*control, true, true);
  ASSERT_TRUE(display);
  // Drops the entry from opening the display, so the log below holds only what the skip caused.
  w.Log();
  EXPECT_EQ(Titles(*display), "skip|skip");
  EXPECT_TRUE(display->checkResult);
  EXPECT_TRUE(Clickable(display->_timeBtn));
  EXPECT_FALSE(Clickable(display->_timeBtn_Guide));

  Listen(*display);
  // The state is compared before and after, so the test asks for a change of pause without
  // assuming the starting value.
  const bool paused = control->Pause();
  EXPECT_TRUE(display->_timeBtn->Press());
  w.Step(4);
  EXPECT_TRUE(skipEvents.empty());
  EXPECT_NE(control->Pause(), paused);
  EXPECT_EQ(w.Log(), Strings{"UI_BattleResult.OnShow"});
  // Shown[2] is the second form to appear, here the result screen.
  EXPECT_EQ(w.Eval("Shown[2].IsSkipBattle"), "true");
  // Closing may leave the form in the tree but inactive, so either an empty handle or a disabled
  // display passes.
  EXPECT_FALSE(w.FormOf<UI_BattleMain>("UI_BattleMain") && w.FormOf<UI_BattleMain>("UI_BattleMain")->IsActiveAndEnabled());
}

TEST_F(UIBattleMainTest, TheSkipOpensAfterTheWaitOnceTheServerResultArrivesAndTheBusEndsTheBattle) {
  auto control = MakeControl(1);
  w.battleHost->CurrentShowBattle = control.get();
  auto record = std::make_shared<ClientBattleInfo>();
  auto values = std::make_shared<JJCClientBattleValue>();
  // The record and the test share this object, which lets the test play the server later by
  // setting receivedResult.
  record->battleValues = values;
  DataMain::ClientBattles->AppendRunningBattle(control->BattleID, record);
  Handle<UI_BattleMain> display = Open(*control, true, false);
  ASSERT_TRUE(display);
  // The first title still counts from the values before the wait is set.
  EXPECT_EQ(Titles(*display), "wait 0|wait 0");
  // With the skip on offer the clock uses the text beside the title, and the guide button with its
  // own text stays unused.
  EXPECT_EQ(TextOf(display->_timeValueText), "1:30");
  EXPECT_EQ(TextOf(display->_timeBtn_Txt), "");
  EXPECT_TRUE(display->_timeBtn->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(display->_timeBtn_Guide->GetSceneObject().ActiveSelf());
  Listen(*display);  // four clock passes: 3000 - 2000 ms left
  EXPECT_EQ(Titles(*display), "wait 1|wait 1");
  EXPECT_TRUE(display->_timeBtn->Press());  // not yet: nothing happens
  // In all 99 frames, about 3.09 s, have passed since listening began, so the 3000 ms wait is
  // over. The title changes, yet the button stays closed until the result arrives.
  w.StepSeconds(1.0f);
  EXPECT_EQ(Titles(*display), "skip|skip");
  EXPECT_FALSE(display->checkResult);  // the server has not answered
  EXPECT_FALSE(Clickable(display->_timeBtn));

  values->receivedResult = true;
  // The display notices the flag on its own as time passes; no call tells it.
  w.StepSeconds(0.5f);
  EXPECT_TRUE(display->checkResult);
  EXPECT_TRUE(Clickable(display->_timeBtn));
  display->_timeBtn->Press();
  w.Step(3);
  // Pressing only raises the event with the battle's id. The battle ends later, when the
  // confirmation comes back over the bus.
  EXPECT_EQ(skipEvents, std::vector<int64_t>{control->BattleID});
  w.Log();

  // The server's confirmation of another battle changes nothing; this
  // one's ends the battle as skipped.
  auto args = std::make_shared<CommonLang::Array<CommonLang::Dyn>>(1);
  (*args)[0] = CommonLang::Dyn(static_cast<int64_t>(control->BattleID + 1));
  GameEventManager::CallEvent(UI_BattleMain::SkipEventKey, false, args);
  w.Step(3);
  EXPECT_EQ(w.Log(), Strings{});
  (*args)[0] = CommonLang::Dyn(static_cast<int64_t>(control->BattleID));
  GameEventManager::CallEvent(UI_BattleMain::SkipEventKey, false, args);
  w.Step(3);
  EXPECT_EQ(w.Log(), Strings{"UI_BattleResult.OnShow"});
  EXPECT_EQ(w.Eval("Shown[2].IsSkipBattle"), "true");
}

TEST_F(UIBattleMainTest, WithoutTheSkipTheClockGoesToTheGuideButtonAndNoCountdownIsShown) {
  auto control = MakeControl(1);
  Handle<UI_BattleMain> display = Open(*control, false, false);
  ASSERT_TRUE(display);
  // Four seconds are longer than the 3000 ms wait, so a countdown started by mistake would have
  // shown itself.
  w.StepSeconds(4.0f);
  EXPECT_EQ(TextOf(display->_timeBtn_Txt), "1:30");
  EXPECT_EQ(TextOf(display->_timeValueText), "");
  EXPECT_EQ(Titles(*display), "|");
  EXPECT_TRUE(display->_timeBtn_Guide->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(display->_timeBtn->GetSceneObject().ActiveSelf());
  // 65 seconds also check the padding of the seconds: 1:05, not 1:5.
  control->SetTotalTime(65);
  w.StepSeconds(0.5f);
  EXPECT_EQ(TextOf(display->_timeBtn_Txt), "1:05");
}

// Presses step through the indices and wrap at the number of unlocked speeds: 0, 1, 0, 1 with two
// and 0, 1, 2, 0 with three. Either the script's hook or the open function unlocks the third.
TEST_F(UIBattleMainTest, TheSpeedButtonCyclesThroughTheUnlockedSpeeds) {
  struct Case {
    const char* what;
    int32_t battleSpeedHook;  // the script's speed setting
    bool speed4Open;          // function 4018
    std::vector<int32_t> cycle;
  };
  const Case cases[] = {
      {"two speeds", 0, false, {1, 0, 1}},
      {"hook unlocks the third", 4, false, {1, 2, 0}},
      {"function unlocks the third", 3, true, {1, 2, 0}},
  };
  // The configured 100, 150 and 200 are percentages, so index 1 gives a scale of 1.5.
  const float scales[] = {1.0f, 1.5f, 2.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigTools::GetBattleSpeed = [&c] { return c.battleSpeedHook; };
    DataTools::RegistIsFunctionOpenHandler([&c](int32_t id) { return c.speed4Open && id == UI_BattleMain::FuncSpeed4; });
    auto control = MakeControl(7);
    // The choice is stored per function. The first row ends at index 1, so without this the next
    // row would not start from 0.
    LocalDataManager::Instance->ChangeBattleSpeed(7, 0);
    Handle<UI_BattleMain> display = Open(*control, false, false);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->speedSelectIndex, 0);
    // The speed button answers only after the listeners are set and two seconds have passed.
    Listen(*display);
    for (int32_t expected : c.cycle) {
      display->_speedBtn->Press();
      EXPECT_EQ(display->speedSelectIndex, expected);
      // The label counts from one, so index 2 reads X3.
      EXPECT_EQ(TextOf(display->_speedBtnText), "X" + std::to_string(expected + 1));
      EXPECT_FLOAT_EQ(control->TimeScale(), scales[expected]);
      EXPECT_EQ(LocalDataManager::Instance->GetBattleSpeed(7), expected);
    }
    // The form is closed, with frames to finish, before this row's control is destroyed and the
    // next display opens.
    w.manager->CloseForm(UI_BattleMain::FormKey);
    w.Step(2);
  }
}

TEST_F(UIBattleMainTest, TheFirstSpeedIsTheStoredOneWithinRangeAndTheSecondForALocalBattle) {
  struct Case {
    int32_t stored;
    bool local;
    int32_t index;
    float timeScale;
  };
  // Three speeds exist, so a stored 2 is kept while 3 and -1 fall back to index 0. A local battle
  // ignores the stored 2 and takes index 1.
  const Case cases[] = {{2, false, 2, 2.0f}, {3, false, 0, 1.0f}, {-1, false, 0, 1.0f}, {2, true, 1, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.local ? " local" : ""));
    auto control = MakeControl(8);
    LocalDataManager::Instance->ChangeBattleSpeed(8, c.stored);
    Handle<UI_BattleMain> display = Open(*control, false, false, c.local);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->speedSelectIndex, c.index);
    EXPECT_EQ(display->timeScal, UI_BattleMain::speedValueList[static_cast<size_t>(c.index)]);
    EXPECT_FLOAT_EQ(control->TimeScale(), c.timeScale);
    w.manager->CloseForm(UI_BattleMain::FormKey);
    w.Step(2);
  }
}

// Checks that each counter appears for its own function and that an ordinary battle shows neither.
TEST_F(UIBattleMainTest, TheEndlessAndKillCountersFollowTheirFunctions) {
  struct Case {
    int32_t funcId;
    bool killGroupShown;
    std::string passText;
    std::string killText;
  };
  const Case cases[] = {
      {UI_BattleMain::FuncEndless, false, "11-25", ""},
      {UI_BattleMain::FuncKillCount, true, "", "kills 0"},
      {1, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funcId);
    auto control = MakeControl(c.funcId);
    auto wave = CommonLang::New<HalvoCommon::Formation>();
    wave->RoleView = CommonLang::New<HalvoCommon::HalvoRoleView>();
    // With 10 stored and the first formation fighting, the text shows 11, one above the stored
    // number, followed by the count 25.
    wave->RoleView->VIPLevel = 10;  // the first wave's number
    wave->RoleView->ServerID = 25;  // the wave count
    control->RightFormations = CommonLang::New<BattleControl::FormationList>();
    control->RightFormations->Add(wave);
    control->BattlePlay = BattlePlay::Create(0, "Counters");  // the first visiting formation fights
    Handle<UI_BattleMain> display = Open(*control, false, false);
    ASSERT_TRUE(display);
    // The counters are filled as the clock passes, not when the display opens, so some frames must
    // run first.
    w.StepSeconds(0.5f);
    EXPECT_EQ(display->homeKillCountTrans->GetSceneObject().ActiveSelf(), c.killGroupShown);
    EXPECT_EQ(TextOf(display->homePassText), c.passText);
    EXPECT_EQ(TextOf(display->homeKillCountTxt), c.killText);
    w.manager->CloseForm(UI_BattleMain::FormKey);
    w.Step(2);
  }
}

// Needs no world, as the calculation is static. The fill is the elapsed share of the current
// interval: 12500 is 2500 into the second one, so 0.25. The seconds are the whole seconds left
// plus one, 7500 ms giving 7 + 1 = 8. A later hit falling exactly on time gives 0, and so does an
// interval of 0.
TEST(UIBattleMainLampTest, TheCoolDownFillsTheMaskAndCountsTheSecondsToTheNextHit) {
  struct Case {
    int32_t pass;
    int32_t interval;
    float fill;
    int64_t seconds;
  };
  const Case cases[] = {
      {0, 10000, 0.0f, 11},      // before the first hit: the whole interval, plus one
      {2500, 10000, 0.25f, 8},   // 7.5 s left
      {10000, 10000, 0.0f, 0},   // exactly on a later hit
      {12500, 10000, 0.25f, 8},  // within the second interval
      {19999, 10000, 0.9999f, 1},
      {5000, 0, 0.0f, 0},  // a lamp spell that never hits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pass) + "/" + std::to_string(c.interval));
    const UI_BattleMain::LampCoolDown cd = UI_BattleMain::LampCoolDownOf(c.pass, c.interval);
    EXPECT_FLOAT_EQ(cd.fill, c.fill);
    EXPECT_EQ(cd.seconds, c.seconds);
  }
}

TEST_F(UIBattleMainTest, TheLampFollowsTheHomeLampUnitAndItsSpellInLampBattles) {
  auto control = MakeControl(UI_BattleMain::FuncLamp);
  Handle<UI_BattleMain> display = Open(*control, false, false);
  ASSERT_TRUE(display);
  EXPECT_FALSE(display->lampTrans->GetSceneObject().ActiveSelf());

  // One unit without the lamp, two home units with it and one visiting unit with it. The first
  // home lamp unit to enter is kept, so 6 is expected and not 7.
  FakeUnit plain{5, 0, false}, home{6, 0, true}, secondHome{7, 0, true}, visit{9, 1, true};
  for (FakeUnit* unit : {&plain, &home, &secondHome, &visit})
    control->HandlerOnEnterRenderUnit(Wrapper<UnitDE>(*unit));
  EXPECT_EQ(display->homeHasLampSkillUnitID, 6u);
  EXPECT_EQ(display->visitHasLampSkillUnitID, 9u);
  // No lamp effect hook: the lamp group stays hidden.
  EXPECT_FALSE(display->lampTrans->GetSceneObject().ActiveSelf());

  auto lampTemplate = CommonLang::New<CommonAI::Zone::SpellTemplate>();
  lampTemplate->HitIntervalMS = 10000;
  // Belongs to the home lamp unit but has another template, so it must not be taken for the lamp
  // spell.
  FakeSpell other{UI_BattleMain::LampSpellId - 1, 6, 40, lampTemplate};
  FakeSpell homeSpell{UI_BattleMain::LampSpellId, 6, 41, lampTemplate};
  FakeSpell visitSpell{UI_BattleMain::LampSpellId, 9, 42, lampTemplate};
  for (FakeSpell* spell : {&other, &homeSpell, &visitSpell}) control->HandlerOnEnterRenderSpell(Wrapper<SpellDE>(*spell));
  // The remembered id is the spell's object id, assigned to a side by matching its owner with the
  // lamp unit of that side.
  EXPECT_EQ(display->homeLampSpellId, 41u);
  EXPECT_EQ(display->visitLampSpellId, 42u);

  w.StepSeconds(0.5f);  // no zone spell has run yet
  EXPECT_EQ(display->timeTxt_lamp->GetText(), FormatTools::SetCountdown_1(11));
  EXPECT_FLOAT_EQ(display->lampSkillMask->GetFillAmount(), 0.0f);
}

// The lamp effect comes from the script's hook, asked once for the home
// lamp unit with the lamp skill and the lamp group; none keeps it hidden.
TEST_F(UIBattleMainTest, TheHomeLampUnitAsksTheScriptsLampEffectHook) {
  auto control = MakeControl(UI_BattleMain::FuncLamp);
  Handle<UI_BattleMain> display = Open(*control, false, false);
  ASSERT_TRUE(display);
  // The script sets the hook through the bound BattleMain type. It notes the skill and whether a
  // parent came along, then returns nil to stand for no effect.
  w.lua->DoString(R"(
    Lamps = {}
    BattleMain.CreateLampEffectCompBySkillId = function(skillId, parent)
      Lamps[#Lamps + 1] = skillId .. " " .. tostring(parent ~= nil)
      return nil
    end
  )");
  FakeUnit visit{9, 1, true}, home{6, 0, true}, secondHome{7, 0, true};
  // The visiting unit enters first and must not trigger the hook. The second home unit enters
  // after the place is taken, so a single entry is expected.
  for (FakeUnit* unit : {&visit, &home, &secondHome}) control->HandlerOnEnterRenderUnit(Wrapper<UnitDE>(*unit));
  EXPECT_EQ(w.Eval("table.concat(Lamps, ', ')"), std::to_string(UI_BattleMain::LampSkillId) + " true");
  EXPECT_EQ(display->homeHasLampSkillUnitID, 6u);
  EXPECT_FALSE(display->lampTrans->GetSceneObject().ActiveSelf());
}

// The unit does have the lamp skill, so it is the battle's function alone that keeps it from being
// chosen.
TEST_F(UIBattleMainTest, OutsideLampBattlesNoUnitBecomesTheLampUnit) {
  auto control = MakeControl(1);
  Handle<UI_BattleMain> display = Open(*control, false, false);
  ASSERT_TRUE(display);
  FakeUnit home{6, 0, true};
  control->HandlerOnEnterRenderUnit(Wrapper<UnitDE>(home));
  EXPECT_FALSE(display->HomeHasLampSkill());
}

TEST_F(UIBattleMainTest, TheBattleEndClosesTheDisplayOnlyWhileABattleIsShown) {
  auto control = MakeControl(1);
  Handle<UI_BattleMain> display = Open(*control, false, false);
  ASSERT_TRUE(display);
  w.Log();
  // CurrentShowBattle is not set yet, so the call must leave the display open and show no result.
  display->OnBattleOver();  // no battle on screen
  w.Step(2);
  EXPECT_EQ(w.Log(), Strings{});
  EXPECT_TRUE(display->IsActiveAndEnabled());

  w.battleHost->CurrentShowBattle = control.get();
  display->OnBattleOver();
  w.Step(2);
  EXPECT_EQ(w.Log(), Strings{"UI_BattleResult.OnShow"});
  // A battle that ran to its end reports false here, unlike the two skip tests.
  EXPECT_EQ(w.Eval("Shown[2].IsSkipBattle"), "false");
  EXPECT_FALSE(display && display->IsActiveAndEnabled());
  // The skip confirmation is no longer heard.
  auto args = std::make_shared<CommonLang::Array<CommonLang::Dyn>>(1);
  (*args)[0] = CommonLang::Dyn(static_cast<int64_t>(control->BattleID));
  // Uses this battle's own id, so the id check cannot be the reason for the silence; the listener
  // itself must be gone.
  GameEventManager::CallEvent(UI_BattleMain::SkipEventKey, false, args);
  w.Step(3);
  EXPECT_EQ(w.Log(), Strings{});
}

TEST_F(UIBattleMainTest, ADisplayOutlivingItsBattleReadsAsHavingNone) {
  auto control = MakeControl(1);
  Handle<UI_BattleMain> display = Open(*control, true, true);
  ASSERT_TRUE(display);
  // Destroys the battle while the display is open. Control must then give null, and the clock,
  // speed and skip calls below must each cope with that.
  control.reset();
  EXPECT_EQ(display->Control(), nullptr);
  w.StepSeconds(1.0f);  // the clock passes on without a battle
  display->OnClickSpeed();
  display->DoSkipBattle();  // no battle on screen: nothing opens
  w.Step(2);
  EXPECT_TRUE(display->IsActiveAndEnabled());
}

}  // namespace
