// A floating word's one-shot play: finishing with and without a finish
// action, being disabled while playing, playing under an inactive parent,
// stopping, clearing the action, and its text helpers.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "battle_view/fly_word_object.h"
#include "battle_view/fly_words.h"
#include "battle_view/tests/bars/bar_world.h"
#include "config/lang_text.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Animator;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// One call of the finish action, kept so that a test can check how often it ran and with what. The
// object pointer may outlive its word and is only compared, not followed.
struct Report {
  FlyWordObject* object;
  bool isAlive;
};

class FlyWordObjectTest : public BarTesting::BarWorld {
 protected:
  // A word under "Layer" whose animator plays "Fly" (0.25 s) then "Idle".
  Handle<FlyWordObject> MakeWord() {
    // All words of a test share one layer, which lets a test switch off the parent without
    // touching the word.
    if (!layer) layer = runtime.CreateObject("Layer");
    const Handle<SceneObject> object = runtime.CreateUIObject("Word", &layer->GetTransform());
    const Handle<Animator> animator = object->AddComponent<Animator>();
    // The first state added is the one the animator starts in, and so the one whose hash the word
    // keeps. Its 0.25 s last 8 steps of 1/32 s.
    animator->AddState("Fly", 0.25f);
    animator->AddState("Idle", 1);
    object->AddComponent<LangText>();
    // The word comes last because it picks up the animator and the text from its object when it is
    // created.
    return object->AddComponent<FlyWordObject>();
  }
  void Listen(FlyWordObject& word) {
    word.SetPlayFinishedAction([this](FlyWordObject* o, bool isAlive) { reports.push_back({o, isAlive}); });
  }

  Handle<SceneObject> layer;
  std::vector<Report> reports;
};

TEST_F(FlyWordObjectTest, CreationKeepsTheFirstStateAndSwitchesTheAnimatorOff) {
  const Handle<FlyWordObject> word = MakeWord();
  EXPECT_EQ(word->AnimationName, word->animator->GetCurrentAnimatorStateInfo(0).fullPathHash);
  EXPECT_NE(word->AnimationName, 0);
  EXPECT_FALSE(word->animator->IsEnabled());
  EXPECT_TRUE(word->Text);
  EXPECT_EQ(word->Name(), "Word");
}

TEST_F(FlyWordObjectTest, FinishedPlayReportsAliveOrDestroysWithoutAnAction) {
  for (const bool withAction : {true, false}) {
    reports.clear();
    const Handle<FlyWordObject> word = MakeWord();
    if (withAction) Listen(*word);
    // A copy of the handle, taken before the play can destroy the word.
    const Handle<Animator> animator = word->animator;
    word->Play();
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_EQ(animator->PlayCount(), 1);
    Step(4);  // 0.125 s: half way
    EXPECT_TRUE(reports.empty());
    // Nine steps in all make 0.28 s, just past the 0.25 s of the state.
    Step(5);
    if (withAction) {
      EXPECT_FALSE(animator->IsEnabled());
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0].object, word.Get());
      EXPECT_TRUE(reports[0].isAlive);
      EXPECT_TRUE(word) << "an object reported alive stays for reuse";
    } else {
      EXPECT_FALSE(word) << "without an action the object goes";
    }
  }
}

TEST_F(FlyWordObjectTest, DisabledWhilePlayingIsDestroyedAndReportsNotAlive) {
  const Handle<FlyWordObject> word = MakeWord();
  Listen(*word);
  word->Play();
  Step(2);
  word->SetEnabled(false);
  // The report comes during the disabling itself, while the object only goes with the next step.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].isAlive);
  Step();
  EXPECT_FALSE(word);
}

// Being disabled destroys a word only during a play; an idle one, such as a word kept for reuse,
// survives it and reports nothing.
TEST_F(FlyWordObjectTest, DisablingAnIdleWordChangesNothing) {
  const Handle<FlyWordObject> word = MakeWord();
  Listen(*word);
  word->SetEnabled(false);
  Step();
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(word);
}

TEST_F(FlyWordObjectTest, PlayUnderAnInactiveParentFinishesAtOnceWithoutPlaying) {
  const Handle<FlyWordObject> word = MakeWord();
  Listen(*word);
  layer->SetActive(false);
  word->Play();
  // An animator can't run under an inactive parent, so waiting for its end would never finish the
  // word. It reports at once instead, as alive and reusable.
  EXPECT_EQ(word->animator->PlayCount(), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].isAlive);
}

TEST_F(FlyWordObjectTest, StopFinishesAndClearForgetsTheAction) {
  const Handle<FlyWordObject> word = MakeWord();
  Listen(*word);
  word->Play();
  word->Stop();
  EXPECT_FALSE(word->animator->IsEnabled());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].isAlive);

  word->Clear();
  word->Play();
  // Ten steps are 0.31 s, enough for the second play to end. The report count stays at the one
  // from Stop.
  Step(10);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_FALSE(word) << "with the action forgotten the finish destroys it";
}

TEST_F(FlyWordObjectTest, ThrowingFinishActionIsLogged) {
  const Handle<FlyWordObject> word = MakeWord();
  word->SetPlayFinishedAction([](FlyWordObject*, bool) { throw std::runtime_error("pool full"); });
  Platform::Engine::LogCapture log;
  word->Stop();
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines().back().find("pool full"), std::string::npos);
  // The exception stays inside Stop, and the word isn't destroyed although its action failed.
  EXPECT_TRUE(word);
}

TEST_F(FlyWordObjectTest, NumberTextUsesTheDigitKeyAndSignsPositives) {
  const Handle<FlyWordObject> word = MakeWord();
  word->SetNumText(12);
  EXPECT_EQ(word->Text->GetText(), "") << "no key, no digits";
  // Digits need both the loaded font and a key; the empty text above was set with neither.
  usedRes->LoadNumSpriteAsset();
  word->picNumKey = CommonLang::Str("A");
  struct Case {
    int64_t num;
    const char* text;
  };
  // Digit d is sprite d + 2, after "+" at 0 and "-" at 1, so 12 gives 0, 3, 4 and -3 gives 1, 5.
  // Zero takes no sign. The last number is beyond 32 bits and shows that nothing is cut off on the
  // way.
  const Case cases[] = {{12, "<sprite=0><sprite=3><sprite=4>"},
                        {-3, "<sprite=1><sprite=5>"},
                        {0, "<sprite=2>"},
                        {5000000000, "<sprite=0><sprite=7><sprite=2><sprite=2><sprite=2><sprite=2><sprite=2>"
                                     "<sprite=2><sprite=2><sprite=2><sprite=2>"}};
  for (const Case& c : cases) {
    word->SetNumText(c.num);
    EXPECT_EQ(word->Text->GetText(), c.text) << c.num;
  }
  word->SetTextInfo(CommonLang::Str("Miss"));
  EXPECT_EQ(word->Text->GetText(), "Miss");
  word->SetTextColor(Platform::Engine::Color{1, 0, 0, 1});
  EXPECT_EQ(word->Text->GetColor(), (Platform::Engine::Color{1, 0, 0, 1}));
}

TEST_F(FlyWordObjectTest, StyledTextsSetStyleTextAndColourAlike) {
  // The tag carries only a type, so the same checks run for both word classes without an instance
  // of either being passed in.
  const auto set = [&](auto tag) {
    using Word = typename decltype(tag)::type;
    const Handle<SceneObject> object = runtime.CreateUIObject("Styled");
    object->AddComponent<LangText>();
    const Handle<Word> word = object->AddComponent<Word>();
    // Everything below goes through the interface, since that is what the two classes have to do
    // alike.
    IFlyTextWord& face = *word;
    face.SetWord(FlyTextStyle::Down, CommonLang::Str("Stun"), 1, 0.5f, 0, 1);
    EXPECT_EQ(face.Style(), FlyTextStyle::Down);
    EXPECT_EQ(face.LangText()->GetText(), "Stun");
    EXPECT_EQ(face.LangText()->GetColor(), (Platform::Engine::Color{1, 0.5f, 0, 1}));
  };
  set(std::type_identity<FlyBaseTextWord>{});
  set(std::type_identity<FlyUDTextWord>{});
}

}  // namespace
