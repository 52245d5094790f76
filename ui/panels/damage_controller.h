#pragma once

// DamageController: the rising damage numbers of the battle view, one pool
// of DamageStage objects per damage type. Each pool grows to at most
// MaxCacheCount objects and then reuses them in turn, so a number still on
// screen restarts when its object comes up again.
//
// Every pool starts from its own copy of the damage-number template, so
// numbers of two types shown in one frame never share an object. The
// template itself stays hidden; it is only copied.
//
// The controller serves the scripts; its state is process-wide and lives
// for the whole run. Release returns it to the empty state, and the next
// ShowDamage loads everything again.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "frame/ports/installed_port.h"
#include "platform/engine/engine_object.h"

class AssetLoader;
class DamageStage;

namespace Platform::Assets {
class SpriteFont;
}
namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine

enum class DamageType : int32_t {
  Normal = 0,
  Normal_Cure = 1,
  Critical = 2,
  Critical_Cure = 3,
  Shield = 4,
  Energy = 5,
  FlyWord = 6,
};

// The map frame's parking place for objects kept between battles
// (MapMain::CacheRoot). Without a map frame there is none, and parking
// does nothing.
class IDamageMapPort {
 public:
  virtual ~IDamageMapPort() = default;
  virtual Platform::Engine::Handle<Platform::Engine::Transform> CacheRoot() const { return {}; }
};
class DamageMapPort : public FramePorts::InstalledPort<IDamageMapPort> {};

// One damage type's pool.
class DamageCacheData {
 public:
  using Stage = Platform::Engine::Handle<DamageStage>;

  DamageCacheData(Stage first, std::shared_ptr<Platform::Assets::SpriteFont> spriteAsset);

  // Shows `num` on the current object under `parentTrans` at local zero
  // with `layer` on it and its children, then moves to the next object.
  void ShowCacheDamage(Platform::Engine::Transform& parentTrans, int32_t num, int32_t layer);

  std::vector<Stage> damages;
  int32_t MaxCacheCount = 10;
  int32_t currentIndex = 0;
  std::shared_ptr<Platform::Assets::SpriteFont> spriteAsset;  // null when the font is missing

 private:
  // A fresh copy of the controller's template; empty when there is none.
  Stage CopyTemplate() const;
  void GiveSpriteAsset(DamageStage& stage) const;
};

class DamageController {
 public:
  static constexpr std::string_view kDamagePrefabPath = "Prefabs/UI/Battle/DamageStage";
  static constexpr std::string_view kDamageFontPath = "PicFont/Font_Damage";

  static DamageController& Instance();

  void Layer(int32_t value) { layer = value; }

  // Shows `damageNum` under `parent` through the pool of `type`; nothing
  // while a release runs or without a live parent.
  void ShowDamage(const Platform::Engine::Handle<Platform::Engine::Transform>& parent, int32_t damageNum,
                  DamageType type);
  // Makes the loader and the pool map when missing, and loads the template
  // under `parent` when it is missing or was destroyed.
  void InitDamage(const Platform::Engine::Handle<Platform::Engine::Transform>& parent);
  // Parks every pooled object under the map's cache root, keeping its local
  // placement.
  void CacheDamage();
  // Stops and destroys every pooled object and the template, and drops the
  // loader and the pools. Without a template only the flag is toggled.
  void Release();

  // Test only: forgets every object and the loader without destroying.
  static void TEST_Reset();

  static inline int32_t layer = 0;
  static inline std::shared_ptr<AssetLoader> assetLoader;
  static inline Platform::Engine::Handle<Platform::Engine::SceneObject> cachePrefab;
  static inline bool isReleage = false;
  static inline std::unique_ptr<std::map<DamageType, std::shared_ptr<DamageCacheData>>> damageCaches;

 private:
  DamageController() = default;
};
