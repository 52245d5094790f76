#pragma once

// GameSpriteAtlasRes: one shared sprite atlas, kept by GameUsedResComp
// under its atlas path (ending in ".png"), with the atlas's sprites and
// the name of the texture they sit on. Made with count 1: its maker is
// its first user. The texture is counted in the component as one more
// texture use for as long as the atlas lives.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_object.h"

namespace Platform::Assets {
class Sprite;
}

class GameUsedResComp;

class GameSpriteAtlasRes {
 public:
  // An atlas's sprites in stored order; a slot may be empty.
  using SpriteArray = std::vector<std::shared_ptr<Platform::Assets::Sprite>>;

  // Keeps the name and sprites; finds the first sprite with a texture,
  // keeps its name and counts one texture use in `owner` (when there is
  // one); the count starts at 1.
  GameSpriteAtlasRes(GameUsedResComp* owner, std::string atlasName, SpriteArray sprites);
  GameSpriteAtlasRes(const GameSpriteAtlasRes&) = delete;
  GameSpriteAtlasRes& operator=(const GameSpriteAtlasRes&) = delete;

  const std::string& AtlasName() const noexcept { return atlasName; }
  const std::string& TextureName() const noexcept { return textureName; }

  void AddRef() noexcept { ++refCount; }
  // Takes one user away; returns true iff none is left. Releases nothing.
  bool ReduceRef() noexcept;
  // Returns the first live sprite named `name`; null when none is.
  std::shared_ptr<Platform::Assets::Sprite> GetSprite(std::string_view name) const;
  // Returns the sprite at `index`; null when out of range.
  std::shared_ptr<Platform::Assets::Sprite> GetSprite(int32_t index) const;
  // Takes one user away and returns true iff none is left. When none is
  // and the owner serves bundle assets, gives the atlas back to the
  // resource manager, forgets the sprites and releases the texture use;
  // with editor assets everything stays loaded.
  bool Unload();
  // Counts one more atlas reference taken from the resource manager for
  // this record (a second load that finished after the first); Unload
  // gives back every one. No user is added.
  void HoldAtlasReference() noexcept { ++mAtlasReferences; }

  std::string atlasName;
  std::string textureName;
  SpriteArray allSprites;
  int32_t refCount = 0;

 private:
  void OnInit();

  Platform::Engine::Handle<GameUsedResComp> mOwner;
  int32_t mAtlasReferences = 1;  // the resource manager's atlas references held
};
