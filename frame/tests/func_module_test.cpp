// The function-unlock module and its UI listener: parent ids, unlock
// states per not-open type on a panel of a button and a toggle, notice
// buttons and their taps, key takeover, the walk orders of opening and
// closing, and the script side.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "frame/frame_components.h"
#include "frame/function_enum.h"
#include "frame/game_func_module.h"
#include "frame/game_module_lua_types.h"
#include "frame/game_module_mgr.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/float_text_port.h"
#include "frame/ui_func_listener_comp.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "tolvane_paths.h"

namespace {

namespace Eng = Platform::Engine;

// Checks how function ids that open and close reach the listeners on a panel and what that does to
// its controls. A UIFuncListenerComp registers itself with the GameFuncModule under a key and
// holds an entry per function id. Begin asks the open-state hook and applies the first states, and
// later the module's OnOpenFunctions and OnCloseFunctions broadcast changes to the registered
// listeners. The hooks are static and answer from fixture fields, so a test steers them by
// changing a field. Callbacks write short marks such as "b5-" into one list, which makes the order
// of calls comparable.
constexpr float kFuncFrame = 1.0f / 32;

// One float text as the port received it. Of the string just its nullness is kept, and the
// defaulted comparison lets whole lists of these be compared at once.
struct FuncShown {
  int32_t lang;
  bool strNull;
  float time;
  std::string type;
  bool operator==(const FuncShown&) const = default;
};

// Stands in for the on-screen float text and keeps the requests in order, so a tap that shows
// nothing leaves the list empty.
class FuncTestFloatText final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str& str, float time,
            const std::string& showTextType) override {
    shown.push_back({lang, str.IsNull(), time, showTextType});
  }
  std::vector<FuncShown> shown;
};

// The panel of testdata/frame/unlock_panel.json: a button element (the
// button on the element itself), a toggle element (the toggle on a
// child) and a plain image, each with an image.
struct FuncTestPanel {
  // These pointers own nothing. The runtime owns the objects, so they are dead once the root or
  // the element has been destroyed. The button sits on btnElem itself and goes with it, while the
  // toggle belongs to a child of togElem.
  Eng::SceneObject* root = nullptr;
  Eng::SceneObject* btnElem = nullptr;
  Eng::SceneObject* togElem = nullptr;
  Eng::SceneObject* icon = nullptr;
  Eng::Button* button = nullptr;
  Eng::Toggle* toggle = nullptr;
};

// The template is read and parsed on the first call and then kept, so every panel is a fresh set
// of objects built from one description.
const Eng::ObjectDescription& FuncPanelDescription() {
  static const Eng::ObjectDescription description = [] {
    std::ifstream in(std::string(TOLVANE_TESTDATA) + "/frame/unlock_panel.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Eng::ParseObjectTemplate(text);
  }();
  return description;
}

class FuncModuleTest : public ::testing::Test {
 protected:
  // The component types come before the first AddComponent, and the module can be fetched only
  // after AddGameModule has made the manager create it. The hooks read the fixture's fields at
  // each question, so a test may change opened, notOpenType or noticeLang at any moment.
  void SetUp() override {
    RegisterFrameComponents(runtime->Registry());
    mgr = runtime->CreateObject("Modules")->AddComponent<GameModuleMgr>().Get();
    mgr->AddGameModule(GameModuleTypeEnum::Func);
    module = mgr->GameFuncModule();
    FloatText::Install(floatText);
    // An id missing from the map counts as closed; the count test also keeps at from throwing.
    DataTools::RegistIsFunctionOpenHandler(
        [this](int32_t funcId) { return opened.count(funcId) != 0 && opened.at(funcId); });
    GameFuncModule::RegistGetFunctionNotOpenTypeHandler([this](int32_t) { return notOpenType; });
    GameFuncModule::RegistGetFunctionNotOpenNoticeHandler([this](int32_t) { return noticeLang; });
  }
  // The hooks live in static storage and capture the fixture, so they are cleared before it goes.
  // The runtime is released here, not by its own destructor: it is declared first and would
  // otherwise outlive calls and opened, which the recorders and hooks use.
  void TearDown() override {
    GameFuncModule::RegistGetFunctionNotOpenTypeHandler(nullptr);
    GameFuncModule::RegistGetFunctionNotOpenNoticeHandler(nullptr);
    DataTools::ClearIsFunctionOpenHandler();
    UIFuncListenerComp::AllCtrlTypes = {"Button", "Toggle"};
    FloatText::Reset();
    runtime.reset();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime->Step(kFuncFrame);
  }
  // Builds a new panel on every call, so one test can hold several. The lookups are dereferenced
  // without a check, so the template must contain Btn, Tog with a child Check, and Icon.
  FuncTestPanel Panel(const std::string& name) {
    FuncTestPanel p;
    p.root = Eng::BuildObject(*runtime, FuncPanelDescription()).Get();
    p.root->SetName(name);
    const auto child = [](Eng::SceneObject* parent, const char* name) {
      return &parent->GetTransform().Find(name)->GetSceneObject();
    };
    p.btnElem = child(p.root, "Btn");
    p.togElem = child(p.root, "Tog");
    p.icon = child(p.root, "Icon");
    p.button = p.btnElem->GetComponent<Eng::Button>().Get();
    // The toggle is looked up on the child Check, which makes this the case of a control below the
    // registered element.
    p.toggle = child(p.togElem, "Check")->GetComponent<Eng::Toggle>().Get();
    return p;
  }
  // Records every callback as "<tag><id><+|->".
  UIFuncListenerComp::FuncStateListener Recorder(const std::string& tag) {
    return [this, tag](int32_t funcId, bool open) {
      calls.push_back(tag + std::to_string(funcId) + (open ? "+" : "-"));
    };
  }
  // An element counts as grey when its image has a material whose _Enable is 1; no material at all
  // means not grey. The object must carry an Image.
  static bool Gray(const Eng::SceneObject& object) {
    const auto material = object.GetComponent<Eng::Image>()->GetMaterial();
    return material != nullptr && material->GetInt("_Enable") == 1;
  }
  // Passing true includes inactive objects, so a cover on a hidden element would be counted too.
  // The name prefix keeps the element's own button out of the count.
  static int NoticeChildren(const Eng::SceneObject& element) {
    int count = 0;
    for (const auto& button : element.GetComponentsInChildren<Eng::Button>(true))
      if (button->GetSceneObject().GetName().starts_with("FuncNoticeBtn_")) ++count;
    return count;
  }

  // Held by pointer so that TearDown can release it ahead of the other members.
  std::unique_ptr<Eng::Runtime> runtime = std::make_unique<Eng::Runtime>();
  GameModuleMgr* mgr = nullptr;
  std::shared_ptr<GameFuncModule> module;
  std::shared_ptr<FuncTestFloatText> floatText = std::make_shared<FuncTestFloatText>();
  // Answers of the open-state hook by function id; an id that is absent is closed, so an empty map
  // closes everything.
  std::map<int32_t, bool> opened;
  int32_t notOpenType = GameFuncModule::TYPE_UNOPEN_GRARY;
  // The language id the notice hook returns. With 0, as with a negative value, a tap shows no
  // text.
  int32_t noticeLang = 0;
  std::vector<std::string> calls;
};

TEST_F(FuncModuleTest, ParentIdsDropTheLastThreeDigitsTowardZero) {
  // The id is divided by 1000 toward zero, and where nothing would be left the id itself is the
  // parent: 102001001 gives 102001 and -1500 gives -1, but 999 stays 999 and -999 stays -999.
  const std::pair<int32_t, int32_t> cases[] = {
      {102001001, 102001}, {102001, 102}, {1001, 1},  {1000, 1}, {999, 999}, {1, 1}, {0, 0},
      {-999, -999},        {-1000, -1},   {-1500, -1}};
  for (const auto& [funcId, parent] : cases)
    EXPECT_EQ(GameFuncModule::ParseParentFunc(funcId), parent) << funcId;
  EXPECT_EQ(
      GameFuncModule::ParseParentFunc(static_cast<int32_t>(FunctionEnum::F_GoldMine_Accelerate)),
      static_cast<int32_t>(FunctionEnum::F_HomeGoldProd));
  // Pins two enum values by number, so inserting or reordering entries that shifts them is
  // noticed.
  EXPECT_EQ(static_cast<int32_t>(FunctionEnum::F_Kitchen_BaitAccelerate), 200041001);
  EXPECT_EQ(static_cast<int32_t>(FunctionEnum::F_Empty), 200);
}

TEST_F(FuncModuleTest, TheModuleIsMadeByTheManagerAndTurnedOnByTheConfig) {
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->ModuleType(), GameModuleTypeEnum::Func);
  // Being created does not enable the module; that takes the manager's ConfigLoadSuccess.
  EXPECT_FALSE(module->Enable());
  mgr->ConfigLoadSuccess();
  EXPECT_TRUE(module->Enable());
}

TEST_F(FuncModuleTest, ClosedStatesFollowTheNotOpenTypeAndOpeningUndoesThem) {
  // The expected look of each element while its function is closed: whether it stays active,
  // whether it is grey, and how many notice covers it carries.
  struct Case {
    const char* name;
    int32_t type;
    bool active;
    bool gray;
    int notices;
  };
  // The value 7 matches none of the three named types: such an element stays visible without grey
  // or cover, yet its controls are still switched off.
  const Case cases[] = {
      {"grey", GameFuncModule::TYPE_UNOPEN_GRARY, true, true, 0},
      {"hide", GameFuncModule::TYPE_UNOPEN_HIDE, false, false, 0},
      {"notice", GameFuncModule::TYPE_UNOPEN_NOTICE, true, false, 1},
      {"other", 7, true, false, 0},
  };
  // The rounds share one module and one map of open states, so each ends by clearing the map and
  // destroying its panel; otherwise the next Begin would find the functions already open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notOpenType = c.type;
    calls.clear();
    const FuncTestPanel p = Panel(c.name);
    UIFuncListenerComp* comp = UIFuncListenerComp::AddFuncListenerComp(p.root, c.name);
    comp->RegistFunc(FunctionEnum::F_Bag, &p.btnElem->GetTransform(), Recorder("b"));
    comp->RegistFunc(FunctionEnum::F_Equip, &p.togElem->GetTransform(), Recorder("t"));
    // An element without controls takes the same states.
    comp->RegistFunc(FunctionEnum::F_Mail, &p.icon->GetTransform(), Recorder("i"));
    // Nothing is applied before Begin.
    EXPECT_TRUE(p.button->GetInteractable());
    EXPECT_TRUE(calls.empty());
    // Begin asks for the state of every entry and calls back in the order of registration: 5, 6,
    // then 9.
    comp->Begin();
    EXPECT_EQ(calls, (std::vector<std::string>{"b5-", "t6-", "i9-"}));
    for (Eng::SceneObject* element : {p.btnElem, p.togElem, p.icon}) {
      EXPECT_EQ(element->ActiveSelf(), c.active);
      EXPECT_EQ(Gray(*element), c.gray);
      EXPECT_EQ(NoticeChildren(*element), c.notices);
    }
    // The controls are off for all four types, including the notice type, where the cover takes
    // the tap in place of the button below it.
    EXPECT_FALSE(p.button->GetInteractable());
    EXPECT_FALSE(p.toggle->GetInteractable());

    opened = {{5, true}, {6, true}, {9, true}};
    module->OnOpenFunctions({5, 6, 9});
    // A frame has to pass before the covers are counted, since their objects are destroyed with a
    // delay.
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"b5-", "t6-", "i9-", "b5+", "t6+", "i9+"}));
    for (Eng::SceneObject* element : {p.btnElem, p.togElem, p.icon}) {
      EXPECT_TRUE(element->ActiveSelf());
      EXPECT_FALSE(Gray(*element));
      EXPECT_EQ(NoticeChildren(*element), 0);
    }
    EXPECT_TRUE(p.button->GetInteractable());
    EXPECT_TRUE(p.toggle->GetInteractable());
    EXPECT_EQ(comp->NoticeButtonCount(), 0u);
    opened.clear();
    // Destroying the panel is enough to leave the module: after the next frame the component has
    // dropped its key and no listener remains.
    runtime->Destroy(p.root);
    Step();
    EXPECT_EQ(module->ListenerCount(), 0u);
  }
}

TEST_F(FuncModuleTest, AnElementGoneLeavesOnlyTheCallbackAndNoHookMeansClosed) {
  DataTools::ClearIsFunctionOpenHandler();
  const FuncTestPanel p = Panel("P");
  UIFuncListenerComp* comp = UIFuncListenerComp::AddFuncListenerComp(p.root, "P");
  comp->RegistFunc(5, &p.btnElem->GetTransform(), Recorder("b"));
  opened = {{5, true}};  // not asked: no open-state hook
  // The map says open, but with no hook set it is never consulted, and the answer falls back to
  // closed.
  EXPECT_FALSE(comp->IsFuncOpen(5));
  // Destroyed at once, while the entry for 5 stays registered with an element that no longer
  // exists. Begin and the broadcast must then skip the look and still call back.
  runtime->DestroyImmediate(p.btnElem);
  comp->Begin();
  module->OnOpenFunctions({5});
  EXPECT_EQ(calls, (std::vector<std::string>{"b5-", "b5+"}));
  // The not-open type is needed for every closed function.
  GameFuncModule::RegistGetFunctionNotOpenTypeHandler(nullptr);
  // Closing asks for the type even though the element is gone, so without that hook the call
  // throws instead of choosing a default.
  EXPECT_THROW(module->OnCloseFunctions({5}), CommonLang::InvalidOperationException);
}

TEST_F(FuncModuleTest, OneNoticeButtonPerFunctionItsTapAndItsRemoval) {
  notOpenType = GameFuncModule::TYPE_UNOPEN_NOTICE;
  const FuncTestPanel p = Panel("P");
  UIFuncListenerComp* comp = UIFuncListenerComp::AddFuncListenerComp(p.root, "P");
  comp->RegistFunc(5, &p.btnElem->GetTransform(), nullptr);
  comp->RegistFunc(6, &p.togElem->GetTransform(), nullptr);
  comp->Begin();
  // Together with Begin this closes each function four times, and still a single cover per element
  // may exist.
  for (int i = 0; i < 3; ++i) module->OnCloseFunctions({5, 6});
  Step();
  EXPECT_EQ(NoticeChildren(*p.btnElem), 1);
  EXPECT_EQ(NoticeChildren(*p.togElem), 1);
  ASSERT_EQ(comp->NoticeButtonCount(), 2u);

  Eng::Button* notice = comp->NoticeButton(5);
  ASSERT_NE(notice, nullptr);
  Eng::SceneObject& cover = notice->GetSceneObject();
  // The cover hangs directly below the element, so it moves and hides with it.
  EXPECT_EQ(&cover.GetTransform().GetParent()->GetSceneObject(), p.btnElem);
  const auto& rect = dynamic_cast<const Eng::RectTransform&>(cover.GetTransform());
  EXPECT_EQ(rect.GetSizeDelta().x, 120);
  EXPECT_EQ(rect.GetSizeDelta().y, 40);
  EXPECT_EQ(rect.GetAnchorMin().x, 0);
  EXPECT_EQ(rect.GetAnchorMax().x, 1);
  EXPECT_EQ(rect.GetLocalPosition().x, 0);
  EXPECT_EQ(rect.GetLocalScale().x, 1);
  const Eng::Color colour = cover.GetComponent<Eng::Image>()->GetColor();
  // The channels add up to 3 for white and alpha is 0: the cover is invisible but, as the taps
  // below show, still answers a press.
  EXPECT_EQ(colour.r + colour.g + colour.b, 3);
  EXPECT_EQ(colour.a, 0);
  // The toggle element's cover stays live although it is a button below
  // the element, so closing again does not silence it.
  EXPECT_TRUE(comp->NoticeButton(6)->GetInteractable());

  // Language ids of zero or less show nothing. A positive id shows one "Warning" text for 1
  // second, passed by id with a null string.
  const struct {
    int32_t lang;
    std::vector<FuncShown> shown;
  } taps[] = {{0, {}}, {-3, {}}, {941, {{941, true, 1.0f, "Warning"}}}};
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.lang);
    floatText->shown.clear();
    noticeLang = tap.lang;
    // The press itself succeeds in all three cases; a missing language id suppresses the text, not
    // the tap.
    EXPECT_TRUE(notice->Press());
    EXPECT_EQ(floatText->shown, tap.shown);
  }

  opened = {{5, true}};
  module->OnOpenFunctions({5});
  // The component forgets the cover immediately, while the object stays below the element until
  // the following Step.
  EXPECT_EQ(comp->NoticeButton(5), nullptr);
  Step();
  EXPECT_EQ(NoticeChildren(*p.btnElem), 0);
  // Removing an entry also takes its cover away, though function 6 is still closed.
  comp->RemoveFuncListener(6);
  Step();
  EXPECT_EQ(NoticeChildren(*p.togElem), 0);
  EXPECT_EQ(comp->NoticeButtonCount(), 0u);
}

TEST_F(FuncModuleTest, AfterAResetNewRegistrationsGetFreshNoticeButtons) {
  notOpenType = GameFuncModule::TYPE_UNOPEN_NOTICE;
  const FuncTestPanel p = Panel("P");
  UIFuncListenerComp* comp = UIFuncListenerComp::AddFuncListenerComp(p.root, "P");
  comp->RegistFunc(5, &p.btnElem->GetTransform(), Recorder("a"));
  comp->Begin();
  // The instance id is remembered instead of the pointer, because the first button is about to be
  // destroyed and a new one could be given the same address.
  const int32_t first = comp->NoticeButton(5)->GetInstanceID();
  // A reset drops the entries and their covers but leaves the component begun and registered with
  // the module.
  comp->ResetListenerComp();
  EXPECT_TRUE(comp->RegistFuncs().empty());
  module->OnCloseFunctions({5});  // no longer registered
  Step();
  EXPECT_EQ(NoticeChildren(*p.btnElem), 0);
  EXPECT_TRUE(comp->IsBegin());

  // The component has already begun, yet a first registration of an id is merely stored; it takes
  // its state at the next broadcast. Replacing an existing entry with another element is different
  // and applies at once.
  comp->RegistFunc(5, &p.btnElem->GetTransform(), Recorder("b"));
  EXPECT_EQ(NoticeChildren(*p.btnElem), 0);  // registering applies nothing
  module->OnCloseFunctions({5});
  Step();
  ASSERT_NE(comp->NoticeButton(5), nullptr);
  EXPECT_NE(comp->NoticeButton(5)->GetInstanceID(), first);
  EXPECT_EQ(NoticeChildren(*p.btnElem), 1);
  // The close sent between the reset and the new registration reached no callback, so there is
  // just one mark from each recorder.
  EXPECT_EQ(calls, (std::vector<std::string>{"a5-", "b5-"}));
}

TEST_F(FuncModuleTest, RegisteringAgainKeepsOrReplacesTheEntry) {
  const FuncTestPanel p = Panel("P");
  UIFuncListenerComp* comp = UIFuncListenerComp::AddFuncListenerComp(p.root, "P");
  comp->RegistFunc(5, &p.btnElem->GetTransform(), Recorder("old"));
  comp->RegistFunc(5, &p.btnElem->GetTransform(), Recorder("new"));  // same element: kept
  // The element already serves function 5: two ids may share one element.
  comp->RegistFunc(6, &p.btnElem->GetTransform(), Recorder("six"));
  comp->RegistFunc(6, &p.togElem->GetTransform(), Recorder("moved"));  // before Begin: stored only
  EXPECT_TRUE(calls.empty());
  comp->Begin();
  // "new" lost to the entry that was kept, and "six" was replaced together with its element, so
  // neither is heard.
  EXPECT_EQ(calls, (std::vector<std::string>{"old5-", "moved6-"}));
  EXPECT_FALSE(p.toggle->GetInteractable());
  calls.clear();
  // Another element after Begin takes its state at once.
  const FuncTestPanel q = Panel("Q");
  comp->RegistFunc(5, &q.btnElem->GetTransform(), Recorder("again"));
  EXPECT_EQ(calls, (std::vector<std::string>{"again5-"}));
  EXPECT_FALSE(q.button->GetInteractable());
}

TEST_F(FuncModuleTest, TakingAKeyOverDestroysTheFirstComponentAndKeepsTheKey) {
  const FuncTestPanel a = Panel("A");
  const FuncTestPanel b = Panel("B");
  UIFuncListenerComp* first = UIFuncListenerComp::AddFuncListenerComp(a.root, "bag");
  // The second component takes the key immediately and the first is marked as cancelled, but it
  // stays on its object until the next frame.
  UIFuncListenerComp* second = UIFuncListenerComp::AddFuncListenerComp(b.root, "bag");
  EXPECT_TRUE(first->BeCanceled());
  EXPECT_EQ(module->GetListener("bag"), second);
  // The same component again changes nothing.
  EXPECT_EQ(UIFuncListenerComp::AddFuncListenerComp(b.root, "bag"), second);
  EXPECT_FALSE(second->BeCanceled());
  Step();
  EXPECT_EQ(a.root->GetComponent<UIFuncListenerComp>().Get(), nullptr);
  // When the first component is finally destroyed it must not clear the key, which by then belongs
  // to the second.
  EXPECT_EQ(module->GetListener("bag"), second);
  EXPECT_EQ(module->ListenerCount(), 1u);

  second->SetKey("");
  Step();
  EXPECT_EQ(module->ListenerCount(), 0u);
  EXPECT_EQ(b.root->GetComponent<UIFuncListenerComp>().Get(), nullptr);
}

TEST_F(FuncModuleTest, OpeningGoesIdByIdAndClosingListenerByListener) {
  const FuncTestPanel a = Panel("A");
  const FuncTestPanel b = Panel("B");
  const FuncTestPanel c = Panel("C");
  UIFuncListenerComp* compA = UIFuncListenerComp::AddFuncListenerComp(a.root, "a");
  UIFuncListenerComp* compB = UIFuncListenerComp::AddFuncListenerComp(b.root, "b");
  for (const int32_t funcId : {1, 2}) {
    // Without an element the entry has nothing to show and serves its callback alone.
    compA->RegistFunc(funcId, nullptr, Recorder("A"));
    compB->RegistFunc(funcId, nullptr, Recorder("B"));
  }
  module->OnOpenListener = [this](int32_t funcId) {
    calls.push_back("open" + std::to_string(funcId));
  };
  // The map of open states is empty here, and the callbacks still hear "+": a broadcast tells what
  // the module was given and does not ask the hook. For each id the listeners come first and
  // OnOpenListener follows, before the next id starts.
  module->OnOpenFunctions({1, 2});
  EXPECT_EQ(calls, (std::vector<std::string>{"A1+", "B1+", "open1", "A2+", "B2+", "open2"}));
  calls.clear();
  // Closing finishes one listener's ids before going to the next listener, and OnOpenListener is
  // not called.
  module->OnCloseFunctions({1, 2});
  EXPECT_EQ(calls, (std::vector<std::string>{"A1-", "A2-", "B1-", "B2-"}));

  // Changes made during a walk count from the next one; a listener freed
  // meanwhile is skipped.
  module->OnOpenListener = nullptr;
  UIFuncListenerComp* compC = nullptr;
  // Behaves differently on each walk: the first time it removes listener b and adds c, the second
  // time it destroys c's panel at once while the walk is still going on. The null pointer tells
  // the two apart.
  compA->RegistFunc(3, nullptr, [&](int32_t, bool) {
    calls.push_back("A3");
    if (compC == nullptr) {
      module->ClearListener("b");
      compC = UIFuncListenerComp::AddFuncListenerComp(c.root, "c");
      compC->RegistFunc(3, nullptr, Recorder("C"));
    } else {
      runtime->DestroyImmediate(c.root);
    }
  });
  compB->RegistFunc(3, nullptr, Recorder("B"));
  calls.clear();
  module->OnOpenFunctions({3});
  // Listener b was cleared before its turn and is still called, because the walk had already begun
  // with it; c was added too late to be heard.
  EXPECT_EQ(calls, (std::vector<std::string>{"A3", "B3+"}));
  calls.clear();
  module->OnOpenFunctions({3});
  // Now b is out of the table, and c is in the walk but was destroyed before its turn, so it is
  // passed over.
  EXPECT_EQ(calls, (std::vector<std::string>{"A3"}));
  EXPECT_EQ(module->ListenerCount(), 1u);
}

TEST_F(FuncModuleTest, ACallbackMayChangeItsOwnComponentsTable) {
  const FuncTestPanel p = Panel("P");
  UIFuncListenerComp* comp = UIFuncListenerComp::AddFuncListenerComp(p.root, "P");
  const std::string tag = "self";
  // The tag is captured by value and so lives inside the callback. Reading it after the entry has
  // been removed works only if the walk keeps the running callback alive apart from the table.
  comp->RegistFunc(5, &p.btnElem->GetTransform(), [&, tag](int32_t funcId, bool open) {
    // Enough new entries to move the table, then this entry goes.
    for (int32_t id = 100; id < 140; ++id) comp->RegistFunc(id, nullptr, nullptr);
    comp->RemoveFuncListener(5);
    calls.push_back(tag + std::to_string(funcId) + (open ? "+" : "-"));
  });
  comp->RegistFunc(6, &p.togElem->GetTransform(), [&](int32_t, bool) {
    comp->ResetListenerComp();
    calls.push_back("reset");
  });
  opened = {{5, true}, {6, true}};
  // The first 5 removes its own entry, 6 then empties the table, and the second 5 finds nothing,
  // which leaves two marks.
  module->OnOpenFunctions({5, 6, 5});
  EXPECT_EQ(calls, (std::vector<std::string>{"self5+", "reset"}));
  EXPECT_TRUE(comp->RegistFuncs().empty());

  // The same with no elements, whose notices take a shorter way.
  calls.clear();
  comp->RegistFunc(5, nullptr, [&, tag](int32_t funcId, bool open) {
    for (int32_t id = 100; id < 140; ++id) comp->RegistFunc(id, nullptr, nullptr);
    comp->RemoveFuncListener(5);
    calls.push_back(tag + std::to_string(funcId) + (open ? "+" : "-"));
  });
  comp->RegistFunc(6, nullptr, [&](int32_t, bool) {
    comp->ResetListenerComp();
    calls.push_back("reset");
  });
  // The second 5 finds its entry gone, 6 resets the table, and the last two ids meet an empty one,
  // so again two marks remain.
  module->OnOpenFunctions({5, 5, 6, 5, 6});
  EXPECT_EQ(calls, (std::vector<std::string>{"self5+", "reset"}));
  EXPECT_TRUE(comp->RegistFuncs().empty());

  // The open-state hook may change the table too: an entry it removes
  // takes no state.
  calls.clear();
  comp->RegistFunc(7, &p.btnElem->GetTransform(), Recorder("b"));
  comp->RegistFunc(8, &p.togElem->GetTransform(), Recorder("t"));
  // Replaces the fixture's hook. While Begin asks about 7, the entry for 8 disappears, so the walk
  // has to look it up again before applying a state.
  DataTools::RegistIsFunctionOpenHandler([&](int32_t funcId) {
    if (funcId == 7) comp->RemoveFuncListener(8);
    return true;
  });
  comp->Begin();
  EXPECT_EQ(calls, (std::vector<std::string>{"b7+"}));
}

TEST_F(FuncModuleTest, EachBroadcastSeesTheTableAsItStandsThen) {
  const FuncTestPanel a = Panel("A");
  const FuncTestPanel b = Panel("B");
  UIFuncListenerComp* compA = UIFuncListenerComp::AddFuncListenerComp(a.root, "a");
  UIFuncListenerComp* compB = UIFuncListenerComp::AddFuncListenerComp(b.root, "b");
  compA->RegistFunc(1, nullptr, Recorder("A"));
  compB->RegistFunc(1, nullptr, Recorder("B"));
  module->OnOpenFunctions({1});
  // Clearing takes the listener out of the module's table but leaves the component alive, so it
  // can be registered again below.
  module->ClearListener("b");
  module->OnOpenFunctions({1});
  module->RegistListener("b", compB);
  module->OnCloseFunctions({1});
  runtime->DestroyImmediate(b.root);
  Step();  // freed
  module->OnOpenFunctions({1});
  // The marks by broadcast: both listeners, a alone after the clearing, both again after b
  // returned, and a alone once b's panel was destroyed.
  EXPECT_EQ(calls, (std::vector<std::string>{"A1+", "B1+", "A1+", "A1-", "B1-", "A1+"}));

  // A broadcast from a callback walks the table as changed so far; the
  // outer one goes on over the table it began with.
  const FuncTestPanel c = Panel("C");
  UIFuncListenerComp* compC = UIFuncListenerComp::AddFuncListenerComp(c.root, "c");
  compC->RegistFunc(1, nullptr, Recorder("C"));
  // Function 2 is opened first, and its callback removes c and broadcasts 1 from inside the outer
  // walk.
  compA->RegistFunc(2, nullptr, [&](int32_t, bool) {
    calls.push_back("A2");
    module->ClearListener("c");
    module->OnOpenFunctions({1});
  });
  calls.clear();
  module->OnOpenFunctions({2, 1});
  // The inner broadcast gives the first "A1+", without c. The outer one then goes on to id 1 over
  // its own table, which still has c, and adds "A1+" and "C1+".
  EXPECT_EQ(calls, (std::vector<std::string>{"A2", "A1+", "A1+", "C1+"}));
  calls.clear();
  module->OnOpenFunctions({1});
  EXPECT_EQ(calls, (std::vector<std::string>{"A1+"}));
}

TEST_F(FuncModuleTest, ScriptsDriveTheModuleAndTheListener) {
  // Declared before the state, so it is destroyed after it.
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  RegisterGameUtilsLuaTypes(registry);
  RegisterGameModuleLuaTypes(registry);
  registry.RegisterAll(state.State());
  EXPECT_TRUE(registry.HasHook("Game.GameFuncModule::GetFunctionNotOpenTypeHandler"));
  EXPECT_TRUE(registry.HasHook("Game.GameFuncModule::GetFunctionNotOpenNoticeHandler"));
  const FuncTestPanel p = Panel("P");
  {
    // The raw Lua stack is used under the state's lock, which this block gives up at its end. Each
    // Push leaves a value on top of the stack and lua_setglobal takes it off again, so the stack
    // ends level.
    const auto lock = state.State().Lock();
    lua_State* L = state.State().Raw();
    Platform::Lua::MarshalOf<Eng::SceneObject*>::Push(L, p.root);
    lua_setglobal(L, "panel");
    Platform::Lua::MarshalOf<Eng::Transform*>::Push(L, &p.btnElem->GetTransform());
    lua_setglobal(L, "element");
  }
  state.DoString(
      "local F = Game.GameFuncModule\n"
      "local module = Game.GameModuleMgr.Instance.GameFuncModule\n"
      "log = {}\n"
      "open = {}\n"
      "Game.DataCenter.DataTools.RegistIsFunctionOpenHandler(function(id) return open[id] == true end)\n"
      "F.RegistGetFunctionNotOpenTypeHandler(function(id) return F.TYPE_UNOPEN_NOTICE end)\n"
      "F.RegistGetFunctionNotOpenNoticeHandler(function(id) return id * 10 end)\n"
      "module.OnOpenListener = function(id) log[#log + 1] = 'opened ' .. id end\n"
      "comp = Game.UIFuncListenerComp.AddFuncListenerComp(panel, 'bag')\n"
      "comp:RegistFunc(Game.FunctionEnum.F_Bag, element, function(id, on)\n"
      "  log[#log + 1] = id .. ' ' .. tostring(on) end)\n"
      "comp:Begin()\n"
      "log[#log + 1] = F.ParseParentFunc(Game.FunctionEnum.F_Bag_Item)\n",
      "funcs");
  UIFuncListenerComp* comp = p.root->GetComponent<UIFuncListenerComp>().Get();
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(comp->Key(), "bag");
  ASSERT_NE(comp->NoticeButton(5), nullptr);
  comp->NoticeButton(5)->Press();
  // The script's notice hook returns ten times the id, so tapping the cover of function 5 shows
  // language id 50.
  EXPECT_EQ(floatText->shown, (std::vector<FuncShown>{{50, true, 1.0f, "Warning"}}));
  state.DoString(
      "open[5] = true\n"
      "Game.GameModuleMgr.Instance.GameFuncModule:OnOpenFunctions({5})\n",
      "funcs");
  const auto result = state.DoString("return table.concat(log, ',')", "funcs");
  // In order: Begin reports the closed function, ParseParentFunc adds a bare 5 as the parent of
  // F_Bag_Item, then the open broadcast calls the entry's callback and, after it, OnOpenListener.
  EXPECT_EQ(state.ToText(result.at(0)), "5 false,5,5 true,opened 5");

  // A new script environment: the script hooks go.
  std::unique_ptr<LuaEnvManager> manager;
  // Replacing the environment clears the hooks that scripts had set, which would otherwise keep
  // calling into the old Lua state. The script had taken the place of the fixture's native hooks,
  // so nothing is left behind them.
  LuaEnvManager::Replace(manager);
  EXPECT_FALSE(GameFuncModule::NotOpenTypeHook());
  EXPECT_FALSE(DataTools::IsFunctionOpen());
  EXPECT_FALSE(module->OnOpenListener);
}

}  // namespace
