// The message panel rebuilt for a channel of 2,000 stored messages (the
// store read, the sort, the adapter and the recycling list reloaded at its
// end with every item measured through the size hook), against the bare
// store read of those rows, in the same binary. Target: the rebuild within
// 2 times the read (the ratio of the two Store/Panel times).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "bench/chat_bench_store.h"
#include "chat/client/chat_channels.h"
#include "chat/client/game_im_chat.h"
#include "chat/client/open_channel.h"
#include "chat/ui/chat_ui_registration.h"
#include "chat/ui/chat_ui_templates.h"
#include "chat/ui/panel_chat_message.h"
#include "config/lang_text.h"
#include "frame/frame_components.h"
#include "frame/game_event_manager.h"
#include "game_utils/c_vector.h"
#include "im/core/chat_client_hooks.h"
#include "im/core/file_tools.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/scroller/scroller.h"
#include "tolvane_paths.h"
#include "ui/ui_lua_types.h"

namespace {

namespace fs = std::filesystem;
using CommonLang::New;
using CommonLang::Ref;

constexpr int64_t kSelf = 42;
constexpr int kMessages = 2000;
constexpr const char* kWorld = "app_3_country";

// The store of chat user 42 with a world channel of kMessages messages,
// and an engine with a started GameIMChat that has the channel open and
// the message panel built from its template.
class PanelScope {
 public:
  PanelScope() : folder(ChatBench::Folder("chat-panel-bench", "panel")) {
    ChatBench::OpenStore(folder, kSelf, kWorld);
    auto list = New<CommonLang::List<Ref<Message>>>();
    for (int i = 0; i < kMessages; ++i) {
      auto m = New<Message>();
      m->messageId = "world-" + std::to_string(i);
      m->channelId = kWorld;
      m->fromUid = 7 + i % 5;
      m->messageTime = 1000 + 2 * static_cast<int64_t>(i);
      m->messageType = Message::TYPE_TEXT;
      m->status = Message::STATUS_SUCCESS;
      m->content = "{\"content\":\"a message of the usual length, some forty chars\"}";
      list->Add(m);
    }
    DBManager::GetInstance()->SaveMoreMessage(list);

    runtime = std::make_unique<Platform::Engine::Runtime>();
    auto& registry = runtime->Registry();
    RegisterFrameComponents(registry);
    registry.RegisterOnce<LangText>();
    RegisterUiComponents(registry);
    RegisterChatUiComponents(registry);
    GameIMChat::RegisterType(registry);
    auto object = runtime->CreateObject("Chat");
    object->AddComponent<GameEventManager>();
    GameIMChat* chat = object->AddComponent<GameIMChat>().Get();
    runtime->Step(1.0f / 32);
    chat->IMChatChannels->LoadAllSessions();
    OpenChannel& open = *chat->IMChatChannels->openedChannel;
    open.channel = chat->IMChatChannels->GetIMChannelEntity(kWorld);
    open.channelId = kWorld;

    Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = [](const Ref<Message>& m, Panel_ChatMessage*) {
      return New<CVector2>(1000.0f, 100.0f + static_cast<float>(m->content.size() % 7));
    };
    const std::string json =
        ComposeChatTemplate(fs::path(TOLVANE_TESTDATA) / "chat/ui", "Panel_ChatMessage");
    auto built = Platform::Engine::BuildObject(*runtime, Platform::Engine::ParseObjectTemplate(json));
    panel = built->GetComponent<Panel_ChatMessage>().Get();
    runtime->Step(1.0f / 32);
  }
  ~PanelScope() {
    Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = nullptr;
    runtime.reset();
    GameIMChat::ResetForTests();
    ChatClientHooks::ResetForTests();
    ChatBench::CloseStore();
    std::error_code ignored;
    fs::remove_all(folder.parent_path(), ignored);
  }

  fs::path folder;
  std::unique_ptr<Platform::Engine::Runtime> runtime;
  Panel_ChatMessage* panel = nullptr;
};

void Store_ReadChannel(benchmark::State& state) {
  PanelScope scope;
  for (auto _ : state) {
    DBEntityList<Message> rows = DBManager::GetInstance()->getSessionAllChatMessage(kWorld);
    if (!rows || rows->Count() != kMessages) state.SkipWithError("the channel's rows went missing");
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(Store_ReadChannel)->Unit(benchmark::kMillisecond);

void Panel_RebuildChannel(benchmark::State& state) {
  PanelScope scope;
  for (auto _ : state) {
    scope.panel->keepValue = 0;  // as a channel selection leaves it
    scope.panel->OnRefreshMessageList(0);
    if (scope.panel->msgList->size() != static_cast<size_t>(kMessages))
      state.SkipWithError("the panel lost messages");
  }
  Platform::Scroller::Scroller* list = scope.panel->MessageScroller();
  if (list == nullptr || list->NumberOfCells() != kMessages) state.SkipWithError("the list is not filled");
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(Panel_RebuildChannel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
