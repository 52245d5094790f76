#pragma once

// CountedAssetRes<T>: the shape shared by the counted texture, material
// and timeline records of GameUsedResComp: a file name, the asset and the
// number of users. The count only moves when told; Unload gives the asset
// back to the resource manager and forgets it, but only once no user is
// left (a record with users keeps its asset).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Platform::Assets {
class Asset;
}

// Gives `asset` back through ResourceManager::Unload; nothing for null.
void ReleaseCountedAsset(const std::shared_ptr<Platform::Assets::Asset>& asset);

template <class T>
class CountedAssetRes {
 public:
  CountedAssetRes(std::string fileName, std::shared_ptr<T> asset)
      : fileName(std::move(fileName)), asset(std::move(asset)) {}
  CountedAssetRes(const CountedAssetRes&) = delete;
  CountedAssetRes& operator=(const CountedAssetRes&) = delete;

  void AddRef() noexcept { ++refCount; }
  // Takes one user away; returns true iff none is left.
  bool ReduceRef() noexcept {
    --refCount;
    return refCount < 1;
  }
  // Releases and forgets the asset iff no user is left.
  void Unload() {
    if (refCount >= 1) return;
    std::shared_ptr<T> held = std::move(asset);
    asset = nullptr;
    ReleaseCountedAsset(held);
  }

  std::string fileName;
  std::shared_ptr<T> asset;
  int32_t refCount = 0;
};
