#include "battle_view/battle_audio_comp.h"

#include "platform/engine/component_registry.h"

void BattleAudioComp::ResetForTests() { allUsedAudioClip.clear(); }

void BattleAudioComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleAudioComp, Platform::Engine::Behaviour>("BattleAudioComp",
                                                                  "Game.Battle.BattleAudioComp");
}

BaseBattleObject* BattleAudioComp::BattleObject() const { return nullptr; }
void BattleAudioComp::SetBattleObject(BaseBattleObject*) {}
bool BattleAudioComp::IsInBackGround() const { return true; }
void BattleAudioComp::SetAllAudioSource() {}
BattleAudioComp::Source BattleAudioComp::CreateAudioSource() { return {}; }
void BattleAudioComp::PlayBattleAudio(const std::string&, bool, float, AudioCallback, AudioCallback) {}
void BattleAudioComp::StopAudio(int32_t) {}
void BattleAudioComp::PauseAudio(int32_t) {}
void BattleAudioComp::ResumeAudio(int32_t) {}
void BattleAudioComp::SetTimeScale(float) {}
void BattleAudioComp::ToBackGround() {}
void BattleAudioComp::ToForeGround() {}
void BattleAudioComp::OnUpdate() {}
void BattleAudioComp::Outer() {}
void BattleAudioComp::PlayClip(const std::shared_ptr<Platform::Engine::AudioClip>&, bool, float,
                               const AudioCallback&, AudioCallback) {}
void BattleAudioComp::ReturnSource(const Source&) {}
void BattleAudioComp::CallFinished(int32_t) {}
void BattleAudioComp::RemoveInstances(const std::deque<int32_t>&) {}
void BattleAudioComp::SetMuteAll(bool) {}
