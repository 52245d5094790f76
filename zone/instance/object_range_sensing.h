#pragma once

// ObjectRangeSensing: an object's test of whether a point lies within a
// range. Each zone object makes its own; a game's kinds may return a
// subclass that measures ranges differently.

#include "base/lang/object.h"

namespace CommonAI::Zone::Instance {

class ObjectRangeSensing : public CommonLang::Object {
 public:
  ObjectRangeSensing() = default;
  ~ObjectRangeSensing() override = default;

  // Whether (tx, ty) lies within the circle of centre (x, y) and radius
  // `radio`, by the rounded fixed-point circle test of CMath.
  virtual bool IncludeRange(float x, float y, float radio, float tx, float ty);
};

}  // namespace CommonAI::Zone::Instance
