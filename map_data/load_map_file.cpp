/*
 * Turns a map asset into linked basic, expand and view models and caches them by key. The asset
 * splits into three blocks, which LoadNormalMap decodes in turn on the calling thread, while the
 * ByThread loaders give them to worker decoders and wait on a task thread that reports progress.
 * Both paths join in LoadMapAssemble and then LoadMapKeep. The coroutine loaders wrap the ByThread
 * ones and fetch their answer from the cache. A failed load is logged, yields null and is not
 * cached.
 */
#include "map_data/load_map_file.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "base/io/memory_stream.h"
#include "game_utils/fun.h"
#include "map_data/home_expand_data.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_resource.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "map_data/stage_expand_data.h"
#include "resources/asset_loader.h"

namespace {

// Held for single cache operations, not across a load: two threads that miss the same key both
// load it, and the later put replaces the earlier entry.
std::mutex gLoadMapCacheLock;
std::map<std::string, std::shared_ptr<MapValueRes>, std::less<>> gLoadMapCache;

enum class LoadMapExpandKind { None, Home, Stage };

LoadMapExpandKind LoadMapExpandOf(std::string_view key) {
  if (key == LoadMapFile::HomeKey) return LoadMapExpandKind::Home;
  if (key == LoadMapFile::StageKey) return LoadMapExpandKind::Stage;
  return LoadMapExpandKind::None;
}

void LoadMapCachePut(const std::string& key, std::shared_ptr<MapValueRes> res) {
  const std::lock_guard lock(gLoadMapCacheLock);
  gLoadMapCache[key] = std::move(res);
}

// The three blocks of an asset, copied out of its stream.
struct LoadMapBlocks {
  std::vector<uint8_t> basic, expand, view;
};

std::vector<uint8_t> LoadMapCopy(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Reads and splits "GameMap/" + key; empty when the asset is missing.
std::optional<LoadMapBlocks> LoadMapOpen(const std::string& key) {
  std::optional<std::vector<uint8_t>> asset = LoadMapFile::ReadAsset(key);
  if (!asset) return std::nullopt;
  // SplitBlocks returns views into the local asset, which dies with this function, hence the
  // copies. Separate vectors also let each worker decoder take over its own block.
  const LoadMapFile::Blocks blocks = LoadMapFile::SplitBlocks(*asset);
  return LoadMapBlocks{LoadMapCopy(blocks.basic), LoadMapCopy(blocks.expand), LoadMapCopy(blocks.view)};
}

// What every loader does once both models exist.
void LoadMapFinish(MapBasicData& basic, MapViewData& view) {
  view.UseStaggered = basic.mapValue.useStraggered;
  view.SetToBasicSize(basic.MaxCols(), basic.MaxRows());
  view.SetAllAtlas();
  view.BuildViewBlock2525();
}

// Links the models both ways, sets the stage's boss cells, finishes the
// view: the one result every loader makes.
std::shared_ptr<MapValueRes> LoadMapAssemble(LoadMapExpandKind kind, std::shared_ptr<MapBasicData> basic,
                                             const std::shared_ptr<MapBaseExpandData>& expand,
                                             std::shared_ptr<MapViewData> view) {
  if (expand != nullptr) {
    basic->ExpandData = expand;
    expand->BasicData = basic;
  }
  // The cast holds because both loading paths pair the Stage kind with a StageExpandData, and a
  // failed decoder throws before this point.
  if (kind == LoadMapExpandKind::Stage) static_cast<StageExpandData&>(*expand).SetAllAreaSubRangeDirection(*basic);
  LoadMapFinish(*basic, *view);
  auto res = std::make_shared<MapValueRes>();
  res->basicData = std::move(basic);
  res->viewData = std::move(view);
  return res;
}

// A loaded map joins the cache and its atlas entries are registered.
void LoadMapKeep(const std::string& key, const std::shared_ptr<MapValueRes>& res) {
  LoadMapCachePut(key, res);
  MapResource::Instance().AppendAtlasValues(res->viewData->allAtlasValue);
}

// ---- worker loads ----

// How a task reports while it waits for its decoders.
struct LoadMapPace {
  // Progress here follows time, not work done: each interval adds kLoadMapPaceStep until cap. The
  // scene pace reports 8, 11 and so on up to 68, then stays at 70 from the 22nd report.
  int32_t start;
  int32_t cap;
  std::chrono::milliseconds interval;
};
constexpr LoadMapPace kLoadMapNormalPace{0, 100, std::chrono::milliseconds(16)};
constexpr LoadMapPace kLoadMapScenePace{5, 70, std::chrono::milliseconds(33)};
constexpr int32_t kLoadMapPaceStep = 3;

// The decoders' results, written on their workers and read by the task.
class LoadMapDecoders {
 public:
  // The count must equal the number of Load calls that report here. If it is too high the task
  // waits for ever; if too low it reads the models before the last one is stored.
  explicit LoadMapDecoders(int32_t count) : mPending(count) {}

  void Report(bool ok) {
    {
      const std::lock_guard lock(mLock);
      --mPending;
      // One failure settles the whole load. Decoders still running keep this object alive through
      // their reports and may store into it after the task has given up.
      if (!ok) mFailed = true;
    }
    mChanged.notify_all();
  }
  // True once every decoder has reported or one has failed; waits at most
  // `interval` for that.
  bool WaitSettled(std::chrono::milliseconds interval) {
    std::unique_lock lock(mLock);
    return mChanged.wait_for(lock, interval, [this] { return SettledLocked(); });
  }
  bool Settled() {
    const std::lock_guard lock(mLock);
    return SettledLocked();
  }
  bool Failed() {
    const std::lock_guard lock(mLock);
    return mFailed;
  }

  std::mutex mLock;
  std::shared_ptr<MapBasicData> basic;
  std::shared_ptr<MapBaseExpandData> expand;
  std::shared_ptr<MapViewData> view;

 private:
  bool SettledLocked() const { return mPending <= 0 || mFailed; }
  std::condition_variable mChanged;
  int32_t mPending;
  bool mFailed = false;
};

// Reports once: with the decoder's result, or as a failure when the job
// holding it is dropped without calling back.
template <class T>
class LoadMapReport {
 public:
  using Store = std::function<void(LoadMapDecoders&, std::shared_ptr<T>)>;
  LoadMapReport(std::shared_ptr<LoadMapDecoders> decoders, Store store)
      : mDecoders(std::move(decoders)), mStore(std::move(store)) {}
  ~LoadMapReport() {
    if (!mDone) mDecoders->Report(false);
  }
  void operator()(std::shared_ptr<T> result) {
    if (std::exchange(mDone, true)) return;
    bool ok = result != nullptr;
    if (ok) {
      // With mDone set, the destructor no longer reports, so an exception from mStore has to
      // become a failed report. Otherwise mPending would never reach zero and the task would go on
      // waiting.
      try {
        mStore(*mDecoders, std::move(result));
      } catch (...) {
        Fun::LogErr("LoadMapFile: ", CommonLang::ErrorTextWithCauses(std::current_exception()));
        ok = false;
      }
    }
    mDecoders->Report(ok);
  }

 private:
  std::shared_ptr<LoadMapDecoders> mDecoders;
  Store mStore;
  bool mDone = false;
};

template <class T>
std::function<void(std::shared_ptr<T>)> LoadMapReporter(const std::shared_ptr<LoadMapDecoders>& decoders,
                                                          typename LoadMapReport<T>::Store store) {
  // Copies of the returned function share one report, so the failure on drop fires only when the
  // last copy dies. A report held by value would count down once for each destroyed copy.
  auto report = std::make_shared<LoadMapReport<T>>(decoders, std::move(store));
  return [report](std::shared_ptr<T> result) { (*report)(std::move(result)); };
}

// The body of one worker load, on the task thread.
std::shared_ptr<MapValueRes> LoadMapTaskBody(const std::string& key, LoadMapBlocks blocks, const LoadMapPace& pace,
                                             const LoadMapFile::ProgressCallback& progressCallback) {
  const LoadMapExpandKind expandKind = LoadMapExpandOf(key);
  const bool withExpand = expandKind != LoadMapExpandKind::None;
  auto decoders = std::make_shared<LoadMapDecoders>(withExpand ? 3 : 2);

  MapBasicData::Load(key, std::move(blocks.basic),
                     LoadMapReporter<MapBasicData>(decoders, [withExpand](LoadMapDecoders& d, auto data) {
                       // Done on the decoder's side before the model is published, so the lock
                       // covers just the pointer store.
                       if (withExpand) data->allMapCells.SetBlockArray(*data);
                       const std::lock_guard lock(d.mLock);
                       d.basic = std::move(data);
                     }));
  if (expandKind == LoadMapExpandKind::Home) {
    HomeExpandData::Load(std::move(blocks.expand),
                         LoadMapReporter<HomeExpandData>(decoders, [](LoadMapDecoders& d, auto data) {
                           const std::lock_guard lock(d.mLock);
                           d.expand = std::move(data);
                         }));
  } else if (expandKind == LoadMapExpandKind::Stage) {
    StageExpandData::Load(std::move(blocks.expand),
                          LoadMapReporter<StageExpandData>(decoders, [](LoadMapDecoders& d, auto data) {
                            const std::lock_guard lock(d.mLock);
                            d.expand = std::move(data);
                          }));
  }
  MapViewData::Load(std::move(blocks.view), LoadMapReporter<MapViewData>(decoders, [](LoadMapDecoders& d, auto data) {
                      const std::lock_guard lock(d.mLock);
                      d.view = std::move(data);
                    }));

  int32_t progress = pace.start;
  // This loop and its progress callbacks run on the task thread while the caller is blocked in
  // join. If the decoders finish before the first check, no step is reported and 100 comes alone.
  while (!decoders->Settled()) {
    progress = std::min(progress + kLoadMapPaceStep, pace.cap);
    if (progressCallback) progressCallback(progress);
    decoders->WaitSettled(pace.interval);
  }
  if (decoders->Failed()) throw MapDataError("a decoder of map " + key + " failed");

  std::shared_ptr<MapBasicData> basic;
  std::shared_ptr<MapBaseExpandData> expand;
  std::shared_ptr<MapViewData> view;
  {
    const std::lock_guard lock(decoders->mLock);
    basic = decoders->basic;
    expand = decoders->expand;
    view = decoders->view;
  }
  auto res = LoadMapAssemble(expandKind, std::move(basic), expand, std::move(view));
  // Sent before the map is cached: LoadMapKeep runs after the join, so a receiver that looks the
  // key up at 100 may still find nothing.
  if (progressCallback) progressCallback(100);
  return res;
}

void LoadMapByThread(const std::string& key, const LoadMapPace& pace, const LoadMapFile::Callback& callback,
                     const LoadMapFile::ProgressCallback& progressCallback) {
  if (auto cached = LoadMapFile::GetMapValueRes(key)) {
    if (callback) callback(key, std::move(cached));
    return;
  }
  std::shared_ptr<MapValueRes> result;
  try {
    std::optional<LoadMapBlocks> blocks = LoadMapOpen(key);
    if (blocks) {
      // The task runs on a thread of its own: it waits for decoders that
      // may need the pool, so it must not hold a pool slot itself.
      std::exception_ptr failure;
      // Capturing by reference works because the join comes before the captured variables go out
      // of scope. An exception leaving a thread's function would end the process, so it is carried
      // in failure and rethrown on the calling thread.
      std::thread task([&] {
        try {
          result = LoadMapTaskBody(key, std::move(*blocks), pace, progressCallback);
        } catch (...) {
          failure = std::current_exception();
        }
      });
      task.join();
      if (failure) std::rethrow_exception(failure);
    }
  } catch (...) {
    Fun::LogErr("LoadMapFile: ", key, ": ", CommonLang::ErrorTextWithCauses(std::current_exception()));
    result = nullptr;
  }
  // Caching and atlas registration happen on the calling thread. A missing asset or a failure
  // leaves result null; nothing is kept then, and a later call tries again.
  if (result != nullptr) LoadMapKeep(key, result);
  if (callback) callback(key, std::move(result));
}

}  // namespace

// Takes the same steps as the worker load, one after another and without progress, so a change to
// the steps of one path belongs in the other too.
std::shared_ptr<MapValueRes> LoadMapFile::LoadNormalMap(const std::string& key) {
  if (auto cached = GetMapValueRes(key)) return cached;
  std::shared_ptr<MapValueRes> res;
  try {
    std::optional<LoadMapBlocks> blocks = LoadMapOpen(key);
    if (!blocks) return nullptr;
    const LoadMapExpandKind kind = LoadMapExpandOf(key);
    auto basic = MapBasicData::LoadSync(blocks->basic, key);
    std::shared_ptr<MapBaseExpandData> expand;
    // Needs only the basic model, so it can precede the expand decoder; the worker path does it
    // when the basic decoder reports.
    if (kind != LoadMapExpandKind::None) basic->allMapCells.SetBlockArray(*basic);
    if (kind == LoadMapExpandKind::Home) expand = HomeExpandData::LoadSync(blocks->expand);
    if (kind == LoadMapExpandKind::Stage) expand = StageExpandData::LoadSync(blocks->expand);
    auto view = MapViewData::LoadSync(blocks->view);
    res = LoadMapAssemble(kind, std::move(basic), expand, std::move(view));
  } catch (...) {
    Fun::LogErr("LoadMapFile: ", key, ": ", CommonLang::ErrorTextWithCauses(std::current_exception()));
    return nullptr;
  }
  LoadMapKeep(key, res);
  return res;
}

void LoadMapFile::LoadNormalMapByThread(const std::string& key, const Callback& callback,
                                        const ProgressCallback& progressCallback) {
  LoadMapByThread(key, kLoadMapNormalPace, callback, progressCallback);
}

void LoadMapFile::LoadHomeMapByThread(const Callback& callback, const ProgressCallback& progressCallback) {
  LoadNormalMapByThread(std::string(HomeKey), callback, progressCallback);
}

void LoadMapFile::LoadSceneHomeMapByThread(const Callback& callback, const ProgressCallback& progressCallback) {
  // Shares its key and cache entry with LoadHomeMapByThread; only the pace of the progress
  // differs.
  LoadMapByThread(std::string(HomeKey), kLoadMapScenePace, callback, progressCallback);
}

void LoadMapFile::LoadPlayerStageMapByThread(const Callback& callback, const ProgressCallback& progressCallback) {
  LoadMapByThread(std::string(StageKey), kLoadMapScenePace, callback, progressCallback);
}

namespace {

// The frame-stepped face of a worker load: the load calls back before it
// returns, so the wait below normally ends at once.
Platform::Engine::Routine LoadMapByCoroutine(std::string name, std::string lookup,
                                             std::function<void(const LoadMapFile::Callback&)> start,
                                             LoadMapFile::Callback callback) {
  // The callback hears name, which is also looked up first; lookup is the key the load stores
  // under. They differ for a stage requested by file name: the answer carries that name with the
  // map cached under StageKey.
  if (auto cached = LoadMapFile::GetMapValueRes(name)) {
    if (callback) callback(name, std::move(cached));
    co_return;
  }
  auto loaded = std::make_shared<bool>(false);
  // Fires after a failure as well, so the wait ends and the callback gets what the cache holds
  // under lookup, if anything. Sharing the flag keeps it valid should the routine be destroyed
  // first.
  start([loaded](const std::string&, std::shared_ptr<MapValueRes>) { *loaded = true; });
  while (!*loaded) co_await Platform::Engine::NextFrame{};
  if (callback) callback(name, LoadMapFile::GetMapValueRes(lookup));
}

}  // namespace

Platform::Engine::Routine LoadMapFile::LoadNormalMapByCoroutine(std::string key, Callback callback) {
  std::string lookup = key;
  return LoadMapByCoroutine(
      key, std::move(lookup), [key](const Callback& done) { LoadNormalMapByThread(key, done); }, std::move(callback));
}

Platform::Engine::Routine LoadMapFile::LoadHomeMapByCoroutine(Callback callback) {
  return LoadMapByCoroutine(
      std::string(HomeKey), std::string(HomeKey), [](const Callback& done) { LoadHomeMapByThread(done); },
      std::move(callback));
}

Platform::Engine::Routine LoadMapFile::LoadPlayerStageMapByCoroutine(std::string mapFile, Callback callback) {
  std::string name = mapFile.empty() ? std::string(StageKey) : std::move(mapFile);
  return LoadMapByCoroutine(
      std::move(name), std::string(StageKey), [](const Callback& done) { LoadPlayerStageMapByThread(done); },
      std::move(callback));
}

LoadMapFile::Blocks LoadMapFile::SplitBlocks(std::span<const uint8_t> asset) {
  // Each block is a 32-bit length followed by that many bytes. Lengths 4, 0 and 2 make 18 bytes,
  // with data at offsets 4 to 7 and 16 to 17. The spans point into asset, so the caller must keep
  // it alive; bytes after the third block are ignored.
  MapByteReader reader(asset);
  std::span<const uint8_t> parts[3];
  for (auto& part : parts) {
    const int32_t length = reader.ReadI32();
    reader.CheckCount(length, 1);
    part = reader.ReadBytes(static_cast<size_t>(length));
  }
  return {parts[0], parts[1], parts[2]};
}

std::optional<std::vector<uint8_t>> LoadMapFile::ReadAsset(const std::string& key) {
  AssetLoader loader;
  // Local guards run in reverse order: the stream is closed first, then the loader is destroyed,
  // even when a read throws.
  struct Destroyer {
    AssetLoader& l;
    ~Destroyer() { l.Destroy(); }
  } destroyer{loader};
  std::shared_ptr<CommonLang::MemoryStream> stream = loader.LoadStream(std::string(FileRootPath) + key);
  if (stream == nullptr) return std::nullopt;
  // Read whole and closed, whatever happens.
  struct Closer {
    CommonLang::MemoryStream& s;
    ~Closer() { s.Close(); }
  } closer{*stream};
  std::vector<uint8_t> all(static_cast<size_t>(std::max<int64_t>(0, stream->Length() - stream->Position())));
  size_t got = 0;
  // One Read may return less than asked. With 100 bytes expected and reads of 64, 30 and 0, got
  // ends at 94 and the vector is cut to that, so no padding zeros reach SplitBlocks.
  while (got < all.size()) {
    const int32_t n = stream->Read(std::span<uint8_t>(all).subspan(got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  all.resize(got);
  return all;
}

std::shared_ptr<MapValueRes> LoadMapFile::GetMapValueRes(const std::string& key) {
  const std::lock_guard lock(gLoadMapCacheLock);
  const auto it = gLoadMapCache.find(key);
  return it == gLoadMapCache.end() ? nullptr : it->second;
}

// Drops only the cache's reference: holders of the map keep it, and the next load reads the asset
// again. The atlas entries registered by LoadMapKeep are not withdrawn here. An unknown key
// changes nothing.
void LoadMapFile::DestroyMapFile(const std::string& key) {
  const std::lock_guard lock(gLoadMapCacheLock);
  gLoadMapCache.erase(key);
}

void LoadMapFile::ClearForTests() {
  const std::lock_guard lock(gLoadMapCacheLock);
  gLoadMapCache.clear();
}
