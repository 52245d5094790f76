#pragma once

// The map frame's two roots for view tests: a map root (engine layer 9)
// and a cache root (layer 10) made in the test's engine and put into
// MapMain's slots; Restore puts back what the slots held before.

#include <cstdint>

#include "map/frame/map_main.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace HomeTesting {

struct HomeMapRoots {
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  static constexpr int32_t kRootLayer = 9;
  static constexpr int32_t kCacheLayer = 10;

  void Make(Platform::Engine::Runtime& runtime) {
    savedRoot = MapMain::Root;
    savedCache = MapMain::CacheRoot;
    root = runtime.CreateObject("MapRoot");
    root->SetLayer(kRootLayer);
    cache = runtime.CreateObject("CacheRoot");
    cache->SetLayer(kCacheLayer);
    MapMain::Root = root;
    MapMain::CacheRoot = cache;
  }
  void Restore() {
    MapMain::Root = savedRoot;
    MapMain::CacheRoot = savedCache;
  }

  ObjectHandle root;
  ObjectHandle cache;
  ObjectHandle savedRoot;
  ObjectHandle savedCache;
};

}  // namespace HomeTesting
