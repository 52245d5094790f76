// Map effects and drops: bound effects, drop items and their frame slot,
// chapter effects by view area and camera layer, march lines.

#include <map>
#include <string>
#include <vector>

#include "anim/effects/client_effect_res_pool.h"
#include "frame/lua_script.h"
#include "map_view/chapter_effect_obj.h"
#include "map_view/map_bind_effect.h"
#include "map_view/map_chapter_effect_objs.h"
#include "map_view/sorting_layer.h"
#include "map_view/tests/ui_fixture.h"
#include "map_view/unit_march_line.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"

namespace UiTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

// Covers effects and drop items placed on the map, from creation through display to return to a
// pool. Chapter effects start from the cells stored per area in the view data: a chapter selects
// the area, and the cell's type together with the choice selects the template. View area and
// camera layer then decide whether each one is active. Drop items are made from a template loaded
// once, are stepped by the frame until their update hook reports an end, and go back to a shared
// pool. The march line cases at the end need none of this world.
class UiEffectsTest : public UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    // Registers the four templates for types 1 and 2 with choices 3 and 4. The cases may use just
    // these pairs, for example type 1 with choice 3 for Stage_MapEffect_1_3.
    for (int32_t type : {1, 2})
      for (int32_t choice : {3, 4}) MapChapterEffectObjs::RegisterEffectTemplate(type, choice);
  }
  static bool Renders(const ChapterEffectObj& effect) {
    return effect.GetSceneObject().ActiveSelf();
  }
  // The effect cells of an area.
  void SetAreaCells(uint8_t area, const std::vector<std::pair<int32_t, uint8_t>>& cells) {
    // The area's entry is created on first use and existing cells are kept, so calls for the same
    // area add up. The number stored with a cell is its effect type.
    auto& entry = view->AllAreaEffectCells[area];
    for (const auto& [cell, type] : cells) entry[cell] = type;
  }
};

TEST_F(UiEffectsTest, ABoundEffectPlaysOnceOffsetAndAlwaysAtOrderFive) {
  auto parent = world.Runtime().CreateObject("Parent", &Root());
  parent->GetTransform().SetPosition({2, 3, 0});
  Handle<MapBindEffect> bind = parent->AddComponent<MapBindEffect>();
  const auto parentTrans = Platform::Engine::HandleOf(&parent->GetTransform());
  // The offset is added to the parent's position in x and y only: 2 + 0.5 = 2.5 and 3 - 0.25 =
  // 2.75, while the 9 given for z is dropped.
  bind->BindParent(parentTrans, "Stage_MapEffect_1_3", MapChapterEffectObjs::BasePath, {2, 2, 2},
                   {0.5f, -0.25f, 9}, false);
  ASSERT_TRUE(bind->EffectComp());
  const IClientEffectComp& effect = *bind->EffectComp();
  EXPECT_EQ(effect.GetTransform().GetPosition(), (Vector3{2.5f, 2.75f, 0}));
  EXPECT_EQ(effect.GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));
  const auto first = bind->EffectComp();
  // A second bind on the same component is ignored even with another effect name, scale and flag;
  // the effect made first stays.
  bind->BindParent(parentTrans, "Stage_MapEffect_2_3", MapChapterEffectObjs::BasePath, {1, 1, 1},
                   {}, true);
  EXPECT_EQ(bind->EffectComp(), first);

  // The requested order has no influence: the renderer stays at 5, so callers cannot raise a bound
  // effect this way.
  bind->SetOrder(200);
  const auto* renderer =
      effect.GetSceneObject().GetComponentInChildren<Platform::Engine::ParticleSystemRenderer>(true).Get();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetSortingOrder(), 5);
  EXPECT_EQ(renderer->GetSortingLayerName(), "MapSorting");
  bind->Hide();
  EXPECT_FALSE(effect.GetSceneObject().ActiveSelf());
  bind->Show();
  EXPECT_TRUE(effect.GetSceneObject().ActiveSelf());
  world.Runtime().DestroyImmediate(bind.Get());
}

TEST_F(UiEffectsTest, NoDropItemWithoutTheTemplate) {
  // No LoadModule has run in this case, so both ways of getting an item return an empty handle.
  // The template is shared static state, so this relies on the fixture's TearDown resetting it
  // after each case.
  EXPECT_FALSE(MapDropItemObject::Get());
  EXPECT_FALSE(MapDropItemObject::CreateItemObj());
}

TEST_F(UiEffectsTest, TheFrameSlotLoadsTheTemplateItemOnce) {
  // The slot is a callable filled in by the fixture's set-up, so it is checked before it is
  // called.
  ASSERT_TRUE(MapMainSlots::DropItemLoadModule);
  MapMainSlots::DropItemLoadModule();
  // The load is given two frames before the module is read; the other drop item cases wait in the
  // same way before they ask for an item.
  world.Step(2);
  const auto module = MapDropItemObject::Module();
  ASSERT_TRUE(module);
  EXPECT_EQ(module->GetTransform().GetParent().Get(), &Root());
  EXPECT_EQ(module->GetTransform().GetLocalScale(), (Vector3{0.22f, 0.22f, 0.22f}));
  EXPECT_FALSE(module->EnableRender());
  // Loading again keeps the module already there, so handles to it stay valid.
  MapDropItemObject::LoadModule();
  world.Step(2);
  EXPECT_EQ(MapDropItemObject::Module(), module);
}

TEST_F(UiEffectsTest, DropItemsPlayResetAndComeBackFromThePool) {
  MapDropItemObject::LoadModule();
  world.Step(2);
  // With an empty pool Get makes a new item. It must not be the template itself, or playing it
  // would change what later items are made from.
  auto item = MapDropItemObject::Get();
  ASSERT_TRUE(item);
  EXPECT_NE(item, MapDropItemObject::Module());
  EXPECT_TRUE(item->UpdateSelf());  // no update hook: finished

  std::vector<std::string> journal;
  // The hooks write to one journal so that their order can be checked as a whole at the end.
  // FuncOnUpdateSelf returns false for still running and true for finished.
  item->FuncOnPlay = [&journal] { journal.push_back("play"); };
  item->FuncOnClean = [&journal] { journal.push_back("clean"); };
  item->FuncEnableRender = [&journal](bool on) { journal.push_back(on ? "render on" : "render off"); };
  item->FuncOnUpdateSelf = [] { return false; };
  EXPECT_FALSE(item->UpdateSelf());
  item->EnableRender(true);

  auto* icon = item->GetTransform().Find("icon")->Find("icon")->GetSceneObject()
                   .GetComponent<Platform::Engine::SpriteRenderer>().Get();
  const auto shared = icon->GetSharedMaterial();
  ASSERT_NE(shared, nullptr);
  // Stands for a material swapped in while the item plays. PlayFinished has to put the first
  // shared material back, or the next user of the pooled item would start with the wrong look.
  icon->SetSharedMaterial(std::make_shared<Platform::Engine::Material>(nullptr, "Flash"));
  item->PlayFinished();
  EXPECT_EQ(icon->GetSharedMaterial(), shared);
  EXPECT_EQ(MapDropItemObject::PoolCount(), 1u);
  // PlayFinished has pooled the item, so Get hands out that same one and the count falls from 1 to
  // 0.
  EXPECT_EQ(MapDropItemObject::Get(), item);
  EXPECT_EQ(MapDropItemObject::PoolCount(), 0u);
  // Rendering goes off before the clean hook runs, and play comes last, once the item has gone
  // through finish and reuse.
  EXPECT_EQ(journal, (std::vector<std::string>{"render on", "render off", "clean", "play"}));

  world.Runtime().DestroyImmediate(&item->GetSceneObject());
  // An item whose object is already destroyed is refused, so the pool does not fill up with dead
  // handles.
  MapDropItemObject::Put(item);
  EXPECT_EQ(MapDropItemObject::PoolCount(), 0u);
}

TEST_F(UiEffectsTest, ADestroyedItemKeepsOnlyItsPlayHook) {
  MapDropItemObject::LoadModule();
  world.Step(2);
  auto item = MapDropItemObject::CreateItemObj();
  ASSERT_TRUE(item);
  // The hooks are read through this reference because the item's handle no longer leads to the
  // component once it is destroyed. Those reads come before the next Step.
  MapDropItemObject& live = *item;
  live.FuncOnPlay = [] {};
  live.FuncOnUpdateSelf = [] { return false; };
  live.FuncOnClean = [] {};
  live.FuncEnableRender = [](bool) {};
  auto object = Platform::Engine::HandleOf(&live.GetSceneObject());
  auto script = object->GetComponent<LuaScript>();
  ASSERT_TRUE(script);
  // Only the drop item component is destroyed, not its object. It drops its update, clean and
  // render hooks and takes the LuaScript on the same object with it, which is checked after one
  // more step.
  world.Runtime().DestroyImmediate(&live);
  EXPECT_TRUE(live.FuncOnPlay);
  EXPECT_FALSE(live.FuncOnUpdateSelf);
  EXPECT_FALSE(live.FuncOnClean);
  EXPECT_FALSE(live.FuncEnableRender);
  world.Step();
  EXPECT_FALSE(script);
  EXPECT_TRUE(object);  // the object stays
}

TEST_F(UiEffectsTest, TheFrameStepsAppendedItemsUntilTheyFinish) {
  MapDropItemObject::LoadModule();
  world.Step(2);
  auto running = MapDropItemObject::CreateItemObj();
  auto done = MapDropItemObject::CreateItemObj();
  int32_t steps = 0;
  // Finishes on its third update. The other item has no update hook and therefore counts as
  // finished on its first.
  running->FuncOnUpdateSelf = [&steps] { return ++steps >= 3; };
  world.Frame().AppendDropItemObj(MakeDropItemEntry(running));
  world.Frame().AppendDropItemObj(MakeDropItemEntry(done));
  // After one frame the item without a hook has left and the running one is at step 1. Two more
  // frames bring it to 3, where it returns true and leaves as well.
  world.Step();
  EXPECT_EQ(world.Frame().DropItemCount(), 1u);
  world.Step(2);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(world.Frame().DropItemCount(), 0u);
}

TEST_F(UiEffectsTest, ChapterEffectsTakeKeyNamePlaceAndOrder) {
  SetView(0, 0, 8, 8);
  SetAreaCells(1, {{ctrl.grid->ToIndex(2, 3), 1}, {ctrl.grid->ToIndex(5, 1), 2}});
  ctrl.CameraLayer = 1;
  MapChapterEffectObjs effects(*mapObject);
  // The first argument picks the area whose cells are used and the second is the choice. The key
  // is choice x 100 + type, so choice 3 gives 301 for type 1 and 302 for type 2.
  effects.SetCurrentChapter(1, 3, 0);
  ASSERT_EQ(effects.ShownCount(), 2u);
  struct Expect {
    int32_t cell;
    int32_t key;
    const char* name;
  };
  for (const Expect& e : {Expect{ctrl.grid->ToIndex(2, 3), 301, "Stage_MapEffect_1_3"},
                          Expect{ctrl.grid->ToIndex(5, 1), 302, "Stage_MapEffect_2_3"}}) {
    SCOPED_TRACE(e.name);
    const auto shown = effects.Shown(e.cell);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Key, e.key);
    EXPECT_EQ(shown->Point.load(), e.cell);
    EXPECT_EQ(shown->EffectComp->FileName(), e.name);
    Vector3 pos;
    ctrl.grid->ToPos(e.cell, pos, true);
    EXPECT_EQ(shown->GetTransform().GetLocalPosition(), pos);
    // Effects in use hang under the map object's sorting layer on object layer 9; idle ones are
    // moved to the cache root instead, as the reuse case shows.
    EXPECT_EQ(shown->GetTransform().GetParent().Get(), mapObject->SortingLayer()->Transform());
    EXPECT_EQ(shown->GetSceneObject().GetLayer(), 9);
    const auto* renderer = shown->GetSceneObject()
                               .GetComponentInChildren<Platform::Engine::ParticleSystemRenderer>(true)
                               .Get();
    EXPECT_EQ(renderer->GetSortingOrder(), 319);
    EXPECT_TRUE(Renders(*shown));
  }
}

TEST_F(UiEffectsTest, ChapterEffectsShowInsideTheViewAreaAtLowCameraLayers) {
  const int32_t inside = ctrl.grid->ToIndex(2, 3);
  const int32_t outside = ctrl.grid->ToIndex(15, 15);
  SetView(0, 0, 8, 8);
  SetAreaCells(1, {{inside, 1}, {outside, 1}});
  struct LayerCase {
    int32_t layer;
    bool insideShows;
  };
  // An effect is active when its cell lies in the view area and the camera layer is low enough: 0
  // and 2 pass, 3 does not. The cell (15, 15) lies outside the area and stays hidden at each of
  // them.
  for (const LayerCase& c : {LayerCase{3, false}, LayerCase{2, true}, LayerCase{0, true}}) {
    SCOPED_TRACE(c.layer);
    ctrl.CameraLayer = c.layer;
    MapChapterEffectObjs effects(*mapObject);
    effects.SetCurrentChapter(1, 3, 0);
    EXPECT_EQ(Renders(*effects.Shown(inside)), c.insideShows);
    EXPECT_FALSE(Renders(*effects.Shown(outside)));
    // A later change of camera layer is applied to effects that already exist, in both directions,
    // and does not bring up the one outside the area.
    effects.OnCameraLayerChanged(3);
    EXPECT_FALSE(Renders(*effects.Shown(inside)));
    effects.OnCameraLayerChanged(2);
    EXPECT_TRUE(Renders(*effects.Shown(inside)));
    EXPECT_FALSE(Renders(*effects.Shown(outside)));
    effects.ClearAllEffects();
  }
}

TEST_F(UiEffectsTest, ChoiceZeroClearsAndChaptersReuseIdleEffects) {
  SetView(0, 0, 8, 8);
  const int32_t a = ctrl.grid->ToIndex(1, 1);
  const int32_t b = ctrl.grid->ToIndex(4, 4);
  SetAreaCells(1, {{a, 1}});
  SetAreaCells(2, {{b, 1}});
  MapChapterEffectObjs effects(*mapObject);
  effects.SetCurrentChapter(1, 3, 0);
  const auto first = effects.Shown(a);
  // Choice 0 shows nothing, even though area 2 has a cell. The effect of the former chapter is not
  // destroyed but kept idle under its key, on layer 10 below the cache root.
  effects.SetCurrentChapter(2, 0, 0);
  EXPECT_EQ(effects.ShownCount(), 0u);
  EXPECT_EQ(effects.IdleCount(301), 1u);
  EXPECT_EQ(first->GetSceneObject().GetLayer(), 10);
  EXPECT_EQ(first->GetTransform().GetParent().Get(), &MapMain::CacheRoot->GetTransform());

  // Cell b has type 1, so choice 3 asks for key 301 again and takes the idle effect, moved to its
  // new cell. Reuse goes by key and not by cell or chapter.
  effects.SetCurrentChapter(2, 3, 0);
  EXPECT_EQ(effects.Shown(b), first);
  EXPECT_EQ(effects.IdleCount(301), 0u);
  effects.SetCurrentChapter(2, 4, 0);  // another key: a new effect
  EXPECT_NE(effects.Shown(b), first);
  EXPECT_EQ(effects.Shown(b)->Key, 401);
  EXPECT_EQ(effects.IdleCount(301), 1u);
}

TEST_F(UiEffectsTest, ViewSyncSortsCellsThenAppliesThem) {
  SetView(0, 0, 8, 8);
  const int32_t a = ctrl.grid->ToIndex(1, 1);
  const int32_t b = ctrl.grid->ToIndex(10, 10);
  SetAreaCells(1, {{a, 1}, {b, 2}});
  ctrl.CameraLayer = 1;
  MapChapterEffectObjs effects(*mapObject);
  effects.SetCurrentChapter(1, 3, 0);
  ASSERT_TRUE(Renders(*effects.Shown(a)));
  ASSERT_FALSE(Renders(*effects.Shown(b)));
  ViewArea moved;
  // The moved area takes in cell (10, 10) and leaves (1, 1) out, the reverse of the first view, so
  // both effects have to change.
  moved.SetAreaByVex(8, 8, 5, 5, ObjTesting::kMapSize, ObjTesting::kMapSize);
  // The sync has two halves: this one only works out which cells are in view, and DoSyncViewArea
  // then switches the objects. Swapping or skipping the halves would leave the effects in their
  // former state.
  effects.TaskDoSyncViewArea(moved);
  EXPECT_TRUE(Renders(*effects.Shown(a)));  // nothing changes before the main-thread step
  effects.DoSyncViewArea();
  EXPECT_FALSE(Renders(*effects.Shown(a)));
  EXPECT_TRUE(Renders(*effects.Shown(b)));
  EXPECT_FALSE(effects.Shown(a)->InView());

  ViewArea invalid;
  // An area that was never set contains no cell, so even an effect that was just visible is
  // hidden.
  effects.Shown(b)->OnSyncViewArea(invalid);
  EXPECT_FALSE(Renders(*effects.Shown(b)));
  // Recovering resets the cell to -1 and clears the camera layer flag, so an idle effect carries
  // nothing over to its next use.
  effects.Shown(b)->OnRecover();
  EXPECT_EQ(effects.Shown(b)->Point.load(), -1);
  EXPECT_FALSE(effects.Shown(b)->InCameraLayer());
}

// Minimal unit for the march line: the cell can be set freely between cases, while the ID is fixed
// at 77 so that passing it through can be checked.
class UiTestMarchUnit final : public IMarchLineUnit {
 public:
  int64_t MapUnitID() const override { return 77; }
  int32_t GridIndex() const override { return cell; }
  int32_t cell = 0;
};

TEST(UiMarchLineTest, TheLineStartsAtTheUnitsCell) {
  struct Case {
    int32_t cell;
    std::vector<int32_t> route;
    std::vector<int32_t> kept;
    int32_t index;
  };
  // The kept route begins at the unit's cell: at 5 on 4, 5, 6, 7 it is 5, 6, 7 with index 0. A
  // unit on the last cell has nowhere left to go, so it ends up like one off the route or with an
  // empty route: no cells and index -1.
  const Case cases[] = {{5, {4, 5, 6, 7}, {5, 6, 7}, 0},
                        {4, {4, 5}, {4, 5}, 0},
                        {7, {4, 5, 6, 7}, {}, -1},
                        {9, {4, 5, 6, 7}, {}, -1},
                        {4, {}, {}, -1}};
  UiTestMarchUnit unit;
  // One line serves all the cases, so each SetRoute must fully replace the last result. The empty
  // cases come after filled ones and would fail if old cells were left behind.
  UnitMarchLine line(unit);
  EXPECT_EQ(line.MapUnitID(), 77);
  for (const Case& c : cases) {
    unit.cell = c.cell;
    line.SetRoute(c.route);
    EXPECT_EQ(line.CurrentLines(), c.kept);
    EXPECT_EQ(line.CurrentIndex(), c.index);
  }
}

}  // namespace
}  // namespace UiTesting
