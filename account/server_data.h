#pragma once

// DataCenter::ServerData: the client's server directory. From the
// directory host of the channel settings it fetches the server list
// ("server_list_all.json") and the directory list ("server_dir_list.json":
// directory and login servers); per game server, on demand, its address
// file ("server_list.json": game gateway and battle-report server), cached
// under the server whose file was fetched. It posts directory messages
// (dirpb) to the first directory server that answers and keeps using it,
// and keeps the servers' live status, raising "ServerStatusChanged" when
// one changes.
//
// Every URL that carries a credential or decides where one goes
// (directory and login posts, address files) takes its scheme from the
// channel setting UseHttps, like the two directory files.
//
// A failover walk over the directory servers keeps its own queue, so two
// posts under different keys never take each other's turns; a post that
// ends with neither a reply nor a failure counts as failed, so the walk
// always moves on.
//
// The requests run as keyed routines on CoroutineMgr (none saved, so the
// return to the login panel stops them); starting one stops the one
// running under the same key.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>

#include "account/server_records.h"
#include "base/lang/str.h"
#include "net/server_main_http.h"
#include "platform/engine/routine.h"

namespace dirpb {
class ServerData;
class ServerListRep;
}  // namespace dirpb

namespace DataCenter {

class ServerData : public std::enable_shared_from_this<ServerData> {
 public:
  using BoolCallback = std::function<void(bool)>;
  using AddressCallback = std::function<void(const ClientServerAddressPtr& address)>;
  using Action = std::function<void()>;

  // Seconds between two server-list attempts.
  static constexpr float HttpWaitSeconds = 2.0f;
  // Seconds of one GET.
  static constexpr float GetTimeoutSeconds = 10.0f;

  static inline std::string ServerListURL;
  static inline std::string ServerDirURL;

  // Made on first use: tables empty, URLs computed from the settings.
  static ServerData& Instance();
  // The same singleton, shared (routines and scripts hold it this way, so
  // one dropped by Destroy stays sound until they let go).
  static std::shared_ptr<ServerData> SharedInstance();
  // Drops the singleton; the next use makes a new one.
  static void Destroy();

  // "http" or "https", as the channel setting UseHttps says.
  static std::string Scheme();

  // --- requests ---
  void RequestServerDirList(BoolCallback callback);
  void RequestAllServerList(BoolCallback callback);
  void GetGameServerAddress(const std::string& url, int32_t sid, AddressCallback callback);
  void RequestGameServerAddress(const std::string& url, int32_t sid, AddressCallback callback);
  // Posts `req` to the directory server in use, else to each directory
  // server in turn until one answers (then kept in use); `callback` gets
  // the reply, `netErrorCallback` runs when none answered.
  template <class TRep>
  void RequestLoginAddress(const std::string& key, const google::protobuf::Message& req,
                           const std::string& pbName, std::function<void(const TRep&)> callback,
                           Action netErrorCallback) {
    auto post = std::make_shared<LoginPost>();
    std::shared_ptr<google::protobuf::Message> body(req.New());
    body->CopyFrom(req);
    post->key = key;
    post->send = [body, pbName](const std::string& url, ReplyFn onReply, Action onError) {
      ServerMain::Http::HttpPostRequestAsync<TRep>(
          url, pbName, *body, [onReply = std::move(onReply)](const TRep& rep) { onReply(rep); },
          std::move(onError), 1);
    };
    post->sendRoutine = [body, pbName](const std::string& url, ReplyFn onReply, Action onError) {
      return ServerMain::Http::HttpPostRequestAsyncBytCoroutine<TRep>(
          url, pbName, *body, [onReply = std::move(onReply)](const TRep& rep) { onReply(rep); },
          std::move(onError), 1);
    };
    if (callback) {
      post->callback = [cb = std::move(callback)](const google::protobuf::Message& rep) {
        cb(static_cast<const TRep&>(rep));
      };
    }
    post->netErrorCallback = std::move(netErrorCallback);
    PostLoginAddress(std::move(post));
  }
  void ReqServerListState(Action callback, Action errorCallback);
  // Does nothing and calls nothing back.
  void RequestServerAllService(Action /*callback*/) {}

  // --- parsers ---
  bool ParseServerDirListStr(std::string_view text);
  bool ParseServerListStr(std::string_view text);
  // Null when the text is not an address file (not JSON, or a member or
  // its first entry missing or of the wrong kind).
  ClientServerAddressPtr ParseServerAddress(std::string_view text) const;
  void SetAllServerStatus(const dirpb::ServerListRep& rep);

  // --- lookups ---
  std::shared_ptr<const dirpb::ServerData> GetServerStatus(int32_t sid) const;
  bool ServerIsOpen(int32_t sid) const;
  bool ServerIsFull(int32_t sid) const;
  std::shared_ptr<const ClientServerInfo> GetDefaultServerInfo(int32_t sid) const;
  std::string GetServerName(int32_t sid) const;
  CommonLang::Str GetClassName(int32_t classId) const;
  std::vector<int32_t> AllClassId() const;
  // The class's own list; null when the class has none.
  std::vector<int32_t>* GetGroupServers(int32_t classId);
  CommonLang::Str GetServerListURL(int32_t sid) const;
  ClientServerAddressPtr GetClientServerAddressByServerId(int32_t serverId) const;
  // The base URL of the first login server; null without one.
  CommonLang::Str GetGameServerLoginUrl() const;
  CommonLang::Str GetUserNameInServer(int32_t sid) const;
  bool LoginAddressConnected() const { return loginAddressConnected; }
  const CommonLang::Str& LoginAddress() const { return loginAddress; }

  // --- tables (the script layer reads and sets the last three) ---
  std::map<int32_t, std::shared_ptr<dirpb::ServerData>> allServersStatus;
  std::map<int32_t, std::shared_ptr<ClientServerInfo>> allServers;
  std::map<int32_t, std::vector<int32_t>> allGroupServers;
  std::map<int32_t, std::string> allClassName;
  std::map<int32_t, ClientServerAddressPtr> allServerAddress;
  std::vector<std::string> allLoginAddress;
  std::vector<ServerAddress> allLoginGameServerAddress;

 private:
  using ReplyFn = std::function<void(const google::protobuf::Message&)>;
  // One directory post, its reply type erased: `send` starts it on the
  // channel, `sendRoutine` gives it as a routine to wait on.
  struct LoginPost {
    std::string key;
    std::function<void(const std::string& url, ReplyFn onReply, Action onError)> send;
    std::function<Platform::Engine::Routine(const std::string& url, ReplyFn onReply, Action onError)> sendRoutine;
    ReplyFn callback;
    Action netErrorCallback;
  };

  ServerData();

  // "{scheme}://{ip}:{port}/".
  static std::string BaseUrl(const std::string& ip, int32_t port);

  void PostLoginAddress(std::shared_ptr<LoginPost> post);
  void StartLoginAddressRoutine(const std::shared_ptr<LoginPost>& post);

  static Platform::Engine::Routine ServerDirListRoutine(std::shared_ptr<ServerData> self);
  static Platform::Engine::Routine AllServerListRoutine(std::shared_ptr<ServerData> self, BoolCallback callback);
  static Platform::Engine::Routine GameServerAddressRoutine(std::shared_ptr<ServerData> self, std::string url,
                                                            int32_t sid, AddressCallback callback);
  static Platform::Engine::Routine ReqLoginAddress(std::shared_ptr<ServerData> self,
                                                   std::shared_ptr<LoginPost> post);

  static inline std::shared_ptr<ServerData> instance;

  bool loginAddressConnected = false;
  CommonLang::Str loginAddress;
  std::string sb;
  BoolCallback onRecServerDirList;
};

}  // namespace DataCenter
