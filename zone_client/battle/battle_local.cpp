#include "zone_client/battle/battle_local.h"

#include <utility>

#include "base/lang/numeric.h"

namespace CommonAIClient {

using CommonAI::Zone::Instance::InstanceUnit;

BattleLocal::BattleLocal(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> datas, bool useLayer)
    : AbstractBattle(std::move(datas), useLayer) {
  // With a layer, its ActorSyncMode becomes ForceByServer here once the
  // mirror exists.
}

void BattleLocal::SendAction(const CommonLang::Ref<CommonAI::Zone::Action>& action) {
  CommonAI::Zone::ZoneEditor::EditorScene* zone = Zone();
  // A disposed driver has no zone to take the action: it is neither sent
  // nor counted.
  if (action == nullptr || zone == nullptr) return;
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
  mSendPack = CommonLang::WrapAdd(mSendPack, 1);
}

void BattleLocal::onEventHandler(const CommonLang::Ref<CommonAI::Zone::Event>&) {
  mRecvPack = CommonLang::WrapAdd(mRecvPack, 1);
  // Without a layer the event is dropped; the layer's ProcessMessage joins
  // here with the mirror.
}

CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> BattleLocal::SceneData() const {
  CommonAI::Zone::ZoneEditor::EditorScene* zone = Zone();
  return zone != nullptr ? zone->Data() : nullptr;
}

void BattleLocal::onResponseHandler(CommonLang::Object*, const CommonLang::Ref<CommonAI::Zone::ActorRequest>&,
                                    const CommonLang::Ref<CommonAI::Zone::ActorResponse>&) {
  mRecvPack = CommonLang::WrapAdd(mRecvPack, 1);
  // As an event: dropped without a layer.
}

void BattleLocal::SetRecoder(const CommonLang::Ref<BattleRecorder>&) {}

void BattleLocal::Disposing() {
  AbstractBattle::Disposing();
  ForgetSender();
}

void BattleLocal::ForgetSender() noexcept {
  mSender.reset();
  mHasSender = false;
}

}  // namespace CommonAIClient
