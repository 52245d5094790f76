// A unit view leaving the map: the skeletal fade with its timed callbacks
// and the death effect, and the frame-animated view that goes at once;
// the act lookup of a unit's named act.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "map/frame/map_main.h"
#include "map/tests/render_skeleton_fixture.h"
#include "map_view/tests/unit_fixture.h"
#include "map_view/unit_play_act_comp.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_animation.h"
#include "zone/data/unit_action_data.h"

namespace UnitTesting {
namespace {

// Checks in which frame each part of a unit view's disappearance happens, and when a play-act
// component asks for a named act. The death effect hook installed in SetUp and the callbacks
// handed to the view all write to one timeline, stamped with a frame counter that only Run
// advances. A test that steps the world directly therefore leaves the stamps behind. The hook
// captures the fixture, so TearDown removes it before the base class tears the world down.
class UnitDisappearTest : public UnitViewTest {
 protected:
  void SetUp() override {
    UnitViewTest::SetUp();
    if (world.Runtime().Registry().Find("ClientSkelanComp") == nullptr)
      MapRenderTesting::RegisterRenderUnitTypes(world.Runtime());
    world.Frame().LuaMapMainPlayEffect = [this](std::string effectId, AnimationTypeEnum type,
                                                MapMain::TransformHandle parent, bool isLoop) -> IClientEffectComp* {
      Note("death " + effectId + " " + std::to_string(static_cast<int>(type)) + " " +
           std::to_string(parent.Get() != nullptr) + " " + std::to_string(isLoop));
      // The caller gets no effect component back, and the rest of the timeline must still run.
      return nullptr;
    };
  }
  void TearDown() override {
    world.Frame().LuaMapMainPlayEffect = nullptr;
    UnitViewTest::TearDown();
  }
  void Note(const std::string& what) { timeline.push_back(what + " @" + std::to_string(frame)); }
  // The counter goes up before the step, so whatever runs inside the first step is stamped 1 and
  // not 0.
  void Run(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      ++frame;
      world.Step();
    }
  }
  // The frame (of 1/32 s) in which something due at `seconds` runs.
  static int32_t FrameOf(double seconds) { return static_cast<int32_t>(std::ceil(seconds * 32 - 1e-9)); }

  std::vector<std::string> timeline;
  int32_t frame = 0;
};

TEST_F(UnitDisappearTest, ASkeletalViewFadesOnItsTimelineThenGoes) {
  MapRenderTesting::RenderUnit body = MapRenderTesting::MakeRenderUnit(world.Runtime(), "unit", false);
  auto unit = MakeUnit(61, 21);
  auto object = MakeViewObject();
  BaseUnitObj& view = *object->AddComponent<BaseUnitObj>();
  view.SetMapUnit(mapObject, body.animation, unit.get());
  // Kept as a handle because the view is destroyed before the test ends; the handle then reads
  // null, where the reference would dangle.
  Handle<BaseUnitObj> handle = Platform::Engine::HandleOf(&view);

  view.PlayDisappearEffect([this](int64_t id) { Note("die " + std::to_string(id)); }, [this] { Note("up"); },
                           [this] { Note("effect"); });
  EXPECT_TRUE(body.comp->UseSelfMesh);
  // At 32 frames a second 0.1 s rounds up to frame 4 and the 1 s fade takes 32 more, so the view
  // goes inactive on frame 36. The death call falls on 4 + 10 = 14 and "up" on 15. The bound of 48
  // ends the loop if the view never goes.
  for (int i = 0; i < 48 && handle.Get() != nullptr && handle->IsActive(); ++i) Run(1);
  Note("disabled");
  // Each step is measured from the call; the fade starts at 0.1 s and
  // lasts 1 s, the death call comes 0.3 s into it.
  EXPECT_EQ(timeline, (std::vector<std::string>{
                          "death Stage_Monster_Death 1 1 0 @" + std::to_string(FrameOf(0.06)),
                          "effect @" + std::to_string(FrameOf(0.06)),
                          "die 61 @" + std::to_string(FrameOf(0.1) + FrameOf(0.3)),
                          "up @" + std::to_string(FrameOf(0.45)),
                          "disabled @" + std::to_string(FrameOf(0.1) + FrameOf(1.0)),
                      }));
  EXPECT_LT(body.skeleton->GetSkeleton()->A, 0.01f);
  // Going inactive and being destroyed are separate: the object is only gone after one more step.
  world.Step();
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(UnitDisappearTest, AFrameAnimatedViewIsDisabledAtOnceWithoutCallbacks) {
  auto unit = MakeUnit(62, 21);
  BaseUnitObj& view = MakeView(unit, ActorAnimationResType::Frames);
  view.PlayDisappearEffect([this](int64_t) { Note("die"); }, [this] { Note("up"); }, [this] { Note("effect"); });
  EXPECT_FALSE(view.IsActive());
  // Twenty frames reach past frame 15, where the last callback of a skeletal fade is due, so an
  // empty timeline shows that none was merely late.
  Run(20);
  EXPECT_EQ(timeline, (std::vector<std::string>{}));
}

// Answers for "Slash" alone but logs every question, so a test can tell a name that was never
// asked from one that was asked and not found.
class UnitActLookup final : public IBattleActionLookup {
 public:
  std::shared_ptr<CommonAI::Zone::UnitActionData> GetUnitSkillActionBySkillName(int32_t editorCfgId,
                                                                                const std::string& skillName) override {
    asked.push_back(std::to_string(editorCfgId) + " " + skillName);
    return skillName == "Slash" ? found : nullptr;
  }
  std::vector<std::string> asked;
  std::shared_ptr<CommonAI::Zone::UnitActionData> found;
};

TEST_F(UnitDisappearTest, ActLookupAsksTheBattlePortOnlyForNamedActs) {
  UnitPlayActComp& comp = *world.Runtime().CreateObject("Act")->AddComponent<UnitPlayActComp>();
  comp.PlayAct(3, "Slash", true);
  EXPECT_FALSE(comp.HasCfgAction());  // no port: none

  UnitActLookup lookup;
  lookup.found = std::make_shared<CommonAI::Zone::UnitActionData>();
  IBattleActionLookup::Install(&lookup);
  // These names, the empty one included, are stored on the component with their id, yet the lookup
  // must not be asked about them.
  for (const char* name : {"", "Idle", "Move"}) {
    comp.PlayAct(4, name, false);
    EXPECT_EQ(comp.ActName, name);
    EXPECT_EQ(comp.EditorCfgId, 4);
  }
  EXPECT_EQ(lookup.asked, (std::vector<std::string>{}));
  comp.PlayAct(5, "Slash", true);
  EXPECT_TRUE(comp.HasCfgAction());
  EXPECT_TRUE(comp.IsLoopPlay);
  // "Kick" is asked and not found, and the action found for "Slash" must not linger from the call
  // before.
  comp.PlayAct(5, "Kick", false);
  EXPECT_FALSE(comp.HasCfgAction());
  EXPECT_EQ(lookup.asked, (std::vector<std::string>{"5 Slash", "5 Kick"}));
  // The installed pointer refers to a local object, so it is taken out before that object goes out
  // of scope.
  IBattleActionLookup::Install(nullptr);
}

}  // namespace
}  // namespace UnitTesting
