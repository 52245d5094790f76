#pragma once

// UIAnimationCom: the component that plays a form's open and close
// animations. Its core here is the component the utilities get or add;
// the presentation layer grows it.
//
// Threading: main thread only.

#include "game_utils/lifecycle_comp.h"

class UIAnimationCom : public LifecycleComp {};
