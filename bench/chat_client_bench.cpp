// A burst of 200 world-chat pushes (one message each) on a real store: the
// chat core's receive road alone (MessageCtrl::NotifyReceiveMessage, then
// the chat thread's delivery to a callback that keeps nothing), against the
// same road followed by the chat client's work: the hand-off to
// GameIMChat, its per-frame handling and the game bus delivering one
// "IMReceivedNewMessage" a message to a listener. Rates are on the wall
// clock: every message ends in a commit to disk, so the client's share
// should stay small (target: the client road within 1.25 times the core's).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "base/lang/object.h"
#include "bench/chat_bench_store.h"
#include "chat/client/chat_channels.h"
#include "chat/client/game_im_chat.h"
#include "frame/frame_components.h"
#include "frame/game_event_manager.h"
#include "im/core/chat_client_hooks.h"
#include "im/core/file_tools.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/message_ctrl.h"
#include "im/store/db_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "protocol/impb/chat.pb.h"

namespace {

namespace fs = std::filesystem;
using CommonLang::Ref;

constexpr int64_t kSelf = 42;
constexpr int kBurst = 200;
constexpr const char* kWorld = "app_3_country";
constexpr const char* kContent = "{\"content\":\"a message of the usual length, some forty chars\"}";

impb::IMReceiveMessageS2C Push(int64_t n) {
  impb::IMReceiveMessageS2C push;
  impb::IMMessage* m = push.add_msglist();
  m->set_messageid("world-" + std::to_string(n));
  m->set_channelid(kWorld);
  m->set_from(7);
  m->set_messagetime(1000 + 2 * n);
  m->set_messagetype(impb::ChatMessageType_Text);
  m->set_content(kContent);
  return push;
}

// The store of chat user 42 with its world channel; with `client`, an
// engine whose one object holds the game bus and a started GameIMChat
// that lists the world channel.
class BurstScope {
 public:
  explicit BurstScope(bool client) {
    ChatBench::OpenStore(ChatBench::Folder("chat-client-bench", client ? "client" : "core"), kSelf, kWorld);
    if (!client) {
      IMEventManager::GetInstance().RegistIMEvent([](const Ref<EventBase>&) {});
      return;
    }
    runtime = std::make_unique<Platform::Engine::Runtime>();
    RegisterFrameComponents(runtime->Registry());
    GameIMChat::RegisterType(runtime->Registry());
    auto object = runtime->CreateObject("Chat");
    object->AddComponent<GameEventManager>();
    chat = object->AddComponent<GameIMChat>().Get();
    runtime->Step(1.0f / 32);
    chat->IMChatChannels->LoadAllSessions();
    GameEventManager::RegistEvent("IMReceivedNewMessage", "bench",
                                  [this](const std::string&, const GameEventManager::EventArgs&) { ++delivered; });
  }
  ~BurstScope() {
    runtime.reset();
    GameIMChat::ResetForTests();
    ChatClientHooks::ResetForTests();
    ChatBench::CloseStore();
  }

  // One burst: the pushes through the core road, the chat thread's pass
  // and, for the client, one frame of handling and one bus delivery.
  void Burst(int64_t& n) {
    for (int i = 0; i < kBurst; ++i) MessageCtrl::NotifyReceiveMessage(Push(n++));
    IMEventManager::GetInstance().Update();
    if (chat == nullptr) return;
    chat->HandleEvents();
    GameEventManager::Instance()->DispatchEvents();
  }

  std::unique_ptr<Platform::Engine::Runtime> runtime;
  GameIMChat* chat = nullptr;
  int64_t delivered = 0;
};

void Core_WorldBurst(benchmark::State& state) {
  BurstScope scope(false);
  int64_t n = 0;
  for (auto _ : state) scope.Burst(n);
  state.SetItemsProcessed(n);
}
BENCHMARK(Core_WorldBurst)->UseRealTime()->Unit(benchmark::kMillisecond);

void Client_WorldBurst(benchmark::State& state) {
  BurstScope scope(true);
  int64_t n = 0;
  for (auto _ : state) scope.Burst(n);
  state.SetItemsProcessed(n);
  if (scope.delivered != n) state.SkipWithError("a game event went missing");
}
BENCHMARK(Client_WorldBurst)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
