#pragma once

// BattleReplay: a battle driver fed from a recorded battle. Each
// BeginUpdate steps the layer and then the record player, whose due events
// go straight to the layer; nothing is simulated and client actions are
// dropped. Once the record is exhausted the mirror stays as it is.
//
// Ownership: the driver owns the player and disposes it in Dispose.
// Threading: the thread that steps the battle.

#include <cstdint>

#include "base/lang/object.h"
#include "zone_client/battle/abstract_battle.h"
#include "zone_client/record/battle_record_player.h"
#include "zone_client/record/i_battle_record_listener.h"

namespace CommonAIClient {

class BattleReplay : public AbstractBattle, public IBattleRecordListener {
 public:
  // Caches the recorded scene in `data_root` (so the layer finds it when the
  // recorded scene entry arrives), sets the layer's actor sync to
  // ForceByServer and starts `player` with this driver as its listener.
  // REQUIRES: `player` is not null; the client shell builds it with a layer.
  BattleReplay(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
               CommonLang::Ref<BattleRecordPlayer> player, bool useLayer);

  // ---- ILayerClient ----
  // A replay takes no actions.
  void SendAction(const CommonLang::Ref<CommonAI::Zone::Action>&) override {}

  bool IsNet() const override { return false; }
  int32_t CurrentPing() const override { return 0; }
  int64_t RecvPackages() const override { return 0; }
  int64_t SendPackages() const override { return 0; }
  CommonLang::Ref<RoomService::Net::BsServer::KickedByServerNotifyB2C> KickMessage() const override {
    return nullptr;
  }

  // The layer's step, then the player's: every record due by now reaches
  // the layer in this call.
  void BeginUpdate(int32_t intervalMS) override;

  // ---- IBattleRecordListener ----
  // Hands the event to the layer.
  void onEventHandler(const CommonLang::Ref<CommonAI::Zone::Event>& evt) override;

  const CommonLang::Ref<BattleRecordPlayer>& RecordPlayer() const noexcept { return mRecordPlayer; }

 protected:
  // The base, then the player's disposal.
  void Disposing() override;

 private:
  CommonLang::Ref<BattleRecordPlayer> mRecordPlayer;
};

}  // namespace CommonAIClient
