/*
 * Sets up the loopback directory, login and game servers that a login run talks to, and answers
 * their requests with fixed demo values. The constructor settles the game server first, because
 * its port goes into the address file that both HTTP hosts serve, then writes the directory files
 * and sets the two responders. From then on posts are matched by message type. The game server's
 * scripted replies need a separate ScriptGame call, since they depend on the player and the server
 * time.
 */
#include "app/start/login_road_servers.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/start/login_road.h"
#include "net/testing/loopback_game_server.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/loginpb/login_queue.pb.h"

namespace tolvane {

LoginRoadServers::LoginRoadServers(const std::string& version, const LoginRoadOptions& options)
    : login("loginpb"), playerId(options.playerId != 0 ? options.playerId : LoginRoadDemo::kOldPlayerId) {
  // A game server handed in by the options wins over `gamePort`. With neither, one is made here
  // and owned by mOwnGame. With a port alone `game` stays null, which is how the rest of the class
  // knows the server is outside the process.
  if (options.game != nullptr) {
    game = options.game;
  } else if (options.gamePort == 0) {
    mOwnGame = std::make_unique<NetTesting::LoopbackGameServer>();
    game = mOwnGame.get();
  }
  const AccountTesting::DirectoryEndpoint gameAt =
      game != nullptr ? AccountTesting::DirectoryEndpoint{"127.0.0.1", game->Port()}
                      : AccountTesting::DirectoryEndpoint{options.gameHost, options.gamePort};
  // Version "1.2" gives "/cn/1.2/", and an empty version gives "/cn/" without a doubled slash.
  // Only the two lists use this prefix; the address file below lies directly under "/cn/".
  const std::string prefix = std::string("/") + LoginRoadDemo::kCountry + "/" + (version.empty() ? "" : version + "/");
  using AccountTesting::DirectoryEndpoint;
  using AccountTesting::DirectoryServerEntry;
  // Server 2's address file lies on the directory host, server 3's on
  // the login server's host; both name the one game server.
  dir.SetFile(prefix + "server_list_all.json",
              AccountTesting::ServerListJson({{2, 1, "Northwind", "Old realms", "127.0.0.1", std::nullopt},
                                              {3, 1, "Eastmere", "Old realms", "127.0.0.1", login.Port()}}));
  // The first directory server refuses: the posts fail over to the second.
  std::vector<DirectoryEndpoint> dirs;
  if (options.refusedDirectory) dirs.push_back({"127.0.0.1", AccountTesting::LoopbackDirectoryServer::RefusedPort()});
  dirs.push_back({"127.0.0.1", dir.Port()});
  dir.SetFile(prefix + "server_dir_list.json", AccountTesting::ServerDirListJson(dirs, {{"127.0.0.1", login.Port()}}));
  const AccountTesting::DirectoryEndpoint reportAt{"127.0.0.1", options.reportPort != 0 ? options.reportPort : login.Port()};
  const std::string address = AccountTesting::ServerAddressJson(gameAt, reportAt);
  // The same text goes to both hosts, so servers 2 and 3 lead to the same game server whichever
  // host is asked.
  dir.SetFile(std::string("/") + LoginRoadDemo::kCountry + "/server_list.json", address);
  login.SetFile(std::string("/") + LoginRoadDemo::kCountry + "/server_list.json", address);
  // Both responders capture `this` and run on the servers' threads, so the object must stay at one
  // address while they can be called; the deleted copy operations help keep that true.
  dir.SetResponder([this](const google::protobuf::Message& request) { return DirectoryReply(request); });
  login.SetResponder([this](const google::protobuf::Message& request) { return LoginReply(request); });
}

// Defaulted here rather than in the header, because destroying mOwnGame needs the complete
// LoopbackGameServer type, which the header only declares.
LoginRoadServers::~LoginRoadServers() = default;

// Needs the player's id, so it comes after the road has found or created one, or at least chosen
// it. `player` goes into the entry reply only; the creation reply carries kNewPlayerId whatever is
// passed.
void LoginRoadServers::ScriptGame(int64_t player, int64_t serverTime) {
  if (game == nullptr) return;
  gamepb::CreatePlayerRep created;
  created.mutable_info()->set_playerid(LoginRoadDemo::kNewPlayerId);
  game->OnRequest(NetTesting::LoopbackGameServer::IdOf(gamepb::CreatePlayerReq()), created);
  gamepb::EnterQXGameRep entered;
  entered.set_curtime(serverTime);
  entered.set_openservertime(1'767'000'000);
  entered.mutable_baseinfo()->set_userid(player);
  entered.mutable_baseinfo()->set_level(12);
  entered.mutable_info()->add_guideid(0b1011);
  // Its answer, over one the server gave before.
  const std::string frame = NetTesting::LoopbackGameServer::EncodeFrame(
      NetTesting::LoopbackGameServer::IdOf(entered), entered.SerializeAsString());
  // The frame is encoded once and captured by value, so the handler can still send it after this
  // function has returned. Each entry request gets the same single frame, with the `serverTime` of
  // this call.
  game->OnRequestFn(NetTesting::LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()),
                    [frame](const NetTesting::LoopbackGameServer::Frame&) { return std::vector<std::string>{frame}; });
}

std::shared_ptr<google::protobuf::Message> LoginRoadServers::DirectoryReply(const google::protobuf::Message& request) const {
  // This is the message name without its package, so "ServerListReq" matches, not
  // "dirpb.ServerListReq". An unmatched name falls through to the null reply at the end.
  const std::string& type = request.GetDescriptor()->name();
  if (type == "ServerListReq") {
    auto rep = std::make_shared<dirpb::ServerListRep>();
    // The ids must match those in server_list_all.json, or the live status would belong to no
    // listed server.
    for (const auto& [sid, status] : {std::pair{2, dirpb::Status_Normal}, std::pair{3, dirpb::Status_Idle}}) {
      dirpb::ServerData* server = rep->add_serverinfo();
      server->set_sid(sid);
      server->set_serverstatus(status);
      server->set_open(true);
    }
    return rep;
  }
  if (type == "UserLoginReq") {
    auto rep = std::make_shared<dirpb::UserLoginRep>();
    rep->set_token(LoginRoadDemo::kDirToken);
    rep->set_expiretime(1'900'000'000);
    dirpb::UserInfo* user = rep->add_accounts()->mutable_userinfo();
    // The account's one player is on server 2. Server 3 gets no entry here, which is what leads
    // the road to player creation there.
    user->set_sid(2);
    user->set_playerid(playerId);
    user->set_accountid(LoginRoadDemo::kAccountId);
    user->set_username("Ilse");
    return rep;
  }
  if (type == "AnnounceListReq") {
    auto rep = std::make_shared<dirpb::AnnounceListRep>();
    const struct {
      int64_t id;
      int32_t sort;
      int64_t pubTime;
      bool read;
      const char* title;
    } notices[] = {{11, 2, 500, false, "Harbour festival"}, {12, 1, 900, true, "Maintenance done"}, {13, 1, 300, false, "Welcome"}};
    // Sent unsorted on purpose of coverage: the sort values run 2, 1, 1, and notices 12 and 13 tie
    // on 1 with publish times 900 and 300. Two of the three, 11 and 13, are unread.
    for (const auto& n : notices) {
      dirpb::AnnounceInfo* info = rep->add_list();
      info->set_id(n.id);
      info->set_sort(n.sort);
      info->set_pubtime(n.pubTime);
      info->set_isread(n.read);
      info->set_title(n.title);
    }
    return rep;
  }
  return nullptr;
}

// Every line-up first waits one turn in line, then hands out its token.
std::shared_ptr<google::protobuf::Message> LoginRoadServers::LoginReply(const google::protobuf::Message& request) {
  const std::string& type = request.GetDescriptor()->name();
  // No token is set here, only a place in line, so the client has to ask again with
  // TokenQueueStatusReq to get one. The wait comes from this pair of requests; no counter is kept
  // between calls.
  if (type == "EnterTokenQueueReq") {
    auto rep = std::make_shared<loginpb::EnterTokenQueueRep>();
    rep->set_seq(4);
    rep->set_waitseconds(3);
    return rep;
  }
  if (type == "TokenQueueStatusReq") {
    auto rep = std::make_shared<loginpb::TokenQueueStatusRep>();
    rep->set_token(LoginRoadDemo::kLineUpToken);
    return rep;
  }
  // A new player's reply carries the account id as well as the token, while the existing player's
  // reply below carries the token alone. Both hand out the same kGameToken.
  if (type == "GenerateNewUserTokenReq") {
    auto rep = std::make_shared<loginpb::GenerateNewUserTokenRep>();
    rep->set_token(LoginRoadDemo::kGameToken);
    rep->set_accountid(LoginRoadDemo::kAccountId);
    return rep;
  }
  if (type == "GenerateLoginUserTokenReq") {
    auto rep = std::make_shared<loginpb::GenerateLoginUserTokenRep>();
    rep->set_token(LoginRoadDemo::kGameToken);
    return rep;
  }
  return nullptr;
}

}  // namespace tolvane
