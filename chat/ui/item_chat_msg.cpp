/*
 * Draws one chat row as a text message or a system line and handles taps and drags on it.
 * RefreshItem stores the message and its surroundings, then hands the row to HandlerViewMessage;
 * RefreshTextMsg and RefreshSystemMsg do the drawing. A text row shows its text at once and gets
 * the sender's header from a loaded user or from a later reply, which the mAlive token ties to the
 * current message. Drags on the head or the bubble share one set of flags that decide between
 * opening or closing the channel panel and scrolling the list, and that keep a swipe from counting
 * as a tap.
 */
#include "chat/ui/item_chat_msg.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/list.h"
#include "base/pools/list_object_pool.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "chat/ui/chat_items_support.h"
#include "config/config_enums.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/im_game_user_info.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/core/text_body.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"
#include "ui/widgets/ui_event_trigger.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
namespace Support = ChatItemsSupport;

// Own rows hang from the top right corner, Other rows from the top left; System centres the bubble
// and has neither head nor name.
enum class MsgLayout { Own, Other, System };

// Pivot and both anchors take the same point, so the position is the offset between that point on
// the parent and on the rect. With {1, 1} and {-35, -23}, the rect's top right corner lies 35 left
// of and 23 below the parent's.
void ChatMsgPlace(RectTransform* rect, Vector2 point, Vector2 position) {
  if (rect == nullptr) return;
  rect->SetPivot(point);
  rect->SetAnchorMin(point);
  rect->SetAnchorMax(point);
  rect->SetAnchoredPosition(position);
}

void ChatMsgSetSprite(Platform::Engine::Image* image, const UIBase::SpritePtr& sprite) {
  if (image != nullptr) image->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
}

// The text of a language id filled with `args`; null when the text is not
// a format the arguments fit, so a bad table row leaves the label alone.
CommonLang::Str ChatMsgFormat(int32_t id, std::vector<CommonLang::Dyn> args) {
  // Table text and arguments meet only at run time, so a mismatch shows up as an exception and
  // becomes a null string, which callers test before setting a label.
  try {
    return FormatTools::FormatStringMore(Support::Lang(id), args);
  } catch (const std::exception&) {
    return {};
  }
}

// 0 means that no own user is known; IsOwnMessage relies on that value.
int64_t ChatMsgSelfId() {
  GameIMChat* chat = GameIMChat::Instance();
  if (chat == nullptr) return 0;
  const CommonLang::Ref<IMUserEntity> user = chat->IMUser();
  return user != nullptr ? user->IMUserID : 0;
}

// The pointer is borrowed from the chat client, which keeps ownership; it is null while the client
// or its user store is missing.
ChatUsers* ChatMsgUsers() {
  GameIMChat* chat = GameIMChat::Instance();
  return chat != nullptr ? chat->IMChatUsers.get() : nullptr;
}

// The escaped name of a loaded chat user; null when not loaded (its fetch
// is queued) or without a readable profile.
CommonLang::Str ChatMsgUserName(int64_t imUserId) {
  ChatUsers* users = ChatMsgUsers();
  if (users == nullptr) return {};
  const CommonLang::Ref<IMUserEntity> user = users->GetIMUser(imUserId, true);
  if (user == nullptr) return {};
  const CommonLang::Str name = user->UserName();
  if (name.IsNull()) return {};
  return Support::EscapeName(name.view());
}

// Only System touches the head's visibility, by hiding it. A row reused for text therefore depends
// on RefreshTextMsg to show the head again. The bubble of an Other row sits 17 lower than an own
// one, at -60 instead of -43, and only Other rows show a name.
void ChatMsgApplyLayout(Item_ChatMsg& item, MsgLayout layout) {
  RectTransform* head = item.HeadIconRect.Get();
  RectTransform* bubble = item.BubbleRect.Get();
  switch (layout) {
    case MsgLayout::Own:
      ChatMsgPlace(head, {1, 1}, {-35, -23});
      Support::SetActive(item.NameTrans.Get(), false);
      Support::SetActive(item.NameText.Get(), false);
      ChatMsgPlace(bubble, {1, 1}, {-148, -43});
      break;
    case MsgLayout::Other:
      ChatMsgPlace(head, {0, 1}, {35, -23});
      Support::SetActive(item.NameTrans.Get(), true);
      Support::SetActive(item.NameText.Get(), true);
      ChatMsgPlace(bubble, {0, 1}, {148, -60});
      break;
    case MsgLayout::System:
      Support::SetActive(head, false);
      Support::SetActive(item.NameTrans.Get(), false);
      Support::SetActive(item.NameText.Get(), false);
      ChatMsgPlace(bubble, {0.5f, 0.5f}, {0, 0});
      break;
  }
}

}  // namespace

// Clamps the measured text width to the bubble's limits; both limits are themselves allowed
// results.
float Item_ChatMsg::BubbleWidthFor(float msgWidth) {
  if (msgWidth >= kMaxBubbleWidth) return kMaxBubbleWidth;
  if (msgWidth <= kMinBubbleWidth) return kMinBubbleWidth;
  return msgWidth;
}

// The cut depends on whose message it is, so the caller must settle ownership first. Only a lower
// limit applies: long texts may grow the bubble freely.
float Item_ChatMsg::BubbleHeightFor(float msgHeight, bool ownMessage) {
  const float height = msgHeight - (ownMessage ? kOwnHeightCut : kOtherHeightCut);
  return height < kMinBubbleHeight ? kMinBubbleHeight : height;
}

void Item_ChatMsg::OnCreate() {
  UIBase::OnCreate();
  const ConstantConfig* constant = ConfigMain::constant.get();
  // Read once at creation. Without the config the distance is 0, and then any sideways movement at
  // all counts as a swipe.
  DragDistance = constant != nullptr ? constant->ChatMainSlideDistance : 0;
  EnsureParts();
}

void Item_ChatMsg::Start() { EnsureParts(); }

void Item_ChatMsg::EnsureParts() {
  if (mPartsFound || IsDestroyed()) return;
  const Platform::Engine::Transform& root = GetTransform();
  // A template builds its children after the root's components, so the
  // parts may only be there from the first refresh or frame on.
  if (root.ChildCount() == 0) return;
  // The gestures need the trigger handles found here. The flag is set last and stops a second
  // pass, which would copy the head icon's material again.
  FindParts();
  AttachGestures();
  mPartsFound = true;
}

void Item_ChatMsg::FindParts() {
  using Support::FindAt;
  using Support::FindPath;
  using namespace Platform::Engine;
  const Transform& root = GetTransform();
  HeadIconRect = FindAt<RectTransform>(root, "HeadIcon");
  HeadIconImg = FindAt<Image>(root, "HeadIcon/Container/IconImg");
  HeadFrameImg = FindAt<Image>(root, "HeadIcon/FrameImg");
  if (Transform* head = FindPath(root, "HeadIcon")) HeadIconEventTrigger = UIEventTrigger::Get(&head->GetSceneObject());
  if (Transform* name = FindPath(root, "Name")) NameTrans = HandleOf(name);
  NameText = FindAt<LangText>(root, "Name/Text");
  HonourIconImg_1 = FindAt<Image>(root, "Name/Honour/IconImg_1");
  HonourIconImg_2 = FindAt<Image>(root, "Name/Honour/IconImg_2");
  HonourIconImg_3 = FindAt<Image>(root, "Name/Honour/IconImg_3");
  HonourLevelText_1 = FindAt<LangText>(root, "Name/Honour/IconImg_1/LevelText");
  HonourLevelText_2 = FindAt<LangText>(root, "Name/Honour/IconImg_2/LevelText");
  HonourLevelText_3 = FindAt<LangText>(root, "Name/Honour/IconImg_3/LevelText");
  BubbleRect = FindAt<RectTransform>(root, "Container");
  BubbleLayoutElement = FindAt<LayoutElement>(root, "Container");
  TextMsgBubbleImg = FindAt<Image>(root, "Container/BubbleImg");
  if (Transform* bubble = FindPath(root, "Container/BubbleImg"))
    BubbleEventTrigger = UIEventTrigger::Get(&bubble->GetSceneObject());
  TextMsgBubbleCatPendantImg = FindAt<Image>(root, "Container/BubbleImg/CatPendant");
  // The label is searched below its container, so a missing container leaves both handles empty
  // and later refreshes skip them.
  if (Transform* text = FindPath(root, "Container/TextMsg")) {
    Trans_TextMsg = HandleOf(text);
    TextMsgText = FindAt<LangText>(*text, "Text");
  }
  if (Transform* system = FindPath(root, "Container/SystemMsg")) {
    Trans_SystemMsg = HandleOf(system);
    SystemMsgText = FindAt<LangText>(*system, "Text");
  }
  if (Transform* custom = FindPath(root, "Container/CustomMsg")) {
    Trans_CustomMsg = HandleOf(custom);
    Img_CustomIcon = FindAt<Image>(*custom, "Bg/Icon");
    RectTrans_CustomIcon = FindAt<RectTransform>(*custom, "Bg/Icon");
    CustomTitleText = FindAt<LangText>(*custom, "TitleText");
    CustomMsgText = FindAt<LangText>(*custom, "Text");
  }
  // Copies of one template share its material; the mask centre is per row.
  if (Image* icon = HeadIconImg.Get(); icon != nullptr && icon->HasOwnMaterial())
    icon->SetMaterial(std::make_shared<Material>(*icon->GetMaterial()));
}

// The lambdas hold a handle instead of the row, so an event that arrives after its destruction
// does nothing. Head and bubble share the begin and move handlers but differ in what a release and
// the end of a drag do. Each press clears mSwipeEnded, so an earlier swipe does not swallow the
// next tap.
void Item_ChatMsg::AttachGestures() {
  const Handle<Item_ChatMsg> self = Platform::Engine::HandleOf(this);
  const auto run = [self](auto member) {
    return [self, member](const Platform::Engine::PointerEvent& e, Platform::Engine::SceneObject*) {
      if (Item_ChatMsg* item = self.Get()) (item->*member)(e);
    };
  };
  if (UIEventTrigger* head = HeadIconEventTrigger.Get()) {
    head->onPointerLong = [](Platform::Engine::SceneObject*) {};
    head->onPointerDown = [self](const Platform::Engine::PointerEvent&, Platform::Engine::SceneObject*) {
      if (Item_ChatMsg* item = self.Get()) item->mSwipeEnded = false;
    };
    head->onPointerUp = [self](const Platform::Engine::PointerEvent&, Platform::Engine::SceneObject*) {
      if (Item_ChatMsg* item = self.Get()) item->OnHeadIconPointerUp();
    };
    head->onBeginDrag = run(&Item_ChatMsg::OnItemBeginDrag);
    head->onDrag = run(&Item_ChatMsg::OnItemDrag);
    head->onEndDrag = run(&Item_ChatMsg::OnHeadIconEndDrag);
  }
  if (UIEventTrigger* bubble = BubbleEventTrigger.Get()) {
    bubble->onPointerDown = [self](const Platform::Engine::PointerEvent&, Platform::Engine::SceneObject*) {
      if (Item_ChatMsg* item = self.Get()) item->mSwipeEnded = false;
    };
    bubble->onPointerUp = [self](const Platform::Engine::PointerEvent&, Platform::Engine::SceneObject*) {
      if (Item_ChatMsg* item = self.Get()) item->OnBubblePointerUp();
    };
    bubble->onBeginDrag = run(&Item_ChatMsg::OnItemBeginDrag);
    bubble->onDrag = run(&Item_ChatMsg::OnItemDrag);
    bubble->onEndDrag = run(&Item_ChatMsg::OnBubbleEndDrag);
  }
}

// Replacing the token expires the weak copies held by pending profile requests, so their replies
// no longer touch this row.
void Item_ChatMsg::ClearScriptHooks() {
  ClickCallback = nullptr;
  mAlive = std::make_shared<int>(0);
}

bool Item_ChatMsg::ChannelPanelShown() const { return Support::ChannelPanelShown(Support::WindowOf(uiChatPanel)); }

// The test for 0 matters when no own user is known: a message whose fromUid is 0 would otherwise
// count as the player's own.
bool Item_ChatMsg::IsOwnMessage(const Message& msg) const {
  const int64_t self = ChatMsgSelfId();
  return self != 0 && msg.fromUid == self;
}

void Item_ChatMsg::RefreshItem(const MessageRef& msgInfo, UI_Chat* uiChat, Platform::Engine::ScrollRect* scrollRect) {
  EnsureParts();
  msgEntity = msgInfo;
  uiChatPanel = Support::HandleOfWindow(uiChat);
  _parentScrollRect = Platform::Engine::HandleOf(scrollRect);
  // With 0 here a tap on the head is ignored until the new sender's profile has been filled in, so
  // it cannot open the previous sender.
  fromGameUserID = 0;
  // A recycled row must not take an answer meant for its previous message.
  mAlive = std::make_shared<int>(0);
  // Runs last so that the handler gets a row whose parts, message, window and token already belong
  // to this refresh.
  if (HandlerViewMessage) HandlerViewMessage(msgInfo, this);
}

void Item_ChatMsg::RefreshTextMsg(const MessageRef& msgInfo, float msgWidth, float msgHeight) {
  EnsureParts();
  if (msgInfo == nullptr) return;
  if (Platform::Engine::LayoutElement* layout = BubbleLayoutElement.Get())
    layout->SetPreferredWidth(BubbleWidthFor(msgWidth));
  Support::SetActive(Trans_TextMsg.Get(), true);
  Support::SetActive(Trans_SystemMsg.Get(), false);
  Support::SetActive(HeadIconRect.Get(), true);

  // Starts empty, not null, so a message without a readable text body clears the label instead of
  // keeping the text of the row's previous message.
  CommonLang::Str text = CommonLang::Str::Empty();
  if (auto body = std::dynamic_pointer_cast<TextBody>(msgInfo->getBody()); body != nullptr && !body->content.IsNull())
    text = body->content;
  if (LangText* label = TextMsgText.Get()) label->SetText(text);

  // Ownership decides the layout, the margins, the mirroring and the height cut, which is why the
  // height is set only after this while the width could be set before.
  const bool own = IsOwnMessage(*msgInfo);
  ChatMsgApplyLayout(*this, own ? MsgLayout::Own : MsgLayout::Other);
  // The first and third margins trade places along with the mirrored bubble: 30 and 34 for own
  // messages, 34 and 30 for others.
  if (LangText* label = TextMsgText.Get()) {
    if (own)
      label->SetMargin(30, 22, 34, 20);
    else
      label->SetMargin(34, 22, 30, 20);
  }
  // Only the bubble image is mirrored. The text sits beside it under the container, so it stays
  // readable.
  if (Platform::Engine::Image* bubble = TextMsgBubbleImg.Get())
    bubble->GetTransform().SetLocalScale(own ? Vector3{-1, 1, 1} : Vector3{1, 1, 1});
  if (Platform::Engine::LayoutElement* layout = BubbleLayoutElement.Get())
    layout->SetPreferredHeight(BubbleHeightFor(msgHeight, own));
  if (Platform::Engine::Image* bubble = TextMsgBubbleImg.Get()) {
    // The default goes in before the sender is looked up, because RefreshSenderHeader may replace
    // it with the sender's own bubble. In the other order it would overwrite that one.
    ChatMsgSetSprite(bubble, LoadSprite(kDefaultBubbleSprite));
    bubble->GetSceneObject().SetActive(true);
  }

  const int64_t fromUid = msgInfo->fromUid;
  ChatUsers* users = ChatMsgUsers();
  if (users == nullptr) return;
  // Captures the bare row pointer, so it may run only while the row is known to exist: directly
  // below, or in the reply after the handle check.
  const auto fill = [this](const CommonLang::Ref<IMUserEntity>& user) {
    fromGameUserID = user->GameUserID;
    RefreshSenderHeader(IMGameUserInfo::Create(user->GameUserInfo), user->IMUserID);
  };
  if (const CommonLang::Ref<IMUserEntity> user = users->GetIMUser(fromUid, false)) {
    fill(user);
    return;
  }
  const Handle<Item_ChatMsg> self = Platform::Engine::HandleOf(this);
  // A handle alone is not enough: a recycled row still exists but shows another message.
  // RefreshItem replaces mAlive, which expires this weak copy.
  const std::weak_ptr<int> alive = mAlive;
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  ids->Add(fromUid);
  users->GetIMUsers(ids, [self, alive, fromUid, fill](const DBEntityList<IMUserEntity>& list) {
    Item_ChatMsg* item = self.Get();
    // Covers a destroyed row, a row refreshed since the request, and a reply without a list. The
    // handle comes first because fill uses the row.
    if (item == nullptr || alive.expired() || list == nullptr) return;
    for (int32_t i = 0; i < list->Count(); ++i) {
      const CommonLang::Ref<IMUserEntity>& user = (*list)[i];
      // The list is searched by id and may hold null entries; without a match the header stays as
      // it is.
      if (user != nullptr && user->IMUserID == fromUid) {
        fill(user);
        return;
      }
    }
  });
}

void Item_ChatMsg::RefreshSenderHeader(const CommonLang::Ref<IMGameUserInfo>& info, int64_t imUserId) {
  if (info == nullptr) return;
  if (!info->UserHeadIcon.IsNullOrEmpty()) {
    std::string path;
    // A key without a valid path must not stop the name, bubble and honours below from being
    // filled.
    try {
      path = Fun::GetSpritePath(info->UserHeadIcon.str());
    } catch (const std::exception&) {
      path.clear();
    }
    ChatMsgSetSprite(HeadIconImg.Get(), LoadSprite(path));
  }
  ChatMsgSetSprite(HeadFrameImg.Get(), LoadSprite(info->UserHeadFrame.str()));

  if (LangText* name = NameText.Get()) {
    const std::string userName = Support::EscapeName(info->UserName.view());
    // Members of a union get its nick and their name joined by a language text. If that text does
    // not fit the arguments, the result is null and the label is left alone.
    if (info->UnionID != 0) {
      const CommonLang::Str text =
          ChatMsgFormat(910710701, {CommonLang::Dyn(Support::EscapeName(info->UnionNick.view())), CommonLang::Dyn(userName)});
      if (!text.IsNull()) name->SetText(text);
    } else {
      name->SetText(userName);
    }
  }

  const std::string& bubbleIcon = info->UserBubbleIcon.str();
  // Two settings have a bubble of their own: 3001 adds the cat pendant and tinted text, 3002 has
  // white text and no pendant. Any other value skips this block and keeps the default that
  // RefreshTextMsg loaded.
  if (bubbleIcon == "SettingIcon_3001" || bubbleIcon == "SettingIcon_3002") {
    const bool cat = bubbleIcon == "SettingIcon_3001";
    if (LangText* text = TextMsgText.Get()) text->SetDexColor(cat ? "#505680" : "#FFFFFF");
    Support::SetActive(TextMsgBubbleCatPendantImg.Get(), cat);
    ChatMsgSetSprite(TextMsgBubbleImg.Get(), LoadSprite(bubbleIcon));
  }

  Platform::Engine::Image* icons[3] = {HonourIconImg_1.Get(), HonourIconImg_2.Get(), HonourIconImg_3.Get()};
  LangText* levels[3] = {HonourLevelText_1.Get(), HonourLevelText_2.Get(), HonourLevelText_3.Get()};
  // All three are hidden before the early return, so a reused row does not keep the honours of its
  // previous sender.
  for (Platform::Engine::Image* icon : icons) Support::SetActive(icon, false);
  if (imUserId == ChatMsgSelfId() || info->HonourList == nullptr || info->HonourList->Count() == 0) return;

  using Row = CommonLang::Ref<HonourConfigParam>;
  auto rows = CommonLang::ListObjectPool<Row>::AllocAutoRelease();
  for (int32_t i = 0; i < info->HonourList->Count(); ++i) {
    auto row = std::make_shared<HonourConfigParam>();
    ConfigTools::SetHonourConfigParam((*info->HonourList)[i], row);
    // Entries that end up without a positive ID are dropped here, before sorting, so they cannot
    // take one of the three places.
    if (row->ID > 0) rows->Add(row);
  }
  // Highest level first; equal levels by Index, then ID, both ascending.
  rows->Sort([](const Row& a, const Row& b) {
    // A negative result puts a first. Level and Index pairs 5/2, 3/1 and 5/1 come out as 5/1, 5/2,
    // 3/1. Comparing instead of subtracting avoids overflow, and the ID settles what is left, so
    // the order does not depend on the input order.
    if (a->Level != b->Level) return a->Level > b->Level ? -1 : 1;
    if (a->Index != b->Index) return a->Index < b->Index ? -1 : 1;
    return a->ID < b->ID ? -1 : (a->ID > b->ID ? 1 : 0);
  });
  // Shows at most three. With two rows the loop ends at k = 2 and the third icon stays hidden from
  // the pass above.
  for (int32_t k = 0; k < 3 && k < rows->Count(); ++k) {
    const Row& row = (*rows)[k];
    ChatMsgSetSprite(icons[k], LoadSprite(row->SmallIcon.str()));
    Support::SetActive(icons[k], true);
    if (levels[k] != nullptr) levels[k]->SetText(std::to_string(row->Level));
  }
}

// Switches the row from bubble to plain line, then picks the text by system word type. A type
// without a case, a name not loaded yet or a format that fails leaves the text null, and the label
// is then not touched.
void Item_ChatMsg::RefreshSystemMsg(const MessageRef& msgInfo, float /*itemWidth*/, float itemHeight) {
  EnsureParts();
  if (msgInfo == nullptr) return;
  Support::SetActive(TextMsgBubbleImg.Get(), false);
  Support::SetActive(Trans_TextMsg.Get(), false);
  Support::SetActive(Trans_SystemMsg.Get(), true);
  ChatMsgApplyLayout(*this, MsgLayout::System);
  LangText* label = SystemMsgText.Get();
  if (label != nullptr) label->SetDexColor("#FFFFFF");

  CommonLang::Str text;  // null: the line keeps its text
  const bool own = IsOwnMessage(*msgInfo);
  switch (static_cast<IMSystemWordTypeEnum>(msgInfo->systemWordType)) {
    case IMSystemWordTypeEnum::IMSystemWordType_NoFreind:
      text = Support::Lang(910310181);
      break;
    case IMSystemWordTypeEnum::IMSystemWordType_AddFreind:
      text = Support::Lang(910310191);
      break;
    case IMSystemWordTypeEnum::IMSystemWordType_AddUnion:
      if (own) {
        text = Support::Lang(910310101);
      } else if (const CommonLang::Str sender = ChatMsgUserName(msgInfo->fromUid); !sender.IsNull()) {
        text = ChatMsgFormat(910310201, {CommonLang::Dyn(sender)});
      }
      break;
    case IMSystemWordTypeEnum::IMSystemWordType_ChangeUnionManager: {
      if (own) {
        // The player's own action needs only the target's name; seen from outside, the sentence
        // names both sender and target and so uses another language id.
        if (const CommonLang::Str target = ChatMsgUserName(msgInfo->targetUid); !target.IsNull())
          text = ChatMsgFormat(910310212, {CommonLang::Dyn(target)});
      } else {
        // Both looked up, so both fetches are queued in one pass.
        const CommonLang::Str sender = ChatMsgUserName(msgInfo->fromUid);
        const CommonLang::Str target = ChatMsgUserName(msgInfo->targetUid);
        if (!sender.IsNull() && !target.IsNull())
          text = ChatMsgFormat(910310211, {CommonLang::Dyn(sender), CommonLang::Dyn(target)});
      }
      break;
    }
    case IMSystemWordTypeEnum::IMSystemWordType_NormalWord:
      text = TimeHelper::GetChatSystemMsgTime(msgInfo->messageTime);
      break;
    default:
      break;
  }
  if (label != nullptr && !text.IsNull()) label->SetText(text);
  if (Platform::Engine::LayoutElement* layout = BubbleLayoutElement.Get()) {
    // System lines use the full bubble width and the given height without the cuts that text
    // bubbles get.
    layout->SetPreferredWidth(kMaxBubbleWidth);
    layout->SetPreferredHeight(itemHeight);
  }
}

// Opens the sender's player info. Nothing happens while the channel panel is shown, for the
// player's own messages, or before the sender's game id is known.
void Item_ChatMsg::OnHeadIconPointerUp() {
  if (ChannelPanelShown() || msgEntity == nullptr || IsOwnMessage(*msgEntity) || fromGameUserID == 0) return;
  // Releasing a swipe is no tap.
  if (LeftRightDragStatus || ToBottomDragStatus || mSwipeEnded) return;
  // The window's handle is copied, so the callbacks do not depend on a row that may be recycled
  // while the info is open.
  const Handle<UI_Chat> window = uiChatPanel;
  ConfigTools::ShowPlayerInfoUI(
      fromGameUserID, [window] { Support::SetWindowActive(Support::WindowOf(window), true); },
      [window] { Support::SetWindowActive(Support::WindowOf(window), false); });
}

void Item_ChatMsg::OnBubblePointerUp() {
  if (ChannelPanelShown() || msgEntity == nullptr || msgEntity->messageType == Message::TYPE_SYSTEM) return;
  // Both the flags and mSwipeEnded are needed, because the release may come before or after the
  // end of the drag. Before it, the flags are still set; after it, OnBubbleEndDrag has cleared
  // them and mSwipeEnded tells of the swipe.
  if (LeftRightDragStatus || ToBottomDragStatus || mSwipeEnded) return;
  if (ClickCallback) ClickCallback();
}

void Item_ChatMsg::OnBubblePointerLongEventTrigger(Platform::Engine::SceneObject* /*obj*/) {
  if (ChannelPanelShown() || msgEntity == nullptr || msgEntity->messageType == Message::TYPE_SYSTEM) return;
  UIManager* manager = UIManager::Instance();
  if (manager == nullptr) return;
  const Handle<Item_ChatMsg> self = Platform::Engine::HandleOf(this);
  // The form arrives in a callback, by which time the row may be gone, so both are checked again
  // before use.
  manager->ShowForm(kTipsForm, false, [self](UIManager::GameObject form) {
    Item_ChatMsg* item = self.Get();
    Platform::Engine::SceneObject* object = form.Get();
    if (item == nullptr || object == nullptr) return;
    // Remembered so that OnItemDrag can destroy the form once the list is being scrolled.
    item->showMsgTips = true;
    item->msgTipsObj = form;
    LuaScript* script = object->GetComponent<LuaScript>().Get();
    if (script == nullptr) return;
    Handle<Platform::Engine::Transform> third = Platform::Engine::HandleOf(&item->GetTransform());
    // Climbs from the row to its third ancestor: parent, grandparent, great-grandparent. With
    // fewer ancestors the loop stops on an empty handle.
    for (int i = 0; i < 3 && third; ++i) third = third->GetParent();
    script->setParam("ParentTrans", UITools::ToScriptValue(third));
    if (Platform::Engine::Image* bubble = item->TextMsgBubbleImg.Get())
      script->setParam("TargetTrans", UITools::ToScriptValue(Platform::Engine::HandleOf(&bubble->GetTransform())));
    if (LangText* text = item->TextMsgText.Get()) script->setParam("MsgValue", CommonLang::Dyn(text->GetText()));
    // Raised after the parameters are set, so that the script has them when the event runs.
    script->DoLuaEvent(LuaEventEnum::OnShow);
  });
}

void Item_ChatMsg::OnItemBeginDrag(const Platform::Engine::PointerEvent& eventData) {
  // The direction is decided afresh for each drag, measured from the position stored here.
  LeftRightDragStatus = false;
  ToBottomDragStatus = false;
  mSwipeEnded = false;
  BeginDragPos = Vector2{eventData.position.x, eventData.position.y};
  // The scroll rect gets the begin of every drag, since the direction is not known yet. Both end
  // handlers pass the end on as well, so the pair stays complete even for a sideways swipe.
  if (Platform::Engine::ScrollRect* scroll = _parentScrollRect.Get()) scroll->OnBeginDrag(eventData);
}

void Item_ChatMsg::OnItemDrag(const Platform::Engine::PointerEvent& eventData) {
  // Movement reaches the list only once the drag has been judged vertical. That flag is set at the
  // bottom of this method, so forwarding begins with the next event.
  if (ToBottomDragStatus) {
    if (Platform::Engine::ScrollRect* scroll = _parentScrollRect.Get()) scroll->OnDrag(eventData);
    if (showMsgTips) {
      showMsgTips = false;
      DestroyGameObject(msgTipsObj, GameUtils::DespawnType::Destroy);
      msgTipsObj = {};
    }
  }
  const float dx = eventData.position.x - BeginDragPos.x;
  const float dy = eventData.position.y - BeginDragPos.y;
  const float distance = static_cast<float>(DragDistance);
  const bool flagged = LeftRightDragStatus || ToBottomDragStatus;
  // Sideways is tested first and wins over a larger vertical move: with a distance of 40, dx 50
  // and dy 90 is a swipe to the right. Exactly 40 is not enough. Once a flag is set, the rest of
  // the drag cannot change direction.
  if (dx > distance) {
    if (flagged) return;
    // Set even when the panel is already shown, so the drag is used up and does not turn into
    // scrolling later on.
    LeftRightDragStatus = true;
    UI_Chat* window = Support::WindowOf(uiChatPanel);
    if (!Support::ChannelPanelShown(window)) Support::RefreshChannelPanelShow(window, true);
  } else if (dx < -distance) {
    if (flagged) return;
    LeftRightDragStatus = true;
    UI_Chat* window = Support::WindowOf(uiChatPanel);
    // A swipe to the left only closes the panel; the check avoids a needless refresh when it is
    // already closed.
    if (Support::ChannelPanelShown(window)) Support::RefreshChannelPanelShow(window, false);
  } else if (std::fabs(dy) > distance && !flagged) {
    ToBottomDragStatus = true;
  }
}

void Item_ChatMsg::OnHeadIconEndDrag(const Platform::Engine::PointerEvent& eventData) {
  if (LeftRightDragStatus || ToBottomDragStatus) mSwipeEnded = true;
  if (Platform::Engine::ScrollRect* scroll = _parentScrollRect.Get()) scroll->OnEndDrag(eventData);
}

void Item_ChatMsg::OnBubbleEndDrag(const Platform::Engine::PointerEvent& eventData) {
  // Must be noted before the flags are cleared below; otherwise a release that arrives after the
  // end of the drag would count as a tap and run ClickCallback.
  if (LeftRightDragStatus || ToBottomDragStatus) mSwipeEnded = true;
  if (Platform::Engine::ScrollRect* scroll = _parentScrollRect.Get()) scroll->OnEndDrag(eventData);
  LeftRightDragStatus = false;
  ToBottomDragStatus = false;
}

void Item_ChatMsg::LateUpdate() {
  // Scrolling moves the icon, so the mask centre in its material is written again each frame from
  // the current world position. Icons that are hidden or have no material of their own are
  // skipped.
  Platform::Engine::Image* icon = HeadIconImg.Get();
  if (icon == nullptr || !icon->GetSceneObject().ActiveInHierarchy() || !icon->HasOwnMaterial()) return;
  const Vector3 at = icon->GetTransform().GetPosition();
  icon->GetMaterial()->SetVector("_CenterWorldPos", Platform::Engine::Vector4{at.x, at.y, at.z, 0});
}
