#pragma once

// ZoneLayerObject: anything a ZoneLayer holds; the live-object mirrors
// (ZoneObject) and the editor flags derive from it. It carries the owning
// layer, a position and a height.
//
// Threading: the two class counters are atomic; everything else belongs to
// the thread that steps the layer.

#include <atomic>
#include <cstdint>

#include "base/math/t_vector2.h"
#include "zone/instance/game_entity.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace CommonAIClient {

class ZoneLayerObject : public CommonAI::Zone::Instance::GameEntity {
 public:
  ~ZoneLayerObject() override;

  virtual float X() const { return mPos.x; }
  virtual float Y() const { return mPos.y; }
  virtual float Z() const { return mZ; }
  virtual void Z(float value) { mZ = value; }
  virtual void ForceSyncPos(float x, float y);

  ZoneLayer& Parent() const noexcept { return *mParent; }
  CommonAI::Zone::TemplateManager& Templates() const;

  // Objects made and not yet disposed / not yet destroyed, class-wide.
  static int32_t ActiveObjectCount() noexcept { return s_active_object_count.load(); }
  static int32_t AllocObjectCount() noexcept { return s_alloc_object_count.load(); }

 protected:
  explicit ZoneLayerObject(ZoneLayer& layer);

  // The entity's clean-up, then one active object less.
  void Disposing() override;

  // For units the remote (server) position.
  CommonLang::TVector2 mPos;

 private:
  static std::atomic<int32_t> s_active_object_count;
  static std::atomic<int32_t> s_alloc_object_count;

  float mZ = 0.0f;
  ZoneLayer* mParent;  // the layer outlives its objects
};

}  // namespace CommonAIClient
