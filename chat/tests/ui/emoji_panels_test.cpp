// The emoji picker under the message input (rows of eight, exclusive
// tabs, the sprite tag inserted at the caret, closing on outside presses),
// the grouped emoji pager and the chat settings panel, built from their
// templates in the UI fixture client.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tolvane_paths.h"

#include "chat/tests/ui/chat_markup_looks.h"
#include "chat/ui/chat_emoji_panel.h"
#include "chat/ui/chat_markup_registration.h"
#include "chat/ui/im_chat_emoji_panel.h"
#include "chat/ui/panel_chat_message.h"
#include "frame/lua_script.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui_raycast.h"
#include "platform/scroller/scroller.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "ui/testing/ui_fixture_world.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Toggle;

std::string EmojiPanelsFixture(const char* name) {
  return UiTesting::ReadFixture(fs::path(TOLVANE_TESTDATA) / "chat/ui" / name);
}

// The fixture client with the chat-look rows, the picker's row template,
// the page template, one emoji atlas sprite and the chat emoji sprite
// asset ("Picture_7302" is glyph 0, "Picture_7301" glyph 1).
class EmojiPanelsWorld {
 public:
  // Component types are registered before any object is built, and the templates and bundles are
  // in place before the sprite asset is loaded. With withEmojiFont false the font bundle is never
  // written, which gives a client with an emoji atlas but no sprite asset.
  explicit EmojiPanelsWorld(bool withEmojiFont = true) {
    auto& registry = world.runtime.Registry();
    Platform::Scroller::RegisterScrollerComponents(registry);
    Platform::Engine::RegisterUiRaycastComponents(registry);
    GameUsedResComp::RegisterType(registry);
    RegisterChatMessagePanelComponents(registry);
    RegisterChatMarkupComponents(registry);
    // The shared resources are static state, so they are cleared here as well as in the
    // destructor; a test then can't see what an earlier one loaded.
    GameUsedResComp::ResetForTests();
    world.ServeTemplate(std::string(ImChatEmojiPanel::kRowTemplatePath),
                        EmojiPanelsFixture("Item_ChatEmojiList.json"));
    world.ServeTemplate(std::string(ChatEmojiPanel::kPageTemplatePath), EmojiPanelsFixture("EmojiItemPanel.json"));
    const fs::path root = world.folder.Path();
    // The atlas holds just one of the look pictures. This lets a test tell a button whose sprite
    // was found from one whose sprite was not.
    UiTesting::WriteBundleFile(root / "UIAtlas/ChatEmoji/ChatEmoji.asset",
                               Platform::Assets::BundleBuilder().AddTexture("ChatEmoji", 16, 16, {"Picture_7301"}).Build());
    if (withEmojiFont)
      UiTesting::WriteBundleFile(
          root / "PicFont/ChatEmoji_Font.asset",
          Platform::Assets::BundleBuilder()
              .AddSpriteFont("ChatEmoji_Font", "EmojiTex", {"Picture_7302", "Picture_7301", "Other_7303"})
              .Build());
    // The folder must be set before LoadEmojiSpriteAsset below, which has to find the font bundle
    // written under it.
    ResourceManager::SetLocalFolder(root);
    res = world.runtime.CreateObject("ResMain")->AddComponent<GameUsedResComp>().Get();
    res->SetResourceType(Resource::ResourceType::Editor);
    res->LoadEmojiSpriteAsset();
    world.Layer("TopLayer").GetSceneObject().AddComponent<Platform::Engine::GraphicRaycaster>();
  }
  // The body runs before the members are destroyed, so the static input and resource state is
  // reset while the world still exists.
  ~EmojiPanelsWorld() {
    Platform::Engine::Input::Reset();
    GameUsedResComp::ResetForTests();
  }

  // The message panel with its input and the picker at "Bottom/EmojiPanel".
  Panel_ChatMessage& BuildMessagePanel() {
    nlohmann::json picker = nlohmann::json::parse(EmojiPanelsFixture("ImChatEmojiPanel.json"));
    // The picker starts closed, as it is before the emoji button is used. Tests open it with
    // SetActive(true) followed by ReStart.
    picker["active"] = false;
    nlohmann::json panel = nlohmann::json::parse(R"({
      "name": "Panel_ChatMessage", "ui": true, "sizeDelta": [1080, 1920], "layer": 5,
      "components": [{"type": "Panel_ChatMessage"}],
      "children": [
        {"name": "Bottom", "ui": true, "sizeDelta": [1080, 600], "layer": 5,
         "children": [
           {"name": "MsgInputFiled", "ui": true, "sizeDelta": [800, 90], "layer": 5,
            "components": [{"type": "InputField"}]}]}]})");
    // Bottom is the panel's first child, so the picker ends up beside the input field at the path
    // the tests look up.
    panel["children"][0]["children"].push_back(picker);
    return *Place(panel)->GetComponent<Panel_ChatMessage>();
  }
  Handle<SceneObject> Build(const char* fixture) {
    return Place(nlohmann::json::parse(EmojiPanelsFixture(fixture)));
  }
  // A copy of the template under the top layer, as a loaded template is
  // made: the whole tree first, then the components' creation steps.
  Handle<SceneObject> Place(nlohmann::json description) {
    // The wanted state is remembered because the description is forced inactive before it is
    // built. A description without the key counts as active.
    const bool active = description.value("active", true);
    description["active"] = false;
    Handle<SceneObject> model =
        Platform::Engine::BuildObject(world.runtime, Platform::Engine::ParseObjectTemplate(description.dump()));
    // The copy is taken from the inactive model and the model is destroyed at once, so only the
    // copy is left when it is activated and the first frame runs.
    Handle<SceneObject> copy = world.runtime.Instantiate(*model, &world.Layer("TopLayer"));
    world.runtime.DestroyImmediate(model.Get());
    copy->SetActive(active);
    world.Step();
    return copy;
  }

  // One frame with the primary pointer pressed at `at` (screen pixels),
  // then one with it released there.
  void Tap(const Platform::Engine::Vector2& at) {
    // Input state and the event system are told about the pointer separately, so both have to be
    // driven. Each EndFrame comes after the Step, so that the frame still sees the press or
    // release that belongs to it.
    const auto system = Platform::Engine::EventSystem::Current();
    Platform::Engine::Input::SetMousePosition({at.x, at.y, 0});
    Platform::Engine::Input::PressMouseButton(0);
    system->PointerPress(0, at);
    world.Step();
    Platform::Engine::Input::EndFrame();
    Platform::Engine::Input::ReleaseMouseButton(0);
    system->PointerRelease(0, at);
    world.Step();
    Platform::Engine::Input::EndFrame();
  }
  // World x and y are taken directly as screen pixels. That holds for this fixture's layer, and
  // the outside-press test checks it with a raycast before relying on it.
  static Platform::Engine::Vector2 ScreenPointOf(const Platform::Engine::Transform& t) {
    const Platform::Engine::Vector3 p = t.GetPosition();
    return {p.x, p.y};
  }

  // Declared before the world, so the looks are set up first and torn down last.
  ChatMarkupTesting::Looks looks;
  UiTesting::UiFixtureWorld world;
  // Points at a component owned by the world's runtime, so it must not be used after the world is
  // gone.
  GameUsedResComp* res = nullptr;
};

// The shown row cells' elements, in row order, then element order.
std::vector<LuaScript*> EmojiPanelsElements(const ImChatEmojiPanel& picker) {
  // The true argument collects inactive elements too, which keeps positions steady: while row 0 is
  // the first active row, element i belongs to look i, and with eight to a row look 8 is the first
  // element of the second row.
  std::vector<LuaScript*> elements;
  for (const auto& [index, cell] : picker._scroller->ActiveCellViews())
    for (const Handle<LuaScript>& e : cell->GetSceneObject().GetComponentsInChildren<LuaScript>(true))
      elements.push_back(e.Get());
  return elements;
}

// Expects a direct child called "Btn" that carries the button, as the row template's elements
// have.
Platform::Engine::Button& EmojiPanelsButtonOf(LuaScript& element) {
  return *element.GetTransform().Find("Btn")->GetSceneObject().GetComponent<Platform::Engine::Button>();
}

TEST(ImChatEmojiPanelTest, TheEmojiButtonOpensEveryChatLookInRowsOfEight) {
  EmojiPanelsWorld w;
  Panel_ChatMessage& panel = w.BuildMessagePanel();
  SceneObject& pickerObject = panel.GetTransform().Find("Bottom")->Find("EmojiPanel")->GetSceneObject();
  ImChatEmojiPanel& picker = *pickerObject.GetComponent<ImChatEmojiPanel>();
  EXPECT_EQ(picker.chatPanel.Get(), &panel) << "the message panel links its picker";
  ASSERT_TRUE(picker._scrollerCellView);
  EXPECT_FALSE(picker._scrollerCellView->GetSceneObject().ActiveSelf()) << "the row template is hidden";
  // The delegate is given the row width; eight looks fill one row and a ninth starts another.
  EXPECT_EQ(picker._scrollerDelegate->ElementPreCell, 8);

  // The tab is switched off first, so finding it on afterwards shows that ReStart selects it and
  // not that it was on already.
  picker._emojiToggle->SetIsOn(false);
  pickerObject.SetActive(true);
  picker.ReStart();
  EXPECT_TRUE(picker._emojiToggle->GetIsOn());
  const auto all = ConfigTools::GetAllChatLookParam();
  // The item count is the number of looks and not of rows.
  ASSERT_EQ(picker._scrollerDelegate->GetItemCount(), all->Count());
  ASSERT_GE(all->Count(), 4);
  // Rows as high as the template, truncated.
  EXPECT_EQ(picker._scrollerDelegate->GetCellViewSize(*picker._scroller, 0), 100.0f);

  const std::vector<LuaScript*> elements = EmojiPanelsElements(picker);
  ASSERT_GE(elements.size(), 8u);
  // Adds one for each active element. With four looks, for example, the first four elements of the
  // row show and the other four are hidden.
  int shown = 0;
  for (size_t i = 0; i < elements.size(); ++i) shown += elements[i]->GetSceneObject().ActiveSelf();
  EXPECT_EQ(shown, all->Count()) << "elements past the end are hidden";
  // The button shows the row's picture from the emoji atlas.
  for (size_t i = 0; i < static_cast<size_t>(all->Count()); ++i) {
    // Looks and elements share one order, so the same index reads both. Only 7301 has a picture in
    // the fixture's atlas; the others are expected to have an empty sprite name.
    const auto& row = (*all)[static_cast<int32_t>(i)];
    const auto image =
        elements[i]->GetTransform().Find("Btn")->GetSceneObject().GetComponent<Platform::Engine::Image>();
    EXPECT_EQ(image->GetSprite(), row->ID == 7301 ? "Picture_7301" : "") << row->ID;
  }
}

TEST(ImChatEmojiPanelTest, ATappedEmojiGoesInAtTheCaretAsItsSpriteTag) {
  EmojiPanelsWorld w;
  Panel_ChatMessage& panel = w.BuildMessagePanel();
  ImChatEmojiPanel& picker = *panel.GetTransform().Find("Bottom")->Find("EmojiPanel")->GetSceneObject().GetComponent<ImChatEmojiPanel>();
  picker.GetSceneObject().SetActive(true);
  picker.ReStart();
  Platform::Engine::InputField& input = *panel.InputField();
  input.SetText("a中b");
  // The caret counts characters, not UTF-8 bytes: 2 lies between the Chinese character and "b",
  // although that character alone takes three bytes.
  input.SetCaretPosition(2);

  const auto all = ConfigTools::GetAllChatLookParam();
  const std::vector<LuaScript*> elements = EmojiPanelsElements(picker);
  // Finds the button's element through the look's position in the list, and throws when the id is
  // not among the looks, so a changed table fails the test clearly.
  const auto elementOf = [&](int32_t id) -> LuaScript& {
    for (size_t i = 0; i < static_cast<size_t>(all->Count()); ++i)
      if ((*all)[static_cast<int32_t>(i)]->ID == id) return *elements[i];
    throw std::runtime_error("no element");
  };
  EmojiPanelsButtonOf(elementOf(7301)).Press();
  EXPECT_EQ(input.GetText(), "a中<sprite=1>b");
  // The tag "<sprite=1>" is ten characters long, so the caret moves from 2 to 12, just behind the
  // tag. The next emoji therefore follows this one.
  EXPECT_EQ(input.GetCaretPosition(), 12);
  EXPECT_TRUE(input.IsFocused());
  // A row without a sprite of its own gets the index the look-up gives: 0.
  EmojiPanelsButtonOf(elementOf(7304)).Press();
  EXPECT_EQ(input.GetText(), "a中<sprite=1><sprite=0>b");
  // Rebinding replaces the click, so one tap inserts once.
  picker._scroller->RefreshActiveCellViewsData();
  EXPECT_EQ(EmojiPanelsButtonOf(elementOf(7302)).OnClick().ListenerCount(), 1);
  EmojiPanelsButtonOf(elementOf(7302)).Press();
  // 7302 is the font's first glyph, so its 0 is its real index, unlike the 0 that 7304 received as
  // a fallback.
  EXPECT_EQ(input.GetText(), "a中<sprite=1><sprite=0><sprite=0>b");
}

TEST(ImChatEmojiPanelTest, WithoutTheEmojiSpritesATapInsertsNothing) {
  // No font bundle is written, so the look-up has no sprite asset to search.
  EmojiPanelsWorld w(false);
  Panel_ChatMessage& panel = w.BuildMessagePanel();
  ImChatEmojiPanel& picker = *panel.GetTransform().Find("Bottom")->Find("EmojiPanel")->GetSceneObject().GetComponent<ImChatEmojiPanel>();
  picker.GetSceneObject().SetActive(true);
  picker.ReStart();
  panel.InputField()->SetText("hi");
  // The button is still there and can be pressed; it is the empty tag that leaves the text as it
  // was.
  EmojiPanelsButtonOf(*EmojiPanelsElements(picker).front()).Press();
  EXPECT_EQ(panel.InputField()->GetText(), "hi");
  ChatLookConfigParam row;
  row.ID = 7301;
  EXPECT_EQ(ImChatEmojiPanel::EmojiTagOf(row), "");
  // Goes one step further: before this the shared resources exist without a sprite asset, after it
  // there are none at all. The tag must be empty in both cases.
  GameUsedResComp::ResetForTests();
  EXPECT_EQ(ImChatEmojiPanel::EmojiTagOf(row), "") << "no shared resources at all";
}

TEST(ImChatEmojiPanelTest, TheTabsTurnEachOtherOffAndLeaveTheList) {
  EmojiPanelsWorld w;
  Panel_ChatMessage& panel = w.BuildMessagePanel();
  ImChatEmojiPanel& picker = *panel.GetTransform().Find("Bottom")->Find("EmojiPanel")->GetSceneObject().GetComponent<ImChatEmojiPanel>();
  picker.GetSceneObject().SetActive(true);
  picker.ReStart();
  // Kept to compare at the end, since switching tabs must not reload or empty the list.
  const int32_t rows = picker._scrollerDelegate->GetItemCount();
  // The order is emoji, gif, customize, so {false, true, false} means that only the gif tab is on.
  const auto states = [&] {
    return std::vector<bool>{picker._emojiToggle->GetIsOn(), picker._gifToggle->GetIsOn(),
                             picker._customizeToggle->GetIsOn()};
  };
  picker._gifToggle->SetIsOn(true);
  EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
  picker._customizeToggle->SetIsOn(true);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
  picker._customizeToggle->SetIsOn(false);  // turning one off changes nothing else
  // All three tabs can be off together; turning one off does not bring back another.
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
  picker._emojiToggle->SetIsOn(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(picker._scrollerDelegate->GetItemCount(), rows);
}

TEST(ImChatEmojiPanelTest, AnOutsidePressClosesThePickerAndAnInsideOneDoesNot) {
  EmojiPanelsWorld w;
  Panel_ChatMessage& panel = w.BuildMessagePanel();
  SceneObject& pickerObject = panel.GetTransform().Find("Bottom")->Find("EmojiPanel")->GetSceneObject();
  ImChatEmojiPanel& picker = *pickerObject.GetComponent<ImChatEmojiPanel>();
  pickerObject.SetActive(true);
  picker.ReStart();
  // Runs one more frame after the restart before screen positions are read and raycasts are made.
  w.world.Step();

  // On the picker itself, on its tab bar, on a tab: it stays open.
  const Platform::Engine::Vector2 centre = EmojiPanelsWorld::ScreenPointOf(pickerObject.GetTransform());
  // Returns the name of the front hit, or an empty string when nothing lies under the point.
  const auto hit = [&](const Platform::Engine::Vector2& at) {
    const auto hits = Platform::Engine::EventSystem::Current()->RaycastAll(at);
    return hits.empty() ? std::string() : hits.front().gameObject->GetName();
  };
  // Stops here if the centre no longer hits the picker's own object, because the taps below would
  // then test something else.
  ASSERT_EQ(hit(centre), "EmojiPanel") << "the fixture's geometry moved";
  // The empty entry keeps the centre point; the other two replace it with a point on the tab bar
  // and one on a tab.
  for (const char* part : {"", "Top", "Top/Gif"}) {
    Platform::Engine::Vector2 at = centre;
    if (std::string(part) == "Top") {
      at = EmojiPanelsWorld::ScreenPointOf(*pickerObject.GetTransform().Find("Top"));
      at.x += 300;  // clear of the tabs
    }
    if (std::string(part) == "Top/Gif")
      at = EmojiPanelsWorld::ScreenPointOf(*pickerObject.GetTransform().Find("Top")->Find("Gif"));
    w.Tap(at);
    EXPECT_TRUE(pickerObject.ActiveSelf()) << part;
    // The flag marks a press that began on the picker. Were it still set after the release, the
    // next press outside could be mistaken for one inside.
    EXPECT_FALSE(picker.clickSelf) << "cleared when the pointer went up";
  }
  EXPECT_TRUE(picker._gifToggle->GetIsOn()) << "the tap reached the tab";

  // On an emoji: it goes in and the picker stays open.
  panel.InputField()->SetText("");
  // Any element will do, so the first one is taken. The raycast check below makes sure the tap
  // lands on its button and not on something in front of it.
  Platform::Engine::Transform& btn = *EmojiPanelsElements(picker).front()->GetTransform().Find("Btn");
  ASSERT_EQ(hit(EmojiPanelsWorld::ScreenPointOf(btn)), "Btn");
  w.Tap(EmojiPanelsWorld::ScreenPointOf(btn));
  EXPECT_TRUE(pickerObject.ActiveSelf());
  // Searching backwards from position 0 can match only at the start, so this tests the prefix. The
  // index after it depends on which look comes first.
  EXPECT_EQ(panel.InputField()->GetText().rfind("<sprite=", 0), 0u) << panel.InputField()->GetText();

  // Far from it: closed.
  w.Tap({20, 1900});
  // The same kind of tap that left the picker open above now closes it, because the point lies off
  // the picker.
  EXPECT_FALSE(pickerObject.ActiveSelf());
}

TEST(ChatEmojiPanelTest, EachListedGroupIsAPageOfItsPictures) {
  EmojiPanelsWorld w;
  Handle<SceneObject> pager = w.Build("ChatEmojiPanel.json");
  ChatEmojiPanel& panel = *pager->GetComponent<ChatEmojiPanel>();
  ASSERT_TRUE(panel.scrollerCellView);
  // The page object serves as the template for the scroller's cells, so it must not show as a page
  // itself.
  EXPECT_FALSE(panel.scrollerCellView->GetSceneObject().ActiveSelf());
  // Groups 1, 3 and 4 (no rows); 7303 sits in a group not listed.
  const std::vector<ChatEmojiPanel::Page> expected{{"Picture_7301", "Picture_7302"}, {"Picture_7304"}, {}};
  // A listed group without rows still makes an empty page, so pages stay in step with the groups:
  // index 0 is group 1, index 1 is group 3 and index 2 is group 4.
  EXPECT_EQ(ChatEmojiPanel::BuildPages(), expected);
  ASSERT_TRUE(panel.scrollerDelegate->Elements());
  EXPECT_EQ(*panel.scrollerDelegate->Elements(), expected);
  EXPECT_EQ(panel.scrollerDelegate->GetCellViewSize(*panel.scroller, 0), 720.0f) << "the page's width, truncated";
  const auto& shown = panel.scroller->ActiveCellViews();
  ASSERT_FALSE(shown.empty());
  // The first active view is page 0, so it must carry the first group's names. This follows the
  // data from the built pages through the delegate to the cell.
  EXPECT_EQ(shown.begin()->second->GetSceneObject().GetComponent<EmojiItemPanel>()->emojiNameList, expected[0]);
}

TEST(ChatEmojiPanelTest, APageBindsItsImagesByPositionFromOne) {
  EmojiPanelsWorld w;
  Handle<SceneObject> page = w.Build("EmojiItemPanel.json");
  EmojiItemPanel& panel = *page->GetComponent<EmojiItemPanel>();
  panel.RefreshView({"Picture_7301", "Picture_7302"});
  std::vector<std::string> picked;
  // The callback stands in for the text input and records each tag in the order it was picked.
  panel.onEmojiPicked = [&](const std::string& text) { picked.push_back(text); };
  SceneObject& item = page->GetTransform().Find("Item1")->GetSceneObject();
  // Positions start at one, so 2 binds Picture_7302. The calls with 0 and 3 fall outside the two
  // names and must leave this binding alone, which the press below proves.
  panel.RefreshScrollView(item, 2);
  panel.RefreshScrollView(item, 0);  // outside the list: nothing
  panel.RefreshScrollView(item, 3);
  Platform::Engine::Button& button = *item.GetComponent<Platform::Engine::Button>();
  EXPECT_EQ(button.OnClick().ListenerCount(), 1);
  button.Press();
  // Pages pick a quad tag that carries the picture's name, while the picker under the input
  // inserts a sprite index.
  EXPECT_EQ(picked, (std::vector<std::string>{"<quad name=Picture_7302 />"}));
  panel.RefreshScrollView(item, 1);  // a re-binding replaces the item's listener
  EXPECT_EQ(button.OnClick().ListenerCount(), 1);
  button.Press();
  EXPECT_EQ(picked, (std::vector<std::string>{"<quad name=Picture_7302 />", "<quad name=Picture_7301 />"}));
}

TEST(ChatSettingPanelTest, OnlyTheCloseButtonIsWired) {
  EmojiPanelsWorld w;
  Handle<SceneObject> built = w.Build("ChatSettingPanel.json");
  ChatSettingPanel& panel = *built->GetComponent<ChatSettingPanel>();
  ASSERT_TRUE(panel.closeBtn);
  // A single listener shows that the panel's setup wired the button once.
  EXPECT_EQ(panel.closeBtn->OnClick().ListenerCount(), 1);
  EXPECT_TRUE(panel.closeBtn->Press());
  // Called after the close button was pressed, so the panel must be active again whatever the
  // press did to it.
  panel.ShowPanel();
  EXPECT_TRUE(built->ActiveSelf());
}

}  // namespace
