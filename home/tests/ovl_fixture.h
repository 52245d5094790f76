#pragma once

// A headless engine for the home view's area overlays: the home view's
// components registered, a map root (engine layer 9) and a cache root
// (layer 10) in MapMain's slots, overlay objects made under the cache root
// beside a mesh renderer with a shared material, and a small home.
//
// Home cells (10 x 10 land): sea at (0, 1) and (2, 2).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "home/home_construction_comp.h"
#include "home/testing/home_map_roots.h"
#include "home/tests/bld_home_fixture.h"
#include "home/view/home_view_components.h"
#include "map/element_area.h"
#include "map/frame/map_main.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace OvlTesting {

using Platform::Assets::Texture;
using Platform::Engine::Color;
using Platform::Engine::Vector3;

inline BldTesting::Rows OvlHomeRows() {
  BldTesting::Rows rows = BldTesting::BldLand(10, 10);
  rows[1][0] = '~';
  rows[2][2] = '~';
  return rows;
}

class OvlTest : public ::testing::Test {
 protected:
  static constexpr int32_t kRootLayer = HomeTesting::HomeMapRoots::kRootLayer;
  static constexpr int32_t kCacheLayer = HomeTesting::HomeMapRoots::kCacheLayer;

  void SetUp() override {
    RegisterHomeViewComponents(runtime.Registry());
    roots.Make(runtime);
    root = roots.root;
    cache = roots.cache;
    HomeConstructionComp::Of(h.home);
  }
  void TearDown() override {
    roots.Restore();
  }

  // A new overlay object under the cache root, as the template makes it.
  template <class T>
  T& MakeOverlay(const std::string& name) {
    Platform::Engine::Handle<Platform::Engine::SceneObject> object =
        runtime.CreateObject(name, &cache->GetTransform());
    object->AddComponent<Platform::Engine::MeshRenderer>()->SetSharedMaterial(material);
    return *object->template AddComponent<T>().Get();
  }

  ElementArea AreaByPivot(int32_t col, int32_t row, int32_t cols, int32_t rows) const {
    ElementArea area(h.home.GetMapBasicData());
    area.SetAreaByPivot(col, row, cols, rows);
    return area;
  }
  // The view position midway between the area's right-bottom and left-top
  // cells.
  Vector3 CentreOf(const ElementArea& area) const {
    const MapBasicData& grid = *h.home.GetMapBasicData();
    return {(grid.PosX(area.RBCol(), area.RBRow()) + grid.PosX(area.LTCol(), area.LTRow())) / 2,
            (grid.PosY(area.RBCol(), area.RBRow()) + grid.PosY(area.LTCol(), area.LTRow())) / 2, 0};
  }

  // Pixel (x, y) of cell (col, row) of a texture painted in cells of
  // `side` pixels.
  static Color Texel(const Texture& texture, int32_t side, int32_t col, int32_t row, int32_t x, int32_t y) {
    return texture.GetPixel(col * side + x, row * side + y);
  }

  BldTesting::BldHome h{OvlHomeRows()};
  Platform::Engine::Runtime runtime;
  std::shared_ptr<Platform::Engine::Material> material =
      std::make_shared<Platform::Engine::Material>(nullptr, "BuildingOccupyArea");
  Platform::Engine::Handle<Platform::Engine::SceneObject> root;
  Platform::Engine::Handle<Platform::Engine::SceneObject> cache;

 private:
  HomeTesting::HomeMapRoots roots;
};

}  // namespace OvlTesting
