/*
 * Drives a client layer from a recorded battle: the player calls back through onEventHandler, and
 * each event it reports enters the layer by the same ProcessMessage intake that counts pings and
 * queues messages.
 */
#include "zone_client/battle/battle_replay.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

BattleReplay::BattleReplay(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                           CommonLang::Ref<BattleRecordPlayer> player, bool useLayer)
    : AbstractBattle(std::move(data_root), useLayer), mRecordPlayer(std::move(player)) {
  // The parameter has already been moved from, so the member is tested, and it must be tested
  // before SceneID is read.
  if (mRecordPlayer == nullptr) throw CommonLang::ArgumentNullException("player");
  // Only the caching matters: the layer looks the scene up on entry.
  if (DataRoot() != nullptr) DataRoot()->LoadScene(mRecordPlayer->SceneID);
  if (layer != nullptr) layer->ActorSyncMode(CommonAI::Zone::SyncMode::ForceByServer);
  // Start comes last because it hands out this driver as listener.
  mRecordPlayer->Start(this);
}

void BattleReplay::BeginUpdate(int32_t intervalMS) {
  AbstractBattle::BeginUpdate(intervalMS);
  mRecordPlayer->Update(intervalMS);
}

void BattleReplay::onEventHandler(const CommonLang::Ref<CommonAI::Zone::Event>& evt) {
  if (layer != nullptr) layer->ProcessMessage(evt);
}

void BattleReplay::Disposing() {
  AbstractBattle::Disposing();
  mRecordPlayer->Dispose();
}

}  // namespace CommonAIClient
