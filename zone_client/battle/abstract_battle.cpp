/*
 * Steps a client layer and, ahead of its Update, runs the tasks queued for the battle, so that
 * update already sees their effects. Without a layer the tasks still run, while the actor lookups
 * answer null or 0.
 */
#include "zone_client/battle/abstract_battle.h"

#include <utility>

#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone_client/layer/client_mirror.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

AbstractBattle::AbstractBattle(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> datas, bool useLayer)
    : log(CommonLang::LoggerFactory::GetLogger("ZoneClient")), mDataRoot(std::move(datas)) {
  InstallClientMirror();
  // The factory receives this battle before the derived class is constructed, so creating the
  // layer must not call SendAction, which is still pure virtual here.
  if (useLayer && mDataRoot != nullptr)
    layer = CommonAI::Zone::TemplateManager::Factory().CreateClientZoneLayer(*mDataRoot, this);
}

ZoneActor* AbstractBattle::Actor() const noexcept { return layer != nullptr ? layer->Actor() : nullptr; }

uint32_t AbstractBattle::ActorObjectID() const noexcept { return layer != nullptr ? layer->ActorID() : 0; }

void AbstractBattle::BeginUpdate(int32_t intervalMS) {
  if (layer != nullptr) layer->BeginUpdate(intervalMS);
}

void AbstractBattle::Update() {
  task_queue.ProcessMessages([this](const Task& task) {
    log->WarnFormat("AbstractBattle doTask : {0} ", "doTask");
    task(*this);
  });
  if (layer != nullptr) layer->Update();
}

void AbstractBattle::QueueTask(Task task) {
  // An empty task would throw when called.
  if (task) task_queue.Enqueue(std::move(task));
}

void AbstractBattle::Disposing() {
  task_queue.Clear();
  // The layer empties itself and stays, for the next battle.
  if (layer != nullptr) layer->Dispose();
}

}  // namespace CommonAIClient
