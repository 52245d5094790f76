#include "app/play/play_battle_layouts.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The battle's view and display as the road lays them out, over those
// the battle views build in code.
constexpr std::pair<const char*, const char*> kPblLayouts[] = {
    {"Prefabs/Battle/MapBattleObject", "Prefabs/StageBattle/MapBattleObject.json"},
    {"Prefabs/UI/Battle/UI_BattleMain", "Prefabs/UI/StageBattle/UI_BattleMain.json"},
};

}  // namespace

PlayBattleLayouts::PlayBattleLayouts(const std::filesystem::path& res) {
  for (const auto& [path, file] : kPblLayouts) {
    std::ifstream in(res / file, std::ios::binary);
    if (!in) throw std::runtime_error("no battle layout " + (res / file).string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ResourceManager::SetCodeTemplate(
        path, std::make_shared<const Engine::ObjectDescription>(Engine::ParseObjectTemplate(text)));
  }
}

PlayBattleLayouts::~PlayBattleLayouts() {
  // The battle views put their own back when a runtime registers them.
  for (const auto& [path, file] : kPblLayouts) ResourceManager::SetCodeTemplate(path, nullptr);
}

}  // namespace tolvane
