#include "account/server_data.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "account/game_account.h"
#include "base/files/json_reader.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_setting.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/web/web_request.h"
#include "protocol/dirpb/directory.pb.h"

namespace DataCenter {

namespace {

using Json = nlohmann::json;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Web::WebRequest;

constexpr const char* kSdDirListKey = "RequestServerDirList";
constexpr const char* kSdServerListKey = "RequestAllServerList";
constexpr const char* kSdAddressKey = "RequestGameServerAddress";
constexpr const char* kSdStatusKey = "HttpRequestServerListState";

// What one GET gave: the text, and whether the request itself succeeded.
struct SdGetResult {
  bool succeeded = false;
  std::string text;
};

Routine SdGet(std::string url, std::shared_ptr<SdGetResult> out) {
  std::shared_ptr<WebRequest> request;
  try {
    request = WebRequest::Get(url, ServerData::GetTimeoutSeconds);
  } catch (const std::exception& e) {
    Platform::Engine::EngineLog::Error(std::string(e.what()) + " url = " + url);
    co_return;
  }
  // The answer is taken from the next frame on: one taken inside the
  // routine's first step would end it before its key is held, and the
  // routine's own stop of that key would be lost.
  co_await Platform::Engine::NextFrame{};
  auto done = request->Wait();
  co_await done;
  out->succeeded = request->GetResult() == WebRequest::Result::Success;
  out->text = request->Downloaded();
  request->Dispose();
}

void SdStartKeyed(const std::string& key, Routine routine) {
  CoroutineMgr* manager = CoroutineMgr::Instance();
  if (manager == nullptr) {
    Fun::LogErr("ServerData: no CoroutineMgr for " + key);
    return;
  }
  manager->StopKeyCor(key);
  manager->StarCor(key, std::move(routine));
}

void SdStopKey(const std::string& key) {
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(key);
}

std::optional<Json> SdParse(std::string_view text) {
  Json json = CommonLang::JsonReader::TryParse<Json>(text);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

// The integer member `name` of `object` in s32 range; none when it is
// missing, not an integer or out of range.
std::optional<int32_t> SdInt(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto value = it->get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(value);
  }
  const auto value = it->get<int64_t>();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<std::string> SdText(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// An {"ip", "port"} object.
std::optional<ServerAddress> SdAddress(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const std::optional<std::string> ip = SdText(entry, "ip");
  const std::optional<int32_t> port = SdInt(entry, "port");
  if (!ip || !port) return std::nullopt;
  return ServerAddress{*ip, *port};
}

// The array member `name` of the object `json`; null when it is none.
const Json* SdArray(const Json& json, const char* name) {
  if (!json.is_object()) return nullptr;
  const auto it = json.find(name);
  if (it == json.end() || !it->is_array()) return nullptr;
  return &*it;
}

// The first entry of the address array `name`.
std::optional<ServerAddress> SdFirstAddress(const Json& json, const char* name) {
  const Json* list = SdArray(json, name);
  if (list == nullptr || list->empty()) return std::nullopt;
  return SdAddress(list->front());
}

std::string SdVersion() {
  const GameApp* app = GameApp::Registered();
  return app != nullptr ? app->MainGameAppVersion : std::string();
}

// "{scheme}://{ip}:{port}/{country}/[{version}/]{file}".
std::string SdDirectoryFileUrl(const std::string& file) {
  std::string url = ServerData::Scheme() + "://" + GameSetting::IP + ":" + std::to_string(GameSetting::Post) + "/" +
                    GameSetting::Country + "/";
  const std::string version = SdVersion();
  if (!version.empty()) url += version + "/";
  return url + file;
}

}  // namespace

// --- singleton ---

ServerData::ServerData() {
  ServerListURL = SdDirectoryFileUrl("server_list_all.json");
  ServerDirURL = SdDirectoryFileUrl("server_dir_list.json");
  Fun::OutputLog(3, "ServerListURL : " + ServerListURL);
  Fun::OutputLog(3, "ServerDirURL : " + ServerDirURL);
}

ServerData& ServerData::Instance() { return *SharedInstance(); }

std::shared_ptr<ServerData> ServerData::SharedInstance() {
  if (instance == nullptr) instance = std::shared_ptr<ServerData>(new ServerData());
  return instance;
}

void ServerData::Destroy() { instance = nullptr; }

std::string ServerData::Scheme() { return GameSetting::UseHttps ? "https" : "http"; }

std::string ServerData::BaseUrl(const std::string& ip, int32_t port) {
  return Scheme() + "://" + ip + ":" + std::to_string(port) + "/";
}

// --- directory list ---

void ServerData::RequestServerDirList(BoolCallback callback) {
  onRecServerDirList = std::move(callback);
  SdStartKeyed(kSdDirListKey, ServerDirListRoutine(shared_from_this()));
}

Routine ServerData::ServerDirListRoutine(std::shared_ptr<ServerData> self) {
  Fun::OutputLog(3, "RequestServerDirList url = " + ServerDirURL);
  std::string text;
  // Only the text counts: an error page goes on to the parse.
  for (int attempt = 0; attempt < 3 && text.empty(); ++attempt) {
    auto got = std::make_shared<SdGetResult>();
    Routine get = SdGet(ServerDirURL, got);
    co_await std::move(get);
    text = std::move(got->text);
  }
  if (text.empty() || !self->ParseServerDirListStr(text)) {
    if (const BoolCallback callback = self->onRecServerDirList) callback(false);
    co_return;
  }
  if (const BoolCallback callback = self->onRecServerDirList) callback(true);
  SdStopKey(kSdDirListKey);
  self->onRecServerDirList = nullptr;
}

bool ServerData::ParseServerDirListStr(std::string_view text) {
  const std::optional<Json> json = SdParse(text);
  if (!json) return false;
  const Json* dirs = SdArray(*json, "dir_list");
  if (dirs == nullptr) return false;
  allLoginAddress.clear();
  for (const Json& entry : *dirs) {
    const std::optional<ServerAddress> address = SdAddress(entry);
    if (!address) return false;
    allLoginAddress.push_back(BaseUrl(address->ip, address->port));
  }
  const Json* logins = SdArray(*json, "login_list");
  if (logins == nullptr) return false;
  allLoginGameServerAddress.clear();
  for (const Json& entry : *logins) {
    const std::optional<ServerAddress> address = SdAddress(entry);
    if (!address) return false;
    allLoginGameServerAddress.push_back(*address);
  }
  return true;
}

// --- server list ---

void ServerData::RequestAllServerList(BoolCallback callback) {
  SdStartKeyed(kSdServerListKey, AllServerListRoutine(shared_from_this(), std::move(callback)));
}

Routine ServerData::AllServerListRoutine(std::shared_ptr<ServerData> self, BoolCallback callback) {
  const Platform::Engine::WaitSeconds httpWait(HttpWaitSeconds);
  int count = 0;
  bool connected = false;
  bool result = false;
  for (;;) {
    Fun::OutputLog(3, "RequestAllServerList url = " + ServerListURL);
    auto got = std::make_shared<SdGetResult>();
    Routine get = SdGet(ServerListURL, got);
    co_await std::move(get);
    if (!got->succeeded) {
      ++count;
      co_await httpWait;
    } else {
      connected = true;
      result = self->ParseServerListStr(got->text);
    }
    if (callback) callback(result);
    if (connected || count > 2) break;
  }
  GetUiShell()->ClosePanelWaitingUI();
  SdStopKey(kSdServerListKey);
  if (!connected) {
    Fun::OutputLog(1, " >>>> Server Status Change Tip ServerData: 服务器无法连接");
    if (callback) callback(false);
  }
}

bool ServerData::ParseServerListStr(std::string_view text) {
  allServers.clear();
  allGroupServers.clear();
  if (text.empty()) return false;
  const std::optional<Json> json = SdParse(text);
  if (!json) return false;
  const Json* list = SdArray(*json, "server_list");
  if (list == nullptr) return false;
  for (const Json& entry : *list) {
    if (!entry.is_object()) return false;
    const std::optional<int32_t> sid = SdInt(entry, "sid");
    const std::optional<int32_t> classId = SdInt(entry, "class");
    const std::optional<std::string> name = SdText(entry, "name");
    const std::optional<std::string> className = SdText(entry, "className");
    const std::optional<std::string> ip = SdText(entry, "ip");
    std::optional<int32_t> port = GameSetting::Post;
    if (entry.contains("port")) port = SdInt(entry, "port");
    if (!sid || !classId || !name || !className || !ip || !port) return false;

    auto info = std::make_shared<ClientServerInfo>();
    info->serverUrl = BaseUrl(*ip, *port) + GameSetting::Country + "/server_list.json";
    info->sid = *sid;
    info->classID = *classId;
    info->serverName = *name;
    if (!allServers.emplace(*sid, info).second) return false;

    std::vector<int32_t>& group = allGroupServers[*classId];
    if (std::find(group.begin(), group.end(), *sid) == group.end()) {
      if (!group.empty() && group.front() < *sid) {
        group.insert(group.begin(), *sid);
      } else {
        group.push_back(*sid);
      }
    }
    allClassName.emplace(*classId, *className);
  }
  return true;
}

// --- game address ---

void ServerData::GetGameServerAddress(const std::string& url, int32_t sid, AddressCallback callback) {
  if (const auto it = allServerAddress.find(sid); it != allServerAddress.end()) {
    if (callback) callback(it->second);
    return;
  }
  RequestGameServerAddress(url, sid, std::move(callback));
}

void ServerData::RequestGameServerAddress(const std::string& url, int32_t sid, AddressCallback callback) {
  SdStartKeyed(kSdAddressKey, GameServerAddressRoutine(shared_from_this(), url, sid, std::move(callback)));
}

Routine ServerData::GameServerAddressRoutine(std::shared_ptr<ServerData> self, std::string url, int32_t sid,
                                             AddressCallback callback) {
  Fun::OutputLog(1, "HttpRequestGameServerAddress  sid = " + std::to_string(sid) + " url : " + url);
  auto got = std::make_shared<SdGetResult>();
  Routine get = SdGet(url, got);
  co_await std::move(get);
  if (got->text.empty()) {
    Fun::LogErr(" HttpRequestGameServerAddress strServer = null url = " + url + " sid = " + std::to_string(sid));
    if (callback) callback(nullptr);
  } else if (ClientServerAddressPtr address = self->ParseServerAddress(got->text); address == nullptr) {
    Fun::LogErr(" HttpRequestGameServerAddress no address in the file url = " + url + " sid = " +
                std::to_string(sid));
    if (callback) callback(nullptr);
  } else {
    self->allServerAddress[sid] = address;
    Fun::OutputLog(1, "HttpRequestGameServerAddress  callback  sid = " + std::to_string(sid) +
                          " serverAddress : " + address->ToString());
    if (callback) callback(address);
  }
  SdStopKey(kSdAddressKey);
}

ClientServerAddressPtr ServerData::ParseServerAddress(std::string_view text) const {
  const std::optional<Json> json = SdParse(text);
  if (!json) return nullptr;
  const std::optional<ServerAddress> game = SdFirstAddress(*json, "gateway_server");
  const std::optional<ServerAddress> report = SdFirstAddress(*json, "battle_report_server");
  if (!game || !report) return nullptr;
  auto address = std::make_shared<ClientServerAddress>();
  address->gameAddress = *game;
  address->battleReportAddress = *report;
  return address;
}

// --- directory posts ---

void ServerData::PostLoginAddress(std::shared_ptr<LoginPost> post) {
  if (loginAddress.IsNullOrEmpty()) {
    StartLoginAddressRoutine(post);
    return;
  }
  std::shared_ptr<ServerData> self = shared_from_this();
  post->send(
      loginAddress.str(),
      [self, post](const google::protobuf::Message& rep) {
        self->loginAddressConnected = true;
        if (post->callback) post->callback(rep);
      },
      [self, post] {
        self->loginAddress = nullptr;
        self->StartLoginAddressRoutine(post);
      });
}

void ServerData::StartLoginAddressRoutine(const std::shared_ptr<LoginPost>& post) {
  SdStartKeyed(post->key, ReqLoginAddress(shared_from_this(), post));
}

Routine ServerData::ReqLoginAddress(std::shared_ptr<ServerData> self, std::shared_ptr<LoginPost> post) {
  auto isRequest = std::make_shared<bool>(false);
  auto isSuccess = std::make_shared<bool>(false);
  std::deque<int32_t> queue;
  for (int32_t i = 0; i < static_cast<int32_t>(self->allLoginAddress.size()); ++i) queue.push_back(i);
  while (!queue.empty() && !*isSuccess) {
    const int32_t tmpIndex = queue.front();
    queue.pop_front();
    // The scripts may shorten the list meanwhile.
    if (tmpIndex >= static_cast<int32_t>(self->allLoginAddress.size())) continue;
    const std::string url = self->allLoginAddress[static_cast<size_t>(tmpIndex)];
    *isRequest = true;
    // Named, not temporaries of the await: GCC 12 may destroy those twice.
    ReplyFn onReply = [self, post, url, isRequest, isSuccess](const google::protobuf::Message& rep) {
      Fun::OutputLog(3, "RepLoginAddressSuccess  url = " + url);
      *isRequest = false;
      *isSuccess = true;
      self->loginAddressConnected = true;
      self->loginAddress = url;
      if (post->callback) post->callback(rep);
    };
    Action onError = [isRequest] { *isRequest = false; };
    Routine attempt = post->sendRoutine(url, std::move(onReply), std::move(onError));
    co_await std::move(attempt);
    if (*isRequest) {  // neither outcome came: a failed attempt
      *isRequest = false;
      Fun::LogErr("ReqLoginAddress  no outcome from url = " + url);
    }
  }
  if (!*isSuccess && post->netErrorCallback) post->netErrorCallback();
  SdStopKey(post->key);
  co_await NextFrame{};
}

// --- live status ---

void ServerData::ReqServerListState(Action callback, Action errorCallback) {
  RequestLoginAddress<dirpb::ServerListRep>(
      kSdStatusKey, dirpb::ServerListReq(), "dirpb",
      [callback = std::move(callback)](const dirpb::ServerListRep& rep) {
        if (rep.err() != dirpb::NoError) {
          Fun::OutputLog(2, "server status list error: " + dirpb::ErrorCode_Name(rep.err()));
          return;
        }
        ServerData::Instance().SetAllServerStatus(rep);
        if (callback) callback();
      },
      std::move(errorCallback));
}

void ServerData::SetAllServerStatus(const dirpb::ServerListRep& rep) {
  sb.clear();
  const auto line = [this](int32_t sid, int status) {
    sb += "name : " + GetServerName(sid) + ",status : " +
          dirpb::ServerStatus_Name(static_cast<dirpb::ServerStatus>(status)) + " \n";
  };
  if (allServersStatus.empty()) {
    for (const dirpb::ServerData& record : rep.serverinfo())
      allServersStatus.emplace(record.sid(), std::make_shared<dirpb::ServerData>(record));
  } else {
    for (auto& [sid, stored] : allServersStatus) {
      const dirpb::ServerData* found = nullptr;
      for (const dirpb::ServerData& record : rep.serverinfo()) {
        if (record.sid() == sid) {
          found = &record;
          break;
        }
      }
      if (found == nullptr) {
        stored->set_serverstatus(dirpb::Status_Disconnect);
        line(sid, stored->serverstatus());
      } else if (found->serverstatus() != stored->serverstatus()) {
        stored->set_serverstatus(found->serverstatus());
        line(sid, stored->serverstatus());
      }
    }
    for (const dirpb::ServerData& record : rep.serverinfo()) {
      if (allServersStatus.contains(record.sid())) continue;
      allServersStatus.emplace(record.sid(), std::make_shared<dirpb::ServerData>(record));
      line(record.sid(), record.serverstatus());
    }
    if (sb.empty()) return;
  }
  Fun::OutputLog(3, "serverStatus : \n" + sb);
  GameEventManager::CallEvent("ServerStatusChanged", true, nullptr);
}

// --- lookups ---

std::shared_ptr<const dirpb::ServerData> ServerData::GetServerStatus(int32_t sid) const {
  const auto it = allServersStatus.find(sid);
  return it != allServersStatus.end() ? it->second : nullptr;
}

bool ServerData::ServerIsOpen(int32_t sid) const {
  const auto status = GetServerStatus(sid);
  return status != nullptr && status->serverstatus() != dirpb::Status_Disconnect;
}

bool ServerData::ServerIsFull(int32_t sid) const {
  const auto status = GetServerStatus(sid);
  return status != nullptr && status->serverstatus() == dirpb::Status_Limit;
}

std::shared_ptr<const ClientServerInfo> ServerData::GetDefaultServerInfo(int32_t sid) const {
  if (const auto it = allServers.find(sid); it != allServers.end()) return it->second;
  if (!allServers.empty() && allServers.rbegin()->first > 0) return allServers.rbegin()->second;
  return nullptr;
}

std::string ServerData::GetServerName(int32_t sid) const {
  const auto it = allServers.find(sid);
  return it != allServers.end() ? it->second->serverName : std::string("Null");
}

CommonLang::Str ServerData::GetClassName(int32_t classId) const {
  const auto it = allClassName.find(classId);
  return it != allClassName.end() ? CommonLang::Str(it->second) : CommonLang::Str();
}

std::vector<int32_t> ServerData::AllClassId() const {
  std::vector<int32_t> ids;
  for (const auto& [classId, servers] : allGroupServers) ids.push_back(classId);
  return ids;
}

std::vector<int32_t>* ServerData::GetGroupServers(int32_t classId) {
  const auto it = allGroupServers.find(classId);
  return it != allGroupServers.end() ? &it->second : nullptr;
}

CommonLang::Str ServerData::GetServerListURL(int32_t sid) const {
  const auto it = allServers.find(sid);
  return it != allServers.end() ? CommonLang::Str(it->second->serverUrl) : CommonLang::Str();
}

ClientServerAddressPtr ServerData::GetClientServerAddressByServerId(int32_t serverId) const {
  const auto it = allServerAddress.find(serverId);
  return it != allServerAddress.end() ? it->second : nullptr;
}

CommonLang::Str ServerData::GetGameServerLoginUrl() const {
  if (allLoginGameServerAddress.empty()) return {};
  const ServerAddress& first = allLoginGameServerAddress.front();
  return BaseUrl(first.ip, first.port);
}

CommonLang::Str ServerData::GetUserNameInServer(int32_t sid) const { return GameAccount::GetUserNameInServer(sid); }

}  // namespace DataCenter
