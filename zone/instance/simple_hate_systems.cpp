/*
 * Orders the hate list by distance to the owner: Compare supplies the order, and GetHated applies
 * it just before the base class picks.
 */
#include "zone/instance/simple_hate_systems.h"

#include "base/lang/numeric.h"
#include "base/math/math_vector.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

namespace {

float SquaredDistance(const InstanceUnit& a, const InstanceUnit& b) {
  return CommonLang::MathVector::getDistanceSquare(a.X(), a.Y(), b.X(), b.Y());
}

}  // namespace

int64_t SimpleDistanceHateSystem::Compare(const HateInfo& x, const HateInfo& y) const {
  const float dx = SquaredDistance(*x.Unit, *owner);
  const float dy = SquaredDistance(*y.Unit, *owner);
  // With squared distances 9 for x and 25 for y the answer is -16, which puts x, the nearer,
  // first.
  return CommonLang::TruncToS32(dx - dy);
}

// Distances change as units move, so an earlier order cannot be reused and each call sorts again.
CommonLang::Ref<InstanceUnit> SimpleDistanceHateSystem::GetHated() {
  Sort();
  return HateSystem::GetHated();
}

}  // namespace CommonAI::Zone::Instance
