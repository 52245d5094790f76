/*
 * Links a zone in the same process to an optional layer, with no network between them. Actions go
 * straight to the zone's queue with the actor's unit as sender, while events and responses come
 * back as calls that are counted and handed to the layer. Subclasses supply the zone through
 * Zone().
 */
#include "zone_client/battle/battle_local.h"

#include <utility>

#include "base/lang/numeric.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonAI::Zone::Instance::InstanceUnit;

BattleLocal::BattleLocal(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> datas, bool useLayer)
    : AbstractBattle(std::move(datas), useLayer) {
  if (layer != nullptr) layer->ActorSyncMode(CommonAI::Zone::SyncMode::ForceByServer);
}

void BattleLocal::SendAction(const CommonLang::Ref<CommonAI::Zone::Action>& action) {
  CommonAI::Zone::ZoneEditor::EditorScene* zone = Zone();
  // A disposed driver has no zone to take the action: it is neither sent
  // nor counted.
  if (action == nullptr || zone == nullptr) return;
  // A failed lookup leaves the flag unset, so the next action tries again. This covers actions
  // sent while the actor's id is still 0 or its unit is not in the zone.
  if (!mHasSender) {
    const uint32_t actorID = ActorObjectID();
    if (actorID != 0) {
      if (InstanceUnit* unit = zone->getUnit(actorID)) {
        mSender = std::static_pointer_cast<InstanceUnit>(unit->weak_from_this().lock());
        mHasSender = true;
      }
    }
  }
  action->sender = mSender.lock().get();
  zone->pushAction(action);
  // A plain increment of a signed counter at 2147483647 would be undefined behaviour.
  mSendPack = CommonLang::WrapAdd(mSendPack, 1);
}

void BattleLocal::onEventHandler(const CommonLang::Ref<CommonAI::Zone::Event>& e) {
  mRecvPack = CommonLang::WrapAdd(mRecvPack, 1);
  // Without a layer (headless runs) the event is dropped.
  if (layer != nullptr) layer->ProcessMessage(e);
}

CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> BattleLocal::SceneData() const {
  CommonAI::Zone::ZoneEditor::EditorScene* zone = Zone();
  return zone != nullptr ? zone->Data() : nullptr;
}

void BattleLocal::onResponseHandler(CommonLang::Object*, const CommonLang::Ref<CommonAI::Zone::ActorRequest>&,
                                    const CommonLang::Ref<CommonAI::Zone::ActorResponse>& response) {
  mRecvPack = CommonLang::WrapAdd(mRecvPack, 1);
  // As an event: dropped without a layer.
  if (layer != nullptr) layer->ProcessMessage(response);
}

void BattleLocal::SetRecoder(const CommonLang::Ref<BattleRecorder>&) {}

void BattleLocal::Disposing() {
  // The base goes first, so a sender cached during its disposal is cleared as well.
  AbstractBattle::Disposing();
  ForgetSender();
}

// Both fields must change together: with the flag left true and the pointer empty, SendAction
// would skip the lookup and send a null sender.
void BattleLocal::ForgetSender() noexcept {
  mSender.reset();
  mHasSender = false;
}

}  // namespace CommonAIClient
