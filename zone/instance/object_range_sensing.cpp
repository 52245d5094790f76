/*
 * Hands the default range test straight to CMath, so a subclass changes how ranges are measured by
 * overriding IncludeRange.
 */
#include "zone/instance/object_range_sensing.h"

#include "base/math/c_math.h"

namespace CommonAI::Zone::Instance {

bool ObjectRangeSensing::IncludeRange(float x, float y, float radio, float tx, float ty) {
  return CommonLang::CMath::includeRoundPoint(x, y, radio, tx, ty);
}

}  // namespace CommonAI::Zone::Instance
