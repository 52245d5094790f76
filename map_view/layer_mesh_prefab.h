#pragma once

// LayerMeshPrefab: a mesh of one diamond per view cell of a map, built in
// code. Made with a mesh filter and a mesh renderer on its object;
// SetMesh gives the filter a new mesh for the view data.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class MapViewData;

class LayerMeshPrefab : public Platform::Engine::Behaviour {
 public:
  // Registers the component as "LayerMeshPrefab" ("Game.Map.LayerMeshPrefab").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // For each view cell i, centre (x, y): the vertices (x, y + hh),
  // (x + hw, y), (x, y − hh), (x − hw, y) at depth 0 with (x, y) pairs as
  // texture coordinates, and the triangles (4i, 4i + 1, 4i + 2) and
  // (4i, 4i + 2, 4i + 3); hw and hh are the view tile's half sizes.
  void SetMesh(const MapViewData& viewData);

  Platform::Engine::MeshFilter* MeshFilter() const { return meshFilter.Get(); }
  Platform::Engine::MeshRenderer* Renderer() const { return renderer.Get(); }

 protected:
  void Awake() override;

 private:
  Platform::Engine::Handle<Platform::Engine::MeshFilter> meshFilter;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> renderer;
};
