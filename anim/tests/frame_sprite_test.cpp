// Frame-sprite units over the local resource folder testdata/anim/frames/
// unit_x: the frame acts stepped one frame a tick, the actor slots, the
// pool's template and tables, and frame tables that are missing or
// refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "anim/frame_sprite_actor.h"
#include "anim/frame_sprite_animation.h"
#include "anim/frame_sprite_data.h"
#include "anim/frame_sprite_pool.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;
using ::testing::HasSubstr;

// A runtime over the fixture folder, with the shared-atlas component the
// sprites come through and a parent object for the units.
class FrameSpriteWorld : public ::testing::Test {
 protected:
  // The static state of the resource and frame pools is reset before the new folder is set, so no
  // atlas or table loaded by an earlier test answers here. The component types are registered
  // before the first component is added.
  void SetUp() override {
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(std::filesystem::path(TOLVANE_TESTDATA) / "anim" / "frames" / "unit_x");
    GameUsedResComp::ResetForTests();
    FramesAnimationPool::TEST_Reset();
    GameUsedResComp::RegisterType(mRuntime.Registry());
    RegisterAnimFrameSpriteComponents(mRuntime.Registry());
    mRuntime.CreateObject("ResMain")->AddComponent<GameUsedResComp>()->SetResourceType(
        Resource::ResourceType::Editor);
    mParent = mRuntime.CreateObject("Units");
  }
  void TearDown() override {
    FramesAnimationPool::TEST_Reset();
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }

 public:  // the case tables' steps reach these
  // A unit of `fileName` from the pool, bound to `mActor`.
  Handle<FrameAnimation> Unit(const std::string& fileName) {
    // Filled through a reference by the callback and returned right after the call, so this helper
    // relies on the pool answering before LoadFrameAnimation returns. An answer that came later
    // would write to a variable that no longer exists.
    Handle<FrameAnimation> made;
    FramesAnimationPool::LoadFrameAnimation(fileName, Platform::Engine::HandleOf(&mParent->GetTransform()),
                                            [&](Handle<FrameAnimation> comp) { made = comp; });
    mActor.SetFrameAnimation(made);
    return made;
  }
  // The sprite shown after each of `ticks` frames, as "file_frame"'s frame
  // number, or "-" for none.
  std::string Ticks(const Handle<FrameAnimation>& unit, int32_t ticks) {
    std::string shown;
    for (int32_t i = 0; i < ticks; ++i) {
      // The clock step and the explicit update go together as one tick; the sprite is read after
      // the update, so the first tick already reports an act's first frame.
      mRuntime.Step(1.0f / 30);
      unit->UpdateAnimation();
      const std::string& sprite = unit->GetSpriteRenderer()->GetSprite();
      // The file name has an underscore of its own, so the cut is made at the last one: "unit_x_3"
      // gives "3". An empty sprite name has none and gives "-".
      const size_t cut = sprite.rfind('_');
      if (!shown.empty()) shown += ' ';
      shown += cut == std::string::npos ? "-" : sprite.substr(cut + 1);
    }
    return shown;
  }
  // Callbacks that write their name into the event log.
  ActorAnimation::ActFinished Finished(const std::string& name) {
    // The callback holds this fixture by pointer and may run on a later tick. The order of mEvents
    // is therefore the order in which keys and ends were reported.
    return [this, name] { mEvents.push_back("end " + name); };
  }
  ActorAnimation::ActKeyFrame KeyFrame(const std::string& name) {
    return [this, name] {
      mEvents.push_back("key " + name);
      return true;
    };
  }

  Platform::Engine::Runtime mRuntime;
  Handle<SceneObject> mParent;
  ActorFrameAnimation mActor;
  std::vector<std::string> mEvents;
};

// Each case drives a new unit through a few actor calls, then compares the frames shown, with bars
// between the groups of ticks, and the callbacks that fired. The frames are atlas numbers and not
// positions in the act, which is why Attack reads 3 8 9.
TEST_F(FrameSpriteWorld, FrameActsTable) {
  // unit_x: Idle 0 1 2 3, Run 4 5 6 7 (key 6), IdleTurn 8 9, Attack 3 8 9
  // (key 8), Hit 9. Each case starts on the base act Idle at position 0.
  struct Case {
    const char* name;
    std::function<std::string(FrameSpriteWorld&, const Handle<FrameAnimation>&)> run;
    std::string shown;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"the base act loops", [](FrameSpriteWorld& w, const auto& u) { return w.Ticks(u, 6); }, "0 1 2 3 0 1", {}},
      {"run twice keeps the running act",
       [](FrameSpriteWorld& w, const auto& u) {
         std::string s = w.Ticks(u, 2);
         w.mActor.PlayRun(w.Finished("Run"), w.KeyFrame("Run"));
         s += " | " + w.Ticks(u, 2);
         // Run has shown 4 and 5, and this second call neither restarts it nor replaces its
         // callbacks: the ticks go on with 6 and 7, and the end of the pass is still reported
         // although null was passed here.
         w.mActor.PlayRun(nullptr, nullptr);
         return s + " | " + w.Ticks(u, 3);
       },
       "0 1 | 4 5 | 6 7 4",
       {"key Run", "end Run"}},
      {"a signal act once ends once, then the base act shows from its first frame",
       [](FrameSpriteWorld& w, const auto& u) {
         std::string s = w.Ticks(u, 2);
         // Idle stood after frame 1 when Attack took over. Once Attack has ended, the ticks show 0
         // 1 2 and not 2 3 0, so the base act starts afresh.
         w.mActor.PlaySignalActOnce("Attack", w.Finished("Attack"), w.KeyFrame("Attack"));
         return s + " | " + w.Ticks(u, 6);
       },
       "0 1 | 3 8 9 0 1 2",
       {"key Attack", "end Attack"}},
      {"a looping signal act ends every pass",
       [](FrameSpriteWorld& w, const auto& u) {
         // Hit has a single frame, so every tick is a full pass and three ticks report three ends.
         w.mActor.PlaySignalAct("Hit", true, w.Finished("Hit"), nullptr);
         return w.Ticks(u, 3);
       },
       "9 9 9",
       {"end Hit", "end Hit", "end Hit"}},
      {"the base act's name as a signal act ends the current act",
       [](FrameSpriteWorld& w, const auto& u) {
         w.mActor.PlayRun(nullptr, nullptr);
         std::string s = w.Ticks(u, 2);
         w.mActor.PlaySignalAct("Idle", true, w.Finished("Idle"), nullptr);
         s += " | " + w.Ticks(u, 2);
         return s + " " + w.mActor.CurrentPlayActName();
       },
       "4 5 | 0 1 Idle",
       {}},
      {"a turn plays once over a running act, which keeps going beneath",
       [](FrameSpriteWorld& w, const auto& u) {
         w.mActor.PlayRun(nullptr, nullptr);
         std::string s = w.Ticks(u, 1);
         // The given name has no influence: the unit's IdleTurn plays, frames 8 and 9. Run, left
         // after frame 4, moves on unseen through 5 and 6 in those two ticks, so it comes back
         // with 7 and then wraps to 4.
         w.mActor.PlayTurn("ignored", w.Finished("Turn"));
         s += " " + w.mActor.CurrentPlayActName();
         s += " | " + w.Ticks(u, 2);
         s += " | " + w.Ticks(u, 2);
         return s + " " + w.mActor.CurrentPlayActName();
       },
       "4 IdleTurn | 8 9 | 7 4 Run",
       {"end Turn"}},
      {"idle drops the act played over the base act",
       [](FrameSpriteWorld& w, const auto& u) {
         std::string s = w.Ticks(u, 1);
         w.mActor.PlaySignalAct("Attack", true, nullptr, nullptr);
         s += " | " + w.Ticks(u, 1);
         // Idle had already shown 0, so its return with 0 and not 1 means that PlayIdle restarts
         // the base act besides dropping Attack.
         w.mActor.PlayIdle(nullptr, nullptr);
         return s + " | " + w.Ticks(u, 2);
       },
       "0 | 3 | 0 1",
       {}},
      {"an act not in the tables shows frame 0 and never ends",
       [](FrameSpriteWorld& w, const auto& u) {
         w.mActor.PlaySignalActOnce("Nope", w.Finished("Nope"), nullptr);
         return w.Ticks(u, 3);
       },
       "0 0 0",
       {}},
      {"an end that plays the next act keeps that act",
       [](FrameSpriteWorld& w, const auto& u) {
         // The end callback starts Run from within the ending of Attack. Clearing the finished act
         // after that callback would wipe Run out, and the last two frames would be 0 1 in place
         // of 4 5.
         w.mActor.PlaySignalActOnce("Attack", [&w] { w.mActor.PlayRun(nullptr, nullptr); }, nullptr);
         return w.Ticks(u, 5);
       },
       "3 8 9 4 5",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mEvents.clear();
    const Handle<FrameAnimation> unit = Unit("unit_x");
    ASSERT_TRUE(unit);
    // Start index 0 rather than -1, which would draw a random start and make the expected frames
    // unpredictable.
    unit->SetNormalPlayAct("Idle", 0, nullptr);
    EXPECT_EQ(c.run(*this, unit), c.shown);
    EXPECT_EQ(mEvents, c.events);
  }
}

TEST_F(FrameSpriteWorld, RandomStartIsInTheFirstHalfOfTheAct) {
  const Handle<FrameAnimation> unit = Unit("unit_x");
  Fun::SetRandomSeed(7);
  struct Case {
    const char* act;
    int32_t startIndex;
    std::set<int32_t> starts;
  };
  // The upper bound is half the act's length: 10 frames allow 0 to 4, and 1 frame allows only 0.
  // The explicit start 6 ends at 0, not at 6.
  const Case cases[] = {
      {"Hit", -1, {0}},               // 1 frame: half is 0
      {"Walk", -1, {0, 1, 2, 3, 4}},  // 10 frames
      {"Walk", 6, {0}},               // only -1 draws
      {"Nope", -1, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.act) + " " + std::to_string(c.startIndex));
    std::set<int32_t> starts;
    // Walk can start at any of five positions. With a fixed seed the 200 draws are repeatable, and
    // an even draw would miss a given position with a chance of 0.8 to the power of 200, which is
    // practically zero.
    for (int i = 0; i < 200; ++i) {
      unit->SetNormalPlayAct(c.act, c.startIndex, nullptr);
      starts.insert(unit->normalPlayAct->playFrameIndex);
    }
    EXPECT_EQ(starts, c.starts);
  }
}

TEST_F(FrameSpriteWorld, ChangeRestartsTheActInForceWithTheNewFile) {
  // unit_y: Idle 0 1 2, Run 3 4 5.
  const Handle<FrameAnimation> unit = Unit("unit_x");
  unit->SetNormalPlayAct("Idle", 0, nullptr);
  EXPECT_EQ(Ticks(unit, 2), "0 1");
  // Idle had shown two frames. The position is not carried over: the new file's three-frame Idle
  // starts at 0 and wraps after 2.
  unit->Change("unit_y", FramesAnimationPool::LoadActorFrames("unit_y"));
  EXPECT_EQ(unit->ResName(), "unit_y");
  EXPECT_EQ(Ticks(unit, 4), "0 1 2 0");
  // Ticks leaves the file name out, and both files have a frame 0, so the full sprite name is what
  // proves the change of atlas.
  EXPECT_EQ(unit->GetSpriteRenderer()->GetSprite(), "unit_y_0");

  // The current act goes before the base act.
  mActor.PlayRun(nullptr, nullptr);
  EXPECT_EQ(Ticks(unit, 2), "3 4");
  unit->Change("unit_x", FramesAnimationPool::LoadActorFrames("unit_x"));
  EXPECT_EQ(Ticks(unit, 5), "4 5 6 7 4");
  EXPECT_EQ(unit->GetSpriteRenderer()->GetSprite(), "unit_x_4");

  // Recover forgets the file and the acts but keeps the tables.
  unit->Recover();
  EXPECT_EQ(unit->ResName(), "");
  EXPECT_EQ(unit->CurrentPlayActName(), "");
  EXPECT_EQ(unit->playFrame, 0);
  ASSERT_NE(unit->unitFramesData, nullptr);
  EXPECT_EQ(unit->unitFramesData->resName, "unit_x");
  unit->UpdateAnimation();  // nothing to play
  EXPECT_EQ(unit->GetSpriteRenderer()->GetSprite(), "unit_x_4");
}

TEST_F(FrameSpriteWorld, PoolCopiesOneTemplateAndKeepsEachFile) {
  const Handle<FrameAnimation> first = Unit("unit_x");
  const Handle<FrameAnimation> second = Unit("unit_y");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.Get(), second.Get());
  // The template, loaded once, and both copies sit under the parent.
  const Platform::Engine::Transform& under = mParent->GetTransform();
  // Two units give three children, because loading the first one also put the template under the
  // same parent. The index checks below rely on the order: template, first, second.
  ASSERT_EQ(under.ChildCount(), 3);
  EXPECT_EQ(under.GetChild(1)->GetSceneObject().GetComponent<FrameAnimation>().Get(), first.Get());
  EXPECT_EQ(under.GetChild(2)->GetSceneObject().GetComponent<FrameAnimation>().Get(), second.Get());
  EXPECT_EQ(under.GetChild(0)->GetSceneObject().GetComponent<FrameAnimation>()->ResName(), "");
  EXPECT_EQ(first->ResName(), "unit_x");
  // The tables are compared as pointers: asking for the same file again returns the object that
  // the unit already holds instead of a new copy.
  EXPECT_EQ(first->unitFramesData, FramesAnimationPool::LoadActorFrames("unit_x"));
  EXPECT_EQ(FramesAnimationPool::GetActFrameCount("unit_x", "Walk"), 10);
  EXPECT_EQ(FramesAnimationPool::GetActFrameCount("unit_x", "Nope"), 0);
  EXPECT_EQ(FramesAnimationPool::GetActFrameCount("unit_z", "Idle"), 0);  // never loaded
  // Frame numbers count the atlas's sprites only.
  struct Case {
    int32_t frame;
    const char* sprite;
  };
  // unit_x has ten sprites, so 9 is the last number that resolves; 10 and -1 give null, written
  // here as an empty name.
  for (const Case& c : {Case{0, "unit_x_0"}, Case{9, "unit_x_9"}, Case{10, ""}, Case{-1, ""}}) {
    const auto sprite = FramesAnimationPool::GetSprite("unit_x", c.frame);
    EXPECT_EQ(sprite != nullptr ? sprite->GetName() : "", c.sprite) << c.frame;
  }
}

TEST_F(FrameSpriteWorld, MissingOrRefusedTablesGiveEmptyOnesAndOneError) {
  struct Case {
    const char* file;
    const char* error;
  };
  const Case cases[] = {
      {"unit_bare", "FramesAnimationPool: no frame tables at UIAtlas/ActorFrameRes/unit_bare_Frames; the acts of "
                    "unit_bare have no frames"},
      {"unit_bad", "FramesAnimationPool: frame tables 'UIAtlas/ActorFrameRes/unit_bad_Frames': \"acts\".\"Idle\" "
                   "holds -1, not a frame number from 0 to 2147483647; the acts of unit_bad have no frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Platform::Engine::LogCapture log;
    const Handle<FrameAnimation> unit = Unit(c.file);
    ASSERT_TRUE(unit);
    Unit(c.file);  // read once per file
    ASSERT_NE(unit->unitFramesData, nullptr);
    EXPECT_TRUE(unit->unitFramesData->allActions.empty());
    unit->SetNormalPlayAct("Idle", -1, nullptr);
    EXPECT_EQ(Ticks(unit, 3), "0 0 0");
    // Missing tables do not stop the atlas from loading, so frame 0 still resolves to a sprite.
    EXPECT_EQ(unit->GetSpriteRenderer()->GetSprite(), std::string(c.file) + "_0");
    std::vector<std::string> errors;
    for (const auto& entry : log.Entries())
      if (entry.type == Platform::Engine::LogType::Error) errors.push_back(entry.text);
    // The second unit must find the empty tables already stored: another read would add another
    // error, and ElementsAre accepts exactly one.
    EXPECT_THAT(errors, ::testing::ElementsAre(HasSubstr(c.error)));
  }
}

TEST(FrameTableReadTest, RefusesWhatIsNotFrameTables) {
  struct Case {
    const char* text;
    const char* error;  // empty: read
  };
  // The cases mark borders: 2147483647 is the largest signed 32-bit value and is read, one more is
  // refused. 1.0 is refused in spite of its whole value, "keyFrames" may be left out, and its
  // spelling is case-sensitive.
  const Case cases[] = {
      {R"({"acts": {"Idle": [0, 1]}, "keyFrames": {"Idle": [1]}})", ""},
      {R"({"acts": {}})", ""},
      {R"({"acts": {"Idle": [2147483647]}})", ""},
      {"", "not JSON"},
      {R"({"acts": {"Idle": [0, 1]})", "not JSON"},
      {R"([0, 1])", "the document is not an object"},
      {R"({"keyFrames": {}})", "missing \"acts\""},
      {R"({"acts": {}, "keyframes": {}})", "unknown key \"keyframes\""},
      {R"({"acts": [0]})", "\"acts\" is not an object"},
      {R"({"acts": {"Idle": 3}})", "\"acts\".\"Idle\" is not a list"},
      {R"({"acts": {"Idle": [1.0]}})", "holds 1.0, not a frame number"},
      {R"({"acts": {"Idle": ["1"]}})", "holds \"1\", not a frame number"},
      {R"({"acts": {"Idle": [2147483648]}})", "holds 2147483648, not a frame number"},
      {R"({"acts": {}, "keyFrames": {"Idle": [-2]}})", "\"keyFrames\".\"Idle\" holds -2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string_view text(c.text);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (*c.error == '\0') {
      const UnitFramesData data = UnitFramesData::Read(bytes, "unit_q", "Q_Frames");
      EXPECT_EQ(data.resName, "unit_q");
      continue;
    }
    try {
      UnitFramesData::Read(bytes, "unit_q", "Q_Frames");
      ADD_FAILURE() << "read";
    } catch (const FrameTableFormatException& e) {
      EXPECT_THAT(e.what(), HasSubstr("frame tables 'Q_Frames': "));
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
  }
  const std::string_view text = R"({"acts": {"Attack": [3, 8, 9]}, "keyFrames": {"Attack": [8]}})";
  const UnitFramesData data =
      UnitFramesData::Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                           "unit_q", "Q_Frames");
  EXPECT_EQ(data.GetActFrameCount("Attack"), 3);
  // GetPlayFrame takes a position and returns an atlas number: position 1 of 3 8 9 is 8. Position
  // 3 is past the end and gives 0, as an unknown act does. The key test further down takes the
  // atlas number 8 instead.
  EXPECT_EQ(data.GetPlayFrame("Attack", 1), 8);
  EXPECT_EQ(data.GetPlayFrame("Attack", 3), 0);
  EXPECT_EQ(data.GetPlayFrame("Nope", 0), 0);
  EXPECT_TRUE(data.IsPlayKeyFrame("Attack", 8));
  EXPECT_FALSE(data.IsPlayKeyFrame("Attack", 9));
}

TEST_F(FrameSpriteWorld, ActorSlotsReachTheComponentAndItsRenderer) {
  ActorFrameAnimation unbound;
  EXPECT_EQ(unbound.ResType(), ActorAnimationResType::Frames);
  EXPECT_FALSE(unbound.GameObject());
  EXPECT_FALSE(unbound.GetRenderer());
  EXPECT_EQ(unbound.SortingOrder(), 0);
  EXPECT_EQ(unbound.CurrentPlayActName(), "");
  unbound.PlayRun(nullptr, nullptr);  // nothing to drive: no effect
  unbound.PlayTurn("IdleTurn", nullptr);

  const Handle<FrameAnimation> unit = Unit("unit_x");
  unit->Init(5, "Units");
  unit->SetSortingOrder(3);
  const Handle<SpriteRenderer> renderer = unit->GetSpriteRenderer();
  EXPECT_EQ(mActor.GameObject().Get(), &unit->GetSceneObject());
  EXPECT_EQ(mActor.GameObject()->GetLayer(), 5);
  EXPECT_EQ(mActor.GetRenderer().Get(), renderer.Get());
  EXPECT_EQ(mActor.SortingOrder(), 3);
  mActor.SetOrderIndex(12);
  mActor.SetOrderLayer("Map");
  EXPECT_EQ(renderer->GetSortingOrder(), 12);
  EXPECT_EQ(renderer->GetSortingLayerName(), "Map");
  // Init puts the sorting order back from 12 to 0, so an order has to be set after Init, as is
  // done above with 3.
  unit->Init(1, "Units");
  EXPECT_EQ(renderer->GetSortingOrder(), 0);
  // The render switch is only stored.
  mActor.SetRenderEnabled(true);
  EXPECT_TRUE(mActor.RenderEnabled());
  mActor.SetRenderEnabled(false);
  EXPECT_FALSE(mActor.RenderEnabled());
  EXPECT_TRUE(renderer->IsEnabled());
}

}  // namespace
