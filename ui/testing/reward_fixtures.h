#pragma once

// The reward displays' fixtures (testdata/ui/rewards) served to a fixture
// world: the fly, overlay, burst and drop templates, a shared-resource
// component, the effect pool every reward effect plays from, and the
// particles' loader; and the constant row the flights read.

#include <memory>

#include "base/lang/object.h"

class ClientEffectResPool;
struct ConstantConfig;

namespace UiTesting {

class UiFixtureWorld;

// The effect pool made, shared and given the effect folder.
ClientEffectResPool* InstallRewardFixtures(UiFixtureWorld& world);

// The flights' constants as the fixture's "constants.json" gives them.
CommonLang::Ref<ConstantConfig> RewardFixtureConstants();

}  // namespace UiTesting
