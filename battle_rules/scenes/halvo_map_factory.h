#pragma once

// HalvoMapFactory: where a map battle gets its map-data source. The battle
// flow derives one factory and constructs it once; constructing one
// registers it (the last one constructed wins), and destroying the
// registered one unregisters it.

#include <memory>

#include "battle_rules/scenes/i_map_factory.h"

namespace HalvoCommon {

class HalvoMapFactory {
 public:
  HalvoMapFactory();
  virtual ~HalvoMapFactory();
  HalvoMapFactory(const HalvoMapFactory&) = delete;
  HalvoMapFactory& operator=(const HalvoMapFactory&) = delete;

  // A map-data source for one scene.
  virtual std::shared_ptr<IMapFactory> CreateMapFactory() = 0;

  // The registered factory, or null.
  static HalvoMapFactory* Instance() noexcept;
};

}  // namespace HalvoCommon
