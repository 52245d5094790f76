/*
 * Walks setList once at start and overwrites the material of each renderer that still exists.
 */
#include "ui/render/particels_set_material.h"

#include "platform/assets/asset.h"
#include "platform/engine/render/renderer.h"
#include "resources/game_used_res_comp.h"

void ParticelsSetMaterial::Start() {
  GameUsedResComp* shared = GameUsedResComp::Current();
  for (const ParticelsSetParam& entry : setList) {
    Platform::Engine::Renderer* renderer = entry.renderer.Get();
    if (renderer == nullptr) continue;
    // A path that yields nothing, or no current GameUsedResComp, clears the renderer's material
    // instead of leaving the old one in place.
    const GameUsedResComp::MaterialPtr material =
        shared != nullptr ? shared->GetMaterialByPath(entry.materialPath) : nullptr;
    renderer->SetMaterial(material != nullptr ? material->GetMaterial() : nullptr);
  }
}
