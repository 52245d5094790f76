#include "zone_client/layer/zone_layer_object.h"

#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

std::atomic<int32_t> ZoneLayerObject::s_active_object_count{0};
std::atomic<int32_t> ZoneLayerObject::s_alloc_object_count{0};

ZoneLayerObject::ZoneLayerObject(ZoneLayer& layer) : mParent(&layer) {
  ++s_active_object_count;
  ++s_alloc_object_count;
  // The height setter is virtual; a constructor cannot reach an override,
  // and the base setter is what a new object runs.
  mZ = 0.0f;
}

ZoneLayerObject::~ZoneLayerObject() { --s_alloc_object_count; }

void ZoneLayerObject::ForceSyncPos(float x, float y) {
  mPos.x = x;
  mPos.y = y;
}

CommonAI::Zone::TemplateManager& ZoneLayerObject::Templates() const { return mParent->Templates(); }

void ZoneLayerObject::Disposing() {
  GameEntity::Disposing();
  --s_active_object_count;
}

}  // namespace CommonAIClient
