/*
 * Drives a chat message panel built from its UI template against a simulated client world: a
 * logged-in player, a message database, and scripted server answers. A test usually logs in, lists
 * a channel, fills the shared opened-channel record and lets the panel rebuild from it. It then
 * types, presses buttons, scrolls or delivers messages, and checks the widgets, the panel's own
 * list, the stored messages or the requests sent. Several hooks, word tables and clocks are
 * static, so their values must be taken back before the next test runs.
 */
#include "chat/ui/panel_chat_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "chat/tests/client/chat_client_world.h"
#include "chat/ui/chat_ui_registration.h"
#include "chat/ui/chat_ui_templates.h"
#include "chat/ui/item_chat_msg.h"
#include "config/censore_word_tools.h"
#include "config/lang_text.h"
#include "config/lang_text_lua_types.h"
#include "config/local_tables.h"
#include "game_utils/c_vector.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/time_helper.h"
#include "im/core/system_message.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/transform.h"
#include "platform/engine/wall_clock.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/scroller/scroller.h"
#include "tolvane_paths.h"
#include "ui/ui_lua_types.h"
#include "ui/widgets/ravel_scroller_delegate.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;
using Platform::Engine::Button;
using Platform::Engine::InputField;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;

// Fixed row height, so scroll distances can be worked out by hand: 100 rows make 10000, and in a
// view of 1200 that leaves 8800 to scroll.
constexpr float kChatMessageItemHeight = 100;

std::string ChatMessagePanelTemplate() {
  return ComposeChatTemplate(std::filesystem::path(TOLVANE_TESTDATA) / "chat/ui", "Panel_ChatMessage");
}

// Takes one Find step per slash-separated part, so "Bottom/SendBtn" looks for Bottom under the
// start and then SendBtn under Bottom. The first missing part ends the walk with null, and an
// empty path returns the start itself.
Platform::Engine::Transform* ChatMessagePanelFind(Platform::Engine::Transform& from, const std::string& path) {
  Platform::Engine::Transform* at = &from;
  std::stringstream parts(path);
  std::string name;
  while (at != nullptr && std::getline(parts, name, '/')) at = at->Find(name).Get();
  return at;
}

}  // namespace

// The chat client's world with the message panel built from its template
// and a logged-in player.
class PanelChatMessageTest : public ChatClientWorld {
 protected:
  // Component types are registered before the template is built, because the build has to turn
  // component names into objects. The character limit and the size hook are also set first, so the
  // panel never runs without them. The closing step gives the new panel one frame before a test
  // touches it.
  PanelChatMessageTest() {
    auto& registry = Platform::Engine::Runtime::Current()->Registry();
    registry.RegisterOnce<LangText>();
    RegisterUiComponents(registry);
    RegisterChatUiComponents(registry);
    ConfigMain::constant->MessageMaxCharacters = 10;
    Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = [](const Ref<Message>&, Panel_ChatMessage*) {
      return CommonLang::New<CVector2>(1000.0f, kChatMessageItemHeight);
    };
    root = Platform::Engine::BuildObject(*Platform::Engine::Runtime::Current(),
                                         Platform::Engine::ParseObjectTemplate(ChatMessagePanelTemplate()));
    panel = root->GetComponent<Panel_ChatMessage>().Get();
    world.Step(1);
  }
  // Everything reset here is static and outlives the fixture: a size hook, censored words, table
  // rows or a fixed clock left behind would change the results of whichever test runs next.
  ~PanelChatMessageTest() override {
    Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = nullptr;
    CensoreWordTools::allConsoreChars.clear();
    LocalTables::Clear();
    Platform::Engine::WallClock::UseReal();
    TimeHelper::ClearServerTime();
  }

  // Returns null for an unknown path. Callers that dereference the result directly rely on the
  // template holding that path.
  SceneObject* Obj(const std::string& path) {
    auto* t = ChatMessagePanelFind(root->GetTransform(), path);
    return t ? &t->GetSceneObject() : nullptr;
  }
  // Casting to a reference makes a wrong transform type throw std::bad_cast instead of yielding a
  // null that would be used further on.
  RectTransform& Rect(const std::string& path) { return dynamic_cast<RectTransform&>(Obj(path)->GetTransform()); }
  InputField& Input() { return *Obj("Bottom/MsgInputFiled")->GetComponent<InputField>(); }
  // A failed ASSERT leaves only this helper, not the calling test. The path is added to the
  // message because the failure is reported here, away from the press that caused it.
  void Press(const std::string& path) { ASSERT_TRUE(Obj(path)->GetComponent<Button>()->Press()) << path; }
  Platform::Scroller::Scroller& List() { return *panel->MessageScroller(); }

  // Logs in, lists `channel` and opens it as a channel selection does
  // for the panel: the open channel set, keepValue 0, the rebuild.
  void Open(const Ref<IMChannelEntity>& channel) {
    ASSERT_TRUE(LogIn());
    ListChannels({channel});
    OpenListed(channel);
  }
  // Puts the shared opened-channel record into its just-selected state before the panel is told.
  // The old first message and loaded page are dropped, so paging starts afresh for the new
  // channel. ReStart comes before the rebuild and hands over the callback that records each
  // request to show or hide the channel list.
  void OpenListed(const Ref<IMChannelEntity>& channel) {
    OpenChannel& open = *chat->IMChatChannels->openedChannel;
    open.channel = channel;
    open.channelId = channel->channelId;
    open.firstMessage = nullptr;
    open.listMessage->Clear();
    panel->ReStart(nullptr, nullptr, [this](bool shown) { channelListShown.push_back(shown); });
    panel->OnRefreshMessageList(0);
  }
  // A stored text message of `channelId` at `time`.
  static Ref<Message> Stored(const char* channelId, int index, int64_t time) {
    const std::string id = std::string(channelId) + "-" + std::to_string(index);
    Ref<Message> m = TextMessage(channelId, id.c_str(), "x");
    m->messageTime = time;
    return m;
  }
  // Times rise with the index, so id order equals time order: with a count of 100, "W-0" is the
  // oldest message and "W-99" the newest.
  void Store(const char* channelId, int count) {
    auto list = CommonLang::New<CommonLang::List<Ref<Message>>>();
    for (int i = 0; i < count; ++i) list->Add(Stored(channelId, i, 1000 + i));
    DBManager::GetInstance()->SaveMoreMessage(list);
  }
  // Scrolls to `position` and lets the frame report it.
  void ScrollTo(float position) {
    List().SetScrollPosition(position);
    world.Step(1);
  }
  // Reads the panel's whole list, not just the rows visible in the scroller.
  std::vector<std::string> ShownIds() const {
    std::vector<std::string> ids;
    for (const auto& m : *panel->msgList) ids.push_back(m->messageId.str());
    return ids;
  }

  Platform::Engine::Handle<SceneObject> root;
  // Plain pointer into the object held by `root`; it must not be used once a test has destroyed
  // that object.
  Panel_ChatMessage* panel = nullptr;
  std::vector<bool> channelListShown;
};

// The limit of 10 is counted in weights, not characters. Four "中" weigh 8, so of "abc" the a and b
// fit and the c is refused. An emoji weighs 4: after six letters it fits exactly, after seven it
// would reach 11 and is refused whole.
TEST_F(PanelChatMessageTest, TheLengthLimitWeighsAsciiOneAndOtherCharactersTwo) {
  Open(Channel("U", 2));
  struct Case {
    const char* before;  // set by the panel itself: not validated
    const char* typed;
    const char* expect;
  };
  const Case cases[] = {
      {"", "aaaaaaaaaa", "aaaaaaaaaa"},    // ten ASCII letters fill the field
      {"", "aaaaaaaaaab", "aaaaaaaaaa"},   // an eleventh is refused
      {"aaaaaaaaa", "中", "aaaaaaaaa"},     // 9 + 2 > 10
      {"aaaaaaaaa", "b", "aaaaaaaaab"},    // 9 + 1 = 10
      {"aaaaaaaaa", "中b", "aaaaaaaaab"},   // refusing one character does not stop the next
      {"中中中中", "abc", "中中中中ab"},         // text the panel set counts towards the limit
      {"aaaaaaa", "😀", "aaaaaaa"},        // a pair weighs two units of two, and goes whole or not at all
      {"aaaaaa", "😀", "aaaaaa😀"},
  };
  InputField& input = Input();
  input.ActivateInputField();
  for (const Case& c : cases) {
    input.SetText(c.before);
    // Typing goes in at the caret, so the caret is moved behind the preset text to make the result
    // a plain append.
    input.MoveTextEnd();
    input.TypeText(c.typed);
    EXPECT_EQ(input.GetText(), c.expect) << c.before << " + " << c.typed;
  }
  // 1 for the letter, 2 for the Chinese character and 4 for the surrogate pair.
  EXPECT_EQ(Panel_ChatMessage::GetTransCharNum("a中😀"), 7);
}

// Types 1 and 2 give the send button's room to the text field while it is empty: 858 wide without
// the button, 712 with it. Type 3 keeps the narrow layout even without text, and there only the
// button depends on the text.
TEST_F(PanelChatMessageTest, TheInputBarFollowsTheChannelTypeAndTheText) {
  ASSERT_TRUE(LogIn());
  struct Case {
    int32_t type;
    const char* text;
    bool send;
    float width;
    float emojiX;
  };
  const Case cases[] = {
      {1, "", false, 858, -68}, {1, "a", true, 712, -202}, {2, "", false, 858, -68},
      {2, "a", true, 712, -202}, {3, "", false, 712, -202}, {3, "a", true, 712, -202},
  };
  for (const Case& c : cases) {
    Ref<IMChannelEntity> channel = Channel("C", c.type, {kSelf, 55});
    ListChannels({channel});
    OpenListed(channel);
    // Switched on by hand so that finding it off afterwards proves the refresh hides it.
    Obj("Bottom/AddPhotoBtn")->SetActive(true);
    Input().SetText(c.text);
    panel->RefreshBottomView();
    EXPECT_EQ(Obj("Bottom/SendBtn")->ActiveSelf(), c.send) << c.type << " '" << c.text << "'";
    EXPECT_FALSE(Obj("Bottom/AddPhotoBtn")->ActiveSelf());
    EXPECT_EQ(Rect("Bottom/MsgInputFiled").GetSizeDelta().x, c.width);
    EXPECT_EQ(Rect("Bottom/MsgInputFiled").GetSizeDelta().y, 90);
    EXPECT_EQ(Rect("Bottom/EmojiBtn").GetAnchoredPosition().x, c.emojiX);
    EXPECT_EQ(Rect("Bottom/EmojiBtn").GetAnchoredPosition().y, 90);
    Input().SetText("");
  }

  // Typing lays the bar out: the first character in a union channel shows
  // the send button and narrows the field.
  Ref<IMChannelEntity> union_ = Channel("U", 2);
  ListChannels({union_});
  OpenListed(union_);
  Input().ActivateInputField();
  Input().TypeText("h");
  EXPECT_TRUE(Obj("Bottom/SendBtn")->ActiveSelf());
  EXPECT_EQ(Rect("Bottom/MsgInputFiled").GetSizeDelta().x, 712);

  // Another channel type leaves the bar as it is.
  ListChannels({Channel("G", 4)});
  OpenListed(Channel("G", 4));
  // A width of 1 belongs to no layout, so finding it again after the text change shows that the
  // bar was not laid out. The send button, left on by the typed "h", stays on for the same reason
  // although the text is now empty.
  Rect("Bottom/MsgInputFiled").SetSizeDelta({1, 1});
  Input().SetText("");
  EXPECT_EQ(Rect("Bottom/MsgInputFiled").GetSizeDelta().x, 1);
  EXPECT_TRUE(Obj("Bottom/SendBtn")->ActiveSelf());
}

// Caret positions count UTF-16 units: "中" is one and the emoji two, so 3 lies just before "ab".
// Inserting the ten units of "<sprite=7>" there moves the caret to 13.
TEST_F(PanelChatMessageTest, InsertedTextLandsAtTheCaretAndTheCaretFollows) {
  InputField& input = Input();
  panel->RefreshInputFiled(false, "<sprite=3>");
  EXPECT_EQ(input.GetText(), "<sprite=3>");  // an empty field takes the text, caret at its end
  EXPECT_EQ(input.GetCaretPosition(), 10);
  EXPECT_TRUE(input.IsFocused());

  input.SetText("中😀ab");
  input.SetCaretPosition(3);  // after the pair
  panel->RefreshInputFiled(false, "<sprite=7>");
  EXPECT_EQ(input.GetText(), "中😀<sprite=7>ab");
  EXPECT_EQ(input.GetCaretPosition(), 13);

  // Focus is dropped and the caret moved to the start so that the mention form can be seen to
  // change neither. With the flag true the name is wrapped as "@Ann " and added at the end,
  // whatever the caret position.
  input.DeactivateInputField();
  input.SetCaretPosition(0);
  panel->RefreshInputFiled(true, "Ann");
  EXPECT_EQ(input.GetText(), "中😀<sprite=7>ab@Ann ");  // appended; the caret stays, no focus
  EXPECT_EQ(input.GetCaretPosition(), 0);
  EXPECT_FALSE(input.IsFocused());
}

// Two lists are involved: the panel's own list holds all 100 stored messages from the rebuild,
// while the opened channel's list grows by a page on each arrival at the top. keepValue runs from
// 1 at the top to 0 at the end. Loading is tied to entering the top band, so the position has to
// leave the band before another arrival counts.
TEST_F(PanelChatMessageTest, EachArrivalAtTheTopLoadsOneOlderPage) {
  ASSERT_TRUE(LogIn());
  Store("W", 100);
  Ref<IMChannelEntity> channel = Channel("W", 1);
  ListChannels({channel});
  OpenListed(channel);
  OpenChannel& open = *chat->IMChatChannels->openedChannel;
  ASSERT_EQ(panel->msgList->size(), 100u);
  const float size = List().ScrollSize();
  ASSERT_EQ(size, 100 * kChatMessageItemHeight - 1200);
  world.Step(1);
  EXPECT_TRUE(panel->isBottom);  // the rebuild opened at the end
  EXPECT_FLOAT_EQ(panel->keepValue, 0);

  ScrollTo(0);
  EXPECT_TRUE(panel->isTop);
  EXPECT_EQ(open.listMessage->Count(), 30);
  // One unit of 8800 gives 1 - 1/8800, which is still inside the band, so returning to 0 is no new
  // arrival and the count stays at 30.
  ScrollTo(1);  // keepValue 0.99989: still at the top
  ScrollTo(0);
  EXPECT_EQ(open.listMessage->Count(), 30);
  // About 9.8 of 8800 puts keepValue near 0.9989, just outside the band, which makes the next
  // return to 0 load a second page.
  ScrollTo(size * 0.001f + 1);  // left the top band
  EXPECT_FALSE(panel->isTop);
  ScrollTo(0);
  // Kept for comparison: the small move to 0.5 and back stays within the band and must not add a
  // third page.
  const int32_t twoPages = open.listMessage->Count();
  EXPECT_GT(twoPages, 30);
  ScrollTo(0.5f);
  ScrollTo(0);
  EXPECT_EQ(open.listMessage->Count(), twoPages);
  EXPECT_EQ(panel->msgList->size(), 100u);  // the panel's own list does not page

  // Reaching the bottom hides the jump button, once.
  Obj("ToBottomBtn")->SetActive(true);
  ScrollTo(size);
  EXPECT_TRUE(panel->isBottom);
  EXPECT_FALSE(Obj("ToBottomBtn")->ActiveSelf());
  EXPECT_EQ(panel->keepValue, 0);

  // A rebuild away from the end keeps the position.
  ScrollTo(size / 2);
  EXPECT_FLOAT_EQ(panel->keepValue, 0.5f);
  // The rebuild places the list from keepValue, so 0.5 leads back to the middle; a value of 0
  // would have opened it at the end.
  panel->OnRefreshMessageList(0);
  EXPECT_FLOAT_EQ(List().GetScrollPosition(), size / 2);

  // The jump button reloads the newest page and goes to the end.
  Obj("ToBottomBtn")->SetActive(true);
  Press("ToBottomBtn");
  // The pages gathered by scrolling up are replaced by a single newest page in ascending order,
  // which is why its last entry is "W-99".
  EXPECT_EQ(open.listMessage->Count(), OpenChannel::LOAD_COUNT_LIMIT);
  EXPECT_EQ((*open.listMessage)[OpenChannel::LOAD_COUNT_LIMIT - 1]->messageId, "W-99");
  EXPECT_EQ(List().GetScrollPosition(), size);
}

// The batch arrives out of order and mixed: the message of channel B is dropped, and A's messages
// at times 20 and 30 are sorted to A-1, A-2. A null or empty batch is accepted and adds nothing,
// as the later count of 2 + 30 = 32 confirms.
TEST_F(PanelChatMessageTest, AReceivedListAddsOnlyTheOpenChannelsMessagesInTimeOrder) {
  Open(Channel("A", 1));
  EXPECT_TRUE(panel->msgList->empty());  // nothing stored
  ScrollTo(0);
  panel->OnReceiveMessage(Messages({Stored("A", 2, 30), Stored("B", 1, 10), Stored("A", 1, 20)}));
  EXPECT_EQ(ShownIds(), (std::vector<std::string>{"A-1", "A-2"}));
  panel->OnReceiveMessage(nullptr);
  panel->OnReceiveMessage(Messages({}));

  // Arrivals always bring the list to its end.
  std::vector<Ref<Message>> many;
  // Thirty more rows push the content to 3200, well past the view of 1200. With only two rows
  // there would be nothing to scroll, and a check for the end position would hold trivially.
  for (int i = 10; i < 40; ++i) many.push_back(Stored("A", i, 100 + i));
  panel->OnReceiveMessage(Messages(many));
  ASSERT_EQ(panel->msgList->size(), 32u);
  List().SetScrollPosition(0);
  panel->OnReceiveMessage(Messages({Stored("A", 99, 999)}));
  EXPECT_EQ(List().GetScrollPosition(), List().ScrollSize());
  EXPECT_GT(List().ScrollSize(), 0);
  EXPECT_EQ(panel->msgList->back()->messageId, "A-99");
}

// Messages are saved in neither id nor time order, with one from another channel between them. The
// times 100, 200 and 300 give W-2, W-4, W-1, so the order comes from messageTime, not from the ids
// or the order of saving.
TEST_F(PanelChatMessageTest, TheRebuildReadsTheStoredHistoryAscending) {
  ASSERT_TRUE(LogIn());
  auto list = CommonLang::New<CommonLang::List<Ref<Message>>>();
  list->Add(Stored("W", 1, 300));
  list->Add(Stored("W", 2, 100));
  list->Add(Stored("X", 3, 200));
  list->Add(Stored("W", 4, 200));
  DBManager::GetInstance()->SaveMoreMessage(list);
  Ref<IMChannelEntity> channel = Channel("W", 1);
  ListChannels({channel});
  OpenListed(channel);
  EXPECT_EQ(ShownIds(), (std::vector<std::string>{"W-2", "W-4", "W-1"}));
}

TEST_F(PanelChatMessageTest, SendingToAChannelSendsTheColouredTextWithItsMentions) {
  Open(Channel("U", 2));
  Input().SetText("@Ann hi @Bob ");
  // The first argument is the mention's offset in the text: "@Ann " starts at 0, and "@Bob " at 8,
  // after "hi ". The coloured spans in the sent content cover the name with its trailing space.
  panel->aitGroup.appendAitMember(0, 41, "Ann");
  panel->aitGroup.appendAitMember(8, 42, "Bob");
  // Any value other than 0 would do; the 0 found after the press then shows that sending asks for
  // the end of the list.
  panel->keepValue = 0.5f;
  Press("Bottom/SendBtn");
  ASSERT_TRUE(world.WaitRequests<impb::IMSendMessageReq>(1));
  const impb::IMMessage sent = world.Requests<impb::IMSendMessageReq>()[0].message();
  EXPECT_EQ(sent.channelid(), "U");
  EXPECT_EQ(sent.content(),
            R"({"content":"<color=#008FFF>@Ann </color>hi <color=#008FFF>@Bob </color>"})");
  ASSERT_EQ(sent.aitlist_size(), 2);
  EXPECT_EQ(sent.aitlist(0), 41);
  EXPECT_EQ(sent.aitlist(1), 42);
  EXPECT_EQ(Input().GetText(), "");
  EXPECT_TRUE(Input().IsFocused());
  EXPECT_FALSE(panel->aitGroup.hasAit());
  EXPECT_EQ(panel->keepValue, 0);
}

TEST_F(PanelChatMessageTest, AnEmptySendOnlyClosesTheEmojiPanel) {
  Open(Channel("U", 2));
  Obj("Bottom/EmojiPanel")->SetActive(true);
  Obj("Bottom/SendBtn")->SetActive(true);  // the bar hides it while the text is empty
  // The scroll value and the mention act as markers. A real send resets both, so finding them
  // untouched shows that the empty case stops before that work.
  panel->keepValue = 0.5f;
  panel->aitGroup.appendAitMember(0, 41, "Ann");
  Press("Bottom/SendBtn");
  EXPECT_FALSE(Obj("Bottom/EmojiPanel")->ActiveSelf());
  EXPECT_EQ(panel->keepValue, 0.5f);
  EXPECT_TRUE(panel->aitGroup.hasAit());

  // Without an open channel the text stays.
  chat->IMChatChannels->openedChannel->channel = nullptr;
  Input().SetText("kept");
  Press("Bottom/SendBtn");
  EXPECT_EQ(Input().GetText(), "kept");
  // A few frames give a queued send the chance to appear before its absence is checked.
  world.Step(3);
  EXPECT_TRUE(world.Requests<impb::IMSendMessageReq>().empty());
}

// A send in a two-person channel first asks the server whether the other member is a friend. The
// answer here is no, so the text is cleared and a system line is stored locally in place of a sent
// message.
TEST_F(PanelChatMessageTest, ANotAFriendSendAddsANoFriendLineInsteadOfSending) {
  Open(Channel("P", 3, {kSelf, 55}));
  IMUserCtrl::SaveOrUpdateUser(User(55, "Bob", false));
  world.Answer<impb::IMSearchFriendReq>([](const impb::IMSearchFriendReq& req) {
    auto rep = std::make_shared<impb::IMSearchFriendRep>();
    rep->mutable_imuser()->set_imuserid(55);
    rep->mutable_imuser()->set_userid(req.userid());
    rep->mutable_imuser()->set_friendstate(false);
    return ChatTestWorld::Replies{rep};
  });
  const int64_t serverNow = 1'800'000'000'000;
  // With the clock held still the line's time can be checked exactly. It is expected one unit
  // below the fixed time.
  Platform::Engine::WallClock::SetFixed(serverNow);
  TimeHelper::ClearServerTime();
  Input().SetText("still there?");
  Press("Bottom/SendBtn");
  ASSERT_TRUE(world.Roundtrip<impb::IMSearchFriendReq>());
  EXPECT_EQ(world.Requests<impb::IMSearchFriendReq>()[0].userid(), 1055);  // the other member's game id
  EXPECT_EQ(Input().GetText(), "");
  EXPECT_TRUE(Input().IsFocused());

  // The line is stored, and comes back as a received message of the channel.
  raised.clear();
  // Events raised so far are cleared before handling, so the key list holds only what storing the
  // line has raised.
  Handle();
  ASSERT_EQ(RaisedKeys(), (std::vector<std::string>{"IMReceivedNewMessage"}));
  DBEntityList<Message> stored = DBManager::GetInstance()->getSessionAllChatMessage("P");
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Count(), 1);
  const Ref<Message> line = (*stored)[0];
  EXPECT_EQ(line->messageType, Message::TYPE_SYSTEM);
  EXPECT_EQ(line->systemWordType, 1);
  EXPECT_EQ(line->messageTime, serverNow - 1);
  EXPECT_EQ(line->fromUid, kSelf);
  EXPECT_EQ(line->targetUid, 0);
  world.Step(3);
  EXPECT_TRUE(world.Requests<impb::IMSendMessageReq>().empty());
}

// Goes through three presses with the same text: an unknown member, where not even the friend
// check is sent; a friend check answered with an error; and a check that succeeds. Only the last
// one sends the message and clears the field.
TEST_F(PanelChatMessageTest, AFriendSendGoesOutAndAnUnknownMemberKeepsTheText) {
  Open(Channel("P", 3, {kSelf, 56}));
  Input().SetText("hello");
  Press("Bottom/SendBtn");  // 56 is not known here: nothing goes out, the fetch is queued
  EXPECT_EQ(Input().GetText(), "hello");
  EXPECT_TRUE(world.Requests<impb::IMSearchFriendReq>().empty());

  IMUserCtrl::SaveOrUpdateUser(User(56, "Cy", true));
  // The answering lambda shares ownership of the counter, so it stays valid for as long as the
  // lambda is kept, and being atomic it may be raised from another thread.
  auto asked = std::make_shared<std::atomic<int>>(0);
  world.Answer<impb::IMSearchFriendReq>([asked](const impb::IMSearchFriendReq& req) {
    auto rep = std::make_shared<impb::IMSearchFriendRep>();
    if (++*asked == 1) {
      rep->set_err(static_cast<impb::ErrorCode>(7));  // the first search fails
      return ChatTestWorld::Replies{rep};
    }
    rep->mutable_imuser()->set_imuserid(56);
    rep->mutable_imuser()->set_userid(req.userid());
    rep->mutable_imuser()->set_friendstate(true);
    return ChatTestWorld::Replies{rep};
  });
  std::vector<int32_t> errors;
  IMSDKCenter::InvokeErrorCodeHandler = [&errors](int32_t err) { errors.push_back(err); };
  Press("Bottom/SendBtn");
  ASSERT_TRUE(world.Roundtrip<impb::IMSearchFriendReq>(1));
  EXPECT_EQ(errors, (std::vector<int32_t>{7}));
  EXPECT_EQ(Input().GetText(), "hello");  // no answer: nothing sent, the text stays

  // The field still holds "hello", so pressing again is enough. This is the second check, which
  // the answer above grants.
  Press("Bottom/SendBtn");
  ASSERT_TRUE(world.WaitRequests<impb::IMSendMessageReq>(1));
  EXPECT_EQ(world.Requests<impb::IMSendMessageReq>()[0].message().content(), R"({"content":"hello"})");
  EXPECT_EQ(Input().GetText(), "");
}

// The friend state is left unset in the reply and so reads as false, the answer that stores a
// system line while the panel lives. Finding nothing stored for the channel therefore shows that
// the late reply did no work.
TEST_F(PanelChatMessageTest, AFriendCheckAnsweredAfterThePanelIsGoneDoesNothing) {
  Open(Channel("P", 3, {kSelf, 55}));
  IMUserCtrl::SaveOrUpdateUser(User(55, "Bob", false));
  world.Answer<impb::IMSearchFriendReq>([](const impb::IMSearchFriendReq& req) {
    auto rep = std::make_shared<impb::IMSearchFriendRep>();
    rep->mutable_imuser()->set_imuserid(55);
    rep->mutable_imuser()->set_userid(req.userid());
    return ChatTestWorld::Replies{rep};
  });
  Input().SetText("bye");
  Press("Bottom/SendBtn");
  // Destroyed between the press and the handling of the reply. From here on `panel` and the widget
  // helpers must not be used.
  Platform::Engine::Runtime::Current()->DestroyImmediate(root.Get());
  ASSERT_TRUE(world.Roundtrip<impb::IMSearchFriendReq>());
  EXPECT_EQ(DBManager::GetInstance()->getSessionAllChatMessage("P"), nullptr);
}

TEST_F(PanelChatMessageTest, EndingAnEditMasksCensoredWords) {
  auto row = std::make_shared<CensorWordsConfig>();
  row->ID = 1;
  row->CensorWords = "bad";
  LocalTables::censorWordsList->Add(row);
  // Builds the word list from the table, so the row has to be added before this call.
  CensoreWordTools::InitAllConsoreWords();
  InputField& input = Input();
  input.ActivateInputField();
  input.SetText("so bad");
  // Masking happens when the edit ends, not when the text is set. Each letter of "bad" becomes one
  // asterisk, and the rest of the text stays.
  input.DeactivateInputField();
  EXPECT_EQ(input.GetText(), "so ***");
}

TEST_F(PanelChatMessageTest, ControlsReachTheWindowAndTheOpenChannel) {
  Open(Channel("U", 2));
  Press("Bottom/MikeBtn");
  Input().ActivateInputField();  // selecting the field also hides the channel list
  // One hide request comes from the microphone button and one from selecting the field.
  EXPECT_EQ(channelListShown, (std::vector<bool>{false, false}));

  Obj("UnreadBtn")->SetActive(true);
  Press("UnreadBtn");
  EXPECT_FALSE(Obj("UnreadBtn")->ActiveSelf());

  Press("Bottom/EmojiBtn");
  EXPECT_TRUE(Obj("Bottom/EmojiPanel")->ActiveSelf());
  Press("Bottom/EmojiBtn");
  EXPECT_FALSE(Obj("Bottom/EmojiPanel")->ActiveSelf());
  Press("AitBtn");

  // The placeholder and the normal view exclude each other: showing the text hides both the list
  // area and the input bar, and hiding it brings both back.
  panel->ShowNullText("nothing here");
  EXPECT_FALSE(Obj("Middle")->ActiveSelf());
  EXPECT_FALSE(Obj("Bottom")->ActiveSelf());
  EXPECT_TRUE(Obj("NullText")->ActiveSelf());
  EXPECT_EQ(Obj("NullText")->GetComponent<LangText>()->GetText(), "nothing here");
  panel->HideNullText();
  EXPECT_TRUE(Obj("Middle")->ActiveSelf());
  EXPECT_TRUE(Obj("Bottom")->ActiveSelf());
  EXPECT_FALSE(Obj("NullText")->ActiveSelf());
}

// A height is cut to its whole part, so 150.9 gives 150. A missing hook, a null size, a negative
// height and NaN all end as 0, so the scroller never gets an unusable row size.
TEST_F(PanelChatMessageTest, ItemHeightsComeFromTheHookWholeOrZero) {
  Open(Channel("W", 1));
  struct Case {
    bool hook;
    bool null;
    float height;
    float expect;
  };
  const Case cases[] = {{true, false, 150.9f, 150}, {true, true, 0, 0}, {false, false, 0, 0},
                        {true, false, -5, 0}, {true, false, NAN, 0}};
  for (const Case& c : cases) {
    Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = nullptr;
    if (c.hook)
      Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = [c](const Ref<Message>&, Panel_ChatMessage* p) {
        EXPECT_NE(p, nullptr);
        return c.null ? nullptr : CommonLang::New<CVector2>(1.0f, c.height);
      };
    // Emptied so that row 0 is the message just received, measured under this case's hook and not
    // an earlier one.
    panel->msgList->clear();
    panel->OnReceiveMessage(Messages({Stored("W", 1, 1)}));
    EXPECT_EQ(panel->MessageAdapter()->GetCellViewSize(List(), 0), c.expect) << c.height;
  }
}

// The same hook can be a Lua function. It receives the message and the panel as script objects and
// returns a CVector2, so the types it touches must be registered before the script runs.
TEST_F(PanelChatMessageTest, AScriptInstallsTheItemSizeHook) {
  Open(Channel("W", 1));
  Platform::Lua::LuaTypeRegistry registry;
  RegisterGameUtilsLuaTypes(registry);
  Platform::Lua::RegisterEngineCameraLuaTypes(registry);
  RegisterLangTextLuaTypes(registry);
  RegisterChatUiLuaTypes(registry);
  // The loader finds no script for any name, so the state runs only the text passed to it. It is
  // declared after the registry and is therefore destroyed before it.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
  registry.RegisterAll(state.State());
  state.DoString(R"(
Panel_ChatMessage.HandlerGetChatMsgItemSizeDelta = function(msg, panel)
  Asked = msg.messageId
  Label = panel.TempInputText ~= nil and panel.RectTrans_TempInputText ~= nil
  return CVector2.New(1000, 40 + #msg.messageId)
end
)",
                 "size hook");
  panel->OnReceiveMessage(Messages({Stored("W", 12345, 1)}));
  EXPECT_EQ(state.ToText(state.DoString("return Asked", "size hook").at(0)), "W-12345");
  EXPECT_EQ(state.ToText(state.DoString("return Label", "size hook").at(0)), "true");
  // "W-12345" has 7 characters, so the script's 40 + 7 gives 47.
  EXPECT_EQ(panel->MessageAdapter()->GetCellViewSize(List(), 0), 47);
  Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = nullptr;  // before the script state goes
}

TEST_F(PanelChatMessageTest, ShownRowsGetTheirMessagesAndAChangedOneIsRefilled) {
  ASSERT_TRUE(LogIn());
  Store("W", 40);
  std::vector<std::string> viewed;
  // Installed before the channel is opened, because the first rows are filled during the rebuild.
  // The item must already hold its message when the handler is called.
  Item_ChatMsg::HandlerViewMessage = [&viewed](const Ref<Message>& m, Item_ChatMsg* item) {
    EXPECT_EQ(item->msgEntity, m);
    viewed.push_back(m->messageId.str());
  };
  Ref<IMChannelEntity> channel = Channel("W", 1);
  ListChannels({channel});
  OpenListed(channel);
  // At the end of 40 rows of 100 in a view of 1200: rows 28 to 39 are shown.
  EXPECT_EQ(List().ActiveCellViews().begin()->first, 28);
  EXPECT_NE(std::find(viewed.begin(), viewed.end(), "W-39"), viewed.end());
  EXPECT_EQ(std::find(viewed.begin(), viewed.end(), "W-27"), viewed.end());

  viewed.clear();
  // Takes an index into the panel's list. Index 30 lies within the shown rows 28 to 39 and is
  // filled again; index 5 has no row at that moment, so nothing is filled.
  panel->OnUpdateMessage(30);
  EXPECT_NE(std::find(viewed.begin(), viewed.end(), "W-30"), viewed.end());
  viewed.clear();
  panel->OnUpdateMessage(5);  // not shown: nothing to refill
  EXPECT_EQ(std::find(viewed.begin(), viewed.end(), "W-5"), viewed.end());
  // The lambda refers to the local `viewed`, so the static handler has to be dropped before the
  // test returns.
  Item_ChatMsg::HandlerViewMessage = nullptr;
}
