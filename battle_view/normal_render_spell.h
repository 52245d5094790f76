#pragma once

// NormalRenderSpell: the render spell of the formation view, pooled. Get
// takes a free spell (or makes one on a new object "NormalRenderSpell"
// under the battle host's Back object); the spell-removed signal returns
// it with Put, reset and parked under Back. Its depth is the zone y.
//
// The pool is process-wide and holds handles: a spell whose object was
// destroyed while pooled is skipped by Get.
//
// Threading: main thread only.

#include <cstddef>
#include <deque>

#include "battle_view/base_render_spell.h"

namespace Platform::Engine {
class Transform;
}

class NormalRenderSpell : public BaseRenderSpell {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  static constexpr int32_t PreloadCount = 6;

  // Takes a spell from the pool, puts it under `root` (the view's unit
  // node) and shows the zone spell; returns the wrapper, null without a
  // root or without the host's Back object.
  static CommonLang::Ref<::SpellDE> Show(CommonAIClient::ZoneSpell& zoneSpell,
                                         const Platform::Engine::Handle<Platform::Engine::Transform>& root,
                                         BaseBattleObject* battleObject);
  // The next free spell whose object exists, else a new one under Back;
  // null when the host has no Back object or Back's engine has not
  // registered the type.
  static NormalRenderSpell* Get();
  // For a spell whose object exists: reset, parked under Back, pooled.
  static void Put(NormalRenderSpell* spell);
  // The host's warm-up: takes PreloadCount spells and puts them back.
  static void Preload();
  static size_t PoolCount() noexcept { return pool.size(); }
  static void ResetForTests() { pool.clear(); }

  void SetBattleObject(BaseBattleObject* value) override;
  // Local scale = facing vector x s x the formation view's ScaleObject.
  void FaceTo(FaceToEnum faceToEnum, float scale) override;
  float Direction() const override;
  void SyncPos() override;
  void OnSyncSpellPos() override;
  // The base reset, then scale, angles, glide and motion state cleared.
  void ResetRenderSpell() override;
  // The base removal, then back to the pool.
  void OnRemove(CommonAIClient::ZoneSpell& zoneSpell) override;
  using BaseRenderSpell::FirstFaceTo;

 private:
  static inline std::deque<Platform::Engine::Handle<NormalRenderSpell>> pool;
};
