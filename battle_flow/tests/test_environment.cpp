// Battle flow tests run with the program's types registered, so the zone
// mirror can read its scene data.

#include <gtest/gtest.h>

#include "base/binding/type_registry.h"
#include "battle_play/client_editor_mgr.h"

namespace {

class FlowTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    HalvoCommon::RegisterBattleStackTypes(CommonLang::TypeRegistry::Global());
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FlowTypesEnvironment);

}  // namespace
