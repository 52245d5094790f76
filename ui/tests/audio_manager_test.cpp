// The sound manager: category sources chosen by the clip path, volumes in
// the preferences, the sound switch, named sounds resolved by the script
// hook and cached, failed loads that are tried again, instance sounds that
// live as long as their clip by the frame's time, pauses and resumes of the
// music sources, the bulk stops, the end of the manager, and the same
// reached from a script.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/fun.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/device/preferences.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"
#include "ui/audio/audio_lua_types.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/client_audio_source.h"
#include "ui/testing/ui_fixture_world.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::AudioSource;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// Drives a real AudioManager in a stepped runtime, with clips from a private copy of the test
// data. A named play goes through the script hook to a path, then to the source on the child
// object of that path's category, and sounds once the clip has loaded; plays by id skip the hook
// and get a source object of their own under the manager. Loads and removals finish over frames,
// so the tests step the runtime between an action and its check. The hook, preferences, constant
// table, local folder and wrapper pool are shared by the whole process, so the fixture sets them
// up and then restores or clears them.
constexpr float kAudioStep = 1.0f / 32;

// The script's sound table: name -> path, loop flag, delay.
struct AudioTestSound {
  const char* path;
  bool loops = false;
  // Whole seconds to wait before the sound starts; zero or less starts it without a wait.
  int32_t interval = 0;
};

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    // A copy, because one test adds a clip file and must not change the shared test data.
    fs::copy(fs::path(TOLVANE_TESTDATA) / "ui/audio", folder.Path(), fs::copy_options::recursive);
    ResourceManager::SetLocalFolder(folder.Path());
    // Volume setters write to the preferences, so an in-memory store keeps stored settings out of
    // the tests; the previous store is kept for the destructor.
    oldPreferences = Platform::Device::InstallPreferences(Platform::Device::NewMemoryPreferences());
    auto constant = std::make_shared<ConstantConfig>();
    // Percentages: 80 gives the default music volume 0.8 and 40 the default sound volume 0.4,
    // which the tests expect.
    constant->BackgroundVolume = 80;
    constant->SoundVolume = 40;
    ConfigMain::constant = constant;
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterAudioComponents(runtime.Registry());
    // The pool outlives a manager, so it is emptied here for the exact pool counts checked later.
    ClientAudioSource::TEST_ResetPool();
    host = runtime.CreateObject("AudioManager");
    // No "VoicePetSource": that category has no source.
    for (const char* child :
         {"AmbientSource", "BackgroundSource", "EffectSource", "EffectsSkillSource", "VoiceHeroSource"})
      runtime.CreateObject(child, &host->GetTransform());
    m = host->AddComponent<AudioManager>().Get();
    // Records the name before looking it up, so a test can tell a cached sound (nothing asked)
    // from one resolved anew. An unknown name gets null.
    AudioManager::SetSoundResHandler = [this](std::string name) -> std::shared_ptr<AudioManager::AudioInfo> {
      asked.push_back(name);
      const auto it = sounds.find(name);
      if (it == sounds.end()) return nullptr;
      auto info = std::make_shared<AudioManager::AudioInfo>();
      info->resourcePath = it->second.path;
      info->IsLoops = it->second.loops;
      info->PlayInterval = it->second.interval;
      return info;
    };
  }
  ~AudioManagerTest() override {
    AudioManager::TEST_DeferLoads(false);
    // Some tests destroy the host themselves, which empties the handle. Otherwise the manager goes
    // here, while the preferences and the constant table are still in place.
    if (host) runtime.DestroyImmediate(host.Get());
    // The hook captures the fixture, so it must not outlive it.
    AudioManager::SetSoundResHandler = nullptr;
    ConfigMain::constant = nullptr;
    Platform::Device::InstallPreferences(oldPreferences);
    ResourceManager::TEST_Reset();
    ClientAudioSource::TEST_ResetPool();
  }

  void Step(int frames = 1, float dt = kAudioStep) {
    for (int i = 0; i < frames; ++i) runtime.Step(dt);
  }
  // The frame length 1/32 is exact in binary, so 0.5 s is exactly 16 frames and clip times add up
  // without drift. A length that is no multiple of it is cut down to whole frames.
  void Seconds(float seconds) { Step(static_cast<int>(seconds / kAudioStep)); }
  // Frames enough for any clip load to answer.
  void Loaded() { Step(4); }
  // The source on the manager's child `name`; null when it has none.
  AudioSource* Source(const char* name) const {
    // Sources are added to the category children on first use, so a child not used yet gives null
    // as well.
    const Handle<Platform::Engine::Transform> child = host->GetTransform().Find(name);
    return child ? child->GetSceneObject().GetComponent<AudioSource>().Get() : nullptr;
  }
  std::string ClipOf(const AudioSource* source) const {
    return source != nullptr && source->GetClip() != nullptr ? source->GetClip()->GetName() : "";
  }
  // The source of the instance sound `id`; null when none plays.
  AudioSource* Local(int32_t id) const {
    const std::shared_ptr<ClientAudioSource> wrapper = m->FindLocalAudioSource(id);
    return wrapper != nullptr ? wrapper->audioSource.Get() : nullptr;
  }
  // Loads the instance sound path once, through an id that is then stopped
  // and gone, so later plays of the path start at once.
  void CachePath(const std::string& path) {
    m->PlayLocalPath(999, path, false, 1, 1);
    Loaded();
    // With deferred loads the clip waits for this call; stepping frames does not bring it.
    AudioManager::TEST_AnswerLoads();
    m->StopLocalAudioPlay(999);
    // The stopped copy is destroyed in this frame, so the caller starts without leftover copies.
    Step();
  }
  // Copies are children of the manager, next to the five category objects made by the constructor,
  // so a sixth fixed child would upset the count. With fewer than five children the unsigned
  // result would wrap to a huge number.
  size_t CopiesAlive() const { return host->GetTransform().ChildCount() - 5u; }

  // "short" has two path parts and "beep" an unknown category, so both load but find no source;
  // "broken" and "missing" fail to load.
  std::map<std::string, AudioTestSound> sounds = {
      {"click", {"Audio/SoundEffects/click"}},
      {"coin", {"Audio/SoundEffects/coin"}},
      {"bgm", {"Audio/Background/battle", true}},
      {"home", {"Audio/AmbientSounds/home", true}},
      {"hello", {"Audio/VoiceHero/hello"}},
      {"short", {"Audio/short"}},
      {"beep", {"Audio/Unknown/beep"}},
      {"broken", {"Audio/SoundEffects/broken"}},
      {"missing", {"Audio/SoundEffects/missing"}},
  };
  std::vector<std::string> asked;
  // Declared before the runtime and so destroyed after it: the clip files outlast the objects that
  // use them.
  UiTesting::WorldFolder folder;
  std::shared_ptr<Platform::Device::Preferences> oldPreferences;
  Platform::Engine::Runtime runtime;
  Handle<SceneObject> host;
  AudioManager* m = nullptr;
};

TEST_F(AudioManagerTest, TheSecondPathPartNamesTheCategory) {
  struct Case {
    const char* path;
    const char* child;  // nullptr: no source
    float volume;
  };
  // A source needs at least three path parts with a known category as the second; the first part
  // is free. Music categories start at 0.8, the others at 0.4.
  const Case cases[] = {
      {"Audio/AmbientSounds/home", "AmbientSource", 0.8f},
      {"Audio/Background/battle", "BackgroundSource", 0.8f},
      {"Audio/SoundEffects/click", "EffectSource", 0.4f},
      {"Audio/SoundEffectsSkill/fire", "EffectsSkillSource", 0.4f},
      {"Audio/VoiceHero/hello", "VoiceHeroSource", 0.4f},
      {"x/SoundEffects/", "EffectSource", 0.4f},  // three parts, the last empty
      {"Audio/VoicePet/meow", nullptr, 0},        // the child is missing
      {"Audio/short", nullptr, 0},
      {"Audio/Unknown/beep", nullptr, 0},
      {"SoundEffects/click/x", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Handle<AudioSource> source = m->ParsePathGetAudioSource(c.path);
    if (c.child == nullptr) {
      EXPECT_FALSE(source);
      continue;
    }
    ASSERT_TRUE(source);
    EXPECT_EQ(source.Get(), Source(c.child));
    EXPECT_FLOAT_EQ(source->GetVolume(), c.volume);
  }
  EXPECT_EQ(m->ParsePathGetAudioSource("a/SoundEffects/b").Get(), Source("EffectSource"));  // made once

  struct Background {
    const char* path;
    bool background;
  };
  // This check takes the category name between two slashes at any depth: "a/b/AmbientSounds/c"
  // counts although its second part is "b", while "Background/battle" lacks the slash in front.
  const Background loose[] = {{"Audio/Background/battle", true},   {"a/b/AmbientSounds/c", true},
                              {"Background/battle", false},        {"Audio/SoundEffects/Background", false},
                              {"Audio/SoundEffects/click", false}, {"Audio/AmbientSounds/", true}};
  for (const Background& c : loose) EXPECT_EQ(AudioManager::IsBackgroundAudio(c.path), c.background) << c.path;
}

TEST_F(AudioManagerTest, VolumesAreStoredAsSetAndDefaultToTheConstantTable) {
  EXPECT_FLOAT_EQ(m->MusicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(m->AudioVolume(), 0.4f);
  // Reading a default must not store it, or later changes to the constant table would stay hidden
  // behind the stored value.
  EXPECT_FALSE(Platform::Device::CurrentPreferences().HasKey("MUSIC_VOLUME"));
  // These calls create the four sources the loop reads; without them Source would return null and
  // the volume checks would dereference it.
  m->ParsePathGetAudioSource("Audio/AmbientSounds/home");
  m->ParsePathGetAudioSource("Audio/Background/battle");
  m->ParsePathGetAudioSource("Audio/SoundEffects/click");
  m->ParsePathGetAudioSource("Audio/VoiceHero/hello");
  struct Case {
    bool music;
    float value;
  };
  // Neither the store nor the category sources clamp: 1.5 reads back as 1.5 from both. The last
  // music value, -0.5, and the last sound value, -1, are the texts expected in the store
  // afterwards.
  const Case cases[] = {{true, 0.25f}, {true, 1.5f}, {true, -0.5f}, {false, 0.1f}, {false, 7}, {false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Both volumes are taken before the write, to show that setting one leaves the other alone.
    const float music = m->MusicVolume();
    const float sound = m->AudioVolume();
    if (c.music)
      m->SetMusicVolume(c.value);
    else
      m->SetAudioVolume(c.value);
    EXPECT_FLOAT_EQ(m->MusicVolume(), c.music ? c.value : music);
    EXPECT_FLOAT_EQ(m->AudioVolume(), c.music ? sound : c.value);
    for (const char* child : {"AmbientSource", "BackgroundSource"})
      EXPECT_FLOAT_EQ(Source(child)->GetVolume(), m->MusicVolume()) << child;
    for (const char* child : {"EffectSource", "VoiceHeroSource"})
      EXPECT_FLOAT_EQ(Source(child)->GetVolume(), m->AudioVolume()) << child;
  }
  // Kept in the store across managers; read back as stored.
  EXPECT_EQ(Platform::Device::CurrentPreferences().GetString("MUSIC_VOLUME"), "-0.5");
  EXPECT_EQ(Platform::Device::CurrentPreferences().GetString("AUDIO_VOLUME"), "-1");
  Platform::Device::CurrentPreferences().SetString("AUDIO_VOLUME", "0.3");
  EXPECT_FLOAT_EQ(m->AudioVolume(), 0.3f);
  // Text that is not a number falls back to the default, 40 / 100 = 0.4.
  Platform::Device::CurrentPreferences().SetString("AUDIO_VOLUME", "loud");
  EXPECT_FLOAT_EQ(m->AudioVolume(), 0.4f);
  // Without a constant table the defaults are full volume, not silence.
  ConfigMain::constant = nullptr;
  EXPECT_FLOAT_EQ(AudioManager::DefaultMusicVolume(), 1);
  EXPECT_FLOAT_EQ(AudioManager::DefaultAudioVolume(), 1);
}

TEST_F(AudioManagerTest, NamedSoundsPlayOnTheirCategoryOneAtATime) {
  m->Play("click");
  Loaded();
  AudioSource* effect = Source("EffectSource");
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(ClipOf(effect), "click");
  EXPECT_FALSE(effect->GetLoop());
  m->Play("coin");
  Loaded();
  EXPECT_EQ(ClipOf(effect), "coin");  // the second replaces the first
  m->Play("bgm");
  Loaded();
  EXPECT_TRUE(Source("BackgroundSource")->IsPlaying());
  EXPECT_TRUE(Source("BackgroundSource")->GetLoop());
  // Music and effects have separate sources, so starting one does not stop the other.
  EXPECT_TRUE(effect->IsPlaying());
  // Cached: no second question, played again at once from the start.
  asked.clear();
  Seconds(0.5f);
  // The play count tells a restart from a sound that simply went on.
  const int32_t plays = effect->PlayCount();
  m->Play("coin");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(effect->PlayCount(), plays + 1);
  EXPECT_EQ(effect->GetTime(), 0);
  EXPECT_EQ(ClipOf(m->FindAudioInfo("coin")->AudioSource.Get()), "coin");
  // Without a source: cached, loaded, silent.
  for (const char* name : {"short", "beep"}) {
    m->Play(name);
    Loaded();
    const auto info = m->FindAudioInfo(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_NE(info->AudioClip, nullptr) << name;
    EXPECT_FALSE(info->AudioSource) << name;
  }
  // Names nobody knows, and no hook.
  m->Play("");
  m->Play("nobody");
  EXPECT_EQ(m->FindAudioInfo("nobody"), nullptr);
  AudioManager::SetSoundResHandler = nullptr;
  m->Play("hello");
  EXPECT_EQ(m->FindAudioInfo("hello"), nullptr);
}

TEST_F(AudioManagerTest, ClipsThatAnswerLaterPlayOnceWhenTheyArrive) {
  AudioManager::TEST_DeferLoads(true);
  m->Play("click");
  m->Play("click");  // still loading: not queued, not loaded again
  // The entry is cached before its clip arrives, which is how the second play finds the load under
  // way and neither asks nor loads again.
  EXPECT_EQ(asked, std::vector<std::string>{"click"});
  EXPECT_EQ(AudioManager::TEST_PendingLoads(), 1u);
  AudioSource* effect = Source("EffectSource");
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(m->FindAudioInfo("click")->AudioSource.Get(), effect);  // chosen before the load
  AudioManager::TEST_AnswerLoads();
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(effect->PlayCount(), 1);

  // An instance id that plays on keeps its sound until the new clip is in.
  CachePath("Audio/SoundEffects/click");
  // The path was cached just above, so this play starts within the call even though loads are
  // deferred.
  m->PlayLocalPath(1, "Audio/SoundEffects/click", true, 1, 1);
  AudioSource* first = Local(1);
  m->PlayLocalPath(1, "Audio/SoundEffects/coin", false, 1, 1);
  Step();
  EXPECT_EQ(Local(1), first);
  EXPECT_TRUE(first->IsPlaying());
  AudioManager::TEST_AnswerLoads();
  // The old copy is stopped as the new clip arrives but destroyed only in a later frame, so its
  // raw pointer can still be read here.
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_EQ(ClipOf(Local(1)), "coin");
  EXPECT_EQ(m->RetiringCount(), 1u);

  // Answers for a manager that is gone change nothing.
  m->Play("bgm");
  m->PlayLocalPath(2, "Audio/VoiceHero/hello", false, 1, 1);
  // Both loads are still pending, so their answers come after the manager is gone and must not
  // touch it.
  runtime.DestroyImmediate(host.Get());
  AudioManager::TEST_AnswerLoads();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, APlayIntervalDelaysTheStartByWholeSeconds) {
  struct Case {
    int32_t interval;
    float waits;
  };
  const Case cases[] = {{2, 2}, {1, 1}, {0, 0}, {-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    // Each case has a name of its own, since a cached entry would keep the delay of an earlier
    // case.
    const std::string name = "click" + std::to_string(c.interval);
    sounds[name] = {"Audio/SoundEffects/click", false, c.interval};
    m->Play(name);
    Loaded();
    AudioSource* effect = Source("EffectSource");
    EXPECT_EQ(effect->IsWaiting(), c.waits > 0);
    // The frames stepped for loading may have used up part of the wait, so the restart lets the
    // next step measure all of it: 2 s is 64 frames, after which the sound has just begun at time
    // 0.
    m->Play(name);  // cached: starts the count again
    Seconds(c.waits);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsWaiting());
    EXPECT_EQ(effect->GetTime(), 0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(effect->GetTime(), 0.5f);
  }
}

TEST_F(AudioManagerTest, AFailedLoadIsForgottenSoTheNextPlayTriesAgain) {
  for (const char* name : {"missing", "broken"}) {
    SCOPED_TRACE(name);
    m->Play(name);
    Loaded();
    // Dropping the entry is what allows a retry; the next play would take a kept one as cached.
    EXPECT_EQ(m->FindAudioInfo(name), nullptr);
    EXPECT_FALSE(Source("EffectSource")->IsPlaying());
  }
  // The clip turns up: the same name now plays.
  std::ofstream(folder.Path() / "Audio/SoundEffects/missing.json") << R"({"audioClip": {"length": 3}})";
  // The temporary stream above closes at the end of its statement, so the file is complete before
  // the folder is set again.
  ResourceManager::SetLocalFolder(folder.Path());
  asked.clear();
  m->Play("missing");
  Loaded();
  EXPECT_EQ(asked, std::vector<std::string>{"missing"});
  EXPECT_EQ(ClipOf(Source("EffectSource")), "missing");
  EXPECT_TRUE(Source("EffectSource")->IsPlaying());
  // An instance sound's failed load caches nothing and plays nothing.
  m->PlayLocalPath(1, "Audio/SoundEffects/broken", false, 1, 1);
  m->PlayLocalPath(2, "Audio/SoundEffects/nothing", false, 1, 1);
  Loaded();
  EXPECT_EQ(m->FindAudioInfo("Audio/SoundEffects/broken"), nullptr);
  EXPECT_EQ(Local(1), nullptr);
  EXPECT_EQ(Local(2), nullptr);
}

TEST_F(AudioManagerTest, TheSwitchSilencesEffectsButNotMusic) {
  m->Play("bgm");
  m->PlayLocalPath(7, "Audio/SoundEffects/click", true, 1, 1);
  m->Play("click");
  Loaded();
  // Kept as a pointer because the lookup by id stops finding the sound once the switch is off,
  // while its object lives until the next frame.
  AudioSource* local = Local(7);
  ASSERT_NE(local, nullptr);
  m->SetSwitchAudio(false);
  EXPECT_FALSE(m->SwitchAudio());
  EXPECT_EQ(local->GetVolume(), 0);  // at once
  EXPECT_EQ(m->FindLocalAudioSource(7), nullptr);
  EXPECT_FALSE(Source("EffectSource")->IsPlaying());
  EXPECT_EQ(Source("EffectSource")->GetClip(), nullptr);
  EXPECT_TRUE(Source("BackgroundSource")->IsPlaying());
  EXPECT_EQ(CopiesAlive(), 1u);
  Step();
  EXPECT_EQ(CopiesAlive(), 0u);  // destroyed in the next frame
  EXPECT_EQ(ClientAudioSource::PoolCount(), 1u);

  // While off: music plays, effects stay unresolved, instance sounds nothing.
  struct Case {
    const char* name;
    const char* child;
    const char* clip;
    bool plays;
    bool cached;
  };
  // The two music rows must play with the switch off. "cached" tells whether an entry exists after
  // the play; "click" has one from before the switch, yet stays silent.
  const Case cases[] = {{"home", "AmbientSource", "home", true, true},
                        {"bgm", "BackgroundSource", "battle", true, true},
                        {"click", "EffectSource", "click", false, true},  // cached before: not played
                        {"coin", "EffectSource", "coin", false, false},
                        {"hello", "VoiceHeroSource", "hello", false, false}};
  // Stops the battle music still running from before, so the "bgm" row passes only if its own play
  // starts it.
  m->PauseMusic(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    m->Play(c.name);
    Loaded();
    EXPECT_EQ(ClipOf(Source(c.child)) == c.clip, c.plays);
    // "hello" leaves no entry while the switch is off and its child has no source, hence the null
    // test.
    EXPECT_EQ(Source(c.child) != nullptr && Source(c.child)->IsPlaying(), c.plays);
    EXPECT_EQ(m->FindAudioInfo(c.name) != nullptr, c.cached);
  }
  asked.clear();
  m->Play("coin");
  // The hook is asked even with the switch off, but an effect's answer is not kept, so each such
  // play asks anew.
  EXPECT_EQ(asked, std::vector<std::string>{"coin"});  // asked again
  m->PlayLocalPath(8, "Audio/SoundEffects/click", false, 1, 1);
  Loaded();
  EXPECT_EQ(Local(8), nullptr);
  m->SetSwitchAudio(true);  // restarts nothing
  EXPECT_FALSE(Source("EffectSource")->IsPlaying());
  m->Play("coin");
  Loaded();
  EXPECT_TRUE(Source("EffectSource")->IsPlaying());
}

TEST_F(AudioManagerTest, InstanceSoundsLiveAsLongAsTheirClipByTheFramesTime) {
  CachePath("Audio/SoundEffects/click");  // 2 s
  struct Case {
    const char* name;
    float frame;
    float timeScale;
    bool pause;
    int frames;  // until it is no longer in the playing map
  };
  // The 2 s clip lasts 2 / (1/32) = 64 frames, 2 / (1/64) = 128 or 2 / (1/16) = 32. A pause or a
  // half time scale leaves it at 64, because the life is counted in unscaled frame time and not by
  // the source's position.
  const Case cases[] = {
      {"32 frames a second", 1.0f / 32, 1, false, 64},
      {"64 frames a second", 1.0f / 64, 1, false, 128},
      {"16 frames a second", 1.0f / 16, 1, false, 32},
      {"paused all along", 1.0f / 32, 1, true, 64},
      {"at half time scale", 1.0f / 32, 0.5f, false, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.SetTimeScale(c.timeScale);
    m->PlayLocalPath(1, "Audio/SoundEffects/click", false, 1, 1);
    if (c.pause) m->PauseLocalAudioPlay(1);
    EXPECT_EQ(m->LifetimeCount(), 1u);
    // One frame before the end the sound must still be found and one frame later not, which pins
    // the end to the exact frame.
    Step(c.frames - 1, c.frame);
    EXPECT_NE(m->FindLocalAudioSource(1), nullptr);
    Step(1, c.frame);
    EXPECT_EQ(m->FindLocalAudioSource(1), nullptr);
    EXPECT_FLOAT_EQ(m->DeltaTime(), c.frame);
    EXPECT_EQ(m->LifetimeCount(), 0u);
    EXPECT_EQ(m->RetiringCount(), 1u);
    // Leaving the playing map and losing the object are two steps: the copy retires in this frame
    // and is destroyed in the next.
    EXPECT_EQ(CopiesAlive(), 1u);
    Step(1, c.frame);
    EXPECT_EQ(m->RetiringCount(), 0u);
    EXPECT_EQ(CopiesAlive(), 0u);
    EXPECT_EQ(ClientAudioSource::PoolCount(), 1u);  // the one wrapper, reused
  }
  runtime.SetTimeScale(1);
  // A looping one stays until stopped; a stopped one goes in the next frame.
  m->PlayLocalPath(2, "Audio/SoundEffects/click", true, 1, 1);
  // A loop gets no lifetime entry, so it survives the 5 s below, two and a half clip lengths, and
  // needs an explicit stop.
  EXPECT_EQ(m->LifetimeCount(), 0u);
  Seconds(5);
  ASSERT_NE(Local(2), nullptr);
  EXPECT_TRUE(Local(2)->IsPlaying());
  AudioSource* looping = Local(2);
  m->StopLocalAudioPlay(2);
  // The second stop finds no such id and must not retire the copy twice; the count stays 1.
  m->StopLocalAudioPlay(2);
  EXPECT_FALSE(looping->IsPlaying());
  EXPECT_EQ(m->RetiringCount(), 1u);
  EXPECT_EQ(CopiesAlive(), 1u);
  Step();
  EXPECT_EQ(CopiesAlive(), 0u);
}

TEST_F(AudioManagerTest, InstanceSoundsClampAndKeepOrReplaceTheirId) {
  CachePath("Audio/SoundEffects/click");
  // Speed 0 is raised to the lowest pitch, 0.1, and volume 1 is cut to the sound volume: min(1,
  // 0.4) = 0.4.
  m->PlayLocalPath(1, "Audio/SoundEffects/click", true, 0, 1);
  AudioSource* first = Local(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTransform().GetParent().Get(), &host->GetTransform());
  EXPECT_FLOAT_EQ(first->GetVolume(), 0.4f);  // the sound volume caps it
  EXPECT_FLOAT_EQ(first->GetPitch(), 0.1f);
  EXPECT_TRUE(first->GetLoop());
  EXPECT_EQ(ClipOf(first), "click");
  struct Case {
    float speed;
    float pitch;
    float volume;
    float set;
  };
  // Once it plays, speed is held to 0.1 to 3 and volume to 0 to 1. The sound volume is no longer a
  // cap here, so 1 stays 1 although the setting is 0.4.
  const Case cases[] = {{5, 3.0f, 1, 1}, {0, 0.1f, -2, 0}, {1.5f, 1.5f, 0.7f, 0.7f}};
  for (const Case& c : cases) {
    m->SetLocalAudioPlaySpeed(1, c.speed);
    m->SetLocalAudioVolume(1, c.volume);
    EXPECT_FLOAT_EQ(first->GetPitch(), c.pitch) << c.speed;
    EXPECT_FLOAT_EQ(first->GetVolume(), c.set) << c.volume;
  }
  // Later volume writes leave it alone.
  m->SetAudioVolume(0.2f);
  EXPECT_FLOAT_EQ(first->GetVolume(), 0.7f);
  // The same id with a cached path: nothing changes.
  m->PlayLocalPath(1, "Audio/SoundEffects/click", false, 2, 1);
  // The running sound wins: the second call's loop flag and speed are dropped.
  EXPECT_EQ(Local(1), first);
  EXPECT_TRUE(first->GetLoop());
  // With a path that loads first: the old sound is replaced when it arrives.
  m->PlayLocalPath(1, "Audio/SoundEffects/coin", false, 1, 1);
  Loaded();
  ASSERT_NE(Local(1), nullptr);
  EXPECT_NE(Local(1), first);
  EXPECT_EQ(ClipOf(Local(1)), "coin");
  // This copy started after the sound volume became 0.2, so its cap is min(1, 0.2) = 0.2.
  EXPECT_FLOAT_EQ(Local(1)->GetVolume(), 0.2f);
  // The replaced loop had no lifetime; the coin does not loop and so has one.
  EXPECT_EQ(m->LifetimeCount(), 1u);
  // Paused and resumed where it was.
  const float start = Local(1)->GetTime();
  Seconds(0.25f);
  m->PauseLocalAudioPlay(1);
  Seconds(0.25f);
  EXPECT_FALSE(Local(1)->IsPlaying());
  m->ResumeLocalAudioPlay(1);
  Seconds(0.25f);
  // A quarter second before the pause plus one after the resume; the paused quarter adds nothing.
  EXPECT_FLOAT_EQ(Local(1)->GetTime(), start + 0.5f);
  // A path without a category source plays nothing.
  m->PlayLocalPath(3, "Audio/Unknown/beep", false, 1, 1);
  Loaded();
  EXPECT_NE(m->FindAudioInfo("Audio/Unknown/beep"), nullptr);
  EXPECT_EQ(Local(3), nullptr);
  m->PlayLocalPath(4, "", false, 1, 1);
  EXPECT_EQ(Local(4), nullptr);
}

TEST_F(AudioManagerTest, NamedPausesResumeWhereTheyStoppedAndMusicRestartsFromTheStart) {
  m->Play("click");
  Loaded();
  AudioSource* effect = Source("EffectSource");
  Seconds(0.5f);
  const float at = effect->GetTime();
  m->PauseAudioPlay("click");
  Seconds(1);
  EXPECT_FALSE(effect->IsPlaying());
  m->ResumeAudioPlay("click");
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_FLOAT_EQ(effect->GetTime(), at);
  m->SetAudioPlaySpeed("click", 9);
  EXPECT_FLOAT_EQ(effect->GetPitch(), 3.0f);
  m->SetAudioVolume("click", 0.9f);
  // Unlike the setter by id, the setter by name keeps the sound volume as its ceiling, so 0.9
  // becomes 0.4.
  EXPECT_FLOAT_EQ(effect->GetVolume(), 0.4f);  // up to the sound volume
  // Passing true also takes the clip off the source; the cached entry still holds it, which lets
  // the next play put it back.
  m->Pause("click", true);
  EXPECT_EQ(effect->GetClip(), nullptr);
  m->Play("click");  // the cached clip comes back
  EXPECT_TRUE(effect->IsPlaying());
  m->StopAudioPlay("click");
  EXPECT_FALSE(effect->IsPlaying());

  m->Play("home");
  m->Play("bgm");
  Loaded();
  struct Case {
    const char* child;
    bool ambient;  // PauseBGM / PlayBGM, else PauseMusic / PlayMusic
    bool isClear;
    bool plays;
  };
  // PauseBGM and PlayBGM act on the ambient source, PauseMusic and PlayMusic on the background
  // source.
  const Case cases[] = {{"AmbientSource", true, false, true},
                        {"AmbientSource", true, true, false},
                        {"BackgroundSource", false, false, true},
                        {"BackgroundSource", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.child) + (c.isClear ? " cleared" : ""));
    AudioSource* source = Source(c.child);
    source->Play();
    // Moves the clip past zero, so the time of 0 checked below can only come from the stop or
    // restart.
    Seconds(1);
    c.ambient ? m->PauseBGM(c.isClear) : m->PauseMusic(c.isClear);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());  // a stop, not a pause
    c.ambient ? m->PlayBGM() : m->PlayMusic();
    EXPECT_EQ(source->IsPlaying(), c.plays);
    EXPECT_EQ(source->GetTime(), 0);
    // A cleared source has no clip to restart, so playing the name puts it back.
    if (!c.plays) m->Play(c.ambient ? "home" : "bgm");
  }
}

TEST_F(AudioManagerTest, MusicRestartsAndInstancePlaysAreLogged) {
  const int32_t notice = Fun::NoticeLv.load();
  // The notice level is shared by the whole process, so it is changed for these calls only and
  // restored before the checks.
  Fun::SetNoticeLv(0);
  Platform::Engine::LogCapture log;
  m->PlayBGM();  // no source yet: nothing
  m->Play("home");
  m->Play("bgm");
  m->PlayBGM();
  m->PlayMusic();
  m->PlayLocalPath(1, "Audio/SoundEffects/click", false, 1, 1);
  Fun::SetNoticeLv(notice);
  const std::vector<std::string> expected = {
      "Log: <color=#FF8D8D>ERR: PlayAudioSource  PlayBGM </color>",
      "Log: <color=#FF8D8D>ERR: PlayAudioSource  Play </color>",
      "Log: <color=#FF8D8D>ERR: PlayAudioSource  audioClip = click</color>",
  };
  // Other log lines are dropped and the rest compared whole and in order, so an extra line from
  // the named plays would fail the test.
  std::vector<std::string> lines;
  for (const std::string& line : log.Lines())
    if (line.find("PlayAudioSource") != std::string::npos) lines.push_back(line);
  EXPECT_EQ(lines, expected);
}

TEST_F(AudioManagerTest, StopAllStopsEveryCategoryOrAllButTheMusic) {
  struct Case {
    bool withMusic;
  };
  // The full stop comes first and clears all four sources, so music heard in the second pass was
  // started by that pass.
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.withMusic);
    for (const char* name : {"home", "bgm", "click", "hello"}) m->Play(name);
    Loaded();
    c.withMusic ? m->StopAllAudio() : m->StopAllAudioWhitoutBackGround();
    for (const char* child : {"AmbientSource", "BackgroundSource"}) {
      EXPECT_EQ(Source(child)->IsPlaying(), !c.withMusic) << child;
      EXPECT_EQ(Source(child)->GetClip() != nullptr, !c.withMusic) << child;
    }
    for (const char* child : {"EffectSource", "VoiceHeroSource"}) {
      EXPECT_FALSE(Source(child)->IsPlaying()) << child;
      EXPECT_EQ(Source(child)->GetClip(), nullptr) << child;
    }
  }
}

TEST_F(AudioManagerTest, RemovingTheManagerStopsAndForgetsEverything) {
  EXPECT_EQ(AudioManager::Instance(), m);
  m->Play("bgm");
  CachePath("Audio/SoundEffects/click");
  m->PlayLocalPath(1, "Audio/SoundEffects/click", true, 1, 1);
  Loaded();
  AudioSource* bgm = Source("BackgroundSource");
  // A handle rather than a pointer, because it turns empty when the copy is destroyed in the step
  // below.
  Handle<AudioSource> local = m->FindLocalAudioSource(1)->audioSource;
  // Dispose ends the manager while the component stays on its object, so m can still be called and
  // must answer with nothing.
  m->Dispose();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  EXPECT_FALSE(bgm->IsPlaying());
  EXPECT_EQ(m->FindAudioInfo("bgm"), nullptr);
  EXPECT_EQ(m->FindLocalAudioSource(1), nullptr);
  Step();
  EXPECT_FALSE(local);
  m->Play("bgm");  // no loader any more: nothing
  EXPECT_EQ(m->FindAudioInfo("bgm"), nullptr);
  runtime.DestroyImmediate(host.Get());
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  Handle<SceneObject> other = runtime.CreateObject("Lamp");
  EXPECT_TRUE(other->AddComponent("HorseRaceLampManager"));
  // Component types belong to the runtime's registry and stay known after the manager is gone.
  EXPECT_NE(runtime.Registry().FindFullName("Game.Manager.AudioManager"), nullptr);
}

TEST_F(AudioManagerTest, ScriptsInstallTheHandlerAndReachTheManager) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterAudioLuaTypes(registry);
  EXPECT_TRUE(registry.HasHook("Game.Manager.AudioManager::HandlerSetSoundRes"));
  // This loader finds no module, so the scripts must make do with the registered types and Lua's
  // own libraries.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  // The script's hook replaces the fixture's. Its local named table hides Lua's table library, but
  // only within this chunk.
  lua.DoString(R"(
    local A = Game.Manager.AudioManager
    local table = { ui_click = "Audio/SoundEffects/click", music = "Audio/Background/battle" }
    A.SetSoundResHandler = function(name)
      local path = table[name]
      if path == nil then return nil end
      local info = A.AudioInfo.New()
      info.resourcePath = path
      info.IsLoops = name == "music"
      return info
    end
    A.Instance:Play("ui_click")
    A.Instance:Play("music")
    A.Instance:Play("nothing")
    A.Instance.MusicVolume = 0.5
  )", "audio test");
  Loaded();
  EXPECT_EQ(ClipOf(Source("EffectSource")), "click");
  EXPECT_TRUE(Source("BackgroundSource")->GetLoop());
  EXPECT_FLOAT_EQ(Source("BackgroundSource")->GetVolume(), 0.5f);
  EXPECT_EQ(m->FindAudioInfo("nothing"), nullptr);
  // The default is a float, and 0.4 as a float is not exactly Lua's 0.4, hence the tolerance; 0.5
  // is exact and can be compared as text.
  const auto result = lua.DoString(R"(
    local A = Game.Manager.AudioManager
    A.Instance.SwitchAudio = false
    return tostring(A.Instance.SwitchAudio) .. " " .. A.Instance.MusicVolume .. " " ..
        tostring(math.abs(A.DefaultAudioVolume - 0.4) < 1e-6)
  )", "audio test");
  EXPECT_EQ(lua.ToText(result.at(0)), "false 0.5 true");
  EXPECT_FALSE(Source("EffectSource")->IsPlaying());
  // The hook refers to a function inside the local Lua state, which is destroyed before the
  // fixture's destructor runs, so the hook must be dropped here first.
  AudioManager::SetSoundResHandler = nullptr;
}

}  // namespace
