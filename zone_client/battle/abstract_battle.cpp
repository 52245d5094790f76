#include "zone_client/battle/abstract_battle.h"

#include <utility>

#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAIClient {

AbstractBattle::AbstractBattle(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> datas, bool useLayer)
    : log(CommonLang::LoggerFactory::GetLogger("ZoneClient")), mDataRoot(std::move(datas)) {
  if (useLayer && mDataRoot != nullptr)
    layer = CommonAI::Zone::TemplateManager::Factory().CreateClientZoneLayer(*mDataRoot, this);
}

ZoneActor* AbstractBattle::Actor() const noexcept {
  // The layer's actor joins with the mirror; without a mirror there is none.
  return nullptr;
}

uint32_t AbstractBattle::ActorObjectID() const noexcept { return 0; }

void AbstractBattle::BeginUpdate(int32_t) {
  if (layer == nullptr) return;
  // The layer's BeginUpdate joins here with the mirror.
}

void AbstractBattle::Update() {
  task_queue.ProcessMessages([this](const Task& task) {
    log->WarnFormat("AbstractBattle doTask : {0} ", "doTask");
    task(*this);
  });
  if (layer == nullptr) return;
  // The layer's Update joins here with the mirror.
}

void AbstractBattle::QueueTask(Task task) {
  if (task) task_queue.Enqueue(std::move(task));
}

void AbstractBattle::Disposing() {
  task_queue.Clear();
  if (layer == nullptr) return;
  // The layer's Dispose joins here with the mirror; it keeps the object for
  // the next battle.
}

}  // namespace CommonAIClient
