// The map controller base: its camera helpers on the map object's camera
// layer (a cell given by column and row or by index lands on one place;
// move-and-scale zooms only once the move is done) and its map queries.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/frame/game_base_map.h"
#include "map/frame/i_map_basic_layer.h"
#include "map/tests/grid_test_map.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/scene_object.h"

namespace {

// A camera layer that records its calls and keeps their callbacks.
class BaseMapTestLayer final : public IMapBasicLayer {
 public:
  void MoveCameraByFrame(float x, float y, int32_t frames, Callback callback) override {
    calls.push_back("MoveCameraByFrame " + Pos(x, y) + " " + std::to_string(frames));
    // Stored even when null, so the waiting callbacks line up one to one with the move and scale
    // calls, and FinishOne ends them in call order.
    pending.push_back(std::move(callback));
  }
  void MoveCameraByTween(float x, float y, float time, Callback callback,
                         Platform::Engine::Ease ease) override {
    calls.push_back("MoveCameraByTween " + Pos(x, y) + " " + std::to_string(time) + " ease " +
                    std::to_string(static_cast<int32_t>(ease)));
    pending.push_back(std::move(callback));
  }
  void CameraScaleTo(float toScale, float scaleSpeed, Callback callback) override {
    calls.push_back("CameraScaleTo " + std::to_string(toScale) + " " + std::to_string(scaleSpeed));
    pending.push_back(std::move(callback));
  }
  // Takes no callback, so it adds nothing to the waiting list; the same goes for SetBindObject.
  void ScaleToNormal(bool isAct, float startScale) override {
    calls.push_back(std::string("ScaleToNormal ") + (isAct ? "true " : "false ") +
                    std::to_string(startScale));
  }
  void SetBindObject(Platform::Engine::Handle<Platform::Engine::SceneObject> object) override {
    calls.push_back(std::string("bindObject ") + (object ? "set" : "none"));
  }

  // Runs the oldest callback still waiting.
  void FinishOne() {
    // Taken out and erased before it runs, because the callback may call the layer again. When a
    // finished move starts a zoom, the zoom pushes its own callback into this list during done().
    // The list must not be empty on entry.
    Callback done = std::move(pending.front());
    pending.erase(pending.begin());
    if (done) done();
  }
  // Expected texts go through this same function, so equal coordinates give equal strings and no
  // float tolerance is needed.
  static std::string Pos(float x, float y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  }

  std::vector<std::string> calls;
  std::vector<Callback> pending;
};

class BaseMapTestController final : public GameBaseMap {
 public:
  // A staggered grid of 4 by 4 free cells, so cell indices run from 0 to 15.
  explicit BaseMapTestController(bool withFog)
      : grid(MapGridTesting::MakeGrid({"....", "....", "....", "...."}, true)),
        map(grid, withFog) {}

  MapBasicData* BasicData() override { return grid.get(); }
  MapViewData* ViewData() override { return nullptr; }
  ::BaseMap* BaseMap() override { return &map; }
  MapViewObjectHandle MapObject() override { return {}; }
  // Clearing hasLayer makes the controller look like one whose map has no camera layer, which the
  // helpers have to cope with.
  IMapBasicLayer* MapBasicLayer() override { return hasLayer ? &layer : nullptr; }
  void Hide() override {}
  void Show(Callback) override {}
  void Dispose() override {}
  void Update(int64_t) override {}
  void DoMapEvent(const std::shared_ptr<BaseMapEvent>&) override {}
  void ClearAllEventListeners() override {}

  // Must stay above map, which is constructed from it.
  std::shared_ptr<MapBasicData> grid;
  MapGridTesting::GridMap map;
  BaseMapTestLayer layer;
  bool hasLayer = true;
};

TEST(GameBaseMapTest, ACellByColumnAndRowOrByIndexLandsOnOnePlace) {
  BaseMapTestController controller(false);
  const MapBasicData& basic = *controller.grid;
  // An assertion that stops the test, since the loop is meant to compare positions on a staggered
  // grid.
  ASSERT_TRUE(basic.UseStaggered());
  for (const auto& [col, row] :
       std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {2, 3}, {3, 2}}) {
    SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
    // Forgets the calls of the previous cell; their callbacks stay in the waiting list, which does
    // no harm because this test finishes none of them.
    controller.layer.calls.clear();
    controller.BaseCameraMoveTo(col, row, nullptr);
    // The index form of the same cell: column 2, row 3 on a grid 4 wide is 2 + 3 * 4 = 14.
    controller.BaseCameraMoveTo(col + row * basic.MaxCols(), nullptr);
    controller.BaseCameraMoveToByTime(col, row, 0.5f, nullptr);
    controller.BaseCameraMoveToByTime(col + row * basic.MaxCols(), 0.5f, nullptr);
    // The expected place comes from the grid's own conversion, so the test checks that both forms
    // agree with it without fixing any pixel values.
    const std::string at = BaseMapTestLayer::Pos(basic.PosX(col, row), basic.PosY(col, row));
    const std::string tween = "MoveCameraByTween " + at + " " + std::to_string(0.5f) + " ease " +
                              std::to_string(static_cast<int32_t>(Platform::Engine::Ease::Linear));
    // The calls name neither a frame count nor an ease, so this also pins the values the helpers
    // fill in: 15 frames and a linear ease.
    EXPECT_EQ(controller.layer.calls,
              (std::vector<std::string>{"MoveCameraByFrame " + at + " 15",
                                        "MoveCameraByFrame " + at + " 15", tween, tween}));
  }
}

TEST(GameBaseMapTest, MoveAndScaleZoomsOnlyOnceTheMoveIsDone) {
  BaseMapTestController controller(false);
  bool done = false;
  // Index 5 is column 1, row 1 on this grid.
  controller.BaseCameraMoveAndScaleTo(5, 1.5f, [&done] { done = true; });
  ASSERT_EQ(controller.layer.calls.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(controller.layer.calls[0].rfind("MoveCameraByFrame", 0), 0u);
  controller.layer.FinishOne();  // the move ends
  // The scale is the caller's 1.5, while the speed of 1 is supplied by the helper.
  EXPECT_EQ(controller.layer.calls.back(),
            "CameraScaleTo " + std::to_string(1.5f) + " " + std::to_string(1.0f));
  // The caller's callback has to travel with the zoom; running it when the move ends would report
  // completion too early.
  EXPECT_FALSE(done);
  controller.layer.FinishOne();  // the zoom ends with the caller's callback
  EXPECT_TRUE(done);
}

TEST(GameBaseMapTest, TheOtherCameraHelpersPassThrough) {
  BaseMapTestController controller(false);
  controller.BaseCameraScaleTo(2, 3, nullptr);
  controller.BaseCameraScaleToNormal(true, 0.5f);
  // An empty handle is still passed on to the layer, where it is recorded as "none".
  controller.BaseCameraBindObject({});
  EXPECT_EQ(controller.layer.calls,
            (std::vector<std::string>{
                "CameraScaleTo " + std::to_string(2.0f) + " " + std::to_string(3.0f),
                "ScaleToNormal true " + std::to_string(0.5f), "bindObject none"}));
  // From here MapBasicLayer() returns null, so the count below must stay at the three calls
  // already made.
  controller.hasLayer = false;
  controller.BaseCameraMoveAndScaleTo(5, 1.5f, nullptr);  // no camera layer: nothing
  EXPECT_EQ(controller.layer.calls.size(), 3u);
  EXPECT_EQ(controller.CameraLayer, -1);
}

TEST(GameBaseMapTest, ExplorationQueries) {
  // Without a fog component a cell counts as explored and unlocked, which is checked for all 16
  // cells.
  BaseMapTestController open(false);
  EXPECT_FALSE(open.HasExploreComp());
  for (int32_t cell = 0; cell < 16; ++cell) {
    EXPECT_TRUE(open.IsExplore(cell)) << cell;
    EXPECT_FALSE(open.IsLock(cell)) << cell;
  }
  BaseMapTestController fogged(true);
  EXPECT_TRUE(fogged.HasExploreComp());
  // With fog a cell starts locked, and the two answers are opposites: listing cell 5 opens it and
  // leaves its neighbour 6 closed.
  fogged.map.GetExploreComp()->ViewSetExploreGrids({5});
  EXPECT_TRUE(fogged.IsExplore(5));
  EXPECT_FALSE(fogged.IsLock(5));
  EXPECT_FALSE(fogged.IsExplore(6));
  EXPECT_TRUE(fogged.IsLock(6));
}

}  // namespace
