#include "app/play/play_folder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "chat/ui/chat_ui_templates.h"
#include "tolvane_paths.h"

namespace tolvane {

namespace fs = std::filesystem;

namespace {

void PfCopyTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) throw std::runtime_error("no folder " + from.string());
  fs::create_directories(to, ec);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) throw std::runtime_error(fmt::format("cannot copy {} to {}: {}", from.string(), to.string(), ec.message()));
}

void PfCopyFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) throw std::runtime_error(fmt::format("cannot copy {} to {}: {}", from.string(), to.string(), ec.message()));
}

}  // namespace

fs::path PlayTestdata() { return fs::path(TOLVANE_TESTDATA) / "play"; }

PlayFolder::PlayFolder(const std::string& directoryHost, int32_t directoryPort) {
  static std::atomic<int32_t> runs{0};
  mRoot = fs::temp_directory_path() / fmt::format("tolvane-play-{}-{}", static_cast<int64_t>(::getpid()), runs++);
  std::error_code ec;
  fs::remove_all(mRoot, ec);
  try {
    const fs::path testdata(TOLVANE_TESTDATA);
    PfCopyTree(testdata / "app" / "res", Res());
    // The demo home's and the personal stage's maps and art, the home's
    // config rows as the script data layer lends them.
    PfCopyTree(testdata / "home" / "res", Res());
    for (const char* folder : {"GameMap", "Image", "UIAtlas"}) PfCopyTree(testdata / "stage" / folder, Res() / folder);
    PfCopyFile(testdata / "home" / "HomeConfig.lua", Res() / "LuaScripts" / "Data" / "HomeConfig.lua");
    // The float tips the client shows (a lost connection's among them).
    PfCopyTree(testdata / "ui" / "floats", Res() / "Prefabs" / "UI" / "Floats");
    // The battle data the stage's battles are fought on, with its units'
    // art and sound, and the battle screens the battle show lays out.
    const fs::path battle = testdata / "battle";
    for (const char* folder : {"GameEditor", "Role", "Audio", "Prefabs", "Image"})
      PfCopyTree(battle / "game" / folder, Res() / folder);
    PfCopyFile(battle / "show" / "MapBattleObject.json", Res() / "Prefabs" / "StageBattle" / "MapBattleObject.json");
    PfCopyFile(battle / "show" / "UI_BattleMain.json", Res() / "Prefabs" / "UI" / "StageBattle" / "UI_BattleMain.json");
    for (const char* script : {"UI/Battle/UI_BattleMain.lua", "UI/Battle/BattleTitle.lua", "Battle/FlyTextLayer.lua"})
      PfCopyFile(battle / "show" / "LuaScripts" / script, Res() / "LuaScripts" / script);
    PfCopyTree(PlayTestdata() / "res", Res());
    // The chat screens (the window, the rows and panels it loads), each
    // composed of the templates it splices.
    const fs::path chatScreens = testdata / "chat" / "ui";
    fs::create_directories(Res() / "Prefabs" / "UI" / "Chat");
    for (const auto& entry : fs::directory_iterator(chatScreens)) {
      const std::string name = entry.path().stem().string();
      if (entry.path().extension() != ".json" || name == "ChatUiScene") continue;
      const fs::path screen = Res() / "Prefabs" / "UI" / "Chat" / (name + ".json");
      std::ofstream out(screen, std::ios::trunc);
      out << ComposeChatTemplate(chatScreens, name);
      if (!out) throw std::runtime_error("cannot write " + screen.string());
    }
    fs::create_directories(Data());
    // The channel file names the directory host the road logs in at.
    const fs::path channelFile = Res() / "Config" / "channel_list.json";
    std::ifstream in(channelFile);
    if (!in) throw std::runtime_error("no channel file " + channelFile.string());
    nlohmann::json channel = nlohmann::json::parse(in);
    in.close();
    channel["dir_ip"] = directoryHost;
    channel["dir_post"] = std::to_string(directoryPort);
    std::ofstream out(channelFile, std::ios::trunc);
    out << channel.dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write " + channelFile.string());
  } catch (...) {
    fs::remove_all(mRoot, ec);
    throw;
  }
}

PlayFolder::~PlayFolder() {
  std::error_code ec;
  fs::remove_all(mRoot, ec);
}

}  // namespace tolvane
