#pragma once

// ResourceMainfest: the lookup tables of the installed asset map and
// bundle set: path hash to asset entry and bundle, short path to asset
// path, bundle name to its state, and bundle name to the bundles it
// depends on. Built once per process (SetRecords first), added to by a
// reload after an update, never cleared.
//
// Threading: main thread only; the tables have no lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/lang/str.h"
#include "game_utils/graph_link_list.h"
#include "platform/engine/routine.h"
#include "resources/ab_map.h"

class ABResMap;
class ABResVersion;

struct BundleState {
  std::string bundleName;  // empty in the state of an unknown bundle
  bool export_ = false;    // where the file lives; the manifest sets false
  bool preload = false;
  bool canunload = false;
};

class ResourceMainfest {
 public:
  using Entry = std::shared_ptr<BundleManager::ABMap>;
  using ProgressCallback = std::function<void(int32_t progress)>;
  // Entries added before the routine form pauses for a frame.
  static constexpr int32_t kAsyncPauseEntries = 600;

  // Sets the asset map and the bundle set the next build reads (the
  // resource manager's, once the update has handed them over).
  static void SetRecords(std::shared_ptr<ABResMap> map, std::shared_ptr<ABResVersion> version);

  // Build the tables unless they are built. Throws
  // InvalidOperationException when the records are not set; the tables
  // then count as built all the same.
  static void LoadMainfest();
  static void LoadMainfestGetMap();
  // Returns the routine form: one frame's pause after the 600th added
  // entry and one after the last, then the bundle states; reports 5 after
  // that pause and 100 at the end, nothing when already built.
  static Platform::Engine::Routine LoadMainfestGetMapASync(ProgressCallback progressCallback);
  // Builds over the existing tables whatever m_loaded says.
  static void ReloadMainfest();

  // The routine form's steps, one per frame: Step returns false when the
  // build has ended.
  class AsyncBuild {
   public:
    explicit AsyncBuild(ProgressCallback progressCallback) : mProgress(std::move(progressCallback)) {}
    bool Step();

   private:
    ProgressCallback mProgress;
    std::shared_ptr<ABResMap> mMap;
    std::shared_ptr<ABResVersion> mVersion;
    size_t mNext = 0;
    int32_t mAdded = 0;
    int32_t mProgressValue = 0;
    int32_t mPhase = 0;
  };

  // Returns the hash of `path`; logs "hashId = 0 path = " + path and
  // returns 0 for a path that hashes to 0.
  static uint64_t GetPathHash(const CommonLang::Str& path);
  // Records `map` in the path table unless its hash is known; returns its
  // stored hash.
  static uint64_t GetPathHash(const Entry& map);
  static std::string GetBundleName(uint64_t hashId);
  static std::string GetPathName(uint64_t hashId);
  // Null when unknown.
  static CommonLang::Str GetHashPath(uint64_t hashId);
  static bool IsAssetBundleResource(uint64_t hashId) { return !GetBundleName(hashId).empty(); }
  // The asset path of the first entry whose short path is `path`; null
  // when none.
  static CommonLang::Str GetExpPath(std::string_view path);
  // The text before the last "."; throws ArgumentException without one.
  static std::string GetNoExpName(std::string_view assetPath);
  // The state of `bundleName`, or the empty state.
  static BundleState GetBundleState(std::string_view bundleName);
  static const std::vector<BundleState>& GetPreloadBundleList() { return m_preLoadBundle; }
  static int32_t GetDependFirst(const std::string& bundleName) { return m_dependData.GetFirstID(bundleName); }
  static int32_t GetDependNext(int32_t id) { return m_dependData.GetNextID(id); }
  // The empty text for an id that holds nothing.
  static std::string GetDependValue(int32_t id);

  static bool IsLoaded() noexcept { return m_loaded; }
  // Whether the asset map and the bundle set were handed over (SetRecords).
  static bool HasRecords() noexcept { return mMap != nullptr && mVersion != nullptr; }
  // Test hook: forgets the tables and the records.
  static void TEST_Reset();

 private:
  // Enters one top-level entry; true iff it was new to m_hashToData.
  static bool AddEntry(const Entry& entry);
  static void AddBundleStates(const ABResVersion& version);
  static void Build();

  static inline bool m_loaded = false;
  static inline std::unordered_map<uint64_t, Entry> m_hashToPath;
  static inline std::unordered_map<uint64_t, Entry> m_hashToData;
  static inline std::unordered_map<std::string, Entry> m_resToPath;
  static inline std::unordered_map<std::string, BundleState> m_bundleState;
  static inline CommonComponent::GraphLinkList<std::string, std::string> m_dependData;
  static inline std::vector<BundleState> m_preLoadBundle;
  static inline std::shared_ptr<ABResMap> mMap;
  static inline std::shared_ptr<ABResVersion> mVersion;
};
