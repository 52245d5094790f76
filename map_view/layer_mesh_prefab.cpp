/*
 * Builds a single mesh in which each view cell is a separate diamond of two triangles. Awake adds
 * the filter and renderer, and SetMesh needs that filter: without it the finished mesh is dropped.
 */
#include "map_view/layer_mesh_prefab.h"

#include <memory>
#include <vector>

#include "map_data/map_view_data.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

void LayerMeshPrefab::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<LayerMeshPrefab, Platform::Engine::Behaviour>("LayerMeshPrefab",
                                                                  "Game.Map.LayerMeshPrefab");
}

void LayerMeshPrefab::Awake() {
  Platform::Engine::SceneObject& object = GetSceneObject();
  meshFilter = object.AddComponent<Platform::Engine::MeshFilter>();
  renderer = object.AddComponent<Platform::Engine::MeshRenderer>();
}

void LayerMeshPrefab::SetMesh(const MapViewData& viewData) {
  using Platform::Engine::Vector2;
  using Platform::Engine::Vector3;
  // A negative count becomes zero, since the casts to size_t below would turn it into a huge
  // reservation. Zero cells give an empty mesh.
  const int32_t cells = viewData.TotalCells() > 0 ? viewData.TotalCells() : 0;
  const float hw = viewData.viewTiledHW;
  const float hh = viewData.viewTiledHH;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int32_t> triangles;
  vertices.reserve(static_cast<size_t>(cells) * 4);
  uv.reserve(static_cast<size_t>(cells) * 4);
  triangles.reserve(static_cast<size_t>(cells) * 6);
  for (int32_t i = 0; i < cells; ++i) {
    const float x = viewData.PosX(i);
    const float y = viewData.PosY(i);
    // Top, right, bottom, left. With centre (10, 5), hw 2 and hh 1 they are (10, 6), (12, 5), (10,
    // 4) and (8, 5).
    const Vector2 corners[] = {{x, y + hh}, {x + hw, y}, {x, y - hh}, {x - hw, y}};
    for (const Vector2& corner : corners) {
      vertices.push_back({corner.x, corner.y, 0});
      uv.push_back(corner);
    }
    // Cells share no vertices, so cell 2 starts at vertex 8 and takes triangles 8, 9, 10 and 8,
    // 10, 11.
    const int32_t first = 4 * i;
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  auto mesh = std::make_shared<Platform::Engine::Mesh>();
  mesh->SetVertices(std::move(vertices));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  // These derive from the data set above, so they must follow it; tangents also build on the
  // normals.
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  if (Platform::Engine::MeshFilter* filter = meshFilter.Get()) filter->SetMesh(std::move(mesh));
}
