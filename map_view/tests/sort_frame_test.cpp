// What the sorting classes take from and give to the map frame: the
// sorting-layer cache slot, home area changes handed to the frame's
// surface layer, and the base material of the sorting objects' template.

#include "map/frame/map_main_slots.h"
#include "map_view/sort_item_obj.h"
#include "map_view/tests/sort_fixture.h"
#include "platform/engine/render/material.h"

namespace SortTesting {
namespace {

// The frame's surface layer, reached by the sorting layer.
class SortFrameSufaceLayer : public IMapSufaceLayer, public SortTestSufaceLayer {
 public:
  void Clear() override {}
  void SetMapObject(MapViewObjectHandle /*mapObject*/) override {}
  void CreateWave() override {}
};

class SortFrameRenderer : public IMapRenderer {
 public:
  void LoadMaterial() override {}
  std::shared_ptr<Platform::Engine::Material> mapBaseRendererMat() const override { return material; }
  std::shared_ptr<Platform::Engine::Material> material =
      std::make_shared<Platform::Engine::Material>(nullptr, "MapBase");
};

using SortFrameTest = SortFixture;

TEST_F(SortFrameTest, TheCacheSlotResetsNothing) {
  InstallSortingLayerSlots();
  ASSERT_TRUE(MapMainSlots::ResetSortingLayerCaches);
  SortingLayer layer(MapObjectHandle(), mSortingRoot->GetTransform());
  std::deque<SortingLayer::SortItemHandle> queue{layer.GetSortItem()};
  layer.ToCache(queue);
  MapMainSlots::ResetSortingLayerCaches();
  EXPECT_EQ(SortingLayer::CacheCount(), 1u);
}

TEST_F(SortFrameTest, AHomeAreaChangeGoesToTheFramesSurfaceLayer) {
  SortingLayer layer(MapObjectHandle(), mSortingRoot->GetTransform());
  MapMain& frame = *MapMain::Instance();
  auto suface = std::make_shared<SortFrameSufaceLayer>();
  MapMainSlots::MakeSufaceLayer = [suface](SceneObject&) { return suface; };
  frame.CreateSufaceLayer();
  layer.OnAreaChanged({3, 4}, true);
  layer.OnAreaChanged({5}, false);
  ASSERT_EQ(suface->changes.size(), 2u);
  EXPECT_EQ(suface->changes[0], (std::pair<std::vector<int32_t>, bool>{{3, 4}, true}));
  EXPECT_EQ(suface->changes[1], (std::pair<std::vector<int32_t>, bool>{{5}, false}));
}

TEST_F(SortFrameTest, TheSortingObjectsTemplateTakesTheMapRenderersBaseMaterial) {
  auto renderer = std::make_shared<SortFrameRenderer>();
  MapMainSlots::MakeMapRenderer = [renderer](SceneObject&) { return renderer; };
  const Handle<SceneObject> parent = mRuntime.CreateObject("SufaceLayer");
  MapSortingObj* obj = MapSortingObj::Create(parent->GetTransform()).Get();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Renderer()->GetSharedMaterial(), renderer->material);
}

}  // namespace
}  // namespace SortTesting
