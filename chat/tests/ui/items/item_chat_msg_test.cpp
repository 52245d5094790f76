// The message row: bubble sizes and sides, the sender header with its
// honours, system lines, and what a press, a long press and a swipe do.

#include "chat/ui/item_chat_msg.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chat/tests/ui/items/chat_items_world.h"
#include "chat/ui/chat_ui_registration.h"
#include "config/config_params.h"
#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/impb/chat.pb.h"

namespace {

// Drives one message row through refreshes and pointer events and checks the sizes, texts, sprites
// and flags it ends up with. A row is filled in two steps: RefreshItem binds a message and resets
// the sender state, then a static view hook, when one is installed, calls RefreshTextMsg or
// RefreshSystemMsg with a size. Tests without a hook make that second call themselves. Sender
// profiles come from the chat core, so StoredUser has to run before a layout that should show a
// name at once. The second fixture installs the hook from Lua instead of C++.
class ItemChatMsgTest : public ChatItemsWorld {
 protected:
  // BuildRow runs the row's first frame, after which its part handles are filled. A fatal
  // assertion in SetUp keeps the test body from running, so the tests can use item and its layout
  // element without checking them again.
  void SetUp() override {
    ASSERT_TRUE(LogIn());
    item = BuildRow<Item_ChatMsg>("Item_ChatMsg");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->BubbleLayoutElement);
  }

  std::string TextOfLabel(const Platform::Engine::Handle<LangText>& label) const {
    return label ? label->GetText() : "<none>";
  }
  // Asks for the state in the hierarchy, so a part under a hidden parent counts as hidden even
  // when its own flag is on. Null counts as not shown.
  static bool ShownNow(const Platform::Engine::Component* c) {
    return c != nullptr && c->GetSceneObject().ActiveInHierarchy();
  }

  // Not owned: the component belongs to the scene object that BuildRow creates in the engine
  // runtime.
  Item_ChatMsg* item = nullptr;
};

// The width is held between 125 and 755. The height is the measured one less 43 for own messages
// or 60 for others, and never under 93. So own 400 x 200 gives 400 x 157 and other 900 x 200 gives
// 755 x 140, while other 755 x 150 leaves 90, which is raised to 93.
TEST_F(ItemChatMsgTest, BubbleWidthAndHeightFollowTheMeasuredTextPerSide) {
  struct Case {
    bool own;
    float width, height;
    float bubbleWidth, bubbleHeight;
  };
  const Case cases[] = {
      {true, 40, 100, 125, 93},   {false, 125, 100, 125, 93}, {true, 400, 200, 400, 157},
      {false, 900, 200, 755, 140}, {false, 755, 150, 755, 93},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.own ? " own" : " other"));
    item->RefreshTextMsg(TextFrom(c.own ? kSelf : kOther, "hi"), c.width, c.height);
    EXPECT_EQ(item->BubbleLayoutElement->PreferredWidth(), c.bubbleWidth);
    EXPECT_EQ(item->BubbleLayoutElement->PreferredHeight(), c.bubbleHeight);
  }
}

// The same row shows an own message and then another user's, as a reused list cell would. The
// second half therefore also proves that a refresh undoes the pivot side, mirroring, margin and
// hidden name of the first.
TEST_F(ItemChatMsgTest, OwnBubblesSitRightMirroredAndOthersLeftWithTheirName) {
  item->RefreshTextMsg(TextFrom(kSelf, "<color=#F00>mine</color>"), 300, 120);
  EXPECT_EQ(TextOfLabel(item->TextMsgText), "<color=#F00>mine</color>");  // texts stay as sent
  EXPECT_EQ(item->HeadIconRect->GetPivot(), (Platform::Engine::Vector2{1, 1}));
  EXPECT_EQ(item->HeadIconRect->GetAnchoredPosition(), (Platform::Engine::Vector2{-35, -23}));
  EXPECT_EQ(item->BubbleRect->GetAnchorMin(), (Platform::Engine::Vector2{1, 1}));
  // The drop of 43 here and 60 for others is the same amount the bubble height loses to the
  // measured height. Others start 17 lower, in the layout that has the name line showing.
  EXPECT_EQ(item->BubbleRect->GetAnchoredPosition(), (Platform::Engine::Vector2{-148, -43}));
  EXPECT_EQ(item->TextMsgBubbleImg->GetTransform().GetLocalScale().x, -1);
  EXPECT_EQ(item->TextMsgText->GetMargin().x, 30);
  EXPECT_FALSE(ShownNow(item->NameTrans.Get()));
  // The test stores no profile with a bubble icon for this sender, so the default sprite is
  // expected.
  EXPECT_EQ(item->TextMsgBubbleImg->GetSprite(), Item_ChatMsg::kDefaultBubbleSprite);

  item->RefreshTextMsg(TextFrom(kOther, "yours"), 300, 120);
  EXPECT_EQ(item->HeadIconRect->GetAnchoredPosition(), (Platform::Engine::Vector2{35, -23}));
  EXPECT_EQ(item->BubbleRect->GetAnchoredPosition(), (Platform::Engine::Vector2{148, -60}));
  EXPECT_EQ(item->TextMsgBubbleImg->GetTransform().GetLocalScale().x, 1);
  EXPECT_EQ(item->TextMsgText->GetMargin().x, 34);
  EXPECT_TRUE(ShownNow(item->NameTrans.Get()));
  EXPECT_TRUE(ShownNow(item->Trans_TextMsg.Get()));
  EXPECT_FALSE(ShownNow(item->Trans_SystemMsg.Get()));
}

// Honour rows by id: {level, index, row id}; id 5 is a row the table
// does not hold (ID 0).
void HonourRowsHook(std::map<int32_t, HonourConfigParam> rows) {
  ConfigTools::SetHonourConfigParam = [rows = std::move(rows)](int32_t id, CommonLang::Ref<HonourConfigParam> row) {
    const auto found = rows.find(id);
    // An unknown id leaves the caller's row untouched, so the caller sees whatever it held before
    // the call.
    if (found == rows.end()) return;
    *row = found->second;
  };
}
// The icon key is derived from the id, which lets a test tell from a sprite path which honour
// landed in which slot: id 2 gives "honour_2".
HonourConfigParam HonourRow(int32_t id, int32_t level, int32_t index) {
  HonourConfigParam row;
  row.ID = id;
  row.Level = level;
  row.Index = index;
  row.SmallIcon = "honour_" + std::to_string(id);
  return row;
}

TEST_F(ItemChatMsgTest, TheHeaderShowsTheEscapedNameUnionAndTheThreeHighestHonours) {
  // In this format {0} takes the union nick and {1} the player name, and the language stub puts
  // "#910710701" in front.
  LanguageWithFormats({{910710701, " [{0}]{1}"}});
  // Sorted by level, the rows give ids 2, 3 and 1 with levels 7, 5 and 2. Id 4 with level 1 is
  // fourth and drops out. Id 5 would win with level 9, but its row has ID 0 and must be skipped.
  HonourRowsHook({{1, HonourRow(1, 2, 0)}, {2, HonourRow(2, 7, 0)}, {3, HonourRow(3, 5, 0)},
                  {4, HonourRow(4, 1, 0)}, {5, HonourRow(0, 9, 0)}});
  StoredUser(kOther,
             R"({"GameUserID":1099,"UserName":"<b>Eve","UserHeadIcon":"h7","UserHeadFrame":"UIAtlas/Frame/f2",)"
             R"("UserBubbleIcon":"SettingIcon_3002","UnionID":5,"UnionNick":"OWL","HonourList":"[1,2,3,4,5]"})");
  item->RefreshItem(TextFrom(kOther, "hi"), nullptr, nullptr);  // no hook installed: shows nothing new
  item->RefreshTextMsg(TextFrom(kOther, "hi"), 300, 120);

  EXPECT_EQ(item->fromGameUserID, kOther + 1000);
  // A zero-width space goes in after "<", so the label shows "<b>" as typed text and does not read
  // it as a rich text tag.
  EXPECT_EQ(TextOfLabel(item->NameText), "#910710701 [OWL]<\u200Bb>Eve");
  EXPECT_EQ(item->HeadIconImg->GetSprite(), "UIAtlas/Head/h7");
  // The frame value is a full path already and arrives unchanged, while the short head key "h7"
  // above gets its folder from the sprite path handler.
  EXPECT_EQ(item->HeadFrameImg->GetSprite(), "UIAtlas/Frame/f2");
  EXPECT_EQ(item->TextMsgBubbleImg->GetSprite(), "Atlas/SettingIcon_3002");
  EXPECT_EQ(item->TextMsgText->GetColor(), Fun::GetColor("#FFFFFF"));
  EXPECT_FALSE(ShownNow(item->TextMsgBubbleCatPendantImg.Get()));

  const Platform::Engine::Image* icons[] = {item->HonourIconImg_1.Get(), item->HonourIconImg_2.Get(),
                                            item->HonourIconImg_3.Get()};
  const LangText* levels[] = {item->HonourLevelText_1.Get(), item->HonourLevelText_2.Get(),
                              item->HonourLevelText_3.Get()};
  const char* wantLevel[] = {"7", "5", "2"};
  const char* wantIcon[] = {"Atlas/honour_2", "Atlas/honour_3", "Atlas/honour_1"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(ShownNow(icons[k]));
    EXPECT_EQ(icons[k]->GetSprite(), wantIcon[k]);
    EXPECT_EQ(levels[k]->GetText(), wantLevel[k]);
  }

  // Equal levels: Index, then ID, both ascending.
  HonourRowsHook({{10, HonourRow(10, 3, 2)}, {11, HonourRow(11, 3, 1)}, {12, HonourRow(12, 3, 1)}});
  // Storing the same user id again replaces the profile the next layout reads. The list order 10,
  // 12, 11 differs from the expected 11, 12, 10, so keeping the input order would fail.
  StoredUser(kOther, R"({"UserName":"Eve","HonourList":"[10,12,11]"})");
  item->RefreshTextMsg(TextFrom(kOther, "hi"), 300, 120);
  EXPECT_EQ(item->HonourIconImg_1->GetSprite(), "Atlas/honour_11");
  EXPECT_EQ(item->HonourIconImg_2->GetSprite(), "Atlas/honour_12");
  EXPECT_EQ(item->HonourIconImg_3->GetSprite(), "Atlas/honour_10");
}

// The honour row and the profile are both valid, so the icon is hidden because the message is the
// user's own and not because data is missing.
TEST_F(ItemChatMsgTest, AnOwnMessageShowsNoNameAndNoHonoursEvenWithHonoursListed) {
  HonourRowsHook({{1, HonourRow(1, 2, 0)}});
  StoredUser(kSelf, R"({"UserName":"Ada","UserBubbleIcon":"SettingIcon_3001","HonourList":"[1]"})");
  item->RefreshTextMsg(TextFrom(kSelf, "hi"), 300, 120);
  EXPECT_FALSE(ShownNow(item->NameText.Get()));
  EXPECT_FALSE(ShownNow(item->HonourIconImg_1.Get()));
  EXPECT_TRUE(ShownNow(item->TextMsgBubbleCatPendantImg.Get()));
  EXPECT_EQ(item->TextMsgText->GetColor(), Fun::GetColor("#505680"));
}

TEST_F(ItemChatMsgTest, AnUnknownSenderIsFetchedAndFillsOnlyTheRowStillShowingIt) {
  // Answers for whichever ids the request carries, with the id in the name, so "Late99" can only
  // come from the answer about user 99.
  world.Answer<impb::IMGetUserReq>([](const impb::IMGetUserReq& req) {
    auto reply = std::make_shared<impb::IMGetUserRep>();
    for (int64_t id : req.imuseridlist()) {
      impb::IMUser* user = reply->add_imuserlist();
      user->set_imuserid(id);
      user->set_userid(id + 1000);
      user->set_expanduserinfo(R"({"UserName":"Late)" + std::to_string(id) + R"("})");
    }
    return ChatTestWorld::Replies{reply};
  });
  item->RefreshTextMsg(TextFrom(kOther, "hi"), 300, 120);
  // No profile is loaded yet, so the layout finishes without a sender and the game user id stays 0
  // until the answer arrives.
  EXPECT_EQ(item->fromGameUserID, 0);
  ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(1));
  EXPECT_EQ(world.Requests<impb::IMGetUserReq>()[0].imuseridlist(0), kOther);
  EXPECT_EQ(item->fromGameUserID, kOther + 1000);
  EXPECT_EQ(TextOfLabel(item->NameText), "Late99");

  // Refreshed for another message before the answer: the answer is stale.
  item->NameText->SetText(std::string("kept"));
  item->RefreshTextMsg(TextFrom(kTarget, "hi"), 300, 120);
  // TextFrom gives both messages the id "m1", so the row cannot recognise the stale answer by
  // message id. With no view hook installed, this refresh only rebinds and resets the row, and the
  // sender it now shows is already loaded.
  item->RefreshItem(TextFrom(kOther, "next"), nullptr, nullptr);
  ASSERT_TRUE(world.Roundtrip<impb::IMGetUserReq>(2));
  // A late answer for user 98 would have set 1098 here and "Late98" as the name.
  EXPECT_EQ(item->fromGameUserID, 0);
  EXPECT_EQ(TextOfLabel(item->NameText), "kept");
}

// Word types 1 and 2 need no names. Type 3 names the sender unless it is the user, and type 4
// names the target, preceded by the sender when that is someone else. A line whose needed name is
// not loaded keeps its old text, as do types 0 and 9.
TEST_F(ItemChatMsgTest, SystemLinesByWordTypeAndSender) {
  LanguageWithFormats({{910310201, " {0}"}, {910310212, " {0}"}, {910310211, " {0}>{1}"}});
  StoredUser(kOther, R"({"UserName":"<i>Bo"})");
  StoredUser(kTarget, R"({"UserName":"Cy"})");
  constexpr int64_t kUnknown = 4242;
  struct Case {
    const char* name;
    int64_t from;
    int32_t wordType;
    int64_t target;
    std::string text;
  };
  const Case cases[] = {
      {"no friend", kOther, 1, 0, "#910310181"},
      {"add friend", kOther, 2, 0, "#910310191"},
      {"own union join", kSelf, 3, 0, "#910310101"},
      {"other's union join", kOther, 3, 0, "#910310201 <\u200Bi>Bo"},
      {"own manager change", kSelf, 4, kTarget, "#910310212 Cy"},
      {"other's manager change", kOther, 4, kTarget, "#910310211 <\u200Bi>Bo>Cy"},
      {"time", kOther, 5, 0, TimeHelper::GetChatSystemMsgTime(1700000000000)},
      {"none", kOther, 0, 0, "old"},
      {"unknown type", kOther, 9, 0, "old"},
      {"sender not loaded", kUnknown, 3, 0, "old"},
      {"target not loaded", kOther, 4, kUnknown, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row is shared by all cases, so the text is set to a marker first. "old" then means that
    // this very refresh wrote nothing.
    item->SystemMsgText->SetText(std::string("old"));
    item->RefreshSystemMsg(SystemFrom(c.from, c.wordType, c.target), 0, 64);
    EXPECT_EQ(TextOfLabel(item->SystemMsgText), c.text);
    EXPECT_FALSE(ShownNow(item->HeadIconRect.Get()));
    EXPECT_FALSE(ShownNow(item->TextMsgBubbleImg.Get()));
    EXPECT_TRUE(ShownNow(item->Trans_SystemMsg.Get()));
    // System lines take the full width of 755 whatever width is passed, and the height exactly as
    // passed: 64 stays 64, although a text bubble would be raised to 93.
    EXPECT_EQ(item->BubbleLayoutElement->PreferredWidth(), 755);
    EXPECT_EQ(item->BubbleLayoutElement->PreferredHeight(), 64);
  }
}

TEST_F(ItemChatMsgTest, TheViewHookGetsEachRefreshWithTheRowReset) {
  std::vector<std::string> seen;
  // The hook is static and refers to a local of this test. The fixture's destructor clears it, so
  // no row may be refreshed between the end of the body and that point.
  Item_ChatMsg::HandlerViewMessage = [&seen](const Item_ChatMsg::MessageRef& m, Item_ChatMsg* row) {
    seen.push_back(m->messageId.str() + (row->fromGameUserID == 0 ? " reset" : " stale"));
    row->RefreshTextMsg(m, 200, 100);
  };
  StoredUser(kOther, R"({"UserName":"Bo"})");
  item->RefreshItem(TextFrom(kOther, "a"), nullptr, nullptr);
  // The first pass left 1099 in fromGameUserID through RefreshTextMsg. "reset" for the second
  // message shows that RefreshItem clears it before it calls the hook.
  item->RefreshItem(TextFrom(kOther, "b"), nullptr, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"m1 reset", "m1 reset"}));
  EXPECT_EQ(item->fromGameUserID, kOther + 1000);
}

TEST_F(ItemChatMsgTest, APressIsATapButALongPressOrASwipeNeverIs) {
  UI_Chat* window = OpenPrivateTab();
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->ChannelPanelShowStatus);
  ASSERT_EQ(window->CurrentTab(), UI_Chat::Tab::Private);
  ASSERT_FALSE(window->moveStatus);
  int taps = 0;
  item->ClickCallback = [&taps] { ++taps; };
  // The row needs the window to show the channel list on a sideways swipe and the scroll view to
  // pass vertical drags on to.
  item->RefreshItem(TextFrom(kOther, "hi"), window, MakeScrollView());
  Platform::Engine::Image* bubble = item->TextMsgBubbleImg.Get();

  Send(bubble, Kind::Down);
  Step(3);
  Send(bubble, Kind::Up);
  EXPECT_EQ(taps, 1);

  Send(bubble, Kind::Down);  // held past 0.3 s, with no long-press action attached
  StepSeconds(0.4f);
  // Holding the bubble this long uses up the press even when no action is attached, so the release
  // must not fall back to a tap.
  Send(bubble, Kind::Up);
  EXPECT_EQ(taps, 1);

  // A swipe to the right shows the channel list once; its release is no tap.
  Send(bubble, Kind::Down, 100, 100);
  Send(bubble, Kind::BeginDrag, 100, 100);
  // The comparison is strict: a move of exactly kDragDistance does nothing, and one unit more
  // decides the direction.
  Send(bubble, Kind::Drag, 100 + kDragDistance, 100);  // not past the threshold
  EXPECT_FALSE(item->LeftRightDragStatus);
  Send(bubble, Kind::Drag, 101 + kDragDistance, 100);
  EXPECT_TRUE(item->LeftRightDragStatus);
  EXPECT_TRUE(window->ChannelPanelShowStatus);
  window->ChannelPanelShowStatus = false;  // a second show would set it again
  Send(bubble, Kind::Drag, 300, 100);
  EXPECT_FALSE(window->ChannelPanelShowStatus);
  // The release comes before the end of the drag, so the swipe flag is still set when the row
  // decides about the tap. Only EndDrag clears it.
  Send(bubble, Kind::Up, 300, 100);
  Send(bubble, Kind::EndDrag, 300, 100);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(item->LeftRightDragStatus);

  // Hosts that report the end of the drag before the release: still no tap.
  Send(bubble, Kind::Down, 100, 100);
  Send(bubble, Kind::BeginDrag, 100, 100);
  Send(bubble, Kind::Drag, 100, 100 + 2 * kDragDistance);
  Send(bubble, Kind::EndDrag, 100, 100 + 2 * kDragDistance);
  // EndDrag has already cleared the drag flags, so the release cannot rely on them to rule out a
  // tap. No frame is stepped since the press either, so the hold time is not what prevents it.
  Send(bubble, Kind::Up, 100, 100 + 2 * kDragDistance);
  EXPECT_EQ(taps, 1);

  // A system line takes no taps.
  item->RefreshItem(SystemFrom(kOther, 5), window, nullptr);
  // No view hook is installed, so the system line is bound but not laid out. Binding it is enough
  // to stop taps.
  Send(bubble, Kind::Down);
  Send(bubble, Kind::Up);
  EXPECT_EQ(taps, 1);
}

TEST_F(ItemChatMsgTest, AVerticalDragScrollsTheListFromTheNextEventOn) {
  Platform::Engine::ScrollRect* list = MakeScrollView();
  item->RefreshItem(TextFrom(kOther, "hi"), nullptr, list);
  const auto* content = list->GetContent();
  Platform::Engine::Image* bubble = item->TextMsgBubbleImg.Get();
  Send(bubble, Kind::BeginDrag, 50, 50);
  Send(bubble, Kind::Drag, 50, 50 + kDragDistance + 10);
  EXPECT_TRUE(item->ToBottomDragStatus);
  EXPECT_EQ(content->GetAnchoredPosition().y, 0);  // this event set the flag only
  Send(bubble, Kind::Drag, 50, 50 + kDragDistance + 30);
  // The list follows the distance from the start of the drag, not from the event that set the
  // flag: 50 to 50 + kDragDistance + 30 moves the content by kDragDistance + 30, not by 20.
  EXPECT_EQ(content->GetAnchoredPosition().y, kDragDistance + 30);
  Send(bubble, Kind::Drag, 200, 50 + kDragDistance + 40);  // sideways now: still a scroll
  // The direction is decided once per drag. The x move of 150 from the start no longer counts
  // after the vertical one has won.
  EXPECT_FALSE(item->LeftRightDragStatus);
  Send(bubble, Kind::EndDrag, 200, 50 + kDragDistance + 40);
  // The row has to pass the end of the drag on to the list as well as clear its own flag, or the
  // list would go on dragging.
  EXPECT_FALSE(list->IsDragging());
  EXPECT_FALSE(item->ToBottomDragStatus);
}

// Opening needs three things: a sender other than the user, a game user id set by the layout, and
// a hidden channel list. The test supplies them one by one and expects no call until all hold.
TEST_F(ItemChatMsgTest, TheHeadIconOpensThePlayerInfoOfOthersOnly) {
  UI_Chat* window = OpenChat();
  ASSERT_NE(window, nullptr);
  std::vector<int64_t> shown;
  std::function<void()> onClose;
  std::function<void()> onShow;
  // The close callback comes before the show callback. Both are kept rather than called, so the
  // test can check the window after each.
  ConfigTools::ShowPlayerInfoUI = [&](int64_t id, std::function<void()> close, std::function<void()> show) {
    shown.push_back(id);
    onClose = std::move(close);
    onShow = std::move(show);
    return 0;
  };
  StoredUser(kOther, R"({"UserName":"Bo"})");
  StoredUser(kSelf, R"({"UserName":"Ada"})");
  const auto tapHead = [this] {
    Send(item->HeadIconRect.Get(), Kind::Down);
    Send(item->HeadIconRect.Get(), Kind::Up);
  };

  item->RefreshItem(TextFrom(kSelf, "mine"), window, nullptr);
  item->RefreshTextMsg(TextFrom(kSelf, "mine"), 200, 100);
  tapHead();
  EXPECT_TRUE(shown.empty());

  item->RefreshItem(TextFrom(kOther, "yours"), window, nullptr);
  tapHead();  // sender not known to the row yet
  EXPECT_TRUE(shown.empty());
  item->RefreshTextMsg(TextFrom(kOther, "yours"), 200, 100);
  window->ChannelPanelShowStatus = true;
  tapHead();
  EXPECT_TRUE(shown.empty());
  window->ChannelPanelShowStatus = false;
  tapHead();
  // The player info takes the game user id, 99 + 1000 = 1099, and not the chat user id carried by
  // the message.
  ASSERT_EQ(shown, (std::vector<int64_t>{kOther + 1000}));
  onShow();
  // The window hides while the player info is up and comes back when that closes. The row was
  // built as a root object, so hiding the window does not hide it.
  EXPECT_FALSE(window->GetSceneObject().ActiveSelf());
  onClose();
  EXPECT_TRUE(window->GetSceneObject().ActiveSelf());
}

TEST_F(ItemChatMsgTest, ALongPressOpensTheTipsAndAScrollClosesThem) {
  // The form and its template must be registered before the long press, which opens the tips by
  // this form name.
  AddForm(Item_ChatMsg::kTipsForm, "Prefabs/UI/Chat/UI_ChatFunctionTips");
  ServeTemplate("Prefabs/UI/Chat/UI_ChatFunctionTips", R"({"name": "UI_ChatFunctionTips", "ui": true})");
  Platform::Engine::ScrollRect* list = MakeScrollView();
  item->RefreshItem(TextFrom(kOther, "hi"), nullptr, list);
  item->RefreshTextMsg(TextFrom(kOther, "hi"), 200, 100);

  // Calls the long-press handler directly, so no hold time has to pass. Settle then lets the form
  // finish opening.
  item->OnBubblePointerLongEventTrigger(nullptr);
  Settle();
  ASSERT_TRUE(item->showMsgTips);
  // A copy of the handle, so the object can still be checked after the row has let go of its own.
  const Platform::Engine::Handle<Platform::Engine::SceneObject> tips = item->msgTipsObj;
  ASSERT_TRUE(tips);

  Platform::Engine::Image* bubble = item->TextMsgBubbleImg.Get();
  Send(bubble, Kind::BeginDrag, 0, 0);
  Send(bubble, Kind::Drag, 0, kDragDistance + 1);  // becomes a scroll
  EXPECT_TRUE(item->showMsgTips);
  // The first drag past the threshold only sets the scroll flag. The tips close on the next one,
  // when the list really moves.
  Send(bubble, Kind::Drag, 0, kDragDistance + 2);
  EXPECT_FALSE(item->showMsgTips);
  Step();
  // The handle turns empty once its object is destroyed, so this proves the tips are gone and not
  // merely hidden. A frame runs first to let the destruction take place.
  EXPECT_FALSE(tips);

  // System lines open nothing.
  item->RefreshItem(SystemFrom(kOther, 5), nullptr, list);
  item->OnBubblePointerLongEventTrigger(nullptr);
  Settle();
  EXPECT_FALSE(item->showMsgTips);
}

}  // namespace

namespace {

class ItemChatMsgLuaTest : public ChatItemsWorld {
 protected:
  void Run(const std::string& chunk) { state.DoString(chunk, "items"); }

  // The callback finds no source for any name, so the only script is the chunk given to Run. As a
  // member of the derived fixture, the state is destroyed before the ChatItemsWorld destructor
  // runs.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(ItemChatMsgLuaTest, AScriptViewHookLaysTheRowOut) {
  ASSERT_TRUE(LogIn());
  Item_ChatMsg* item = BuildRow<Item_ChatMsg>("Item_ChatMsg");
  ASSERT_NE(item, nullptr);
  Platform::Lua::LuaTypeRegistry registry;
  RegisterChatUiLuaTypes(registry);
  // The types must be in the Lua state before the chunk runs, because the chunk assigns to
  // Game.IM.Item_ChatMsg.
  registry.RegisterAll(state.State());
  // The script's literal 4 has to match Message::TYPE_SYSTEM, or system messages would be laid out
  // as text bubbles.
  Run(R"(
Game.IM.Item_ChatMsg.HandlerViewMessage = function(msg, row)
  if msg.messageType == 4 then row:RefreshSystemMsg(msg, 0, 80) else row:RefreshTextMsg(msg, 300, 200) end
end)");
  ASSERT_TRUE(Item_ChatMsg::HandlerViewMessage);
  item->RefreshItem(SystemFrom(kOther, 1), nullptr, nullptr);
  EXPECT_EQ(item->SystemMsgText->GetText(), "#910310181");
  EXPECT_EQ(item->BubbleLayoutElement->PreferredHeight(), 80);
  item->RefreshItem(TextFrom(kOther, "hi"), nullptr, nullptr);
  // The script passes 200 for another user's message: 200 - 60 = 140.
  EXPECT_EQ(item->BubbleLayoutElement->PreferredHeight(), 140);
  // The hook holds a Lua function, so it is dropped while the state still lives. The base
  // destructor also clears it, but only after the state member is gone.
  Item_ChatMsg::HandlerViewMessage = nullptr;
}

}  // namespace
