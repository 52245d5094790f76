#pragma once

// MapEffectPlay: plays particle effects on a map by name, outside the
// effect resource pool. Each name is one object spawned from
// "Prefabs/Effect/" + name through the player's own loader. Map-wide
// effects and each unit's effects have their own tables; a saved effect is
// kept hidden for the next play, an unsaved one is destroyed when hidden.
// HideUnitEffect keeps even unsaved unit effects registered.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "anim/effects/named_map_effect_res.h"
#include "base/containers/hash_map.h"
#include "platform/engine/placement.h"

class AssetLoader;
class MapEffectUnit;
class MapEffectUnitView;

class MapEffectPlay : public std::enable_shared_from_this<MapEffectPlay> {
 public:
  using Transform = Platform::Engine::Transform;
  using EffectTable = CommonLang::HashMap<std::string, std::shared_ptr<EffectRes>>;
  using UnitCallback = std::function<void(int64_t unitID, const std::shared_ptr<EffectRes>& effectRes)>;
  using LoadCallback = std::function<void(const std::shared_ptr<EffectRes>& effectRes)>;

  static constexpr const char* kEffectRoot = "Prefabs/Effect/";

  static std::shared_ptr<MapEffectPlay> CreateEffectPlay(const Platform::Engine::Handle<Transform>& transform,
                                                         std::string sortingLayerName, int32_t sortingOrder);
  ~MapEffectPlay();

  void PlayEffectInMap(const std::string& effectName, const std::string& particleName,
                       const Platform::Engine::Vector2& effectPos, const Platform::Engine::Vector3& effectScale,
                       int32_t effectOrder, bool save, EffectRes::OnPlay onPlayCallback = {});
  void PlayEffectRes(const std::shared_ptr<EffectRes>& effectRes);
  void PlayEffectInMapToUnit(int64_t unitID, const std::string& effectName, const std::string& particleName,
                             const Platform::Engine::Vector2& effectPos, const Platform::Engine::Vector3& effectScale,
                             int32_t effectOrder, bool save);
  void PlayerEffectToUnit(const std::string& effectName, int64_t unitID, const Platform::Engine::Vector2& pos,
                          UnitCallback callback, float scale, bool save, bool isLoop, bool isTop);
  void PlayerEffectToUnit(const std::string& effectName, const MapEffectUnit& unitObj,
                          const Platform::Engine::Vector2& targetPos, float scale, bool save, bool isLoop,
                          bool isTop);
  void PlayEffectToUnit(const std::string& effectName, const MapEffectUnit& unitObj, bool save);
  // Effects on a unit view's bones are not played by this player.
  void PlayEffectToUnit(const std::string& /*effectName*/, const MapEffectUnitView& /*unitObj*/,
                        const std::string& /*boneName*/, bool /*save*/) {}
  void RemoveEffectUnit(int64_t unitID);
  void HideUnitEffect(int64_t unitID, const std::string& effectName);
  void HideMapEffectByEffectName(const std::string& effectName);
  void HideMapEffectByUnitIdEffectName(int64_t unitId, const std::string& effectName);
  std::shared_ptr<EffectRes> GetMapEffectResByEffectName(const std::string& effectName) const;
  std::shared_ptr<EffectRes> GetMapEffectResByEffectName(int64_t unitId, const std::string& effectName) const;
  // Spawns the record's effect (by its name, or by `effectName`) under the
  // player's transform, then sorts it and calls `callback`.
  void LoadEffect(const std::shared_ptr<EffectRes>& effectRes, LoadCallback callback);
  void LoadEffect(const std::string& effectName, const std::shared_ptr<EffectRes>& effectRes,
                  LoadCallback callback);

  const EffectTable& AllEffects() const noexcept { return allEffects; }
  const CommonLang::HashMap<int64_t, std::shared_ptr<EffectTable>>& UnitEffects() const noexcept {
    return unitEffects;
  }
  AssetLoader& Loader() { return *assetLoader; }
  const std::string& SortingLayerName() const noexcept { return sortingLayerName; }
  int32_t SortingOrder() const noexcept { return sortingOrder; }

 private:
  MapEffectPlay() = default;
  // Closes `res` and destroys its object.
  static void DestroyRes(const std::shared_ptr<EffectRes>& res);
  std::shared_ptr<EffectTable> UnitTable(int64_t unitID) const;
  std::shared_ptr<EffectTable> EnsureUnitTable(int64_t unitID);

  EffectTable allEffects;
  std::shared_ptr<AssetLoader> assetLoader;
  Platform::Engine::Handle<Transform> transform;
  std::string sortingLayerName;
  int32_t sortingOrder = 0;
  CommonLang::HashMap<int64_t, std::shared_ptr<EffectTable>> unitEffects;
};
