#include "chat/client/game_im_chat.h"

#include "im/core/im_event_manager.h"
#include "im/core/im_user_entity.h"

GameIMChat::GameIMChat() = default;
GameIMChat::~GameIMChat() = default;

void GameIMChat::RegisterType(Platform::Engine::ComponentRegistry&) {}
void GameIMChat::ResetForTests() { instance = nullptr; }
GameIMChat::Str GameIMChat::GAME_IM_APPKEY() { return {}; }
GameIMChat::Str GameIMChat::FRIEND_KEY() { return {}; }
CommonLang::Ref<IMUserEntity> GameIMChat::IMUser() const { return nullptr; }
DBEntityList<IMUserEntity> GameIMChat::GetAitMemberList(const Str&) { return nullptr; }
void GameIMChat::LoginIMServer(Action) {}
void GameIMChat::PushIMEvent(const CommonLang::Ref<EventBase>&) {}
void GameIMChat::HandleEvents() {}
size_t GameIMChat::PendingEventCount() const { return 0; }
void GameIMChat::HandleEvent(const CommonLang::Ref<EventBase>&) {}
void GameIMChat::Awake() {}
void GameIMChat::Start() {}
void GameIMChat::Update() {}
void GameIMChat::OnDestroy() {}
