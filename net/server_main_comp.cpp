/*
 * Runs the game connection as an engine component: the live instance owns one socket and three
 * bridges, and the static calls look the instance up before they touch them. A new connection
 * takes the old socket away, clears the game and chat bridges and then hands both to the next
 * socket. The ways back to login close the connection here and leave the rest to NetHelper, except
 * the kick, which only raises a state from a timed routine. Socket and address sit behind one
 * lock, because a loss can close them from another thread.
 */
#include "net/server_main.h"

#include <utility>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "net/client_socket.h"
#include "net/engine_network.h"
#include "net/net_helper.h"
#include "net/server_main_http.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/pb_registry.h"

namespace {

constexpr const char* kServerMainKickKey = "ReadyBackToLogin";

// The frame's calls of the connection, handed to the statics.
class ServerMainNetPort final : public INetPort {
 public:
  // True means only that the request went to the game bridge on a live connection; the outcome
  // comes through onReply. On false, onReply has not been passed on.
  bool Send(const google::protobuf::Message& request,
            const google::protobuf::Message& replyPrototype, ReplyHandler onReply) override {
    ServerMain* s = ServerMain::Instance();
    if (s == nullptr || !s->IsConnected()) return false;
    s->Game().SendCall(request, replyPrototype.GetDescriptor(), std::move(onReply));
    return true;
  }
  void KickyBackToLogin(std::function<void()> callback) override {
    ServerMain::KickyBackToLogin(std::move(callback));
  }
  void BackToLoginBySdkLogined(std::function<void()> callback) override {
    ServerMain::BackToLoginBySdkLogined(std::move(callback));
  }
  void SendNetStateChanged(NetStateEnum state) override { ServerMain::SendNetStateChanged(state); }
  void ClearClientBlock() override { ServerMain::ClientBlock = false; }
  // Goes straight to NetHelper, without the CloseNet that ServerMain::BackToLogin runs first.
  void BackToLogin() override { NetHelper::Instance().BackToLogin(); }
  void Pause() override { ServerMain::Pause(); }
  void Resume() override { ServerMain::Resume(); }
  void Quit() override { ServerMain::Quit(); }
};

}  // namespace

ServerMain::ServerMain() = default;

ServerMain::~ServerMain() {
  ServerMain* self = this;
  // Clears the pointer only while it still names this object, so destroying an old component
  // leaves a newer instance in place. The exchange overwrites its first argument on failure, which
  // is why it gets a local copy.
  instance.compare_exchange_strong(self, nullptr);
}

void ServerMain::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ServerMain, Platform::Engine::Behaviour>("ServerMain", "ServerMain");
}

void ServerMain::Awake() {
  instance = this;
  NetHelper::Instance().RegistNetDelegate();
  // The hooks give the socket its three links to this layer: opening the gate, showing the connect
  // error, and asking whether an instance still exists.
  ClientSocket::SetHooks({[] { ClientBlock = false; }, [] { NetHelper::ShowConnentErrorFloat(0); },
                          [] { return Instance() != nullptr; }});
  login = std::make_shared<MessageBridge>("loginpb", false);
  game = std::make_shared<MessageBridge>("gamepb", true);
  im = std::make_shared<MessageBridge>("impb", false);
}

void ServerMain::Update() {
  // Copies the component's setting into the bridges' shared flag each frame, so a change made at
  // run time counts from the next Update.
  MessageBridge::hideS2CMsgLog = hideS2CMsgLog;
  login->Update();
  game->Update();
  im->Update();
  Http::invokeRepProto();
  Engine::Network::Dispatch();
}

void ServerMain::OnDestroy() {
  // The socket is closed while Instance() still answers; the pointer is cleared after that.
  if (auto old = TakeClient()) old->Close();
  ServerMain* self = this;
  instance.compare_exchange_strong(self, nullptr);
}

// --- connection ---

std::shared_ptr<ClientSocket> ServerMain::TakeClient() {
  const std::lock_guard<std::mutex> guard(clientLock);
  // When two threads close at once, one gets the socket and the other null, so Close is called by
  // one of them. Callers run Close after the lock is released, so it may call back into methods
  // that take the same lock.
  return std::exchange(client, nullptr);
}

void ServerMain::NewGameClient(const std::string& newIp, int32_t newPort, ConnectCallback callback) {
  ++connectAttempts;
  // The order matters: the old socket is closed first, then the bridges are cleared, and only then
  // does a new socket get them. Clearing after Create could remove what belongs to the new
  // connection.
  if (auto old = TakeClient()) old->Close();
  game->Reset();
  game->ResetAllCalls();
  im->Reset();
  im->ResetAllCalls();
  auto socket = ClientSocket::Create(newIp, newPort, game, im, std::move(callback));
  // Address and socket change in one locked step, so IsSameConnect cannot compare a new ip with an
  // old port.
  const std::lock_guard<std::mutex> guard(clientLock);
  ip = newIp;
  port = newPort;
  client = std::move(socket);
}

std::string ServerMain::Ip() const {
  const std::lock_guard<std::mutex> guard(clientLock);
  return ip;
}

int32_t ServerMain::Port() const {
  const std::lock_guard<std::mutex> guard(clientLock);
  return port;
}

bool ServerMain::IsSameConnect(const std::string& otherIp, int32_t otherPort) const {
  const std::lock_guard<std::mutex> guard(clientLock);
  // Compares with the last stored address, whether or not the connection is up. After CloseConnect
  // the stored pair is an empty ip and port 0, so a real address no longer matches.
  return ip == otherIp && port == otherPort;
}

bool ServerMain::IsConnected() const {
  const std::lock_guard<std::mutex> guard(clientLock);
  return client != nullptr && client->connected;
}

bool ServerMain::Connecting() {
  ServerMain* s = Instance();
  return s != nullptr && s->IsConnected();
}

void ServerMain::CloseConnect() {
  if (auto old = TakeClient()) old->Close();
  // The login bridge is left out, as it has no connection to lose.
  for (MessageBridge* bridge : {game.get(), im.get()}) {
    bridge->connected = false;
    bridge->Reset();
    bridge->ResetAllCalls();
  }
  {
    const std::lock_guard<std::mutex> guard(clientLock);
    ip.clear();
    port = 0;
  }
  Fun::OutputLog(3, "ServerMain CloseConnect  ");
}

void ServerMain::CloseNet() {
  // The gate is set before the close, so a state raised by the closing socket already finds it
  // shut. It is set even without an instance.
  ClientBlock = true;
  if (ServerMain* s = Instance()) s->CloseConnect();
  Fun::OutputLog(3, "ServerMain CloseNet");
}

void ServerMain::ResetAll() {
  // Covers the handlers of the game bridge alone: the chat bridge is not touched and ResetAllCalls
  // is not run.
  game->Reset();
}

const PbRegistry* ServerMain::GetEnumType(const std::string& nameSpace) {
  // The set differs from that of the HTTP channel, which takes "battlereportpb" in place of
  // "impb".
  if (nameSpace == "loginpb" || nameSpace == "gamepb" || nameSpace == "dirpb" ||
      nameSpace == "impb")
    return PbRegistry::ForNamespaceName(nameSpace);
  return nullptr;
}

// The bridges and the socket raise their states through the transport's
// hook, so the one receiver lives there.
void ServerMain::SetNetStateChangedDelegate(NetStateChanged receiver) {
  MessageBridge::SetNetStateChanged(std::move(receiver));
}

void ServerMain::SendNetStateChanged(NetStateEnum state) {
  MessageBridge::SendNetStateChanged(state);
}

// --- the script layer's messages ---

void ServerMain::SendByLua(std::shared_ptr<google::protobuf::Message> message,
                           const std::string& repType, RepCallback callback) {
  if (ServerMain* s = Instance()) s->game->Send(std::move(message), repType, std::move(callback));
}

std::shared_ptr<MessageBridge::MsgPackage> ServerMain::CatchByLua(const std::string& messageType,
                                                                  RepCallback callback) {
  ServerMain* s = Instance();
  if (s == nullptr) return nullptr;
  const google::protobuf::Descriptor* type = PbRegistry::FindByFullName(messageType);
  if (type == nullptr) return nullptr;
  // The caller gets the same entry that the bridge holds and can pass it to ReleaseByLua to remove
  // exactly this registration.
  auto entry = std::make_shared<MessageBridge::MsgPackage>(type, std::move(callback), true);
  s->game->CatchByLua(entry);
  return entry;
}

void ServerMain::ReleaseByLua(const std::shared_ptr<MessageBridge::MsgPackage>& entry) {
  if (ServerMain* s = Instance()) s->game->ReleaseByLua(entry);
}

void ServerMain::ReleaseByLua(const std::string& messageType, const RepCallback& callback) {
  ServerMain* s = Instance();
  const google::protobuf::Descriptor* type = PbRegistry::FindByFullName(messageType);
  if (s != nullptr && type != nullptr) s->game->ReleaseByLua(type, callback);
}

void ServerMain::SendPing(std::shared_ptr<google::protobuf::Message> pingReq) {
  // No reply handler: it could never run and would pile up until a reset.
  if (ServerMain* s = Instance())
    s->game->Send(std::move(pingReq), "gamepb.PingRep", RepCallback());
}

void ServerMain::RegistPing(RepCallback callback) {
  ServerMain* s = Instance();
  if (s != nullptr && !s->game->PingCallback) s->game->PingCallback = std::move(callback);
}

// --- leaving the game ---

void ServerMain::BackToLogin() {
  Fun::OutputLog(3, "ServerMain BackToLogin");
  // Closing first means that ClientBlock is already set when NetHelper starts the return.
  CloseNet();
  NetHelper::Instance().BackToLogin();
}

void ServerMain::BackToLoginAndAutoLogin(std::function<void()> callback) {
  Fun::OutputLog(3, "ServerMain BackToLoginAndAutoLogin  ");
  CloseNet();
  NetHelper::Instance().BackToLoginAndAutoLogin(std::move(callback));
}

void ServerMain::BackToLoginBySdkLogined(std::function<void()> callback) {
  Fun::OutputLog(3, "ServerMain BackToLoginBySdkLogined  ");
  CloseNet();
  NetHelper::Instance().BackToLoginAndAutoLogin(std::move(callback));
}

void ServerMain::KickyBackToLogin(std::function<void()> callback) {
  // Kept as specified: a second kick while one runs is dropped, callback
  // and all.
  if (startKick) return;
  ServerMain* s = Instance();
  CoroutineMgr* cor = CoroutineMgr::Instance();
  if (s == nullptr || cor == nullptr) return;
  // Stored before the routine starts, so the callback is in place by the time the state change
  // leads to the login panel.
  OnBackToLoginFinish = std::move(callback);
  cor->StarCor(kServerMainKickKey, s->ReadyBackToLogin(), true);
}

// Lets a frame pass, raises CONNECT_STOP, and keeps startKick set for another half second. A kick
// that arrives in that time is dropped by KickyBackToLogin.
Platform::Engine::Routine ServerMain::ReadyBackToLogin() {
  startKick = true;
  co_await Platform::Engine::NextFrame{};
  SendNetStateChanged(NetStateEnum::CONNECT_STOP);
  co_await Platform::Engine::WaitSeconds(0.5f);
  if (CoroutineMgr* cor = CoroutineMgr::Instance()) cor->StopKeyCor(kServerMainKickKey);
  startKick = false;
}

void ServerMain::DoEnterGameError(int32_t errorCode) {
  // Both branches give a string by value, and the const reference keeps that temporary alive to
  // the end of the function. A number outside the enum logs an empty name but still reaches
  // NetHelper unchanged.
  const std::string& name = gamepb::ErrorCode_IsValid(errorCode)
                                ? gamepb::ErrorCode_Name(static_cast<gamepb::ErrorCode>(errorCode))
                                : std::string();
  Fun::OutputLog(3, "ServerMain DoEnterGameError ", name);
  NetHelper::Instance().DoEnterGameError(errorCode);
}

void ServerMain::Pause() {
  ServerMain* s = Instance();
  Platform::Engine::Runtime* rt = Platform::Engine::Runtime::Current();
  if (s != nullptr && s->IsConnected() && rt != nullptr) {
    // The time doubles as the mark for Resume. Pausing at 12.5 s with a connection stores 12.5,
    // and Resume then starts a reconnect; pausing without a connection stores 0, and Resume
    // returns at once.
    startPauseMS = rt->Time();
    CloseNet();
    ClientBlock = true;
  } else {
    startPauseMS = 0;
  }
}

void ServerMain::Resume() {
  if (startPauseMS <= 0) return;
  // The gate has to be open before CONNECT_LOST goes out, because NetHelper receives that state
  // and ClientBlock is its gate.
  ClientBlock = false;
  NetHelper::Instance().ToSuccess();
  SendNetStateChanged(NetStateEnum::CONNECT_LOST);
  startPauseMS = 0;
}

void ServerMain::Quit() {
  // Leaves ClientBlock set, so the close is not taken for a loss.
  CloseNet();
}

std::shared_ptr<INetPort> ServerMain::MakeNetPort() {
  return std::make_shared<ServerMainNetPort>();
}
