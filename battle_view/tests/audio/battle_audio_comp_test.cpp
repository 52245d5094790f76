// The battle sound component: its source pool, pitch from speed and time
// scale, the volume step-down of older sounds, muting in the background,
// stops and their finish callbacks, clips loaded on first use, the sound
// switch, and the per-step check for sounds that have ended.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_view/tests/audio/audio_feature_fixture.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/transform.h"
#include "ui/audio/audio_manager.h"

namespace {

using AudioFeatureTesting::ViewWorld;
using Platform::Engine::AudioClip;
using Platform::Engine::AudioSource;

class BattleAudioCompTest : public ::testing::Test {
 protected:
  // The member w is built before this body runs, so the reset in its constructor comes before
  // these entries are made and can't undo them.
  BattleAudioCompTest() {
    // Cached clips play at once.
    BattleAudioComp::allUsedAudioClip["Audio/Battle/hit"] = std::make_shared<AudioClip>("hit", 1.0f);
    BattleAudioComp::allUsedAudioClip["Audio/Battle/loop"] = std::make_shared<AudioClip>("loop", 0.25f);
    // At 1/32 s a step, the blip is still sounding after 3 steps (0.094 s) and over after 4 (0.125
    // s); the loop's 0.25 s is exactly 8 steps.
    BattleAudioComp::allUsedAudioClip["Audio/Battle/blip"] = std::make_shared<AudioClip>("blip", 0.1f);
  }

  // Plays `path` and answers its id (0 when it did not start).
  int32_t Play(const std::string& path, float speed = 1, bool loop = false) {
    // Use this with cached clips only: the start callback writes to a local by reference, so it
    // has to run before PlayBattleAudio returns.
    int32_t started = 0;
    w.audio->PlayBattleAudio(path, loop, speed, [&](int32_t id) { started = id; },
                             [this](int32_t id) { finished.push_back(id); });
    return started;
  }
  // Answers null once the sound has been freed, so fetch the source before stopping a sound whose
  // source is still to be checked.
  AudioSource* SourceOf(int32_t id) const {
    const auto it = w.audio->playingAudioSource.find(id);
    return it != w.audio->playingAudioSource.end() ? it->second.Get() : nullptr;
  }
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    const Platform::Engine::Transform& node = w.audio->GetTransform();
    for (int32_t i = 0; i < node.ChildCount(); ++i) names.push_back(node.GetChild(i)->GetSceneObject().GetName());
    return names;
  }

  ViewWorld w;
  std::vector<int32_t> finished;
};

TEST_F(BattleAudioCompTest, TheViewBindsItWithSixIdleSourcesAndSoundsAreNamedBySourceId) {
  ASSERT_NE(w.audio, nullptr);
  EXPECT_EQ(w.audio->BattleObject(), w.view);
  EXPECT_EQ(w.audio->idleAudioSource.size(), 6u);
  // An idle source carries the bare prefix; its id is appended when a sound starts on it and
  // removed when the sound stops.
  EXPECT_EQ(ChildNames(), std::vector<std::string>(6, "BattleAudio_"));

  const int32_t id = Play("Audio/Battle/hit");
  AudioSource* source = SourceOf(id);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(id, source->GetInstanceID());
  EXPECT_EQ(source->GetSceneObject().GetName(), "BattleAudio_" + std::to_string(id));
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(source->GetLoop());
  EXPECT_EQ(source->GetClip()->GetName(), "hit");
  EXPECT_EQ(w.audio->idleAudioSource.size(), 5u);

  // More sounds at once than sources: the pool grows, newest first.
  std::vector<int32_t> ids{id};
  // Six more sounds on top of the first need seven sources, one more than the pool holds. Each id
  // goes to the front because playingInstance lists the newest sound first.
  for (int i = 0; i < 6; ++i) ids.insert(ids.begin(), Play("Audio/Battle/hit"));
  EXPECT_EQ(ChildNames().size(), 7u);
  EXPECT_EQ(std::vector<int32_t>(w.audio->playingInstance.begin(), w.audio->playingInstance.end()), ids);
}

TEST_F(BattleAudioCompTest, PitchIsSpeedOrTimeScaleClampedToTheTenthToThree) {
  struct Case {
    float value;
    float pitch;
  };
  for (const Case& c : {Case{5, 3}, Case{0.05f, 0.1f}, Case{1.5f, 1.5f}, Case{-2, 0.1f}}) {
    SCOPED_TRACE(c.value);
    const int32_t played = Play("Audio/Battle/loop", c.value, true);
    EXPECT_FLOAT_EQ(SourceOf(played)->GetPitch(), c.pitch);
    const int32_t other = Play("Audio/Battle/loop", 1, true);
    // The time scale replaces a sound's own speed instead of multiplying it: speed 1.5 at scale
    // 1.5 stays at pitch 1.5, not 2.25. The second sound started at speed 1, so it shows that the
    // change reaches every playing sound.
    w.audio->SetTimeScale(c.value);
    EXPECT_FLOAT_EQ(SourceOf(played)->GetPitch(), c.pitch);
    EXPECT_FLOAT_EQ(SourceOf(other)->GetPitch(), c.pitch);
    w.audio->StopAudio(played);
    w.audio->StopAudio(other);
  }
}

TEST_F(BattleAudioCompTest, EachNewSoundLowersThePlayingOnesForGood) {
  const int32_t first = Play("Audio/Battle/loop", 1, true);
  const int32_t second = Play("Audio/Battle/loop", 1, true);
  EXPECT_FLOAT_EQ(SourceOf(first)->GetVolume(), 0.98f);
  EXPECT_FLOAT_EQ(SourceOf(second)->GetVolume(), 1.0f);

  // Each start takes 0.02 from the sounds already playing: the first has now gone from 1.0 to 0.98
  // to 0.96, the second from 1.0 to 0.98.
  const int32_t third = Play("Audio/Battle/hit");
  EXPECT_FLOAT_EQ(SourceOf(first)->GetVolume(), 0.96f);
  EXPECT_FLOAT_EQ(SourceOf(second)->GetVolume(), 0.98f);
  EXPECT_FLOAT_EQ(SourceOf(third)->GetVolume(), 1.0f);

  // Stopping the newest sound gives nothing back, so the older ones keep their lowered volume.
  w.audio->StopAudio(third);
  EXPECT_FLOAT_EQ(SourceOf(first)->GetVolume(), 0.96f);
  EXPECT_FLOAT_EQ(SourceOf(second)->GetVolume(), 0.98f);
  // A reused source starts loud again.
  EXPECT_FLOAT_EQ(SourceOf(Play("Audio/Battle/hit"))->GetVolume(), 1.0f);
}

TEST_F(BattleAudioCompTest, InTheBackgroundSoundsStartMutedAndComeBackWithTheForeground) {
  const int32_t before = Play("Audio/Battle/loop", 1, true);
  w.view->ToBackGround();
  EXPECT_TRUE(SourceOf(before)->GetMute());
  const int32_t during = Play("Audio/Battle/loop", 1, true);
  EXPECT_TRUE(SourceOf(during)->GetMute());
  // Muting doesn't hold the sound back: it runs on silently, and the foreground only has to unmute
  // it.
  EXPECT_TRUE(SourceOf(during)->IsPlaying());

  w.view->ToForeGround();
  EXPECT_FALSE(SourceOf(before)->GetMute());
  EXPECT_FALSE(SourceOf(during)->GetMute());
  EXPECT_FALSE(SourceOf(Play("Audio/Battle/hit"))->GetMute());
}

TEST_F(BattleAudioCompTest, StoppingTwiceCallsTheFinishCallbackOnceAndFreesTheSource) {
  const int32_t id = Play("Audio/Battle/loop", 1, true);
  // Taken before the stop, because the id can't be looked up afterwards.
  AudioSource* source = SourceOf(id);
  w.audio->StopAudio(id);
  w.audio->StopAudio(id);
  EXPECT_EQ(finished, std::vector<int32_t>{id});
  EXPECT_TRUE(w.audio->playingInstance.empty());
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetClip(), nullptr);
  EXPECT_EQ(source->GetSceneObject().GetName(), "BattleAudio_");
  EXPECT_EQ(w.audio->idleAudioSource.size(), 6u);
  // The freed source joins the idle list at the back.
  EXPECT_EQ(w.audio->idleAudioSource.back().Get(), source);
}

TEST_F(BattleAudioCompTest, PauseHoldsASoundThroughTheEndCheckUntilResumed) {
  const int32_t id = Play("Audio/Battle/blip");
  w.audio->PauseAudio(id);
  // Eight steps are 0.25 s, well past the blip's 0.1 s, so only the pause can keep OnUpdate from
  // freeing it.
  w.Step(8);
  w.audio->OnUpdate();
  EXPECT_TRUE(finished.empty());
  EXPECT_TRUE(SourceOf(id)->IsPaused());

  w.audio->ResumeAudio(id);
  // Once resumed, the same number of steps carries the blip past its end, and the next check
  // reports it.
  w.Step(8);
  w.audio->OnUpdate();
  EXPECT_EQ(finished, std::vector<int32_t>{id});
}

TEST_F(BattleAudioCompTest, TheStepCheckFreesSoundsThatReachedTheirEnd) {
  const int32_t blip = Play("Audio/Battle/blip");
  const int32_t loop = Play("Audio/Battle/loop", 1, true);
  // A check straight after the start must not take a sound that has just begun for an ended one.
  w.audio->OnUpdate();
  EXPECT_TRUE(finished.empty());

  w.Step(8);  // a quarter second: the blip is over, the loop has wrapped
  w.audio->OnUpdate();
  EXPECT_EQ(finished, std::vector<int32_t>{blip});
  EXPECT_EQ(SourceOf(blip), nullptr);
  EXPECT_EQ(std::vector<int32_t>(w.audio->playingInstance.begin(), w.audio->playingInstance.end()),
            std::vector<int32_t>{loop});
  // Of the six sources only the loop's is still in use; the blip's is back among the idle ones.
  EXPECT_EQ(w.audio->idleAudioSource.size(), 5u);
  EXPECT_TRUE(SourceOf(loop)->IsPlaying());
}

// The finish callback may start a new sound while OnUpdate is still freeing the old one. Ids come
// from the source, so the new sound gets the same id, and any removal by that id after the
// callback would drop the new sound from the lists.
TEST_F(BattleAudioCompTest, ASoundStartedByAFinishCallbackOnTheFreedSourceStaysListed) {
  int32_t again = 0;
  // Only one source left idle: the ended sound's source is the one reused.
  while (w.audio->idleAudioSource.size() > 0) Play("Audio/Battle/loop", 1, true);
  const int32_t blip = [&] {
    int32_t started = 0;
    // This doesn't go through Play, because the finish callback has to start the next sound rather
    // than just record the id.
    w.audio->PlayBattleAudio("Audio/Battle/blip", false, 1, [&](int32_t id) { started = id; },
                             [&](int32_t) { again = Play("Audio/Battle/loop", 1, true); });
    return started;
  }();
  w.Step(8);
  w.audio->OnUpdate();
  // Equal ids prove that the freed source was the one reused; without that the checks below would
  // not cover the case.
  ASSERT_EQ(again, blip);
  EXPECT_NE(SourceOf(again), nullptr);
  EXPECT_EQ(w.audio->playingInstance.front(), again);
}

TEST_F(BattleAudioCompTest, AClipNotCachedYetPlaysOnceLoadedAndAMissingOnePlaysNothing) {
  w.WriteClip("Audio/Battle/fresh", 2);
  int32_t started = 0;
  w.audio->PlayBattleAudio("Audio/Battle/fresh", false, 1, [&](int32_t id) { started = id; },
                           [&](int32_t id) { finished.push_back(id); });
  // Negated ids tell the two requests apart: had the missing clip started, started would be below
  // zero.
  w.audio->PlayBattleAudio("Audio/Battle/none", false, 1, [&](int32_t id) { started = -id; },
                           [&](int32_t id) { finished.push_back(-id); });
  // A clip that isn't cached loads over the following frames, so the start callback needs some
  // steps before it can run.
  w.Step(4);
  ASSERT_NE(started, 0);
  ASSERT_GT(started, 0);
  EXPECT_EQ(SourceOf(started)->GetClip()->GetName(), "fresh");
  EXPECT_TRUE(SourceOf(started)->IsPlaying());
  EXPECT_EQ(BattleAudioComp::allUsedAudioClip.count("Audio/Battle/fresh"), 1u);
  EXPECT_EQ(BattleAudioComp::allUsedAudioClip.count("Audio/Battle/none"), 0u);
  EXPECT_EQ(w.audio->playingInstance.size(), 1u);
  EXPECT_TRUE(finished.empty());

  // Later requests take the cached clip, in this view or another.
  std::filesystem::remove(w.folder.Path() / "Audio/Battle/fresh.json");
  ResourceManager::SetLocalFolder(w.folder.Path());
  // The file is gone by now, and Play needs the sound to start within the call, so a non-zero id
  // shows that the clip came from the cache.
  EXPECT_NE(Play("Audio/Battle/fresh"), 0);
}

TEST_F(BattleAudioCompTest, WithTheSoundSwitchOffNothingPlays) {
  // Only this test needs an AudioManager, so its types are registered here and not in the shared
  // world.
  RegisterAudioComponents(w.runtime.Registry());
  const auto host = w.runtime.CreateObject("AudioManager");
  AudioManager* manager = host->AddComponent<AudioManager>().Get();
  manager->SetSwitchAudio(false);
  bool called = false;
  w.audio->PlayBattleAudio("Audio/Battle/hit", false, 1, [&](int32_t) { called = true; },
                           [&](int32_t) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(w.audio->playingInstance.empty());
  manager->SetSwitchAudio(true);
  // The same request plays once the switch is on again, so it was the switch that silenced it
  // before.
  EXPECT_NE(Play("Audio/Battle/hit"), 0);
  w.runtime.DestroyImmediate(host.Get());
}

TEST_F(BattleAudioCompTest, OuterForgetsEverySoundWithoutTellingItsOwner) {
  const int32_t a = Play("Audio/Battle/loop", 1, true);
  Play("Audio/Battle/hit");
  w.audio->Outer();
  EXPECT_TRUE(finished.empty());
  EXPECT_TRUE(w.audio->playingInstance.empty());
  EXPECT_TRUE(w.audio->playingAudioSource.empty());
  EXPECT_EQ(w.audio->idleAudioSource.size(), 6u);
  // The id is no longer listed, so a late stop by the old owner calls no finish callback either.
  w.audio->StopAudio(a);
  EXPECT_TRUE(finished.empty());
}

}  // namespace
