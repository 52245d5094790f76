#pragma once

// The UI tests' client with a form manager: the fixture world that the
// `tolvane ui` demo runs too (ui/testing/ui_fixture_world.h).

#include "ui/testing/ui_fixture_world.h"

namespace UiTestSupport {

using UiTesting::kFrame;
using UiTesting::kPassFrames;
using UiTesting::ReadFixture;
using UiTesting::WorldSettings;
using UIManagerWorld = UiTesting::UiFixtureWorld;

}  // namespace UiTestSupport
