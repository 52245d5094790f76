#pragma once

// InstanceZoneObjectMap: a zone's registry of objects by id, with mirrors
// of the two kinds the tick walks every step (units and spells). Items are
// kept only in the all-objects map.
//
// Order: every snapshot lists its map's values in slot order. A new entry
// takes the most recently freed slot (last freed, first reused), else the
// next slot after the last used one, so the same adds and removals give
// the same walk order. Units and spells act in this order.
//
// Snapshots are rebuilt in place, only when read after a change; the list
// object lives as long as the registry, so a walk over it by index sees a
// rebuild and carries on at its index. The snapshots hold references, so
// an object removed during a walk stays alive until the next rebuild; a
// rebuild while a Walk is on keeps what it dropped until the walk ends, so
// the walker need not hold each object it steps.
//
// Threading: the pool (Get/Put) is shared by every zone of the process and
// locked; a registry itself belongs to its zone's ticking thread.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class InstancePlayer;

class InstanceZoneObjectMap : public CommonLang::Object {
 public:
  // Objects held only to stay alive (their kinds need not be complete here).
  using KeptObjects = std::vector<std::shared_ptr<void>>;

  // Entries by key, with a snapshot of the values in map order.
  template <class K, class V>
  class DirtyList {
   public:
    using Snapshot = CommonLang::List<CommonLang::Ref<V>>;

    DirtyList() : mObjectsCollection(CommonLang::New<Snapshot>()) {}
    DirtyList(const DirtyList&) = delete;
    DirtyList& operator=(const DirtyList&) = delete;

    int32_t Count() const noexcept { return mObjects.Count(); }
    // A key already present throws the map's duplicate-key failure.
    void Add(const K& key, CommonLang::Ref<V> obj) {
      dirty = true;
      mObjects.Add(key, std::move(obj));
    }
    void Put(const K& key, CommonLang::Ref<V> obj) {
      if (const CommonLang::Ref<V>* old = mObjects.Find(key); old != nullptr && *old != obj) noteGone(old->get());
      dirty = true;
      mObjects.Put(key, std::move(obj));
    }
    bool Remove(const K& key) {
      const CommonLang::Ref<V>* old = mObjects.Find(key);
      if (old == nullptr) return false;
      noteGone(old->get());
      mObjects.Remove(key);
      dirty = true;
      return true;
    }
    CommonLang::Ref<V> Get(const K& key) const {
      return mObjects.Get(key);
    }
    bool ContainsKey(const K& key) const { return mObjects.ContainsKey(key); }
    // The snapshot, rebuilt first when dirty; always the same list object.
    // What a rebuild drops goes to `kept` when given.
    Snapshot& Refresh(KeptObjects* kept = nullptr) {
      if (dirty) {
        dirty = false;
        rebuild(kept);
      }
      return *mObjectsCollection;
    }
    bool IsDirty() const noexcept { return dirty; }
    // Empties the snapshot and the map; the dirty mark stays as it was.
    void Dispose(KeptObjects* kept = nullptr) {
      if (kept != nullptr) Keep(*kept);
      mObjectsCollection->Clear();
      mObjects.Clear();
      mGone.clear();
      mGoneLost = false;
    }

   private:
    void Keep(KeptObjects& kept) const {
      const Snapshot& list = *mObjectsCollection;
      for (int32_t i = 0; i < list.Count(); ++i) kept.push_back(list[i]);
    }

    // Objects that left the map since the last rebuild, as far as the
    // snapshot can hold them; past that the next rebuild goes without.
    void noteGone(const V* obj) {
      if (mGoneLost) return;
      if (static_cast<int32_t>(mGone.size()) >= mObjectsCollection->Count()) {
        mGoneLost = true;
        mGone.clear();
        return;
      }
      mGone.push_back(obj);
    }

    // The objects that stay keep their slots, so they keep their order:
    // the new snapshot is the old one without the objects that left, with
    // the new ones merged in. The references that stay are moved, not
    // copied, so only the counts of objects that come or go are touched
    // (each count is a cache miss in a large zone; a removal in front of
    // thousands of spells used to shift a copy through every one of them).
    // Without the list of what left, an entry that differs is replaced.
    void rebuild(KeptObjects* kept) {
      Snapshot& list = *mObjectsCollection;
      if (mGoneLost) {
        mGoneLost = false;
        int32_t at = 0;
        for (const CommonLang::Ref<V>& v : mObjects.Values()) {
          if (at == list.Count()) {
            list.Add(v);
          } else if (list[at] != v) {
            if (kept != nullptr) kept->push_back(list[at]);
            list.Set(at, v);
          }
          ++at;
        }
        if (at < list.Count()) {
          if (kept != nullptr)
            for (int32_t i = at; i < list.Count(); ++i) kept->push_back(list[i]);
          list.RemoveRange(at, list.Count() - at);
        }
        return;
      }
      std::sort(mGone.begin(), mGone.end());
      const auto left = [this](const V* o) { return std::binary_search(mGone.begin(), mGone.end(), o); };
      const int32_t n = list.Count();
      mMerged.clear();
      mMerged.reserve(static_cast<size_t>(mObjects.Count()));
      int32_t i = 0;
      for (const CommonLang::Ref<V>& v : mObjects.Values()) {
        while (i < n && list[i] != v && left(list[i].get())) mDropped.push_back(std::move(list[i++]));
        if (i < n && list[i] == v) {
          mMerged.push_back(std::move(list[i++]));
        } else {
          mMerged.push_back(v);
        }
      }
      for (; i < n; ++i) mDropped.push_back(std::move(list[i]));
      mGone.clear();
      list.Clear();
      for (CommonLang::Ref<V>& v : mMerged) list.Add(std::move(v));
      mMerged.clear();
      // Let go only now: a destructor may reach the registry.
      if (kept != nullptr) {
        for (CommonLang::Ref<V>& v : mDropped) kept->push_back(std::move(v));
        mDropped.clear();
      } else {
        std::vector<CommonLang::Ref<V>> dropped;
        dropped.swap(mDropped);
      }
    }

    bool dirty = true;
    bool mGoneLost = false;
    CommonLang::Ref<Snapshot> mObjectsCollection;
    CommonLang::HashMap<K, CommonLang::Ref<V>> mObjects;
    std::vector<const V*> mGone;
    // Room of the rebuild, kept between rebuilds.
    std::vector<CommonLang::Ref<V>> mMerged;
    std::vector<CommonLang::Ref<V>> mDropped;
  };

  using ObjectList = DirtyList<uint32_t, InstanceZoneObject>::Snapshot;
  using UnitList = DirtyList<uint32_t, InstanceUnit>::Snapshot;
  using SpellList = DirtyList<uint32_t, InstanceSpell>::Snapshot;

  InstanceZoneObjectMap() = default;

  // A registry from the process-wide pool, or a new one when it is empty.
  static CommonLang::Ref<InstanceZoneObjectMap> Get();
  // Returns a registry to the pool; null is ignored.
  static void Put(CommonLang::Ref<InstanceZoneObjectMap> map);

  // Keeps obj under its ID, and in the unit or the spell mirror by its
  // kind. An id in use throws the map's duplicate-key failure.
  void AddObject(const CommonLang::Ref<InstanceZoneObject>& obj);
  // False (and nothing changed) when obj's ID is not registered.
  bool RemoveObject(const InstanceZoneObject& obj);
  InstanceZoneObject* GetObject(uint32_t id) const;
  // The object with that id if it is a T, else null.
  template <class T>
  T* GetObject(uint32_t id) const {
    return ZoneObjectCast<T>(GetObject(id));
  }
  bool ContainsObject(const InstanceZoneObject& obj) const;
  bool ContainsObjectByKey(uint32_t id) const { return mObjects.ContainsKey(id); }
  InstanceSpell* GetInstanceSpell(uint32_t id) const;

  // The snapshots (rebuilt when read after a change) and the map counts
  // (never a rebuild).
  ObjectList& Objects() { return mObjects.Refresh(Kept()); }
  UnitList& Units() { return mObjects_MirrorUnits.Refresh(Kept()); }
  SpellList& Spells() { return mObjects_MirrorSpells.Refresh(Kept()); }

  // A walk over the snapshots by index: while one lives, the objects a
  // rebuild or a disposal drops stay alive, until the last walk ends.
  class Walk {
   public:
    explicit Walk(InstanceZoneObjectMap& map) : mMap(CommonLang::RefOf(&map)) { ++mMap->mWalks; }
    ~Walk() {
      if (--mMap->mWalks == 0 && !mMap->mWalkKept.empty()) mMap->mWalkKept.clear();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    CommonLang::Ref<InstanceZoneObjectMap> mMap;
  };
  int32_t ObjectsCount() const noexcept { return mObjects.Count(); }
  int32_t UnitsCount() const noexcept { return mObjects_MirrorUnits.Count(); }
  int32_t SpellsCount() const noexcept { return mObjects_MirrorSpells.Count(); }
  // The registry keeps no item or player list.
  int32_t ItemsCount() const noexcept { return 0; }
  int32_t PlayersCount() const noexcept { return 0; }
  InstancePlayer* GetPlayer(const CommonLang::Str& uuid) const;

  // Empties the three lists and returns this registry to the pool.
  // REQUIRES: this registry is held by a Ref.
  void Dispose();

  // How many registries the pool holds now.
  static int32_t PoolCount();

 private:
  KeptObjects* Kept() { return mWalks > 0 ? &mWalkKept : nullptr; }

  DirtyList<uint32_t, InstanceZoneObject> mObjects;
  DirtyList<uint32_t, InstanceUnit> mObjects_MirrorUnits;
  DirtyList<uint32_t, InstanceSpell> mObjects_MirrorSpells;
  int32_t mWalks = 0;
  KeptObjects mWalkKept;
};

}  // namespace CommonAI::Zone::Instance
