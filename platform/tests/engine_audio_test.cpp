// Audio stand-ins: clips read from their descriptors, and sources whose
// play time follows the frame clock (ends, loops, pitch, delays, pauses),
// copied by Instantiate and reachable by their registered names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {
namespace {

// 1/32 is exact in binary floating point, so frame times add up without rounding: 48 frames make
// exactly 1.5 seconds.
constexpr float kAudioFrame = 1.0f / 32;

TEST(AudioClipTest, DescriptorsGiveANamedClipOfTheirLength) {
  // name and length are what the clip should report; they are not looked at in rows where clip is
  // false.
  struct Case {
    const char* json;
    bool clip;
    const char* name;
    float length;
  };
  // The name "click" passed by the caller is used unless the descriptor carries its own. A length
  // of 0 is accepted, but a negative, textual or missing one gives no clip, and so does text that
  // is broken or has no audioClip object.
  const Case cases[] = {
      {R"({"audioClip": {"length": 2}})", true, "click", 2},
      {R"({"audioClip": {"length": 0.5, "name": "Click_01"}})", true, "Click_01", 0.5f},
      {R"({"audioClip": {"length": 0}})", true, "click", 0},
      {R"({"audioClip": {"length": -1}})", false, "", 0},
      {R"({"audioClip": {"length": "2"}})", false, "", 0},
      {R"({"audioClip": {}})", false, "", 0},
      {R"({"length": 2})", false, "", 0},
      {R"([1, 2])", false, "", 0},
      {R"({"audioClip": )", false, "", 0},
  };
  // A descriptor nested past the reader's bound is no clip.
  const std::string deep = R"({"audioClip": {"length": 1, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  // Apart from its nesting this descriptor is complete, with a length of 1, so depth alone makes
  // it fail.
  EXPECT_EQ(AudioClip::FromDescriptor("click", deep), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::shared_ptr<AudioClip> clip = AudioClip::FromDescriptor("click", c.json);
    // Stops the test on a mismatch, as the lines below use the clip; rows that expect none are
    // then skipped.
    ASSERT_EQ(clip != nullptr, c.clip);
    if (!c.clip) continue;
    EXPECT_EQ(clip->GetName(), c.name);
    EXPECT_FLOAT_EQ(clip->GetLength(), c.length);
  }
}

TEST(AudioClipTest, OnlyLiveTextAssetsHoldingADescriptorAreClips) {
  const Assets::TextAsset descriptor("bgm", R"({"audioClip": {"length": 10}})");
  const std::shared_ptr<AudioClip> clip = AudioClip::FromAsset(&descriptor);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetName(), "bgm");
  EXPECT_FLOAT_EQ(clip->GetLength(), 10);

  const Assets::TextAsset config("Constant", R"([{"ID": 1}])");
  const Assets::Texture texture("bgm", 4, 4);
  Assets::TextAsset unloaded("bgm", R"({"audioClip": {"length": 10}})");
  // The text is the same one that gave a clip above, so the unloaded mark is all that makes the
  // difference.
  unloaded.MarkUnloaded();
  EXPECT_EQ(AudioClip::FromAsset(&config), nullptr);
  EXPECT_EQ(AudioClip::FromAsset(&texture), nullptr);
  EXPECT_EQ(AudioClip::FromAsset(&unloaded), nullptr);
  EXPECT_EQ(AudioClip::FromAsset(nullptr), nullptr);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    object = runtime.CreateObject("Speaker");
    source = object->AddComponent<AudioSource>().Get();
    // Keeps the source silent until a test starts it. Its clip lasts 2 seconds, which the expected
    // times below are reckoned with.
    source->SetPlayOnAwake(false);
    source->SetClip(std::make_shared<AudioClip>("two", 2.0f));
  }
  void Seconds(float seconds) {
    // Seconds are cut down to whole frames: 0.5 gives 16 steps, and a remainder shorter than a
    // frame is dropped. Tests use times that divide evenly.
    for (int i = 0; i < static_cast<int>(seconds / kAudioFrame); ++i) runtime.Step(kAudioFrame);
  }

  // Declared first, so it is destroyed last, after the handle to the object created in it. source
  // is a plain pointer that keeps nothing alive.
  Runtime runtime;
  Handle<SceneObject> object;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, TimeFollowsTheFrameClock) {
  // Each step: an action (or none), then seconds of frames, then what is seen.
  enum class Do { None, Play, PlayDelayed1, Pause, UnPause, Stop };
  struct Step {
    Do action;
    float seconds;
    bool playing;
    float time;
  };
  struct Case {
    const char* name;
    bool loop;
    float pitch;
    std::vector<Step> steps;
  };
  // Worked times for the 2 second clip: looping, 1.5 + 1 = 2.5 wraps to 0.5; at pitch 2, half a
  // second gives 1 and another half reaches the end, where time returns to 0. A source waiting for
  // its delay counts as playing, a paused one does not. With a delay of 1 paused after 0.5, the
  // last second holds 0.5 of waiting and 0.5 of sound.
  const std::vector<Case> cases = {
      {"a non-looping play stops at the end",
       false, 1, {{Do::Play, 1.5f, true, 1.5f}, {Do::None, 0.5f, false, 0}, {Do::None, 1, false, 0}}},
      {"a looping play wraps", true, 1, {{Do::Play, 1.5f, true, 1.5f}, {Do::None, 1, true, 0.5f}}},
      {"pitch 2 plays twice as fast", false, 2, {{Do::Play, 0.5f, true, 1}, {Do::None, 0.5f, false, 0}}},
      {"pitch 0 holds the time", false, 0, {{Do::Play, 3, true, 0}}},
      {"a delayed start waits, then plays",
       false, 1, {{Do::PlayDelayed1, 1, true, 0}, {Do::None, 0.5f, true, 0.5f}, {Do::None, 1.5f, false, 0}}},
      {"a pause holds the time and a resume goes on",
       false, 1,
       {{Do::Play, 0.5f, true, 0.5f}, {Do::Pause, 5, false, 0.5f}, {Do::UnPause, 1, true, 1.5f}}},
      {"a pause holds the delay too",
       false, 1, {{Do::PlayDelayed1, 0.5f, true, 0}, {Do::Pause, 2, false, 0}, {Do::UnPause, 1, true, 0.5f}}},
      {"play restarts from the start", false, 1, {{Do::Play, 1, true, 1}, {Do::Play, 0.5f, true, 0.5f}}},
      {"stop ends the play", true, 1, {{Do::Play, 1, true, 1}, {Do::Stop, 1, false, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one source, and some end while it is still playing, so it is stopped before
    // loop and pitch are changed.
    source->Stop();
    source->SetLoop(c.loop);
    source->SetPitch(c.pitch);
    for (const Step& s : c.steps) {
      switch (s.action) {
        case Do::None: break;
        case Do::Play: source->Play(); break;
        case Do::PlayDelayed1: source->PlayDelayed(1); break;
        case Do::Pause: source->Pause(); break;
        case Do::UnPause: source->UnPause(); break;
        case Do::Stop: source->Stop(); break;
      }
      Seconds(s.seconds);
      EXPECT_EQ(source->IsPlaying(), s.playing);
      EXPECT_FLOAT_EQ(source->GetTime(), s.time);
    }
  }
}

TEST_F(AudioSourceTest, SoundRunsOnTheUnscaledClock) {
  for (const float scale : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    runtime.SetTimeScale(scale);
    // Half a second of delay and half a second of sound fill the second at each scale, even at 0,
    // so neither delay nor play time is scaled. The call also restarts the play left over from the
    // previous round.
    source->PlayDelayed(0.5f);
    Seconds(1);
    EXPECT_FLOAT_EQ(source->GetTime(), 0.5f);
  }
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlaysAndAChangedClipStops) {
  source->Play();
  Seconds(0.5f);
  source->SetClip(std::make_shared<AudioClip>("other", 3.0f));
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetTime(), 0);
  source->Play();
  // Setting the clip it already has must not interrupt the play, unlike the different clip above,
  // which stopped it and set the time to 0.
  source->SetClip(source->GetClip());  // the same clip goes on
  EXPECT_TRUE(source->IsPlaying());
  source->SetClip(nullptr);
  source->Play();
  source->PlayDelayed(1);
  EXPECT_FALSE(source->IsPlaying());
  // Counted are the two Play calls made with a clip; Play and PlayDelayed without one add nothing.
  EXPECT_EQ(source->PlayCount(), 2);
}

TEST_F(AudioSourceTest, CopiesTakeTheSettingsAndPlayOnAwakeOnlyWhenAsked) {
  // Lookup by short name and by C++ type must lead to the same entry.
  EXPECT_EQ(runtime.Registry().Find("AudioSource"), runtime.Registry().Of<AudioSource>());
  EXPECT_NE(runtime.Registry().FindFullName("Engine.AudioSource"), nullptr);
  source->SetVolume(1.5f);  // kept as set
  source->SetPitch(0.5f);
  source->SetLoop(true);
  source->SetMute(true);
  // The original is in the middle of a play when copied, so a time of 0 on the copy shows that
  // settings are taken over but the play position is not.
  source->Play();
  Seconds(1);
  for (const bool playOnAwake : {false, true}) {
    SCOPED_TRACE(playOnAwake);
    source->SetPlayOnAwake(playOnAwake);
    Handle<SceneObject> copy = runtime.Instantiate(*object);
    Handle<AudioSource> copied = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(copied);
    // The copy shares the very same clip object.
    EXPECT_EQ(copied->GetClip(), source->GetClip());
    EXPECT_EQ(copied->GetVolume(), 1.5f);
    EXPECT_EQ(copied->GetPitch(), 0.5f);
    EXPECT_TRUE(copied->GetLoop());
    EXPECT_TRUE(copied->GetMute());
    // No frame has run since Instantiate, so a copy with play on awake is already playing, with
    // its time still at 0.
    EXPECT_EQ(copied->IsPlaying(), playOnAwake);
    EXPECT_EQ(copied->GetTime(), 0);
  }
}

}  // namespace
}  // namespace Platform::Engine
