#pragma once

// The world of the chat core's tests: the network tests' world (a running
// engine with the keyed routines, the connection facade and the
// dispatcher, frames of 1/32 s, bounded waits) connected to its real
// loopback game server, with a fresh temp folder as the persistent data
// path.
//
// Requests are answered by scripted functions (Answer), which run on the
// server's reader thread and so must only read what the test set up
// before. Events are delivered on the test thread (Events), the chat
// thread is not started here. Puts the class-wide state back when it ends.

#include <gtest/gtest.h>
#include <google/protobuf/message.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "game_utils/time_helper.h"
#include "im/core/chat_client_hooks.h"
#include "im/core/constant_string.h"
#include "im/core/file_tools.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/message_ctrl.h"
#include "im/core/message_manager.h"
#include "im/core/system_message.h"
#include "im/core/uuid.h"
#include "im/store/data_base.h"
#include "im/store/db_manager.h"
#include "im/standalone/im_debug.h"
#include "im/standalone/im_net_http.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/screen.h"

class ChatTestWorld {
 public:
  using MessagePtr = std::shared_ptr<google::protobuf::Message>;
  using Replies = std::vector<MessagePtr>;

  // Resets run by the world before and after it, in order; a test suite
  // adds its own (a controller's cache) before making the world.
  static std::vector<std::function<void()>>& ExtraResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
  }

  // `connect` false leaves the game connection down (sends are dropped).
  explicit ChatTestWorld(bool connect = true) {
    if (connect) {
      EXPECT_TRUE(Connect()) << "the loopback game server took no connection";
    }
  }
  ~ChatTestWorld() { IMEventManager::GetInstance().RegistIMEvent(nullptr); }
  ChatTestWorld(const ChatTestWorld&) = delete;
  ChatTestWorld& operator=(const ChatTestWorld&) = delete;

  bool Connect() { return net.Connect(); }
  // Steps frames until `done` holds; false after about 5 s of waiting.
  bool StepUntil(const std::function<bool()>& done) { return net.StepUntil(done); }
  void Step(int frames) { net.Step(frames); }

  // Answers every request of TReq with the messages `fn` returns for it,
  // written back in order (none is fine). Runs on the server's thread.
  template <class TReq>
  void Answer(std::function<Replies(const TReq&)> fn) {
    loopback.OnRequestFn(NetTesting::LoopbackGameServer::IdOf(TReq()),
                         [this, fn = std::move(fn)](const NetTesting::LoopbackGameServer::Frame& frame) {
                           TReq request;
                           request.ParseFromString(frame.body);
                           std::vector<std::string> frames;
                           for (const MessagePtr& reply : fn(request))
                             if (reply != nullptr)
                               frames.push_back(NetTesting::LoopbackGameServer::EncodeFrame(
                                   NetTesting::LoopbackGameServer::IdOf(*reply), reply->SerializeAsString()));
                           written += frames.size();
                           return frames;
                         });
  }
  // Answers every TReq with one copy of `reply`.
  template <class TReq, class TRep>
  void AnswerWith(const TRep& reply) {
    Answer<TReq>([reply](const TReq&) { return Replies{std::make_shared<TRep>(reply)}; });
  }

  // Writes `message` to the client as a push.
  bool Push(const google::protobuf::Message& message) {
    if (!loopback.Push(message)) return false;
    ++written;
    return true;
  }
  // Pushes and steps until the chat bridge has dispatched it.
  bool PushAndDispatch(const google::protobuf::Message& message) { return Push(message) && Settle(); }
  // Steps until the chat bridge has dispatched every answer and push
  // written so far.
  bool Settle() {
    return StepUntil([&] { return server->IM().DispatchedCount() >= written.load(); });
  }

  // The requests of TReq the server has received, in order.
  template <class TReq>
  std::vector<TReq> Requests() const {
    std::vector<TReq> out;
    const std::string type = TReq::descriptor()->full_name();
    for (const auto& frame : loopback.Received())
      if (frame.type == type) {
        TReq request;
        request.ParseFromString(frame.body);
        out.push_back(std::move(request));
      }
    return out;
  }
  // The full names of every frame received, in order.
  std::vector<std::string> RequestTypes() const {
    std::vector<std::string> out;
    for (const auto& frame : loopback.Received()) out.push_back(frame.type);
    return out;
  }
  // Until `count` requests of TReq have arrived, stepping frames meanwhile.
  template <class TReq>
  bool WaitRequests(size_t count) {
    return StepUntil([&] { return Requests<TReq>().size() >= count; });
  }
  // Until `count` requests of TReq have arrived and their answers (if
  // any) have been dispatched.
  template <class TReq>
  bool Roundtrip(size_t count = 1) {
    return WaitRequests<TReq>(count) && Settle();
  }

  // Opens the store of chat user `imUserId` in the temp folder, without
  // a login.
  CommonLang::Ref<DBManager> OpenStore(int64_t imUserId) {
    FileTools::InitlizedUserFilePath(imUserId);
    CommonLang::Ref<DBManager> db = DBManager::GetInstance();
    db->CreateDB();
    EXPECT_TRUE(db->Connecting());
    return db;
  }

  // Delivers the queued chat events on this thread and returns them, in
  // order (what the chat thread would hand to the chat client).
  std::vector<CommonLang::Ref<EventBase>> Events() {
    std::vector<CommonLang::Ref<EventBase>> got;
    IMEventManager::GetInstance().RegistIMEvent([&got](const CommonLang::Ref<EventBase>& e) { got.push_back(e); });
    IMEventManager::GetInstance().Update();
    IMEventManager::GetInstance().RegistIMEvent(nullptr);
    return got;
  }
  // The event types of Events().
  std::vector<int32_t> EventTypes() {
    std::vector<int32_t> out;
    for (const auto& e : Events()) out.push_back(static_cast<int32_t>(e->eventType));
    return out;
  }

  // Answers and pushes written to the client so far.
  std::atomic<uint64_t> written{0};
  CommonLang::testing::TempDir dir;

 private:
  // The chat statics put back around the engine's life, and the data
  // path pointed at the temp folder before the engine starts.
  struct ChatStatics {
    explicit ChatStatics(const CommonLang::testing::TempDir& dir) {
      Reset();
      Platform::Engine::Application::SetPersistentDataPath(dir.Path().string());
    }
    ~ChatStatics() { Reset(); }
  } statics{dir};
  // The running engine, the connection facade and the loopback server.
  FacadeTestWorld net;

 public:
  NetTesting::LoopbackGameServer& loopback = net.loopback;
  ServerMain* const server = net.server;

 private:
  static void Reset() {
    IMSDKCenter::ResetForTests();
    ChatClientHooks::ResetForTests();
    IMUserCtrl::ResetForTests();
    MessageCtrl::ResetForTests();
    MessageManager::ResetForTests();
    ConstantString::ResetForTests();
    IMDebug::ResetForTests();
    IMNetHttp::HTTPClientHelper::ResetForTests();
    DBManager::ResetForTests();
    DataBase::ResetForTests();
    FileTools::ResetForTests();
    IMEventManager::GetInstance().ResetForTests();
    IMEntityHooks::ResetForTests();
    SystemMessage::ResetForTests();
    MessageUuid::ResetForTests();
    TimeHelper::ClearServerTime();
    for (const auto& reset : ExtraResets()) reset();
  }
};
