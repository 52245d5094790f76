/*
 * Registers the abstract base and prints a frame's time: FrameMS 1500 gives "Frame: @1500".
 */
#include "zone/data/base_key_frame.h"

#include <string>

namespace CommonAI::Zone {

CL_ABSTRACT_TYPE(BaseKeyFrame, "CommonAI.Zone.BaseKeyFrame", CommonLang::IExternalizable) {
  CL_FIELDS(t, FrameMS);
}

CommonLang::Str BaseKeyFrame::ToString() const {
  return CommonLang::Str("Frame: @" + std::to_string(FrameMS));
}

}  // namespace CommonAI::Zone
