// Effect animations: the kind the effect-type hook picks, load errors,
// the effect's sound through the view, pause and time scale, the animator
// kind's sorting orders and plays, life and hand-back to the pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle_flow/game_module_battle_lua_types.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/spell_effect_line_animation.h"
#include "battle_view/spell_effect_particel_animation.h"
#include "battle_view/tests/effects/anim/effect_anim_fixture.h"
#include "game_utils/fun.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/renderer.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace EffectAnimTesting {
namespace {

using Platform::Engine::Animator;
using Platform::Engine::LogCapture;
using Platform::Engine::Renderer;

// Works on one world per test and checks both the animations' state and the engine log. Animations
// are not updated by the world's frames: a test that needs their reaction to a passed frame calls
// Update or UpdateAnimation itself.
class SpellEffectAnimationTest : public ::testing::Test {
 protected:
  bool Logged(const std::string& line) const {
    const auto lines = log.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // True iff a line of `type` ("Error", ...) holds `text`.
  bool LoggedWith(const std::string& type, const std::string& text) const {
    const auto lines = log.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(type + ": ") && line.find(text) != std::string::npos;
    });
  }
  // Frames until `done` holds, at most `limit`.
  template <class Done>
  int FramesUntil(Done done, int limit = 40) {
    // Checks after the step, so the count starts at 1 and a result above 0 means success; -1 means
    // the limit ran out.
    for (int i = 1; i <= limit; ++i) {
      w.Step();
      if (done()) return i;
    }
    return -1;
  }

  LogCapture log;
  EffectAnimWorld w;
};

// A type of -1 means no effect and gives null, while 0 and 1 both give the animator kind, 2 gives
// particles and 3 a line.
TEST_F(SpellEffectAnimationTest, TheHookPicksTheKind) {
  struct Case {
    int32_t hook;
    std::string file;
    std::optional<EffectAnimationTypeEnum> kind;
  };
  const std::vector<Case> cases{{-1, "F_anim", std::nullopt},
                                {0, "F_anim", EffectAnimationTypeEnum::Animator},
                                {1, "F_anim", EffectAnimationTypeEnum::Animator},
                                {2, "F_ps", EffectAnimationTypeEnum::Particels},
                                {3, "F_line", EffectAnimationTypeEnum::Line}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    // Overrides the type that Serve stored; the hook is asked on each load, so F_anim can answer
    // -1, 0 and 1 in turn.
    w.files.types[c.file] = c.hook;
    const auto animation = w.Load(c.file);
    if (!c.kind) {
      EXPECT_EQ(animation, nullptr);
      continue;
    }
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->Type(), *c.kind);
    EXPECT_EQ(animation->fileName, c.file);
    EXPECT_EQ(animation->instanceId, animation->effectComp.InstanceId());
    ASSERT_TRUE(animation->Object());
    EXPECT_EQ(animation->Object()->GetTransform().GetParent().Get(), w.view->TransUnits.Get());
    EXPECT_TRUE(animation->RenderObject());
    // A line becomes valid only with its link record.
    EXPECT_EQ(animation->IsValid, *c.kind != EffectAnimationTypeEnum::Line);
  }
}

// Scripts install the hook as GameModuleBattle.GetSpellEffectTypeFunc; the
// loader asks it the effect file's kind and builds that kind.
TEST_F(SpellEffectAnimationTest, AScriptsHookPicksTheKind) {
  w.files.Particels("F_ps");
  Platform::Lua::LuaTypeRegistry registry;
  RegisterGameModuleBattleLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  // The script notes each name it is asked for, so the joined text at the end proves one question
  // per load, in load order; -1 for the unknown file makes that load null.
  lua.DoString(R"(
    asked = {}
    GameModuleBattle.GetSpellEffectTypeFunc = function(fileName)
      asked[#asked + 1] = fileName
      return fileName == "F_ps" and 2 or -1
    end
  )",
               "effect type hook");
  const auto particels = w.Load("F_ps");
  ASSERT_NE(particels, nullptr);
  EXPECT_EQ(particels->Type(), EffectAnimationTypeEnum::Particels);
  EXPECT_EQ(w.Load("F_none"), nullptr);
  EXPECT_EQ(lua.ToText(lua.DoString("return table.concat(asked, ' ')", "effect type hook").at(0)), "F_ps F_none");
}

TEST_F(SpellEffectAnimationTest, WithoutHookOrPoolNothingLoads) {
  GameModuleBattle::GetSpellEffectTypeFunc = nullptr;
  EXPECT_EQ(w.Load("F_anim"), nullptr);
  // Puts a working hook back first, so the second null can come only from the missing pool.
  // Neither case logs a line, unlike an instance that lacks a component.
  GameModuleBattle::GetSpellEffectTypeFunc = [](const CommonLang::Str&) { return 1; };
  ClientBattleEffectPool::ResetForTests();
  EXPECT_EQ(w.Load("F_anim"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpellEffectAnimationTest, AnInstanceLackingWhatItsKindNeedsIsAnErrorAndGoesBack) {
  Fun::NoticeLv = 0;
  for (const int32_t hook : {0, 2, 3}) {
    SCOPED_TRACE(hook);
    const std::string file = "F_bare_" + std::to_string(hook);
    Serve(w.files, file, hook, Node(file, {}));
    log.Clear();
    EXPECT_EQ(w.Load(file), nullptr);
    EXPECT_TRUE(LoggedWith("Error", "LoadSpellAnimation Error fileName = " + file));
    // Animator and line kinds meet the missing renderer first (an error-level line).
    EXPECT_EQ(LoggedWith("Log", "ERR: Renderer = null " + file), hook != 2);
    const std::vector<int32_t>* listed = w.pool->ResObjKey.Find(file);
    EXPECT_TRUE(listed == nullptr || listed->empty()) << "the instance goes back";
  }
  // The level is shared, so it is set again for the tests that follow. The loop above uses only
  // EXPECT, since a failing ASSERT would return before this line.
  Fun::NoticeLv = 4;
}

// audioInstanceId is 0 while the animation holds no sound; a nonzero id makes a second Play leave
// the running sound alone, and DisposeAudio sets it back to 0 so that the next Play starts a new
// one.
TEST_F(SpellEffectAnimationTest, PlayStartsTheSoundOnceUntilItIsDisposed) {
  const auto animation = w.Load("F_anim");
  ASSERT_NE(animation, nullptr);
  animation->soundPath = "Audio/Battle/whoosh";
  animation->isLoop = true;
  animation->Object()->SetActive(false);
  animation->Play();
  EXPECT_TRUE(animation->Object()->ActiveInHierarchy());
  const int32_t first = animation->audioInstanceId;
  ASSERT_NE(first, 0);
  ASSERT_NE(w.SourceOf(first), nullptr);
  EXPECT_TRUE(w.SourceOf(first)->GetLoop());
  animation->Play();
  EXPECT_EQ(animation->audioInstanceId, first);
  EXPECT_EQ(w.view->allPlayingAudio, (std::vector<int32_t>{first}));

  animation->DisposeAudio();
  EXPECT_EQ(animation->audioInstanceId, 0);
  EXPECT_TRUE(w.view->allPlayingAudio.empty()) << "stopped through the view";
  animation->Play();
  EXPECT_NE(animation->audioInstanceId, 0);
  EXPECT_EQ(w.view->allPlayingAudio.size(), 1u);
}

// Ids belong to reused sources, so an animation that kept the id of an ended sound could later
// stop a sound of another one. The test forces that reuse and then disposes the first animation's
// sound.
TEST_F(SpellEffectAnimationTest, ASoundThatEndsByItselfIsForgottenSoItsIdNeverStopsAnother) {
  BattleAudioComp::allUsedAudioClip["Audio/Battle/blip"] = std::make_shared<Platform::Engine::AudioClip>("blip", 0.05f);
  const auto first = w.Load("F_anim");
  const auto second = w.Load("F_single");
  ASSERT_TRUE(first && second);
  first->soundPath = "Audio/Battle/blip";
  first->Play();
  const int32_t id = first->audioInstanceId;
  ASSERT_NE(id, 0);
  // Four frames outlast the 0.05 s clip; the id goes back to 0 once OnUpdate has found the source
  // finished.
  w.Step(4);
  w.audio->OnUpdate();  // the view's step notices the end
  EXPECT_EQ(first->audioInstanceId, 0);

  // Other sounds until the freed source serves one of them.
  second->soundPath = "Audio/Battle/whoosh";
  // Each pass frees the source of second, lets a looped filler occupy one and plays second again,
  // so it moves on to another source until it holds the old id; the check below fails if 8 passes
  // are not enough.
  for (int i = 0; i < 8 && second->audioInstanceId != id; ++i) {
    second->DisposeAudio();
    w.audio->PlayBattleAudio("Audio/Battle/whoosh", true, 1, nullptr, nullptr);  // keeps a source busy
    second->Play();
  }
  ASSERT_EQ(second->audioInstanceId, id);
  first->DisposeAudio();
  ASSERT_NE(w.SourceOf(id), nullptr);
  EXPECT_TRUE(w.SourceOf(id)->IsPlaying());
}

// Follows one speed through the states: 2 while running, 0 while paused, still 0 when 1.5 is set
// during the pause, then 1.5 on resume rather than the earlier 2.
TEST_F(SpellEffectAnimationTest, PauseHoldsAnimatorAndSoundAndResumesAtTheLastTimeScale) {
  const auto animation = w.Load<SpellEffectAnimatorAnimation>("F_anim");
  ASSERT_NE(animation, nullptr);
  animation->soundPath = "Audio/Battle/whoosh";
  animation->Play();
  Platform::Engine::AudioSource* sound = w.SourceOf(animation->audioInstanceId);
  ASSERT_NE(sound, nullptr);
  animation->SetTimeScale(2);
  EXPECT_FLOAT_EQ(animation->animator->GetSpeed(), 2);
  EXPECT_FLOAT_EQ(sound->GetPitch(), 2);

  animation->Pause(true);
  EXPECT_TRUE(animation->IsPause());
  EXPECT_FLOAT_EQ(animation->animator->GetSpeed(), 0);
  EXPECT_FALSE(sound->IsPlaying());
  animation->SetTimeScale(1.5f);  // remembered, not applied while paused
  EXPECT_FLOAT_EQ(animation->animator->GetSpeed(), 0);

  animation->Pause(false);
  EXPECT_FLOAT_EQ(animation->animator->GetSpeed(), 1.5f);
  EXPECT_TRUE(sound->IsPlaying());
}

// With two renderers the given order is added to each recorded one: 40 over {3, 5} gives 43 and
// 45, so their layering stays. With a single renderer the order is taken as it is: 40, not 43,
// although {3} was recorded.
TEST_F(SpellEffectAnimationTest, SortingOrdersKeepTheOffsetsOfSeveralRenderers) {
  const auto several = w.Load<SpellEffectAnimatorAnimation>("F_anim");
  const auto single = w.Load<SpellEffectAnimatorAnimation>("F_single");
  ASSERT_TRUE(several && single);
  const auto renderers = several->Object()->GetComponentsInChildren<Renderer>(true);
  ASSERT_EQ(renderers.size(), 2u);
  renderers[0]->SetSortingOrder(3);
  renderers[1]->SetSortingOrder(5);
  // Records the orders anew; those taken at load time predate the 3 and 5 set above.
  several->SetRenderer(several->renderer);
  EXPECT_EQ(several->baseOrders, (std::vector<int32_t>{3, 5}));
  several->SetSortingOrder(40);
  several->SetSortingOrder(40);  // from the recorded offsets, not adding up
  EXPECT_EQ(renderers[0]->GetSortingOrder(), 43);
  EXPECT_EQ(renderers[1]->GetSortingOrder(), 45);

  single->renderer->SetSortingOrder(3);
  single->SetRenderer(single->renderer);
  EXPECT_EQ(single->baseOrders, (std::vector<int32_t>{3}));
  single->SetSortingOrder(40);
  EXPECT_EQ(single->renderer->GetSortingOrder(), 40);
}

TEST_F(SpellEffectAnimationTest, AnOncePlayCompletesOnceAndTurnsItsAnimatorAndSoundOff) {
  const auto animation = w.Load<SpellEffectAnimatorAnimation>("F_anim");
  ASSERT_NE(animation, nullptr);
  EXPECT_FLOAT_EQ(animation->AnimationLifeTime(), 0.1f);
  animation->soundPath = "Audio/Battle/whoosh";
  int finished = 0;
  // Paused first to show that Play lifts the pause; otherwise the state would stand still and
  // never finish.
  animation->Pause(true);
  animation->Play(false, [&] { ++finished; });
  EXPECT_FALSE(animation->IsPause());
  EXPECT_EQ(animation->animator->GetCurrentAnimatorStateInfo(0).shortNameHash, animation->animationHash);
  ASSERT_NE(animation->audioInstanceId, 0);
  EXPECT_GT(FramesUntil([&] {
              animation->Update();
              return finished > 0;
            }),
            0);
  for (int i = 0; i < 5; ++i) {
    w.Step();
    animation->Update();
  }
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(animation->animator->IsEnabled());
  EXPECT_EQ(animation->audioInstanceId, 0);
  EXPECT_TRUE(w.view->allPlayingAudio.empty());

  // Replay has to turn the animator back on, because completion disabled it, and start the state
  // from the beginning.
  animation->Replay();
  EXPECT_TRUE(animation->animator->IsEnabled());
  EXPECT_LT(animation->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
  animation->Reset();
  EXPECT_TRUE(animation->IsPause());
  EXPECT_FALSE(animation->animator->IsEnabled());
}

TEST_F(SpellEffectAnimationTest, ALoopedPlayReplaysItsStateOrWarnsWhenItHasNone) {
  const auto looped = w.Load<SpellEffectAnimatorAnimation>("F_anim");
  ASSERT_NE(looped, nullptr);
  looped->Play(true, [] { FAIL() << "a looped play has no finish"; });
  // Taken after Play as the baseline. The frames below run without Update, so the state ends
  // unnoticed and the single Update that follows accounts for exactly one more play.
  const int32_t plays = looped->animator->PlayCount();
  ASSERT_GT(FramesUntil([&] { return looped->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1; }), 0);
  looped->Update();
  EXPECT_EQ(looped->animator->PlayCount(), plays + 1);
  EXPECT_LT(looped->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
  EXPECT_TRUE(looped->animator->IsEnabled());

  // The state is named after the file with "_Anim"; another name is missing.
  Serve(w.files, "F_other", 1, Node("F_other", {Comp("SpriteRenderer"), AnimatorWith("Idle", 0.1f)}));
  const auto other = w.Load<SpellEffectAnimatorAnimation>("F_other");
  ASSERT_NE(other, nullptr);
  // The state F_other_Anim does not exist, yet the animator runs its only state, Idle, to the end,
  // which is what lets Update reach the replay.
  other->Play(true, nullptr);
  ASSERT_GT(FramesUntil([&] { return other->animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1; }), 0);
  // Cleared so that the warning found below comes from Update, not from Play.
  log.Clear();
  other->Update();
  EXPECT_TRUE(Logged("Warning: Animation state 'F_other_Anim' not found in the Animator."));
}

TEST_F(SpellEffectAnimationTest, LifeCountsDownUnlessPausedAndEndsTheSound) {
  const auto animation = w.Load("F_anim");
  ASSERT_NE(animation, nullptr);
  animation->soundPath = "Audio/Battle/whoosh";
  animation->Play();
  // Counts in the same unit as the time passed in: 0.05 - 0.033 leaves 0.017, the paused call
  // leaves that as it is, and the last call takes it below 0, so it returns true and ends the
  // sound.
  animation->lifeMS = 0.05f;
  EXPECT_FALSE(animation->UpdateAnimation(0.033f));
  animation->Pause(true);
  EXPECT_FALSE(animation->UpdateAnimation(0.033f));
  animation->Pause(false);
  EXPECT_NE(animation->audioInstanceId, 0);
  EXPECT_TRUE(animation->UpdateAnimation(0.033f));
  EXPECT_EQ(animation->audioInstanceId, 0);
  // No life at all runs out at the first count.
  const auto lifeless = w.Load("F_single");
  EXPECT_TRUE(lifeless->UpdateAnimation(0.033f));
}

// ResObjKey lists the instances of a file that are still out: two after loading, one once the
// first is destroyed through the pool, none after the second.
TEST_F(SpellEffectAnimationTest, DestroyGoesBackToThePoolWhileItIsEnabledElseThroughTheViewsLoader) {
  const auto pooled = w.Load("F_anim");
  const auto other = w.Load("F_anim");
  ASSERT_TRUE(pooled && other);
  const Handle<SceneObject> object = pooled->Object();
  pooled->Destroy();
  w.Step();
  EXPECT_FALSE(object);
  EXPECT_EQ(w.pool->ResObjKey.Find("F_anim")->size(), 1u);

  w.pool->SetEnabled(false);
  const Handle<SceneObject> kept = other->Object();
  other->Destroy();
  w.Step();
  EXPECT_FALSE(kept);
  EXPECT_TRUE(w.pool->ResObjKey.Find("F_anim")->empty()) << "its marker's removal unlists it";
}

}  // namespace
}  // namespace EffectAnimTesting
