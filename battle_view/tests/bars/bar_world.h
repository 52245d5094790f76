#pragma once

// A runtime with the bars' and fly words' components, serving local
// resources from a folder of its own: the digit font "PicFont/Num_Mul" and
// the buff icon atlas (icons 7 and 8), the HP bar colours, and the shared usage component.
// White picture digits are one sprite
// per character, "<sprite=c>" with c the character itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/fly_words.h"
#include "battle_view/ui_buff_state.h"
#include "config/lang_text.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/used_res_font_port.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/runtime.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"

namespace BarTesting {

// Digits of the key "White" only: each character's index is the character.
class WhiteDigits final : public GameUtils::UsedResFontPort {
 public:
  bool GetNumsIndex(std::string_view key, int32_t number, bool useAdd, std::vector<int32_t>& indices) override {
    if (key != "White") return false;
    std::string text = (useAdd && number > 0 ? "+" : "") + std::to_string(number);
    for (const char c : text) indices.push_back(c);
    return true;
  }
  int32_t GetCharIndex(std::string_view key, char16_t c) override { return key == "White" ? c : -1; }
};

inline void WriteBundle(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The digit font's glyphs, key "A": "+" is sprite 0, "-" 1, digit d is d + 2.
inline const std::vector<std::string> kDigitGlyphs = {"A_+", "A_-", "A_0", "A_1", "A_2", "A_3", "A_4",
                                                      "A_5", "A_6", "A_7", "A_8", "A_9"};

// The world itself, for fixtures that need another test base.
class BarEnv {
 public:
  BarEnv() {
    WriteBundle(folder.Path() / "PicFont" / "Num_Mul.asset",
                Platform::Assets::BundleBuilder().AddSpriteFont("Num_Mul", "NumTex", kDigitGlyphs).Build());
    WriteBundle(folder.Path() / "UIAtlas" / "BattleBuffIconAtlas" / "BattleBuffIconAtlas.asset",
                Platform::Assets::BundleBuilder()
                    .AddTexture("BattleBuffIconAtlas", 16, 16, {"BattleBuffIcon_7", "BattleBuffIcon_8"})
                    .Build());
    WriteBundle(folder.Path() / "UIAtlas" / "BattleUI" / "BattleUI.asset",
                Platform::Assets::BundleBuilder()
                    .AddTexture("BattleUI", 16, 16, {"Battle_Down_Img_HpGreen", "Battle_Down_Img_HpRed"})
                    .Build());
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(folder.Path());
    GameUtils::UsedResFontPort::Install(std::make_shared<WhiteDigits>());
    UI_BuffState::ResetForTests();
    FlyWords::ResetForTests();
    auto& registry = runtime.Registry();
    GameUtils::RegisterGameUtilsComponents(registry);
    LangText::RegisterType(registry);
    RegisterBarWordComponents(registry);
    GameUsedResComp::ResetForTests();
    GameUsedResComp::RegisterType(registry);
    usedRes = runtime.CreateObject("ResMain")->AddComponent<GameUsedResComp>();
    usedRes->SetResourceType(Resource::ResourceType::Editor);
  }
  ~BarEnv() {
    GameUtils::UsedResFontPort::Install(nullptr);
    UI_BuffState::ResetForTests();
    FlyWords::ResetForTests();
    GameUsedResComp::ResetForTests();
    ResourceManager::TEST_Reset();
  }

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) runtime.Step(dt);
  }

  static constexpr float kFrame = 1.0f / 32;

  CommonLang::testing::TempDir folder;
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<GameUsedResComp> usedRes;
};

class BarWorld : public ::testing::Test, public BarEnv {};

}  // namespace BarTesting
