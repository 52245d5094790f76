#include "chat/ui/panel_chat_channel.h"

#include "platform/engine/component_registry.h"
#include "chat/ui/panel_chat_friend.h"

Panel_ChatChannel::Panel_ChatChannel() : channelList(std::make_shared<std::vector<ChannelRef>>()) {}
Panel_ChatChannel::~Panel_ChatChannel() = default;

void Panel_ChatChannel::ReStart(UI_Chat*, Action) {}
void Panel_ChatChannel::RefreshView() {}
void Panel_ChatChannel::OnRefreshChannelList() {}
void Panel_ChatChannel::OnReceiveMessage(const DBEntityList<Message>&) {}
void Panel_ChatChannel::OnRefreshMessageList(int32_t) {}
void Panel_ChatChannel::ItemClickAction(const Str&) {}
void Panel_ChatChannel::ItemToggleAction(bool, const Str&) {}
void Panel_ChatChannel::ItemTopAction(bool, const Str&) {}
void Panel_ChatChannel::ItemDeleteAction(const Str&) {}
void Panel_ChatChannel::ReloadData(bool) {}
void Panel_ChatChannel::UpdateChannelItem(Item_ChatChannel*, const ChannelRef*, Platform::Scroller::ScrollerCellView*) {}
void Panel_ChatChannel::OnCreate() { UIBase::OnCreate(); }
void Panel_ChatChannel::ClearScriptHooks() {}

void RegisterChatPanelsComponents(Platform::Engine::ComponentRegistry&) {}
