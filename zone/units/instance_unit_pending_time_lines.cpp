// Placeholder bodies of the status time lines and physical moves until
// they are built; deleted then.
#include "zone/units/instance_unit_physical.h"

namespace CommonAI::Zone::Instance {

bool InstanceUnit::IsVisible() const { return true; }
bool InstanceUnit::IsInvincible() const { return false; }
bool InstanceUnit::IsNoneBlock() const { return false; }
bool InstanceUnit::IsStun() const { return false; }
bool InstanceUnit::IsSilent() const { return false; }
CommonLang::TimeExpireHandle InstanceUnit::SetInvincibleTimeMS(int32_t) { return {}; }
CommonLang::TimeExpireHandle InstanceUnit::SetStunTimeMS(int32_t) { return {}; }
void InstanceUnit::UpdateTimeLines(int32_t) {}
void InstanceUnit::InitTimeLines() {}
void InstanceUnit::updatePhysical() {}

InstanceUnit::FallingDown::FallingDown(InstanceUnit& u, float, float, float) : unit(&u) {}
bool InstanceUnit::FallingDown::Update(int32_t) { return true; }
bool InstanceUnit::HitMoveSpeed::Update(int32_t) { return true; }

}  // namespace CommonAI::Zone::Instance
