#pragma once

// The runtime's shared, read-only pieces of a skeleton: the atlas built
// from an atlas text, its textures and a material, and the skeleton data
// built from a skeleton file (skeleton_file.h) and atlases.
//
// Atlas text: one region name a line; blank lines and lines starting with
// '#' are skipped; an optional first line "page <name>" names the page.
// A text without any region, with a region named twice, or with no
// material is refused with SkeletonFileException.
//
// SkeletonDataAsset parses its file on first need (GetSkeletonData), or
// over frames (ParseAsync: answered once, on the main thread, in a later
// frame). Positions in the file are multiplied by the scale. A skin
// attachment that no atlas has is a data error. Clear drops the parse so
// that the next need parses again.
//
// Threading: build and parse on the main thread; the parsed SkeletonData
// is immutable and may be read from any thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/skeleton_file.h"

namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
class Material;
}

namespace Platform::Skeleton {

class Atlas {
 public:
  // Throws SkeletonFileException (see above).
  Atlas(std::string_view atlasText, std::vector<std::shared_ptr<Assets::Texture>> textures,
        std::shared_ptr<Engine::Material> material);

  const std::string& PageName() const noexcept { return mPage; }
  const std::vector<std::string>& Regions() const noexcept { return mRegions; }
  bool HasRegion(std::string_view name) const;
  const std::vector<std::shared_ptr<Assets::Texture>>& Textures() const noexcept { return mTextures; }
  const std::shared_ptr<Engine::Material>& GetMaterial() const noexcept { return mMaterial; }
  // Forgets the textures and material (a destroyed atlas).
  void Clear();
  bool IsCleared() const noexcept { return mCleared; }

 private:
  std::string mPage;
  std::vector<std::string> mRegions;
  std::vector<std::shared_ptr<Assets::Texture>> mTextures;
  std::shared_ptr<Engine::Material> mMaterial;
  bool mCleared = false;
};

// A parsed skeleton: the file's content at the asset's scale.
class SkeletonData {
 public:
  SkeletonData(SkeletonFile file, float scale);

  const std::string& Name() const noexcept { return mFile.name; }
  const std::vector<BoneData>& Bones() const noexcept { return mFile.bones; }
  const std::vector<SkinData>& Skins() const noexcept { return mFile.skins; }
  const std::vector<AnimationData>& Animations() const noexcept { return mFile.animations; }
  // The skin named "default"; null when there is none.
  const SkinData* DefaultSkin() const noexcept { return FindSkin("default"); }
  const SkinData* FindSkin(std::string_view name) const noexcept;
  const AnimationData* FindAnimation(std::string_view name) const noexcept;
  int32_t FindBone(std::string_view name) const noexcept;

 private:
  SkeletonFile mFile;
};

class SkeletonDataAsset : public std::enable_shared_from_this<SkeletonDataAsset> {
 public:
  // The asset over `fileText` and `atlases`; `initialize` parses at once
  // (throwing SkeletonFileException for bad data).
  static std::shared_ptr<SkeletonDataAsset> CreateRuntimeInstance(std::string fileText,
                                                                  std::vector<std::shared_ptr<Atlas>> atlases,
                                                                  bool initialize, float scale);

  const std::string& GetName() const noexcept { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  float Scale() const noexcept { return mScale; }
  const std::vector<std::shared_ptr<Atlas>>& Atlases() const noexcept { return mAtlases; }
  // The first atlas's material; null without one.
  std::shared_ptr<Engine::Material> GetMaterial() const;

  // Parses when not parsed yet and returns the data. Throws
  // SkeletonFileException for bad data; null once Destroy ran.
  std::shared_ptr<const SkeletonData> GetSkeletonData();
  // The parse, or null when not parsed (no parsing here).
  std::shared_ptr<const SkeletonData> ParsedData() const noexcept { return mData; }
  // Parses in a later frame and calls `done` once with the outcome; a
  // failure is written to the engine log. REQUIRES: a running engine and
  // this asset held by a std::shared_ptr (the request keeps it).
  void ParseAsync(std::function<void(bool)> done);
  // Drops the parse (and each atlas's cleared state is its own business).
  void Clear() noexcept { mData = nullptr; }
  // Drops everything; the asset stays empty.
  void Destroy() noexcept;
  bool IsDestroyed() const noexcept { return mDestroyed; }

 private:
  SkeletonDataAsset() = default;

  std::string mName;
  std::string mFileText;
  std::vector<std::shared_ptr<Atlas>> mAtlases;
  float mScale = 1;
  std::shared_ptr<const SkeletonData> mData;
  bool mDestroyed = false;
};

}  // namespace Platform::Skeleton
