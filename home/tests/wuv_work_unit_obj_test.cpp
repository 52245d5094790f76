// The worker view: scale kinds, engine layers, sorting orders, move tweens
// lasting three model steps, jumps and acts during a tween, the
// move-finished mark, alpha and the mood bubble.

#include <memory>
#include <string>
#include <vector>

#include "account/ports/home_reward_eventment.h"
#include "home/home_worker_unit.h"
#include "home/production_order.h"
#include "home/reward_evt_order.h"
#include "home/tests/targeted_order.h"
#include "home/tests/wuv_fixture.h"
#include "home/view/worker_mood_comp.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "platform/engine/render/renderer.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Vector3 = Platform::Engine::Vector3;

using HomeTesting::TargetedOrder;

// Binds worker views to model workers and checks that what happens on the model, the host or a
// script shows on the view's transform, animation, renderer and bubbles. A test makes a worker,
// binds a view to it, then either calls the view directly or fires the worker's own hooks, which
// also proves that binding connected them. Tweens advance only with the world step, so frame
// counts decide whether a move is still running. The scale hook is static and shared by the views,
// and the host is shared by a test's rows, so state set for one row lasts until it is changed.
class WuvWorkerTest : public WuvTesting::WuvTest {
 protected:
  // The hook set by the scale test captures that test's locals by reference. Clearing it here,
  // before the base destructor takes the views down, keeps later calls from reaching a dead stack
  // frame.
  ~WuvWorkerTest() override { HomeWorkUnitObj::GetHeroHomeScale = nullptr; }

  // A worker of `type` on logic cell (10, 10) with an optional order.
  std::shared_ptr<HomeWorkerUnit> MakeWorker(WorkerType type, std::shared_ptr<IWorkerOrder> order = nullptr) {
    // Ids count up from 101, so several workers can share the one cell within a test.
    auto worker = HomeTesting::PlaceWorkerOnLogic(*home, ++lastId, Logic(10, 10));
    worker->UnitInfoComp()->SetWorkerType(type, 0);
    if (order != nullptr) worker->OrderComp()->DoWorkerOrder(std::move(order));
    // The view is bound to a raw pointer, so the worker is kept here beyond the caller's
    // temporary. It also lets a test reach the latest worker through workers.back().
    workers.push_back(worker);
    return worker;
  }

  HomeWorkUnitObj* Bind(const std::shared_ptr<HomeWorkerUnit>& worker) {
    auto animation = MakeAnimation();
    auto object = animation->GameObject();
    auto view = object->AddComponent<HomeWorkUnitObj>();
    // The host goes in before the unit is bound, so it is already there for whatever binding asks
    // of the home.
    view->SetHomeHost(&host);
    // Setting a known order before binding tells the two outcomes apart: a view that leaves the
    // order alone still shows the normal one afterwards.
    animation->GetRenderer()->SetSortingOrder(HomeWorkUnitObj::kOrderNormal);
    view->SetMapUnit(nullptr, animation, worker.get());
    return view.Get();
  }

  static int32_t Order(const HomeWorkUnitObj& view) {
    return view.ActorAnimation()->GetRenderer()->GetSortingOrder();
  }

  std::string CurrentAct(const HomeWorkUnitObj& view) const {
    // The view hands its animation out under a more general type; the cast succeeds because Bind
    // gives it a UnitAnimation.
    return std::dynamic_pointer_cast<UnitAnimation>(view.ActorAnimation())->CurAnimationName();
  }

  int64_t lastId = 100;
  std::vector<std::shared_ptr<HomeWorkerUnit>> workers;
};

TEST_F(WuvWorkerTest, ScaleKindByWorkerType) {
  struct Row {
    WorkerType type;
    int32_t kind;
  };
  const std::vector<Row> rows = {
      {WorkerType::MapShow, 7},   {WorkerType::BuildingShow, 8}, {WorkerType::RewardEvent, 2},
      {WorkerType::TravelMerchant, 5}, {WorkerType::Fisherman, 7}, {WorkerType::Production, 1},
      {WorkerType::StatueShow, 3}, {WorkerType::Adventure, 6},  {WorkerType::View, 0},
  };
  std::vector<int32_t> askedKinds;
  HomeWorkUnitObj::GetHeroHomeScale = [&](int32_t /*skinCid*/, int32_t kind) {
    askedKinds.push_back(kind);
    // The result is read in ten-thousandths: kind 7 returns 20000, a scale of 2, and kind 0
    // returns 2500, a scale of 0.25. Kinds thus give different scales, and a wrong kind shows in
    // the scale too.
    return 2500 * (kind + 1);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.type));
    askedKinds.clear();
    HomeWorkUnitObj* view = Bind(MakeWorker(row.type));
    EXPECT_EQ(view->TempType(), row.kind);
    // Comparing the whole list also checks that one binding asks for the scale exactly once.
    EXPECT_EQ(askedKinds, std::vector<int32_t>{row.kind});
    const float expected = 0.25f * static_cast<float>(row.kind + 1);
    EXPECT_FLOAT_EQ(view->MScale(), expected);
    // Facing right (the worker's start facing) keeps x positive.
    EXPECT_FLOAT_EQ(view->GetTransform().GetLocalScale().x, expected);
  }
}

TEST_F(WuvWorkerTest, FacingFollowsTheModel) {
  HomeWorkUnitObj* view = Bind(MakeWorker(WorkerType::MapShow));
  struct Row {
    MapBasicData::ForceEnum force;
    float sign;
  };
  using F = MapBasicData::ForceEnum;
  // Up follows left and down follows up, so these rows need a real change of sign rather than a
  // facing left over from the row before.
  for (const Row row : {Row{F::ForceLeft, -1}, Row{F::ForceUp, 1}, Row{F::ForceDown, -1}, Row{F::ForceNone, -1},
                        Row{F::ForceRightDown, 1}, Row{F::ForceLeftUp, -1}}) {
    SCOPED_TRACE(static_cast<int>(row.force));
    workers.back()->WorkerLocation()->SetForce(row.force);
    // No scale hook is set in this test, so the x scale is exactly 1 or -1 and carries the facing
    // alone.
    EXPECT_EQ(view->GetTransform().GetLocalScale().x, row.sign);
  }
}

TEST_F(WuvWorkerTest, EngineLayersByViewArea) {
  for (const bool localHome : {false, true}) {
    SCOPED_TRACE(localHome ? "local home" : "online home");
    // Set before binding, so the view sees the same kind of home from its first moment.
    host.localHome = localHome;
    HomeWorkUnitObj* view = Bind(MakeWorker(WorkerType::MapShow));
    Platform::Engine::SceneObject& object = view->GetSceneObject();
    EXPECT_EQ(object.GetLayer(), HomeWorkUnitObj::kLayerInView);
    view->OuterViewArea();
    // Leaving the view area changes the layer and switches the object off in an online home only;
    // in the local home the view stays as it was.
    EXPECT_EQ(object.GetLayer(), localHome ? HomeWorkUnitObj::kLayerInView : HomeWorkUnitObj::kLayerOutOfView);
    EXPECT_EQ(object.ActiveSelf(), localHome);
    view->EnterViewArea();
    EXPECT_EQ(object.GetLayer(), HomeWorkUnitObj::kLayerInView);
    EXPECT_TRUE(object.ActiveSelf());
  }
}

TEST_F(WuvWorkerTest, SortingOrders) {
  constexpr int64_t kTarget = 7001;
  // At binding: a leisure-effect production worker waiting at a farmland
  // goes in front; any other keeps the order it was drawn with.
  auto farmOrder = std::make_shared<TargetedOrder>(home.get(), kTarget, true);
  // The wait flag and the leisure flag below are both set before Bind, as the front order is
  // decided during binding.
  farmOrder->IsFarmlandWait = true;
  auto farmWorker = MakeWorker(WorkerType::Production, farmOrder);
  farmWorker->UnitInfoComp()->IsShowLeisureEffect = true;
  EXPECT_EQ(Order(*Bind(farmWorker)), HomeWorkUnitObj::kOrderFront);
  auto mapShowOrder = std::make_shared<TargetedOrder>(home.get(), kTarget, true);
  mapShowOrder->IsFarmlandWait = true;
  EXPECT_EQ(Order(*Bind(MakeWorker(WorkerType::MapShow, mapShowOrder))), HomeWorkUnitObj::kOrderNormal);

  struct Row {
    const char* name;
    int64_t chosen;
    bool kicking;
    int32_t order;
  };
  // The rows run in this order on one view. The third takes the order back from the kick value to
  // normal, and the last, where 0 means nothing is chosen, can only show that this normal order is
  // left alone.
  const std::vector<Row> rows = {
      {"kicking at the chosen building", kTarget, true, HomeWorkUnitObj::kOrderFront},
      {"kicking at another building", 42, true, HomeWorkUnitObj::kOrderKickOther},
      {"kicking ends", kTarget, false, HomeWorkUnitObj::kOrderNormal},
      {"kicking with nothing chosen keeps the order", 0, true, HomeWorkUnitObj::kOrderNormal},
  };
  HomeWorkUnitObj* view =
      Bind(MakeWorker(WorkerType::Production, std::make_shared<TargetedOrder>(home.get(), kTarget, true)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The selection has to be in place before the kick is called, since the order is chosen by
    // comparing the selected building with the order's target at that moment.
    host.selected = row.chosen;
    workers.back()->WorkerOperate()->CallKicking(row.kicking);
    EXPECT_EQ(Order(*view), row.order);
    EXPECT_EQ(view->ActorAnimation()->GetRenderer()->GetSortingLayerName(), BaseUnitObj::kSortingLayer);
  }
}

TEST_F(WuvWorkerTest, MoveTweenLastsThreeModelSteps) {
  struct Row {
    int32_t moveMS;
    int32_t frames;  // frames of 1/32 s until the tween completes
  };
  // Three steps of 300 ms are 0.9 s, or 28.8 frames, so the tween completes on frame 29. Three of
  // 100 ms are 0.3 s, or 9.6 frames, so it completes on frame 10.
  for (const Row row : {Row{300, 29}, Row{100, 10}}) {
    SCOPED_TRACE(row.moveMS);
    auto worker = MakeWorker(WorkerType::MapShow);
    HomeWorkUnitObj* view = Bind(worker);
    const Vector3 from = view->GetTransform().GetPosition();
    const Vector3 to{from.x + 2, from.y + 1, 5};
    // Fired through the worker's hooks rather than called on the view, so the connection made by
    // binding is tested as well.
    worker->WorkerLocation()->Hooks().Fire<MoveToLogicLocationHandler>(from, to, row.moveMS,
                                                                       MapBasicData::ForceEnum::ForceRight, 0);
    // The target's z of 5 is dropped: a move works in the plane.
    EXPECT_EQ(view->MovePos().z, 0.0f);
    EXPECT_EQ(CurrentAct(*view), "Move");
    // One frame short of the end, for example 28 frames or 0.875 s of 0.9 s, the tween must still
    // be running.
    world.Step(row.frames - 1);
    EXPECT_TRUE(view->IsMoveTweenPlaying());
    EXPECT_LT(view->GetTransform().GetPosition().x, to.x);
    world.Step();
    EXPECT_EQ(view->MoveTween(), nullptr);
    EXPECT_FLOAT_EQ(view->GetTransform().GetPosition().x, to.x);
    EXPECT_FLOAT_EQ(view->GetTransform().GetPosition().y, to.y);
    EXPECT_EQ(CurrentAct(*view), "Idle");
  }
}

TEST_F(WuvWorkerTest, JumpsAndActsDuringATween) {
  auto worker = MakeWorker(WorkerType::MapShow);
  HomeWorkUnitObj* view = Bind(worker);
  view->OnActChange("", "");  // no standing act: deferred acts apply
  const Vector3 from = view->GetTransform().GetPosition();
  const Vector3 to{from.x + 1, from.y, 0};
  view->MoveToLogicPosition(from, to, 100, MapBasicData::ForceEnum::ForceRight, 0);
  // Two of the tween's ten frames, so the jump and the act change below both arrive in the middle
  // of the move.
  world.Step(2);
  const Vector3 during = view->GetTransform().GetPosition();
  view->SetLogicPosition({from.x - 5, from.y - 5, 0}, 3);
  EXPECT_EQ(view->GetTransform().GetPosition().x, during.x) << "a jump while the tween plays is ignored";
  view->changeAct(UnitStatusEnum::Idle);
  EXPECT_EQ(view->PendingAct(), UnitStatusEnum::Idle);
  EXPECT_EQ(CurrentAct(*view), "Move");
  // Twelve frames in all are past the tween's ten, so its completion has applied the pending act
  // and cleared it.
  world.Step(10);
  EXPECT_EQ(view->PendingAct(), UnitStatusEnum::None);
  EXPECT_EQ(CurrentAct(*view), "Idle");
  view->SetLogicPosition({from.x - 5, from.y - 5, 0}, 300000);
  EXPECT_EQ(view->GetTransform().GetPosition().x, from.x - 5);
  // The order value becomes depth, divided by 100000 and negated: 300000 gives -3.
  EXPECT_FLOAT_EQ(view->GetTransform().GetPosition().z, -3.0f);

  // A standing act asked for during a tween is played when it completes;
  // "Move" turns into idle.
  struct Row {
    const char* act;
    const char* after;
    const char* playerActAfter;
  };
  for (const Row row : {Row{"Work", "Work", "Work"}, Row{"Move", "Idle", "Idle"}}) {
    SCOPED_TRACE(row.act);
    view->MoveToLogicPosition(from, to, 100, MapBasicData::ForceEnum::ForceRight, 0);
    // The act comes through the worker's hook this time and sets the standing act, unlike
    // changeAct above, which leaves a pending one.
    worker->WorkerOperate()->CallAct(row.act);
    EXPECT_EQ(CurrentAct(*view), "Move");
    world.Step(10);
    EXPECT_EQ(CurrentAct(*view), row.after);
    EXPECT_EQ(view->PlayerAct(), row.playerActAfter);
  }
}

TEST_F(WuvWorkerTest, SecondMoveSilencesTheFirstTween) {
  auto worker = MakeWorker(WorkerType::MapShow);
  HomeWorkUnitObj* view = Bind(worker);
  const Vector3 from = view->GetTransform().GetPosition();
  const Vector3 first{from.x + 1, from.y, 0};
  const Vector3 second{from.x + 1, from.y + 1, 0};
  view->MoveToLogicPosition(from, first, 100, MapBasicData::ForceEnum::ForceRight, 0);
  // Five frames in, the first tween would end on frame 10 of the test and the second, started now,
  // on frame 15.
  world.Step(5);
  const auto firstTween = view->MoveTween();
  view->MoveToLogicPosition(first, second, 100, MapBasicData::ForceEnum::ForceUp, 0);
  EXPECT_NE(view->MoveTween(), firstTween) << "a second tween starts";
  // This reaches frame 11, one past the first tween's end, with the second only six frames old.
  world.Step(6);  // the first tween ends here
  EXPECT_TRUE(view->IsMoveTweenPlaying()) << "the first tween's completion must not end the second";
  // Ten frames into the second tween, which is its full length.
  world.Step(4);
  EXPECT_EQ(view->MoveTween(), nullptr);
  EXPECT_FLOAT_EQ(view->GetTransform().GetPosition().y, second.y);
}

TEST_F(WuvWorkerTest, MoveFinishedMarkSilencesOnlyThatMove) {
  auto worker = MakeWorker(WorkerType::MapShow);
  HomeWorkUnitObj* view = Bind(worker);
  const Vector3 from = view->GetTransform().GetPosition();
  const Vector3 to{from.x + 1, from.y, 0};
  view->MoveToLogicPosition(from, to, 100, MapBasicData::ForceEnum::ForceRight, 0);
  worker->WorkerLocation()->CallMoveFinished();
  EXPECT_TRUE(view->MoveFinished());
  // Twelve frames are more than the tween's ten, so its end has passed. The tween still being held
  // shows that the completion was ignored, as a normal completion would have cleared it.
  world.Step(12);
  EXPECT_NE(view->MoveTween(), nullptr) << "the finished move's completion does nothing";

  // Before the fix the mark stayed set and no later walk was ever shown.
  view->MoveToLogicPosition(to, from, 100, MapBasicData::ForceEnum::ForceLeft, 0);
  // Starting a move clears the mark, so this walk completes in the normal way and returns to idle.
  EXPECT_FALSE(view->MoveFinished());
  world.Step(12);
  EXPECT_EQ(view->MoveTween(), nullptr);
  EXPECT_EQ(CurrentAct(*view), "Idle");
  EXPECT_FLOAT_EQ(view->GetTransform().GetPosition().x, from.x);

  // A stop kills the running tween where it stands.
  view->MoveToLogicPosition(from, to, 100, MapBasicData::ForceEnum::ForceRight, 0);
  // Three of ten frames leave the view partway, so a tween that went on running would change x in
  // the frames after the stop.
  world.Step(3);
  worker->WorkerLocation()->Hooks().Fire<StopMoveHandler>();
  const float stoppedX = view->GetTransform().GetPosition().x;
  world.Step(12);
  EXPECT_EQ(view->MoveTween(), nullptr);
  EXPECT_EQ(view->GetTransform().GetPosition().x, stoppedX);
}

TEST_F(WuvWorkerTest, AlphaCases) {
  auto event = std::make_shared<HomeRewardEventment>();
  struct Row {
    const char* name;
    WorkerType type;
    std::shared_ptr<IWorkerOrder> order;
    float start;
    float alpha;
    float expected;
    std::vector<std::pair<bool, bool>> bubbles;
  };
  // A bubble pair reads (visible, with a view), so hiding passes no view. An invalid production
  // worker refuses a full alpha and stays at 0.5, yet takes 0.25, while a valid one goes from 0.5
  // to 1.
  const std::vector<Row> rows = {
      {"reward event at 0 hides its bubble", WorkerType::RewardEvent, RewardEvtOrder::Create(home.get(), event), 1,
       0, 0, {{false, false}}},
      {"reward event at 1 shows its bubble", WorkerType::RewardEvent, RewardEvtOrder::Create(home.get(), event), 1,
       1, 1, {{true, true}}},
      {"reward event with another order hides", WorkerType::RewardEvent,
       std::make_shared<TargetedOrder>(home.get(), 1, true), 1, 1, 1, {{false, false}}},
      {"invalid production worker keeps its alpha at 1", WorkerType::Production,
       std::make_shared<TargetedOrder>(home.get(), 1, false), 0.5f, 1, 0.5f, {}},
      {"invalid production worker takes an alpha below 1", WorkerType::Production,
       std::make_shared<TargetedOrder>(home.get(), 1, false), 0.5f, 0.25f, 0.25f, {}},
      {"valid production worker", WorkerType::Production, std::make_shared<TargetedOrder>(home.get(), 1, true), 0.5f,
       1, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HomeWorkUnitObj* view = Bind(MakeWorker(row.type, row.order));
    if (row.start == 1) {
      view->ShowAlpha();
    } else {
      // This leaves the tint at 0.5, the start value of the production rows.
      view->HideAlpha();
    }
    // Cleared after the start alpha is set, so that only the calls made by ChangeAlpha are
    // compared.
    host.rewardBubbles.clear();
    view->ChangeAlpha(row.alpha);
    EXPECT_FLOAT_EQ(view->TintAlpha(), row.expected);
    EXPECT_EQ(host.rewardBubbles, row.bubbles);
  }
}

TEST_F(WuvWorkerTest, MoodBubbleOnlyForValidProductionWorkers) {
  struct Row {
    const char* name;
    WorkerType type;
    bool valid;
    bool bubble;
  };
  for (const Row row : {Row{"valid production", WorkerType::Production, true, true},
                        Row{"invalid production", WorkerType::Production, false, false},
                        Row{"another kind", WorkerType::MapShow, true, false}}) {
    SCOPED_TRACE(row.name);
    auto worker = MakeWorker(row.type, std::make_shared<TargetedOrder>(home.get(), 1, row.valid));
    HomeWorkUnitObj* view = Bind(worker);
    // This has to be an assertion that ends the test, because the lines below use the bubble
    // without checking it.
    ASSERT_EQ(view->MoodComp() != nullptr, row.bubble);
    worker->WorkerMoodChagne(0);  // a missing bubble makes this a no-op
    if (!row.bubble) continue;
    // The bubble's transform hangs under the view's, so it moves along with the worker.
    EXPECT_EQ(view->MoodComp()->GetTransform().GetParent().Get(), &view->GetTransform());
    // After this only the worker is asked. It outlives the view's connection, so a hook left on it
    // could call a view that is no longer in use.
    view->Disable();
    world.Step();
    EXPECT_EQ(worker->WorkerMoodChagne, nullptr) << "the view leaves no hook behind";
    EXPECT_FALSE(worker->WorkerLocation()->Hooks().Has<MoveToLogicLocationHandler>());
  }
}

TEST_F(WuvWorkerTest, ScriptsReachTheWorkerView) {
  Platform::Lua::LuaTypeRegistry registry;
  // The types are gathered in the registry first and put into the Lua state together by
  // RegisterAll, which therefore has to come before the script runs.
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterHomeUnitViewLuaTypes(registry);
  // The loader finds no module, so the script can use only what is registered here and the global
  // set below.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  HomeWorkUnitObj* view =
      Bind(MakeWorker(WorkerType::Production, std::make_shared<TargetedOrder>(home.get(), 1, true)));
  lua.SetField(lua.Globals(), "view", [&](lua_State* L) { Platform::Lua::Marshal<HomeWorkUnitObj*>::Push(L, view); });
  // The first two lines act on the view and the last reads two properties, joined into one string
  // so that a single result covers both.
  const auto results = lua.DoString(R"(
    view:ChangeSortingOrder(333)
    view:ChangeAlpha(0.25)
    return view.LogicPoint .. " " .. view.MapUnitID
  )",
                                    "wuv lua test");
  // Ends the test if the script gave no result, since the next line reads the first one.
  ASSERT_EQ(results.size(), 1u);
  // This is the test's first worker, so the expected text ends in 101.
  EXPECT_EQ(lua.ToText(results[0]), std::to_string(Logic(10, 10)) + " " + std::to_string(lastId));
  EXPECT_EQ(Order(*view), 333);
  EXPECT_FLOAT_EQ(view->TintAlpha(), 0.25f);
}

}  // namespace
