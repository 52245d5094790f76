#pragma once

// The zone test kit: test zone, recording listener, template builders,
// scripted rules, counting random source and the test factory.

#include "base/tests/support/scripted_random.h"
#include "zone/tests/kit/counting_random.h"
#include "zone/tests/kit/kit_factory.h"
#include "zone/tests/kit/recording_listener.h"
#include "zone/tests/kit/scripted_formula.h"
#include "zone/tests/kit/templates.h"
#include "zone/tests/kit/test_zone.h"
