/*
 * Keeps running routines under text keys so that they can be stopped by name, one held entry per
 * key. The list key2Cor owns the entries in start order, and mIndex finds them by key; the two
 * must change together. Keys in saveKeys survive StopAllUnSaveCor. A routine that ends by itself
 * keeps its key held until it is stopped.
 */
#include "frame/coroutine_mgr.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"
#include "game_utils/fun.h"
#include "platform/engine/component_registry.h"

CoroutineMgr::~CoroutineMgr() {
  // Covers destruction without OnDestroy; a newer manager in the slot is left in place.
  if (instance == this) instance = nullptr;
}

void CoroutineMgr::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<CoroutineMgr, Platform::Engine::Behaviour>("CoroutineMgr", "CoroutineMgr");
}

CoroutineMgr& CoroutineMgr::CheckedInstance() {
  if (instance == nullptr)
    throw CommonLang::NullReferenceException("No CoroutineMgr exists to run the routine.");
  return *instance;
}

void CoroutineMgr::Awake() {
  instance = this;
}

void CoroutineMgr::OnDestroy() {
  // The engine frees the component at the end of the frame; nobody may
  // reach it through the class-wide slot after this.
  if (instance == this) instance = nullptr;
}

void CoroutineMgr::StarCor(std::string_view key, Platform::Engine::Routine routine, bool save) {
  // A routine without a key is not recorded, so none of the stop methods here can reach it.
  if (key.empty()) {
    StartRoutine(std::move(routine), "null");
    return;
  }
  // Recorded before the check for a held key, so a repeated start can mark a routine that is
  // already running as saved.
  if (save) saveKeys.emplace_back(key);
  if (mIndex.contains(key)) return;  // the new routine is dropped unrun
  // The first step runs inside this call, before the entry exists, so HasKey is still false for
  // the key during it.
  Platform::Engine::RoutineHandle handle = StartRoutine(std::move(routine), std::string(key));
  if (const auto held = mIndex.find(key); held != mIndex.end()) {
    // The first step started a routine under the same key; the later
    // start's handle takes the entry, as an assignment would.
    held->second->handle = std::move(handle);
    return;
  }
  key2Cor.push_back(Entry{std::string(key), std::move(handle)});
  const EntryList::iterator added = std::prev(key2Cor.end());
  // The index must view the text inside the list node, which stays put; the caller's key may be
  // gone after this call.
  mIndex.emplace(added->key, added);
}

void CoroutineMgr::StopKeyCor(std::string_view key) {
  if (!mIndex.contains(key)) return;
  const Platform::Engine::RoutineHandle handle = Forget(key);
  if (const auto saved = std::find(saveKeys.begin(), saveKeys.end(), key); saved != saveKeys.end())
    saveKeys.erase(saved);
  if (!handle.IsEmpty()) StopRoutine(handle);
}

void CoroutineMgr::StopCor(std::string_view key, const Platform::Engine::Routine& /*routine*/) {
  StopKeyCor(key);
}

bool CoroutineMgr::HasKey(std::string_view key) const {
  return mIndex.contains(key);
}

void CoroutineMgr::StopAllCor() {
  // Walks a copy, so a change to key2Cor while routines are being stopped cannot break the loop.
  for (const Entry& entry : Snapshot())
    if (!entry.handle.IsEmpty()) StopRoutine(entry.handle);
  mIndex.clear();
  key2Cor.clear();
}

void CoroutineMgr::StopAllUnSaveCor() {
  auto stopped = CommonLang::ListObjectPool<std::string>::AllocAutoRelease();
  stopped->Clear();
  for (const Entry& entry : Snapshot()) {
    if (IsSaved(entry.key)) {
      Fun::OutputLog(2, " StopAllUnSaveCor savekey = " + entry.key);
      continue;
    }
    if (!entry.handle.IsEmpty())
      StopRoutine(entry.handle);
    else
      Fun::OutputLog(2, " StopAllUnSaveCor key = " + entry.key);
    stopped->Add(entry.key);
  }
  // Entries are removed after the loop, by the keys collected in it, so saved ones keep both their
  // entry and their routine.
  for (const std::string& key : *stopped) Forget(key);
}

std::vector<std::string> CoroutineMgr::HeldKeys() const {
  std::vector<std::string> keys;
  keys.reserve(key2Cor.size());
  for (const Entry& entry : key2Cor) keys.push_back(entry.key);
  return keys;
}

bool CoroutineMgr::IsSaved(std::string_view key) const {
  return std::find(saveKeys.begin(), saveKeys.end(), key) != saveKeys.end();
}

Platform::Engine::RoutineHandle CoroutineMgr::Forget(std::string_view key) {
  const auto held = mIndex.find(key);
  if (held == mIndex.end()) return {};
  const EntryList::iterator entry = held->second;
  // The handle is moved out before the entry is erased, so the caller can still stop the routine.
  // An unknown key has given an empty handle above.
  Platform::Engine::RoutineHandle handle = std::move(entry->handle);
  mIndex.erase(held);  // before the entry: the index's key views its text
  key2Cor.erase(entry);
  return handle;
}

std::vector<CoroutineMgr::Entry> CoroutineMgr::Snapshot() const {
  return std::vector<Entry>(key2Cor.begin(), key2Cor.end());
}
