#pragma once

// CommonUseAtlasRes: a named set of atlas sprites with a lookup by sprite
// name. Plain data; nothing counts or releases it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Assets {
class Sprite;
}

class CommonUseAtlasRes {
 public:
  // Returns the first live sprite named `spriteName`; null when none is.
  std::shared_ptr<Platform::Assets::Sprite> GetSprite(std::string_view spriteName) const;

  std::string atlasName;
  std::string fullAtlasPath;
  std::vector<std::shared_ptr<Platform::Assets::Sprite>> sprites;
};
