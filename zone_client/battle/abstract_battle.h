#pragma once

// AbstractBattle: a battle driver. It joins a source of zone events to one
// client mirror of the zone (the ZoneLayer) and carries the client's
// actions back to that source. The battle flow steps it each frame:
// BeginUpdate(intervalMS), then the source advances (a local zone is
// stepped by the caller), then Update().
//
// A driver built with `useLayer` gets its layer from the installed
// factory's CreateClientZoneLayer (a plain ZoneLayer unless the game's
// factory says otherwise); headless verification runs go without one.
//
// Threading: QueueTask may be called from any thread; everything else
// belongs to the thread that steps the battle, where the tasks run.

#include <cstdint>
#include <functional>

#include "base/containers/sync_message_queue.h"
#include "base/lang/object.h"
#include "base/log/logger.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/disposable.h"
#include "zone/zone_fwd.h"
#include "zone_client/i_layer_client.h"

namespace RoomService::Net::BsServer {
class KickedByServerNotifyB2C;
}  // namespace RoomService::Net::BsServer

namespace CommonAIClient {

class AbstractBattle : public CommonAI::Zone::Instance::Disposable, public ILayerClient {
 public:
  // A callback run on the stepping thread with the battle as argument.
  using Task = std::function<void(AbstractBattle&)>;

  ~AbstractBattle() override = default;

  // ---- ILayerClient ----
  void SendAction(const CommonLang::Ref<CommonAI::Zone::Action>& action) override = 0;

  virtual bool IsNet() const = 0;
  virtual int32_t CurrentPing() const = 0;
  virtual int64_t RecvPackages() const = 0;
  virtual int64_t SendPackages() const = 0;
  // A battle server's kick notice, or null.
  virtual CommonLang::Ref<RoomService::Net::BsServer::KickedByServerNotifyB2C> KickMessage() const = 0;

  // The first half of a step: the layer's BeginUpdate when there is one.
  virtual void BeginUpdate(int32_t intervalMS);
  // The second half: every queued task in order (tasks they queue run in
  // the same call), then the layer's Update when there is one. A task's
  // error goes on to the caller; the tasks behind it stay queued.
  virtual void Update();

  // Appends a task for the next Update; any thread.
  void QueueTask(Task task);

  // The layer this driver feeds, or null.
  const CommonLang::Ref<ZoneLayer>& Layer() const noexcept { return layer; }
  // The layer's actor, or null.
  ZoneActor* Actor() const noexcept;
  const CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates>& DataRoot() const noexcept {
    return mDataRoot;
  }
  void DataRoot(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> value) noexcept {
    mDataRoot = std::move(value);
  }

 protected:
  // With `useLayer`, the installed factory makes the layer, with this
  // battle as its client.
  AbstractBattle(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> datas, bool useLayer);

  // Drops the queued tasks unrun and disposes the layer when there is one.
  void Disposing() override;

  // The object id of the layer's actor; 0 without an actor.
  uint32_t ActorObjectID() const noexcept;

  CommonLang::Ref<CommonLang::Logger> log;
  CommonLang::Ref<ZoneLayer> layer;
  CommonLang::SyncMessageQueue<Task> task_queue;

 private:
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> mDataRoot;
};

}  // namespace CommonAIClient
