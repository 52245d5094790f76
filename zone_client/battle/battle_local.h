#pragma once

// BattleLocal: a driver of a zone that runs in this process. The zone hands
// each outgoing event to onEventHandler during its tick; actions go to the
// zone's action queue and are handled at the start of its next tick.
//
// With a layer, every event goes to the layer's ProcessMessage as it
// arrives and the actions' sender is the zone unit of the layer's actor.
// Without a layer (headless verification runs) events are counted and
// dropped, and actions carry no sender.

#include <cstdint>
#include <memory>

#include "zone/editor/editor_scene.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_listener.h"
#include "zone/messages/message_bases.h"
#include "zone/units/instance_unit.h"
#include "zone_client/battle/abstract_battle.h"

namespace CommonAIClient {

class BattleRecorder;

class BattleLocal : public AbstractBattle, public CommonAI::Zone::Instance::InstanceZoneListener {
 public:
  // ---- ILayerClient ----
  // Sets the sender (the actor's zone unit, looked up once), pushes the
  // action onto the zone and counts it. Without a zone (disposed) the
  // action is dropped uncounted.
  void SendAction(const CommonLang::Ref<CommonAI::Zone::Action>& action) override;

  bool IsNet() const override { return false; }
  int32_t CurrentPing() const override { return 0; }
  int64_t RecvPackages() const override { return mRecvPack; }
  int64_t SendPackages() const override { return mSendPack; }
  CommonLang::Ref<RoomService::Net::BsServer::KickedByServerNotifyB2C> KickMessage() const override {
    return nullptr;
  }

  // ---- InstanceZoneListener ----
  // Counts the event and hands it to the layer.
  void onEventHandler(const CommonLang::Ref<CommonAI::Zone::Event>& e) override;

  // The driven zone, or null.
  virtual CommonAI::Zone::ZoneEditor::EditorScene* Zone() const = 0;
  // The driven zone's scene, or null.
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> SceneData() const;

  // Counts one received package and hands the response to the layer like
  // an event.
  void onResponseHandler(CommonLang::Object* sender, const CommonLang::Ref<CommonAI::Zone::ActorRequest>& request,
                         const CommonLang::Ref<CommonAI::Zone::ActorResponse>& response);
  // Local battles are not recorded here; the recorder is ignored.
  void SetRecoder(const CommonLang::Ref<BattleRecorder>& recorder);

 protected:
  BattleLocal(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> datas, bool useLayer);

  // The base, then forgets the cached sender.
  void Disposing() override;
  void ForgetSender() noexcept;

  int32_t mRecvPack = 0;
  int32_t mSendPack = 0;

 private:
  // The actor's zone unit, cached on the first action that finds it. Held
  // weakly: the unit may leave the zone and be released meanwhile.
  std::weak_ptr<CommonAI::Zone::Instance::InstanceUnit> mSender;
  bool mHasSender = false;
};

}  // namespace CommonAIClient
