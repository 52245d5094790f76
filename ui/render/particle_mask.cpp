/*
 * Collects materials from particle systems, their trails and mesh renderers below an object,
 * switches their shaders and then writes the clip rectangle. Start and OnEnable decide when this
 * happens from isEnable, isDelay and isStart, and both end in Delay, directly or through a timed
 * routine. m_materialList grows across clips and holds each material once.
 */
#include "ui/render/particle_mask.h"

#include <algorithm>
#include <string>

#include "platform/engine/rect_transform.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/ui_mask_package.h"
#include "platform/engine/scene_object.h"

using Platform::Engine::Handle;
using Platform::Engine::Material;

namespace {

// The test matches "Mask" anywhere in the shader's name, not just at its end.
bool ParticleMaskIsMasked(const Material& material) {
  return material.GetShader() != nullptr && material.GetShader()->GetName().find("Mask") != std::string::npos;
}

// Holds a plain reference across the wait, so the mask has to exist until the routine resumes.
Platform::Engine::Routine ParticleMaskDelayed(ParticleMask& mask, float seconds) {
  const Platform::Engine::WaitSeconds wait(seconds);
  co_await wait;
  mask.Delay();
}

}  // namespace

// With isEnable set the clipping belongs to OnEnable, so Start leaves it alone. With isDelay and
// isStart both set it clips twice: at once, and again after delayTime to catch effects added
// meanwhile.
void ParticleMask::Start() {
  if (isEnable) return;
  if (isDelay) {
    ClipLater();
    if (isStart) Delay();
  } else {
    Delay();
  }
}

void ParticleMask::OnEnable() {
  if (!isEnable) return;
  if (isDelay)
    ClipLater();
  else
    Delay();
}

void ParticleMask::ClipLater() { StartRoutine(ParticleMaskDelayed(*this, delayTime)); }

void ParticleMask::Delay() { InitParticleMask(GetSceneObject()); }

void ParticleMask::AddNewItem(Platform::Engine::SceneObject& obj) { InitParticleMask(obj); }

// The material is listed before the shader test, so a trail or mesh material that is masked
// already still receives "_Area". A shader "Glow" becomes "GlowMask"; on a second call the name
// contains "Mask" and nothing is appended again.
void ParticleMask::AddMaterial(const std::shared_ptr<Material>& material) {
  if (std::find(m_materialList.begin(), m_materialList.end(), material) == m_materialList.end())
    m_materialList.push_back(material);
  if (ParticleMaskIsMasked(*material)) return;
  const std::string name = material->GetShader() != nullptr ? material->GetShader()->GetName() : std::string();
  material->SetShader(Platform::Engine::Shader::Find(name + "Mask"));
}

void ParticleMask::InitParticleMask(Platform::Engine::SceneObject& parent) {
  // The `true` argument includes inactive children, so effects that are switched on later are
  // prepared too.
  for (const Handle<Platform::Engine::ParticleSystem>& system :
       parent.GetComponentsInChildren<Platform::Engine::ParticleSystem>(true)) {
    Platform::Engine::ParticleSystemRenderer* renderer = system->GetRenderer();
    const std::shared_ptr<Material> material = renderer != nullptr ? renderer->GetMaterial() : nullptr;
    if (material == nullptr || ParticleMaskIsMasked(*material)) continue;
    AddMaterial(material);
    if (const auto trail = system->GetSceneObject().GetComponent<Platform::Engine::TrailRenderer>())
      if (const std::shared_ptr<Material> trailMaterial = trail->GetMaterial()) AddMaterial(trailMaterial);
  }
  for (const Handle<Platform::Engine::MeshRenderer>& renderer :
       parent.GetComponentsInChildren<Platform::Engine::MeshRenderer>(true))
    if (const std::shared_ptr<Material> material = renderer->GetMaterial()) AddMaterial(material);

  // Without a rectangle the shaders are already switched, but "_Area" is not written.
  const Platform::Engine::RectTransform* rect = m_rectTrans.Get();
  if (rect == nullptr) return;
  const Platform::Engine::Rect local = rect->GetRect();
  // Two opposite corners are enough for an axis-aligned area. A local rectangle at (-100, -50)
  // sized 200 by 100 gives the corners (-100, -50) and (100, 50), which are then taken to world
  // space.
  const Platform::Engine::Vector3 bottomLeft = rect->TransformPoint({local.x, local.y, 0});
  const Platform::Engine::Vector3 topRight = rect->TransformPoint({local.xMax(), local.yMax(), 0});
  for (const std::shared_ptr<Material>& material : m_materialList)
    material->SetVector("_Area", {bottomLeft.x, bottomLeft.y, topRight.x, topRight.y});
}
