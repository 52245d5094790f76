/*
 * Writes the world corners of the component's rectangle into the materials of the particle systems
 * below it. Start does so once, and LateUpdate repeats it when the size differs from mSize, the
 * size at the last write. Without a RectTransform both do nothing.
 */
#include "ui/panels/client_ui_mask.h"

#include <memory>

#include "platform/engine/rect_transform.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

void ClientUIMask::Start() { ApplyBounds(); }

// The engine reports no size changes here, so the size is compared once a
// frame.
void ClientUIMask::LateUpdate() {
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform());
  if (rect == nullptr) return;
  const Platform::Engine::Vector2 size{rect->GetRect().width, rect->GetRect().height};
  if (size.x != mSize.x || size.y != mSize.y) ApplyBounds();
}

void ClientUIMask::ApplyBounds() {
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform());
  if (rect == nullptr) return;
  const Platform::Engine::Rect r = rect->GetRect();
  // Stored before the materials are touched, so the next LateUpdate sees an equal size and stays
  // idle even if no particle system was found.
  mSize = {r.width, r.height};
  const Platform::Engine::Vector3 first = rect->TransformPoint({r.x, r.y, 0});
  const Platform::Engine::Vector3 third = rect->TransformPoint({r.xMax(), r.yMax(), 0});
  for (const auto& system : GetSceneObject().GetComponentsInChildren<Platform::Engine::ParticleSystem>(true)) {
    Platform::Engine::ParticleSystemRenderer* renderer = system->GetRenderer();
    const std::shared_ptr<Platform::Engine::Material> material =
        renderer != nullptr ? renderer->GetSharedMaterial() : nullptr;
    // Systems without a renderer or material are skipped. Those sharing one material write the
    // same four values to it.
    if (material == nullptr) continue;
    material->SetFloat("_MinX", first.x);
    material->SetFloat("_MinY", first.y);
    material->SetFloat("_MaxX", third.x);
    material->SetFloat("_MaxY", third.y);
  }
}
