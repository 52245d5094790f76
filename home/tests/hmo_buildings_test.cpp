// The home map view's building views on real buildings: the farm view,
// the building being placed, the occupied-area overlay and the reward
// element hook.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "home/home_building_de.h"
#include "home/tests/hmo_fixture.h"
#include "home/view/building_occupy_area_obj.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_map_object_lua_types.h"
#include "map_view/map_object_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using HmoTesting::HmoTest;

// The tests hand buildings straight to the home map view and check what it keeps: a view for each
// uid, uid lists by kind, choice items, the placing view and the occupied-area overlay. Views are
// pooled, so a removed object can come back for another building, and several checks compare
// pointers to tell reuse from a new object. Delegates set on the view let a test record what it
// announces. The last test works the same calls from Lua.
constexpr int32_t kGold = 101;  // sub kind 2
constexpr int32_t kFarm = 201;  // sub kind 3

// Gives each test a view that is already loaded and bound to the map.
class HmbTest : public HmoTest {
 protected:
  // The base fixture has to be set up first, because LoadAndBind works on what it creates.
  void SetUp() override {
    HmoTest::SetUp();
    LoadAndBind();
  }
  // Creates the building against the home but does not append it there, so the view learns of it
  // only when a test passes it on. The upgrade cid decides the kind. It needs the map's home, so
  // call it only after SetUp.
  std::shared_ptr<HomeBuildingDE> Real(int64_t uid, int32_t upgrade, int32_t col, int32_t row) {
    return HomeBuildingDE::CreateExistBuilding(*map->GetPlayerHome(), uid, upgrade, col, row, false);
  }
};

TEST_F(HmbTest, AFarmGetsTheFarmViewAndEachKindItsIndex) {
  view->OnAppendBuilding(Real(31, kGold, 0, 0), nullptr);
  view->OnAppendBuilding(Real(32, kFarm, 2, 0), nullptr);
  view->OnAppendBuilding(Real(33, kGold, 4, 0), nullptr);
  EXPECT_EQ(dynamic_cast<FarmBuildingObject*>(view->GetHomeBuildingObj(31)), nullptr);
  EXPECT_NE(dynamic_cast<FarmBuildingObject*>(view->GetHomeBuildingObj(32)), nullptr);
  using Kinds = std::map<int32_t, std::vector<int64_t>>;
  // Uids are grouped by kind in the order they were appended: 31 and 33 stay together although the
  // farm, 32, came between them.
  EXPECT_EQ(view->AllTypeBuildings(), (Kinds{{2, {31, 33}}, {3, {32}}}));
  ASSERT_NE(view->GetTypeBuildings(2), nullptr);
  // A kind that never had a building gives null, so callers must check before they use the list.
  EXPECT_EQ(view->GetTypeBuildings(7), nullptr);
  // The kind of the pooled object follows the next building, not the last.
  view->OnRemoveBuilding(32, false);
  view->OnAppendBuilding(Real(34, kGold, 2, 2), nullptr);
  EXPECT_EQ(dynamic_cast<FarmBuildingObject*>(view->GetHomeBuildingObj(34)), nullptr);
}

TEST_F(HmbTest, TheBuildingBeingPlacedIsOneKeptViewOutsideTheMap) {
  std::vector<int32_t> shown;
  view->Delegate_ShowConstructionBuilding = [&](int32_t cid) { shown.push_back(cid); };
  EXPECT_TRUE(view->IsCancelConstruction());
  // Before any show, a cancel does nothing.
  view->OnCancelConstructionBuildingObj();
  EXPECT_EQ(view->ConstructionBuildingObj(), nullptr);

  // No uid is passed, since a building being placed has none yet; the view names its object after
  // the upgrade cid instead.
  const auto placing = HomeBuildingDE::CreateNotExistBuilding(*map->GetPlayerHome(), kGold, 1, 1, false);
  view->OnShowConstructionBuildingObj(placing, false);
  EXPECT_FALSE(view->IsCancelConstruction());
  HomeBuildingObj* obj = view->ConstructionBuildingObj();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->GetSceneObject().GetName(), "ConstructionBuilding_101");
  EXPECT_EQ(obj->GetHomeBuildingDE(), placing.get());
  // The placing view stays out of the building and choice lists, so code that walks those lists
  // will not meet it. The overlay is nevertheless shown for it.
  EXPECT_TRUE(view->AllBuildings().empty());
  EXPECT_TRUE(view->AllMapChoiceItems().empty());
  EXPECT_TRUE(view->BuildingAreaOccupyIsShow());
  EXPECT_EQ(shown, (std::vector<int32_t>{kGold}));

  const auto next = HomeBuildingDE::CreateNotExistBuilding(*map->GetPlayerHome(), kFarm, 2, 1, false);
  // Shown without a cancel in between: the same object is taken over and renamed from 101 to 201.
  view->OnShowConstructionBuildingObj(next, false);
  EXPECT_EQ(view->ConstructionBuildingObj(), obj);
  EXPECT_EQ(obj->GetSceneObject().GetName(), "ConstructionBuilding_201");

  view->OnCancelConstructionBuildingObj();
  EXPECT_FALSE(view->BuildingAreaOccupyIsShow());
  EXPECT_EQ(view->ConstructionBuildingObj(), obj);  // kept for the next placing
  // Cancelling puts the object on the cache's layer and does not destroy it.
  EXPECT_EQ(obj->GetSceneObject().GetLayer(), cache->GetLayer());
}

TEST_F(HmbTest, TheOverlayFollowsTheBuildingItShows) {
  const auto a = Real(31, kGold, 0, 0);
  const auto b = Real(32, kGold, 3, 1);
  // Asking to show with no building creates no overlay; the object is made on the first call that
  // has one.
  view->VisibleBuildingOccupyArea(true, nullptr);
  EXPECT_EQ(view->OccupyAreaObj(), nullptr);
  view->VisibleBuildingOccupyArea(true, a);
  BuildingOccupyAreaObj* overlay = view->OccupyAreaObj();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->IsShow());
  EXPECT_EQ(overlay->GetSceneObject().GetLayer(), root->GetLayer());
  // The same area type only moves it.
  view->VisibleBuildingOccupyArea(true, b);
  EXPECT_EQ(view->OccupyAreaObj(), overlay);
  // Hiding needs no building, so null is fine here.
  view->VisibleBuildingOccupyArea(false, nullptr);
  EXPECT_FALSE(view->BuildingAreaOccupyIsShow());
  // Removing a building hides it; removing an unknown one leaves it.
  view->OnAppendBuilding(a, nullptr);
  view->VisibleBuildingOccupyArea(true, a);
  view->OnRemoveBuilding(99, false);
  EXPECT_TRUE(view->BuildingAreaOccupyIsShow());
  view->OnRemoveBuilding(31, false);
  EXPECT_FALSE(view->BuildingAreaOccupyIsShow());
}

TEST_F(HmbTest, RewardElementsReachTheHookByType) {
  std::vector<std::tuple<HomeBuildingObj*, int32_t, int32_t>> calls;
  // The hook's last argument is left unnamed because no expectation uses it.
  view->Delegate_ShowBuildingRewardElement = [&](HomeBuildingObj* obj, int32_t type, int32_t cid, int32_t) {
    calls.emplace_back(obj, type, cid);
  };
  view->OnAppendBuilding(Real(31, kGold, 0, 0), nullptr);
  HomeBuildingObj* obj = view->GetHomeBuildingObj(31);
  view->OnShowBuildingRewardElement(31, 2, 7, 1);
  view->OnShowBuildingRewardElement(31, 3, 8, 1);
  view->OnShowBuildingRewardElement(31, 4, 9, 1);
  view->OnShowBuildingRewardElement(99, 2, 9, 1);
  // Four requests make two calls. Only the number is checked at this point.
  EXPECT_EQ(calls.size(), 2u);

  // Type 1 waits half a second to a second; a view removed meanwhile is
  // still handed on.
  view->OnShowBuildingRewardElement(31, 1, 5, 1);
  EXPECT_EQ(calls.size(), 2u);
  view->OnRemoveBuilding(31, false);
  // The loop stops at the third call or after 40 frames. At 32 frames a second that is 1.25
  // seconds, just beyond the longest wait of one second.
  for (int32_t frame = 0; frame < 40 && calls.size() < 3; ++frame) world.Step();
  ASSERT_EQ(calls.size(), 3u);
  // The removed view is still the one passed on, so a hook can receive an object that is no longer
  // in the building list.
  EXPECT_EQ(calls[2], std::make_tuple(obj, 1, 5));
}

TEST_F(HmbTest, OneFishingSpotViewALocationFromThePool) {
  view->OnAppendFishingSpot(7, 2);
  view->OnAppendFishingSpot(7, 3);  // the first stays, with its quality
  view->OnAppendFishingSpot(9, 1);
  HomeFishingSpotObj* seven = view->GetHomeFishingSpotObj(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->Quality(), 2);
  EXPECT_EQ(view->AllFishingSpots().size(), 2u);
  EXPECT_EQ(view->AllMapChoiceItems().size(), 2u);
  // Spot views hang under the view's sorting node.
  EXPECT_EQ(seven->GetTransform().GetParent().Get(), view->SortingNode());
  view->OnRemoveFishingSpot(7);
  EXPECT_EQ(view->GetHomeFishingSpotObj(7), nullptr);
  // The idle count follows the views through the pool: 1 after spot 7 goes, 2 once spot 9 has
  // followed, and back to 1 when spot 11 takes one out.
  EXPECT_EQ(view->FishingSpotObjPool()->IdleCount(), 1);
  view->OnRemoveAllFishingSpots();
  EXPECT_TRUE(view->AllFishingSpots().empty());
  EXPECT_TRUE(view->AllMapChoiceItems().empty());
  EXPECT_EQ(view->FishingSpotObjPool()->IdleCount(), 2);
  // A new spot takes a pooled view.
  view->OnAppendFishingSpot(11, 1);
  EXPECT_EQ(view->FishingSpotObjPool()->IdleCount(), 1);
}

TEST_F(HmbTest, ScriptsSetTheHooksAndWorkTheBuildingViews) {
  Platform::Lua::LuaTypeRegistry registry;
  RegisterMapObjectLuaTypes(registry);
  RegisterHomeMapObjectLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  // Pushes a raw pointer: the fixture keeps the view, and the script only borrows it.
  lua.SetField(lua.Globals(), "view", [&](lua_State* L) { Platform::Lua::Marshal<HomeMapObject*>::Push(L, view); });
  const auto gold = Real(31, kGold, 0, 0);
  lua.SetField(lua.Globals(), "gold", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<HomeBuildingDE>>::Push(L, gold);
  });
  // The script reads ids after the building is removed and still finds 31 in it, while a fresh
  // GetTypeBuildings(2) is empty. The list a script receives is thus a snapshot, and a kind whose
  // last building left gives an empty list, not nil.
  const auto results = lua.DoString(R"(
    real = 0
    view.Delegate_AppendRealBuilding = function(obj) real = real + 1 end
    view:OnAppendBuilding(gold, function() done = true end)
    local ids = view:GetTypeBuildings(2)
    local found = view:GetHomeBuildingObj(31) ~= nil
    view:OnRemoveBuilding(31, false)
    return real .. " " .. tostring(done) .. " " .. #ids .. " " .. ids[1] .. " " .. tostring(found) .. " " ..
        #view:GetTypeBuildings(2) .. " " .. tostring(view.BuildingAreaOccupyIsShow)
  )",
                                    "hmo lua test");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(lua.ToText(results[0]), "1 true 1 31 true 0 false");
  EXPECT_TRUE(view->AllBuildings().empty());
  // The Lua state is local to this test and is destroyed before the fixture's view, so the script
  // function must not stay in the delegate.
  view->Delegate_AppendRealBuilding = nullptr;
}

}  // namespace
