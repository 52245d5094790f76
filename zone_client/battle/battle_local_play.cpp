/*
 * Creates, replaces and releases the zone that a local battle runs on. The constructor, Set and
 * SetSceneData all end in BuildZone, which registers this driver as the zone's listener and queues
 * the first event. DataRoot must be set before that point, because the templates come from it.
 */
#include "zone_client/battle/battle_local_play.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/messages/scene_events.h"

namespace CommonAIClient {

using CommonAI::Zone::ZoneEditor::EditorTemplates;
// SceneData also names a member of the driver; the type is spelt in full.
using SceneRef = CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData>;

BattleLocalPlay::BattleLocalPlay(CommonLang::Ref<EditorTemplates> data_root, const SceneRef& scene,
                                 bool useLayer, int32_t randomSeed)
    : BattleLocal(std::move(data_root), useLayer) {
  BuildZone(scene, randomSeed);
}

void BattleLocalPlay::Set(CommonLang::Ref<EditorTemplates> data_root, const SceneRef& scene, bool,
                          int32_t randomSeed) {
  // BuildZone reads the templates through DataRoot(), so the new root has to be stored first.
  DataRoot(std::move(data_root));
  ResetDesposed();
  BuildZone(scene, randomSeed);
}

void BattleLocalPlay::SetSceneData(const SceneRef& scene, bool, int32_t randomSeed) {
  if (scene == nullptr) throw CommonLang::ArgumentNullException("scene");
  if (mZone != nullptr) {
    const SceneRef& current = mZone->Data();
    // A matching id keeps the running zone, and the new randomSeed then has no effect.
    if (current != nullptr && current->TemplateID() == scene->TemplateID()) return;
    mZone->Dispose();
    // Cleared before rebuilding, so that Zone() returns null instead of a disposed zone if
    // BuildZone throws.
    mZone = nullptr;
  }
  BuildZone(scene, randomSeed);
}

void BattleLocalPlay::BuildZone(const SceneRef& scene, int32_t randomSeed) {
  if (DataRoot() == nullptr) throw CommonLang::ArgumentNullException("data_root");
  if (scene == nullptr) throw CommonLang::ArgumentNullException("scene");
  CommonAI::Zone::TemplateManager& templates = DataRoot()->Templates();
  mZone = CommonAI::Zone::TemplateManager::Factory().CreateEditorScene(templates, this, scene, randomSeed);
  mZone->IsSyncZ(true);
  // Built after the zone because it carries the zone's own SpaceDivSize.
  auto enter = CommonLang::New<CommonAI::Zone::ClientEnterScene>(scene->ID, mZone->SpaceDivSize(),
                                                                  templates.ResourceVersion);
  enter->backRes = scene->FileName;
  enter->bgmRes = scene->BGM;
  mZone->queueEvent(enter, mZone.get());
}

void BattleLocalPlay::Disposing() {
  // The base classes are disposed while Zone() still returns the zone.
  BattleLocal::Disposing();
  if (mZone == nullptr) return;
  mZone->Dispose();
  mZone = nullptr;
}

}  // namespace CommonAIClient
