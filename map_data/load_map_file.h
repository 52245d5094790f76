#pragma once

// LoadMapFile: reads the map assets "GameMap/" + key (three i32-length
// blocks: basic, expand, view), decodes them and keeps every loaded map in
// one cache by key, shared by all its loaders.
//
// The expand block is decoded by key, whichever loader asks: "Homeland"
// gets its home expand data and block bit array, "PlayerStage" its stage
// expand data, block bit array, area grids and ten-fold zoom; other keys
// skip the block. So a cache entry is the same full map whether a scene or
// a map controller loaded it first.
//
// Threading: the worker loads decode the three blocks in parallel on
// Loom::RunAsync workers (on the task's own thread when no slot is free)
// while the caller waits; a decoder that fails, throws or is dropped unrun
// fails the load at once (null, nothing cached). Progress callbacks run on
// the task thread, the final callback on the caller's. The cache has its
// own lock; call the loaders from one thread at a time per key.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"

class MapValueRes;

class LoadMapFile {
 public:
  using Callback = std::function<void(const std::string& key, std::shared_ptr<MapValueRes> result)>;
  using ProgressCallback = std::function<void(int32_t percent)>;

  static constexpr std::string_view FileRootPath = "GameMap/";
  static constexpr std::string_view HomeKey = "Homeland";
  static constexpr std::string_view StageKey = "PlayerStage";

  // Synchronous load; null when the asset is missing or malformed.
  static std::shared_ptr<MapValueRes> LoadNormalMap(const std::string& key);
  static void LoadNormalMapByThread(const std::string& key, const Callback& callback,
                                    const ProgressCallback& progressCallback = {});
  static void LoadHomeMapByThread(const Callback& callback, const ProgressCallback& progressCallback = {});
  static void LoadSceneHomeMapByThread(const Callback& callback, const ProgressCallback& progressCallback = {});
  static void LoadPlayerStageMapByThread(const Callback& callback, const ProgressCallback& progressCallback = {});
  // Frame-stepped: they end in their first step, the worker load having
  // called back before it returns.
  static Platform::Engine::Routine LoadNormalMapByCoroutine(std::string key, Callback callback);
  static Platform::Engine::Routine LoadHomeMapByCoroutine(Callback callback);
  // Loads "PlayerStage" and reports it under mapFile (or "PlayerStage"
  // when mapFile is empty).
  static Platform::Engine::Routine LoadPlayerStageMapByCoroutine(std::string mapFile, Callback callback);

  // The three i32-length blocks of an asset, viewed in place; throws
  // MapDataError when a length is negative or runs past the end.
  struct Blocks {
    std::span<const uint8_t> basic, expand, view;
  };
  static Blocks SplitBlocks(std::span<const uint8_t> asset);
  // The bytes of "GameMap/" + key, read whole through a loader of its own
  // (destroyed before returning); nullopt when the asset is missing.
  static std::optional<std::vector<uint8_t>> ReadAsset(const std::string& key);

  static std::shared_ptr<MapValueRes> GetMapValueRes(const std::string& key);
  // Forgets the key; the next load reads the asset again.
  static void DestroyMapFile(const std::string& key);
  // Empties the cache (test programs).
  static void ClearForTests();
};
