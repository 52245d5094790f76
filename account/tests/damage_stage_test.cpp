// The floating damage widget: numbers and words pick their sorting order,
// widget and colour, play one of six fly animations from the random source
// given, and hide 1 s after the last show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/account_components.h"
#include "account/damage_stage.h"
#include "config/lang_text.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/render_components.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

namespace Engine = Platform::Engine;

// Stands in for a word widget and keeps what the stage told it. Text and style are joined as
// "Dodge/1" so that one comparison covers both.
class DsFlyWord final : public IDamageFlyWord {
 public:
  void SetWord(const CommonLang::Str& content, int32_t style, const Engine::Color& color) override {
    words.push_back(content.str() + "/" + std::to_string(style));
    lastColor = color;
  }
  void SetShown(bool value) override { shown = value; }
  std::vector<std::string> words;
  Engine::Color lastColor{};
  bool shown = false;
};

// Builds a damage stage by hand on a real runtime, with recording widgets and a scripted random
// source, and moves time forward in fixed frames.
class DamageStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types have to be registered before the AddComponent calls below.
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    LangText::RegisterType(runtime.Registry());
    RegisterAccountComponents(runtime.Registry());
    const Engine::Handle<Engine::SceneObject> object = runtime.CreateUIObject("Damage");
    stage = object->AddComponent<DamageStage>();
    stage->Canvas = object->AddComponent<Engine::Canvas>();
    stage->animator = object->AddComponent<Engine::Animator>();
    stage->numTxt = runtime.CreateUIObject("Num", &object->GetTransform())->AddComponent<LangText>();
    stage->BaseTextWord = base;
    stage->UpTextWord = up;
    stage->DownTextWord = down;
    stage->SetDamageSpriteAsset(CommonLang::Str("DamageNum"));
    // Notes the range asked for and then deals the draws in turn, starting over at the end. The
    // push comes first, so size minus one is the index of this request: the first gets 0, the
    // second 3, the third 5.
    stage->SetRandomSource([this](int32_t min, int32_t max) {
      asked.push_back({min, max});
      return draws[(asked.size() - 1) % draws.size()];
    });
    // One frame passes before the test starts, so the stage is shown on a runtime that is already
    // running.
    runtime.Step(kFrame);
  }
  // Steps whole frames until the time is covered. A frame of 1/32 s is exact in binary, so 0.5 s
  // is 16 steps, while 1.1 s rounds up to 36 steps, or 1.125 s. The small tolerance keeps rounding
  // from adding a frame.
  void Seconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) runtime.Step(kFrame);
  }
  bool Shown() const { return stage->GetSceneObject().ActiveSelf(); }

  static constexpr float kFrame = 1.0f / 32;
  Engine::Runtime runtime;
  Engine::Handle<DamageStage> stage;
  std::shared_ptr<DsFlyWord> base = std::make_shared<DsFlyWord>();
  std::shared_ptr<DsFlyWord> up = std::make_shared<DsFlyWord>();
  std::shared_ptr<DsFlyWord> down = std::make_shared<DsFlyWord>();
  std::vector<std::pair<int32_t, int32_t>> asked;
  std::vector<int32_t> draws{0, 3, 5};
};

TEST_F(DamageStageTest, ANumberShowsAgainBeforeItsHideAndHidesASecondAfterTheLastShow) {
  // The shows come at 0 s and 0.5 s, so the stage must still be visible at 1.25 s, past the first
  // show's end at 1 s, and be gone at 1.75 s, past the second's at 1.5 s.
  stage->ShowDamage(120);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(stage->Canvas->GetSortingOrder(), DamageStage::numOrder);
  EXPECT_EQ(stage->animator->GetLastPlayedState(), "DamageFly");
  EXPECT_EQ(stage->numTxt->GetFontSize(), 40);
  Seconds(0.5f);
  stage->ShowDamage(-7);
  // Draw 0 plays the bare state name; draw 3 adds a suffix that includes its leading space.
  EXPECT_EQ(stage->animator->GetLastPlayedState(), "DamageFly 3");
  EXPECT_EQ(stage->flyName, " 3");
  Seconds(0.75f);
  EXPECT_TRUE(Shown()) << "the first show's hide was cancelled";
  Seconds(0.5f);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(stage->HidePending());
  EXPECT_EQ(stage->numTxt->GetFontSize(), 30);
  // The upper bound is exclusive: 0 to 6 means the six draws 0 to 5, one request for each show.
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 6}, {0, 6}}));
}

TEST_F(DamageStageTest, AWordTakesTheWidgetOfItsStyleAndTheColourOfItsSide) {
  // The style picks the widget and the force picks the colour: 0 gives the left colour, 1 and 2
  // the right one. Each widget appears in one row only, so it holds exactly one word when checked.
  const struct {
    int32_t style;
    int32_t force;
    DsFlyWord* widget;
    Engine::Color color;
  } cases[] = {
      {DamageStage::Up, 1, up.get(), DamageStage::ColorRight},
      {DamageStage::Down, 0, down.get(), DamageStage::ColorLeft},
      {DamageStage::Base, 2, base.get(), DamageStage::ColorRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    stage->ShowFlyWord(CommonLang::Str("Dodge"), c.style, c.force);
    EXPECT_EQ(stage->Canvas->GetSortingOrder(), DamageStage::TextOrder);
    EXPECT_FALSE(stage->numTxt->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(c.widget->shown);
    ASSERT_EQ(c.widget->words.size(), 1u);
    EXPECT_EQ(c.widget->words[0], "Dodge/" + std::to_string(c.style));
    EXPECT_EQ(c.widget->lastColor.r, c.color.r);
    EXPECT_EQ(c.widget->lastColor.g, c.color.g);
    // Release drops the pending hide without hiding, so the stage is hidden by hand before the
    // next row.
    stage->Release();
    EXPECT_FALSE(stage->HidePending());
    stage->Hide();
    EXPECT_FALSE(c.widget->shown);
  }
  // Without its widget a word shows nothing, and still hides in time.
  stage->UpTextWord = nullptr;
  stage->ShowFlyWord(CommonLang::Str("Miss"), DamageStage::Up, 0);
  Seconds(1.1f);
  EXPECT_FALSE(Shown());
}

}  // namespace
