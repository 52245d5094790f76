// The up-layer node sets of a surface: filing by cell and show layer, the
// recover action (a cell-node pool's put), and zoom changes that touch only
// the show layers whose side of the zoom layer changed.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "map/frame/map_ctrl.h"
#include "map_view/cell_node.h"
#include "map_view/layer_cell_nodes.h"
#include "map_view/map_cell_node_pool.h"
#include "map_view/testing/map_view_world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using MapViewTesting::MapViewWorld;
using Platform::Engine::Handle;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

class LayerCellNodesTest : public ::testing::Test {
 protected:
  void SetUp() override { surface = &world.MakeParent("SufaceLayer"); }

  Handle<CellNode> Node(int32_t showLayer) {
    const Handle<CellNode> node = CellNode::Get(surface);
    node->showLayer = showLayer;
    return node;
  }

  MapViewWorld world;
  Transform* surface = nullptr;
  std::vector<Handle<CellNode>> recovered;
};

TEST_F(LayerCellNodesTest, ACellKeepsItsFirstNode) {
  LayerCellNodes layer([this](const Handle<CellNode>& node) { recovered.push_back(node); });
  const Handle<CellNode> first = Node(2);
  const Handle<CellNode> second = Node(4);
  layer.Append(7, first);
  layer.Append(7, second);
  EXPECT_EQ(recovered, (std::vector<Handle<CellNode>>{second}));
  EXPECT_EQ(layer.NodeAt(7), first);
  EXPECT_EQ(layer.CellsOf(2), (std::vector<int32_t>{7}));
  EXPECT_TRUE(layer.CellsOf(4).empty());

  layer.Remove(8);  // a cell without a node
  EXPECT_EQ(recovered.size(), 1u);
  EXPECT_EQ(layer.Count(), 1);

  layer.Remove(7);
  EXPECT_EQ(recovered, (std::vector<Handle<CellNode>>{second, first}));
  EXPECT_FALSE(layer.NodeAt(7));
  EXPECT_TRUE(layer.CellsOf(2).empty());
}

TEST_F(LayerCellNodesTest, ZoomChangesTouchOnlyShowLayersThatChangedSide) {
  LayerCellNodes layer(nullptr);
  std::map<int32_t, Handle<CellNode>> byShowLayer;
  for (int32_t showLayer = 0; showLayer < LayerCellNodes::kShowLayers; ++showLayer) {
    byShowLayer[showLayer] = Node(showLayer);
    layer.Append(100 + showLayer, byShowLayer[showLayer]);
  }
  // Each renderer is set the other way round from what CameraLayerChange
  // would give it, so a touched node is one whose renderer flipped.
  const auto touched = [&](int32_t zoomLayer) {
    const auto shownAt = [zoomLayer](int32_t showLayer) {
      return showLayer == 0 || showLayer >= zoomLayer;
    };
    for (auto& [showLayer, node] : byShowLayer) node->spriteRenderer->SetEnabled(!shownAt(showLayer));
    world.Ctrl().StartRoutine(layer.OnCameraZoomLayer(zoomLayer));
    std::vector<int32_t> layers;
    for (auto& [showLayer, node] : byShowLayer)
      if (node->spriteRenderer->IsEnabled() == shownAt(showLayer)) layers.push_back(showLayer);
    return layers;
  };
  struct Step {
    int32_t zoomLayer;
    std::vector<int32_t> touched;
    std::vector<bool> flags;  // show layers 0 to 5 below the zoom layer
  };
  const Step steps[] = {
      {3, {0, 1, 2}, {true, true, true, false, false, false}},  // a fresh layer
      {1, {1, 2}, {true, false, false, false, false, false}},
      {1, {}, {true, false, false, false, false, false}},
      {6, {1, 2, 3, 4, 5}, {true, true, true, true, true, true}},
      {0, {0, 1, 2, 3, 4, 5}, {false, false, false, false, false, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.zoomLayer);
    EXPECT_EQ(touched(step.zoomLayer), step.touched);
    for (int32_t showLayer = 0; showLayer < LayerCellNodes::kShowLayers; ++showLayer)
      EXPECT_EQ(layer.IsShowLayerVisible(showLayer), step.flags[showLayer]) << showLayer;
  }
}

TEST_F(LayerCellNodesTest, APoolsPutServesAsTheRecoverAction) {
  MapCellNodePool pool(Platform::Engine::HandleOf(surface), nullptr);
  LayerCellNodes layer([&pool](const Handle<CellNode>& node) { pool.PutCellNode(node); });
  const Handle<CellNode> node = pool.GetCellNode();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetTransform().GetParent().Get(), surface);
  node->showLayer = 1;
  node->gridIndex = 33;
  layer.Append(33, node);
  layer.Remove(33);
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(node->gridIndex, -1);  // reset
  EXPECT_EQ(node->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(node->GetTransform().GetParent().Get(), surface);  // stays with its surface
  EXPECT_EQ(pool.GetCellNode(), node);
  EXPECT_EQ(pool.Count(), 0);

  const Handle<CellNode> gone = pool.GetCellNode();
  EXPECT_NE(gone, node);
  world.Runtime().DestroyImmediate(&gone->GetSceneObject());
  pool.PutCellNode(gone);  // a destroyed node is never pooled
  pool.PutCellNode({});
  EXPECT_EQ(pool.Count(), 0);
}

}  // namespace
