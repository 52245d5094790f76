/*
 * Brings up the road's servers on loopback and keeps a running account of what they received. The
 * game and report servers come first, since the login servers are given a pointer to the one and
 * the port of the other; then the bundle tree is served and a watcher thread starts. That thread
 * turns Seen() into JSON and puts it on the directory host whenever it changes. Teardown begins
 * with the watcher, because it reads from the servers.
 */
#include "app/play/play_servers.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/testing/loopback_directory_server.h"
#include "app/play/play_bundles.h"
#include "app/play/play_folder.h"
#include "app/play/play_game_server.h"
#include "app/start/login_road.h"
#include "app/start/login_road_servers.h"
#include "net/testing/loopback_game_server.h"
#include "protocol/gamepb/gift_battle_science.pb.h"

namespace tolvane {

namespace {

constexpr auto kPsPoll = std::chrono::milliseconds(1);

void PsAddPosts(const AccountTesting::LoopbackDirectoryServer& server, std::vector<std::string>& out) {
  for (const auto& post : server.Posts())
    out.push_back(post.request != nullptr ? post.request->GetDescriptor()->name() : fmt::format("#{} (unread)", post.id));
}

}  // namespace

PlayServers::PlayServers(const PlayServerOptions& options)
    : mFaults(options.faults),
      mGame(std::make_unique<PlayGameServer>(options.faults)),
      mReport(std::make_unique<AccountTesting::LoopbackDirectoryServer>("battlereportpb")) {
  LoginRoadOptions login;
  login.refusedDirectory = false;
  login.game = &mGame->Server();
  login.reportPort = mReport->Port();
  // The client asks for the directory files of its package's version.
  mLogin = std::make_unique<LoginRoadServers>(std::string(kPlayPackageVersion), login);
  // A new player on server 3, entered on the game server's clock.
  mLogin->ScriptGame(LoginRoadDemo::kNewPlayerId, kPlayServerClockMs);
  ServeResources();
  mWatcher = std::thread([this] { Watch(); });
}

PlayServers::~PlayServers() {
  // The thread must be joined before a server goes, as a pass of Watch may be inside Seen(). mGame
  // goes last: mLogin was given a pointer to its server.
  mStop = true;
  if (mWatcher.joinable()) mWatcher.join();
  mLogin.reset();
  mReport->Stop();
  mGame.reset();
}

// The newer bundle set, packed from the road's own resources as the
// client packs its package.
void PlayServers::ServeResources() {
  const PlayFolder folder("127.0.0.1", mLogin->dir.Port());
  const std::string bundle = fmt::format("/bundle/{}", kPlayUpdateBundle);
  for (const auto& [path, bytes] : PlayServerTree(PackPlayServerSet(folder.Res()), kPlayResourcePath)) {
    std::string body(bytes.begin(), bytes.end());
    if (mFaults.corruptBundle && path.ends_with(bundle)) {
      // The same length, its middle byte flipped: only the digest tells.
      std::string corrupt = body;
      // XOR with a value other than zero changes whatever byte is there: 0x00 becomes 0x5A and
      // 0x5A becomes 0x00.
      corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x5A);
      mLogin->dir.SetFileOnce(path, std::move(corrupt));
    }
    mLogin->dir.SetFile(path, std::move(body));
  }
}

int32_t PlayServers::DirectoryPort() const { return mLogin->dir.Port(); }

std::map<std::string, std::vector<std::string>> PlayServers::Seen() const {
  // References into a std::map stay valid while other keys are added, so files, game and verified
  // can be held while the rest is filled.
  std::map<std::string, std::vector<std::string>> seen;
  // Files and posts arrive in their own order: each is a list of its own.
  std::vector<std::string>& files = seen["dir-get"];
  for (const std::string& path : mLogin->dir.RequestedPaths())
    if (path != "/play/seen") files.push_back(path);
  PsAddPosts(mLogin->dir, seen["dir"]);
  for (const std::string& path : mLogin->login.RequestedPaths()) seen["login-get"].push_back(path);
  PsAddPosts(mLogin->login, seen["login"]);
  PsAddPosts(*mReport, seen["report"]);
  std::vector<std::string>& game = seen["game"];
  std::vector<std::string>& verified = seen["verified"];
  const NetTesting::LoopbackGameServer& server = mGame->Server();
  for (int32_t i = 0; i < server.ConnectionCount(); ++i) {
    if (i > 0) game.push_back(fmt::format("#{}", i + 1));
    for (const auto& frame : server.Received(i)) {
      if (frame.type == "gamepb.PingReq") continue;  // the heartbeat's, in its own time
      // A verification's answer: the battle and the digest the client gives.
      if (gamepb::CliBattleSimulateReq answer;
          frame.type == "gamepb.CliBattleSimulateReq" && answer.ParseFromString(frame.body))
        verified.push_back(fmt::format("{} {}", answer.verifyuid(), answer.result().md5()));
      // The package is cut off: "gamepb.CliBattleSimulateReq" becomes "CliBattleSimulateReq". A
      // name without a dot stays whole, because npos + 1 wraps to 0.
      game.push_back(frame.type.empty() ? fmt::format("id {}", frame.id) : frame.type.substr(frame.type.find('.') + 1));
    }
  }
  return seen;
}

int32_t PlayServers::Connections() const { return mGame->Server().ConnectionCount(); }

int32_t PlayServers::ClosedConnections() const {
  int32_t closed = 0;
  const NetTesting::LoopbackGameServer& server = mGame->Server();
  for (int32_t i = 0; i < server.ConnectionCount(); ++i)
    closed += server.WaitClientClosed(i, std::chrono::milliseconds(0)) ? 1 : 0;
  return closed;
}

void PlayServers::Watch() {
  std::string last;
  while (!mStop) {
    // What the servers saw, for a road outside this process.
    nlohmann::json seen = Seen();
    std::string text = seen.dump();
    // The map keeps its keys sorted, so the same content gives the same text and the file is
    // replaced only when something new was seen.
    if (text != last) {
      mLogin->dir.SetFile("/play/seen", text);
      last = std::move(text);
    }
    std::this_thread::sleep_for(kPsPoll * 5);
  }
}

void ParsePlayServerAddress(const std::string& text, std::string& host, int32_t& port) {
  const size_t colon = text.rfind(':');
  const auto bad = [&text] { return std::invalid_argument("--server must be HOST:PORT, not \"" + text + "\""); };
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) throw bad();
  // host is already set when the port turns out bad; port is written only after the last check.
  host = text.substr(0, colon);
  int32_t value = 0;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    // Testing value before it grows keeps it far from overflow: it reaches at most 65535 * 10 + 9
    // = 655359. "65536" passes the loop and is refused by the check after it, as is "0".
    if (text[i] < '0' || text[i] > '9' || value > 65535) throw bad();
    value = value * 10 + (text[i] - '0');
  }
  if (value <= 0 || value > 65535) throw bad();
  port = value;
}

}  // namespace tolvane
