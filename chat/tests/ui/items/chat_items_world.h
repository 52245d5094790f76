#pragma once

// The chat rows' test world: the chat screens' world (loopback game
// server, real store, form manager, "#<id>" language texts) with rows built
// from testdata/chat/ui's cell templates. Rows load their sprites through
// a loader that names each sprite after its path (short keys map to
// "Atlas/<key>"); the game's sprite paths are "UIAtlas/Head/<key>". Users
// a test stores through the chat core count as loaded.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "chat/tests/ui/support/chat_ui_world.h"
#include "chat/ui/chat_ui_templates.h"
#include "chat/ui/item_chat_channel.h"
#include "chat/ui/item_chat_friend.h"
#include "chat/ui/item_chat_msg.h"
#include "frame/ports/ui_asset_loader_port.h"
#include "game_utils/ports/sprite_path_port.h"
#include "im/core/im_user_ctrl.h"
#include "platform/assets/asset.h"
#include "platform/engine/scroll_rect.h"
#include "resources/ui_asset_loader_adapter.h"
#include "ui/widgets/ui_event_trigger.h"

class ChatItemsNamingLoader final : public UIAssetLoaderPort {
 public:
  GameObject LoadGameObjectSync(std::string_view) override { return {}; }
  GameObject LoadGameObjectSync(std::string_view, const Parent&) override { return {}; }
  void LoadGameObjectASync(std::string_view, GameObjectCallback) override {}
  void LoadGameObjectASync(std::string_view, const Parent&, GameObjectCallback) override {}
  void DestroyGameObject(const GameObject& object, GameUtils::DespawnType) override {
    if (object) Platform::Engine::Runtime::Current()->Destroy(object.Get());
  }
  SpritePtr LoadSpritSync(std::string_view path) override {
    if (path.empty()) return nullptr;
    return std::make_shared<Platform::Assets::Sprite>(std::string(path),
                                                      std::make_shared<Platform::Assets::Texture>("t", 1, 1));
  }
  void LoadSpriteAsync(std::string_view, SpriteCallback) override {}
  SpritePtr LoadSpriteLocalPath(std::string_view) override { return nullptr; }
  std::optional<SpriteArray> LoadAtlasSprites(std::string_view) override { return std::nullopt; }
  void Destroy() override {}
  std::string GetSpritePath(const std::string& key) override { return "Atlas/" + key; }
  std::shared_ptr<::AssetLoader> GetAssetLoader() override { return nullptr; }
};

class ChatItemsWorld : public ChatUiWorld {
 protected:
  using PointerEvent = Platform::Engine::PointerEvent;
  using Kind = Platform::Engine::PointerEventKind;
  static constexpr int32_t kLeftDistance = 40;
  static constexpr int64_t kOther = 99;
  static constexpr int64_t kTarget = 98;

  ChatItemsWorld() {
    ConfigMain::constant->ChatLeftSlideDistance = kLeftDistance;
    SpritePathPort::SetHandlerGetSpritePath([](const std::string& key) { return "UIAtlas/Head/" + key; });
  }
  ~ChatItemsWorld() override {
    Item_ChatMsg::HandlerViewMessage = nullptr;
    ConfigTools::SetHonourConfigParam = nullptr;
    ConfigTools::ShowPlayerInfoUI = nullptr;
    SpritePathPort::SetHandlerGetSpritePath(nullptr);
  }

  // Builds the cell template `name` as a root and runs its first frame.
  template <class T>
  T* BuildRow(const std::string& name) {
    UIAssetLoaderPort::SetFactory([] { return std::make_unique<ChatItemsNamingLoader>(); });
    Platform::Engine::Handle<Platform::Engine::SceneObject> made = Platform::Engine::BuildObject(
        *Platform::Engine::Runtime::Current(),
        Platform::Engine::ParseObjectTemplate(ComposeChatTemplate(ChatUiWorldDetail::TemplatesFolder(), name)));
    InstallUIAssetLoaderAdapter();
    Step();
    return made->GetComponent<T>().Get();
  }

  // A 200 x 300 scroll view over 200 x 900 content at its top.
  Platform::Engine::ScrollRect* MakeScrollView() {
    Platform::Engine::Runtime& runtime = *Platform::Engine::Runtime::Current();
    auto view = runtime.CreateUIObject("List");
    auto content = runtime.CreateUIObject("Content", &view->GetTransform());
    dynamic_cast<Platform::Engine::RectTransform&>(view->GetTransform()).SetSizeDelta({200, 300});
    auto& rect = dynamic_cast<Platform::Engine::RectTransform&>(content->GetTransform());
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({200, 900});
    auto scroll = view->AddComponent<Platform::Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetContent(&rect);
    return scroll.Get();
  }

  // A chat user with a profile, stored in the chat core (so: loaded).
  static CommonLang::Ref<IMUserEntity> StoredUser(int64_t imUserId, const std::string& profileJson) {
    auto user = CommonLang::New<IMUserEntity>();
    user->IMUserID = imUserId;
    user->GameUserID = imUserId + 1000;
    user->GameUserInfo = profileJson;
    IMUserCtrl::SaveOrUpdateUser(user);
    return user;
  }

  static CommonLang::Ref<Message> TextFrom(int64_t from, const char* text) {
    CommonLang::Ref<Message> m = TextMessage("c1", "m1", text);
    m->fromUid = from;
    return m;
  }
  static CommonLang::Ref<Message> SystemFrom(int64_t from, int32_t wordType, int64_t target = 0) {
    auto m = CommonLang::New<Message>();
    m->messageId = "s1";
    m->channelId = "c1";
    m->fromUid = from;
    m->targetUid = target;
    m->messageType = Message::TYPE_SYSTEM;
    m->systemWordType = wordType;
    m->messageTime = 1700000000000;
    return m;
  }

  // Language texts "#<id>", with "{n}" placeholders for the ids in `formats`.
  static void LanguageWithFormats(std::map<int32_t, std::string> formats) {
    ConfigTools::GetLanguageValue = [formats = std::move(formats)](int32_t id) {
      const auto found = formats.find(id);
      return CommonLang::Str("#" + std::to_string(id) + (found != formats.end() ? found->second : ""));
    };
  }

  // Sends one pointer event to the object of `component`.
  template <class T>
  static void Send(const T* component, Kind kind, float x = 0, float y = 0) {
    ASSERT_NE(component, nullptr);
    PointerEvent e(kind, {x, y}, -1);
    e.dragging = kind == Kind::Drag || kind == Kind::BeginDrag;
    Platform::Engine::SendPointerEvent(component->GetSceneObject(), e);
  }

  // The chat window with the Private tab on, one private channel listed
  // (an empty list would show its placeholder instead) and the channel
  // list hidden.
  UI_Chat* OpenPrivateTab() {
    ListChannels({Channel("friend_a", 3, {kSelf, kOther})});
    UI_Chat* window = OpenChat();
    if (window == nullptr) return nullptr;
    Click("Container/Bottom/Private");
    Settle();
    if (window->ChannelPanelShowStatus) {
      window->RefreshChannelPanelShow(false);
      StepSeconds(1);
    }
    return window;
  }

  static float XOf(const Platform::Engine::RectTransform* rect) { return rect->GetAnchoredPosition().x; }
};
