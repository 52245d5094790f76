// The view-cell mesh: made with its filter and renderer, one diamond of
// four vertices and two triangles per view cell around the cell's view
// position (staggering of the view data applied), the corners doubling as
// texture coordinates, bounds recomputed.

#include <gtest/gtest.h>

#include <vector>

#include "map_data/map_view_data.h"
#include "map_view/layer_mesh_prefab.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

TEST(CamLayerMeshPrefabTest, EachViewCellIsADiamondOfTwoTriangles) {
  Platform::Engine::Runtime runtime;
  LayerMeshPrefab::RegisterType(runtime.Registry());
  auto object = runtime.CreateObject("LayerMesh");
  LayerMeshPrefab* prefab = object->AddComponent<LayerMeshPrefab>().Get();
  ASSERT_NE(prefab->MeshFilter(), nullptr);
  EXPECT_NE(prefab->Renderer(), nullptr);
  EXPECT_EQ(object->GetComponent<Platform::Engine::MeshFilter>().Get(), prefab->MeshFilter());

  // 2 × 2 cells of 2 × 1 units, staggered: cell (1, 0) and (1, 1) sit half
  // a tile left and down.
  MapViewData view;
  view.MaxCol = 2;
  view.MaxRow = 2;
  view.TiledW = 2000;
  view.TiledH = 1000;
  view.InitView();
  ASSERT_TRUE(view.UseStaggered);
  prefab->SetMesh(view);

  const auto& mesh = prefab->MeshFilter()->GetMesh();
  ASSERT_NE(mesh, nullptr);
  const Vector2 centres[] = {{0, 0}, {0.5f, -0.75f}, {-1, -0.5f}, {-0.5f, -1.25f}};
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  for (const Vector2& c : centres) {
    for (const Vector2& v : {Vector2{c.x, c.y + 0.5f}, Vector2{c.x + 1, c.y},
                             Vector2{c.x, c.y - 0.5f}, Vector2{c.x - 1, c.y}}) {
      vertices.push_back({v.x, v.y, 0});
      uv.push_back(v);
    }
  }
  EXPECT_EQ(mesh->GetVertices(), vertices);
  EXPECT_EQ(mesh->GetUV(), uv);
  EXPECT_EQ(mesh->GetTriangles(),
            (std::vector<int32_t>{0, 1, 2,  0, 2,  3,  4,  5,  6,  4,  6,  7,
                                  8, 9, 10, 8, 10, 11, 12, 13, 14, 12, 14, 15}));
  EXPECT_EQ(mesh->GetBounds().min, (Vector3{-2, -1.75f, 0}));
  EXPECT_EQ(mesh->GetBounds().max, (Vector3{1.5f, 0.5f, 0}));
  EXPECT_EQ(mesh->NormalRecalculations(), 1);
  EXPECT_EQ(mesh->TangentRecalculations(), 1);

  // A map without cells gives an empty mesh.
  prefab->SetMesh(MapViewData{});
  EXPECT_EQ(prefab->MeshFilter()->GetMesh()->VertexCount(), 0);
}

}  // namespace
