#pragma once

// BaseKeyFrame: the base of every key frame kind (a unit action's, a
// spell's, a buff's): the frame's time in milliseconds from the start of its
// action, spell or buff. Each kind adds what the frame fires.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone {

class BaseKeyFrame : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(BaseKeyFrame)
  int32_t FrameMS = 0;

  // "Frame: @" and the frame's time.
  CommonLang::Str ToString() const override;
};

}  // namespace CommonAI::Zone
