/*
 * Runs an in-game log console: it files log lines under tags, draws the selected tag as scroller
 * rows and offers a picker of commands that are sent over the net port or run locally. Lines come
 * from the engine log, Fun's port or AddMessage, possibly on worker threads, and go into a
 * lock-guarded ConsoleLogBook. Update polls that book on the main thread, makes tag buttons and
 * reloads the list, and the scroller then calls back for counts, heights and rows. Init must
 * succeed before Update does anything, and OnDestroy takes back the global registrations Init
 * made.
 */
#include "frame/console_main.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"
#include "frame/console_item.h"
#include "frame/ports/account_port.h"
#include "frame/ports/battle_port.h"
#include "frame/ports/net_port.h"
#include "frame/ports/port_slot_internal.h"
#include "game_utils/date_time.h"
#include "game_utils/externs.h"
#include "game_utils/fun.h"
#include "game_utils/log_console_port.h"
#include "game_utils/time_helper.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/described_params.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/wall_clock.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"

using Platform::Engine::Button;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// What worker threads touch: the lists, the tags waiting for a button, the
// shown tag and the dirty mark, behind one lock. Shared with the log
// subscriber and Fun's port, so a line that arrives while the console goes
// away lands in a book that is still there.
struct ConsoleLogBook {
  // Not recursive: an engine call that logs while this is held would come back through Add on the
  // same thread and block, so holders take what they need and release it before touching the UI.
  mutable std::mutex lock;
  std::map<std::string, std::deque<std::string>, std::less<>> logs;
  // Tags wait here until MakeTagButtons takes them, because an adding thread must not create UI
  // objects itself.
  std::vector<std::string> tagTemps;
  std::string curTag;
  bool dirty = false;
  // Kept outside the lock so LogOn can answer without waiting. It does not gate Add, which looks
  // at ConsoleMain::Enabled.
  std::atomic<bool> log{false};

  void Add(std::string_view tag, std::string_view value) {
    if (!ConsoleMain::Enabled.load()) return;
    // Read the clock before locking: the lock guards the lists only.
    const std::string stamp =
        "[" + DateTime::Now().ToString(Platform::Engine::InvariantCulture::kLongTimePattern) + "]";
    const std::lock_guard<std::mutex> guard(lock);
    AddLocked(tag, value, stamp);
  }

 private:
  // The caller holds the lock. With stamp "[12:00:00]", tag "GM" and value "hi", All gets
  // "[12:00:00][GM]hi" and GM gets "[12:00:00]hi". The test for "All" also ends the recursion.
  void AddLocked(std::string_view tag, std::string_view value, const std::string& stamp) {
    // All is filed before the tag itself, so it is the first name to enter tagTemps and becomes
    // the tag MakeTagButtons selects by default.
    if (tag != "All") AddLocked("All", "[" + std::string(tag) + "]" + std::string(value), stamp);
    auto it = logs.find(tag);
    if (it == logs.end()) {
      it = logs.emplace(std::string(tag), std::deque<std::string>{}).first;
      if (std::find(tagTemps.begin(), tagTemps.end(), tag) == tagTemps.end())
        tagTemps.emplace_back(tag);
    }
    std::deque<std::string>& entries = it->second;
    entries.push_back(stamp + std::string(value));
    // Dropping the oldest line shifts the indexes: what was row 1 is row 0 afterwards.
    if (entries.size() > ConsoleMain::kMaxEntriesPerTag) entries.pop_front();
    // The recursive call makes the same test for All, so a new GM line refreshes a GM view as well
    // as an All view.
    if (tag == curTag) dirty = true;
    // Only the first exception is kept there.
    if (tag == "Exception" && !logs.contains("LastExp")) AddLocked("LastExp", value, stamp);
  }
};

namespace {

constexpr std::string_view kConsoleTrace = "^";
constexpr int32_t kConsoleMaxExportNumber = 1000;

// The engine log entry as the console files it: a leading "[tag]" replaces
// the log type's name as the tag.
void ConsoleFileLogEntry(ConsoleLogBook& book, const Platform::Engine::LogEntry& entry) {
  if (!ConsoleMain::Enabled.load()) return;
  std::string_view tag = Platform::Engine::LogTypeName(entry.type);
  std::string_view text = entry.text;
  if (text.starts_with('[')) {
    // For "[Net]lost" close is 4, so the tag becomes "Net" and the text "lost". Without a closing
    // bracket the text stays whole under the log type's name.
    const size_t close = text.find(']');
    if (close != std::string_view::npos) {
      tag = text.substr(1, close - 1);
      text = text.substr(close + 1);
    }
  }
  // Text and trace are stored as one string; ConsoleSplitEntry takes them apart again at the "^"
  // when a row is drawn.
  book.Add(tag, std::string(text) + std::string(kConsoleTrace) + entry.stackTrace);
}

// Fun's way in: the console's switch and lines, through the shared book.
class ConsoleLogPort final : public GameUtils::LogConsolePort {
 public:
  ConsoleLogPort(std::shared_ptr<ConsoleLogBook> book, Handle<ConsoleMain> owner)
      : mBook(std::move(book)), mOwner(std::move(owner)) {}

  bool LogOn() const override { return mBook->log.load(); }
  void AddMessage(std::string_view tag, std::string_view text) override { mBook->Add(tag, text); }
  void SwitchOn(bool on) override {
    mBook->log.store(on);
    // The component's switch is the main thread's; Fun's level setter runs there.
    const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
    if (runtime == nullptr || !runtime->IsMainThread()) return;
    // The port can outlive the component; the handle then gives null and only the shared flag has
    // changed.
    if (ConsoleMain* owner = mOwner.Get()) owner->SetEnabled(on);
  }
  // Lets OnDestroy recognise the port as its own console's before uninstalling it.
  const ConsoleLogBook* Book() const noexcept { return mBook.get(); }

 private:
  std::shared_ptr<ConsoleLogBook> mBook;
  Handle<ConsoleMain> mOwner;
};

// The book that ConsoleMain::AddMessage files into; none while no console.
FramePorts::PortSlot<ConsoleLogBook>& TheConsoleCurrentBook() {
  // A function-local static is built once on first use, even when several threads arrive together,
  // so AddMessage can be called from a worker at any time.
  static FramePorts::PortSlot<ConsoleLogBook> slot(nullptr);
  return slot;
}

std::shared_ptr<ConsoleLogBook> ConsoleCurrentBook() {
  return TheConsoleCurrentBook().Get();
}

void ConsoleSetCurrentBook(std::shared_ptr<ConsoleLogBook> book) {
  TheConsoleCurrentBook().Install(std::move(book));
}

Handle<ConsoleMain>& TheConsoleInstance() {
  static Handle<ConsoleMain> instance;
  return instance;
}

// The shown part and the trace of an entry: up to the first "^", and
// between the first and the second.
std::pair<std::string, std::string> ConsoleSplitEntry(const std::string& entry) {
  // "a^b^c" has its marks at 1 and 3 and gives "a" and "b". "a^b" has no second mark, so the trace
  // is all that follows the first. "a" gives an empty trace.
  const size_t first = entry.find(kConsoleTrace);
  if (first == std::string::npos) return {entry, {}};
  const size_t second = entry.find(kConsoleTrace, first + 1);
  return {entry.substr(0, first),
          entry.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1)};
}

void ConsoleSetLabel(const SceneObject& object, const std::string& label) {
  if (auto text = object.GetComponentInChildren<Platform::Engine::Text>(true)) text->SetText(label);
}

void ConsoleDestroy(Platform::Engine::EngineObject* object) {
  if (object == nullptr) return;
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
    runtime->Destroy(object);
}

// Opens `path` for writing only when no file is there (no overwrite race).
std::FILE* ConsoleOpenNew(const std::string& path) {
  // The "x" makes fopen fail when the file exists. ExportLines reads errno right after this call
  // to tell that case from other failures, so nothing that may change errno belongs in between.
  return std::fopen(path.c_str(), "wx");
}

}  // namespace

std::atomic<bool> ConsoleMain::Enabled{false};

// The book exists from construction on, so the state getters work before Init; other code can
// reach it only once Init has published it.
ConsoleMain::ConsoleMain() : mBook(std::make_shared<ConsoleLogBook>()) {}

ConsoleMain::~ConsoleMain() = default;

ConsoleMain* ConsoleMain::Instance() {
  return TheConsoleInstance().Get();
}

void ConsoleMain::AddMessage(std::string_view tag, std::string_view value) {
  if (!Enabled.load()) return;
  // The local shared_ptr keeps the book alive through Add even if OnDestroy empties the slot on
  // another thread meanwhile.
  if (const std::shared_ptr<ConsoleLogBook> book = ConsoleCurrentBook()) book->Add(tag, value);
}

void ConsoleMain::Show() {
  if (ConsoleMain* console = Instance()) console->ToggleShown();
}

void ConsoleMain::ShowTrace(const std::string& text) {
  if (ConsoleMain* console = Instance()) console->ShowTraceText(text);
}

void ConsoleMain::SendGMCommand() {
  if (!Enabled.load()) return;
  if (ConsoleMain* console = Instance()) console->SendCommand();
}

void ConsoleMain::ShowGmc() {
  if (!Enabled.load()) return;
  if (ConsoleMain* console = Instance()) console->OpenPicker();
}

void ConsoleMain::CompleteGmc() {
  if (ConsoleMain* console = Instance()) console->FinishPicker();
}

void ConsoleMain::CancelGmc() {
  if (ConsoleMain* console = Instance()) console->CancelPicker();
}

void ConsoleMain::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // The scroller's types are registered here unless the registry already has them, so a caller may
  // have registered them first.
  if (registry.Of<Platform::Scroller::ScrollerCellView>() == nullptr)
    Platform::Scroller::RegisterScrollerComponents(registry);
  ConsoleItem::RegisterType(registry);
  registry.Register<ConsoleMain, Platform::Engine::Behaviour>("ConsoleMain", "Game.ConsoleMain");
}

// --- creation ---

void ConsoleMain::ApplyParams(const nlohmann::json& params) {
  // Unknown keys are rejected before any path is stored. A missing key or a path that leads
  // nowhere shows up later, in ResolveReferences.
  Platform::Engine::RequireKnownParams(
      params, {"scroller", "item_Template", "itemTxt", "tag_Template", "cmd_Template", "keepTog",
               "gmcBtn", "sendBtn", "gmIpt", "gmcGo", "gmcCancelBtn", "traceGo", "traceText"});
  for (const auto& item : params.items()) {
    std::string path;
    Platform::Engine::ReadParam(params, item.key(), path);
    mPaths[item.key()] = std::move(path);
  }
}

void ConsoleMain::ResolveReferences() {
  auto find = [this](std::string_view key) -> SceneObject& {
    const auto it = mPaths.find(key);
    if (it == mPaths.end())
      throw CommonLang::InvalidOperationException("ConsoleMain: no '" + std::string(key) + "'");
    Platform::Engine::Transform* at = &GetTransform();
    std::string_view path = it->second;
    // "panel/list" is looked up as "panel" and then as "list" beneath it. A step that finds
    // nothing leaves a null and ends the walk; an empty path names the console's own object.
    while (at != nullptr && !path.empty()) {
      const size_t slash = std::min(path.find('/'), path.size());
      at = at->Find(path.substr(0, slash)).Get();
      path = slash < path.size() ? path.substr(slash + 1) : std::string_view{};
    }
    if (at == nullptr)
      throw CommonLang::InvalidOperationException("ConsoleMain: '" + std::string(key) +
                                                  "' not found at '" + it->second + "'");
    return at->GetSceneObject();
  };
  auto component = [&find]<class T>(std::string_view key, Handle<T>& out) {
    // A handle that is already set wins over the path, and its key may then be absent from mPaths.
    if (out) return;
    out = find(key).template GetComponent<T>();
    if (!out)
      throw CommonLang::InvalidOperationException("ConsoleMain: '" + std::string(key) +
                                                  "' lacks its component");
  };
  auto object = [&find](std::string_view key, Handle<SceneObject>& out) {
    if (!out) out = Platform::Engine::HandleOf(&find(key));
  };
  component("scroller", scroller);
  component("item_Template", item_Template);
  component("itemTxt", itemTxt);
  component("tag_Template", tag_Template);
  component("cmd_Template", cmd_Template);
  component("keepTog", keepTog);
  component("gmcBtn", gmcBtn);
  component("sendBtn", sendBtn);
  component("gmIpt", gmIpt);
  object("gmcGo", gmcGo);
  component("gmcCancelBtn", gmcCancelBtn);
  object("traceGo", traceGo);
  component("traceText", traceText);
}

void ConsoleMain::OnEnable() {
  // Without paths nothing starts here; Init then has to be called directly once the handles are
  // set.
  if (!mInited && !mPaths.empty()) Init();
}

void ConsoleMain::Init() {
  if (mInited) return;
  // Throws before mInited is set, so a failed lookup leaves nothing registered globally and the
  // next enable tries again.
  ResolveReferences();
  mInited = true;

  // GetCellViewSize works out row heights from these values. They are read once, so later changes
  // to itemTxt's font or width do not reach the rows.
  const Platform::Engine::Text& measure = *itemTxt.Get();
  textGenerationSettings.fontSize = static_cast<float>(measure.GetFontSize());
  textGenerationSettings.lineSpacing = measure.GetLineSpacing();
  if (const auto* rect =
          dynamic_cast<const Platform::Engine::RectTransform*>(&measure.GetTransform()))
    textGenerationSettings.width = rect->GetRect().width;

  // The canvas on the console's own object is preferred to one among its children. With neither,
  // ToggleShown does nothing and CanvasShown stays false.
  mCanvas = GetSceneObject().GetComponent<Platform::Engine::Canvas>();
  if (!mCanvas) mCanvas = GetSceneObject().GetComponentInChildren<Platform::Engine::Canvas>(true);
  tag_Template->GetSceneObject().SetActive(false);
  cmd_Template->GetSceneObject().SetActive(false);
  gmcGo->SetActive(false);
  scroller->Delegate = this;

  // The subscriber holds the book weakly, so a subscription alone does not keep it alive; the
  // callback holds it just long enough to file one entry.
  const std::weak_ptr<ConsoleLogBook> weakBook = mBook;
  mLogToken =
      Platform::Engine::EngineLog::Subscribe([weakBook](const Platform::Engine::LogEntry& entry) {
        if (const std::shared_ptr<ConsoleLogBook> book = weakBook.lock())
          ConsoleFileLogEntry(*book, entry);
      });
  const Handle<ConsoleMain> self = Platform::Engine::HandleOf(this);
  // The console initialised last takes over the instance, the current book and the log port.
  // OnDestroy therefore checks that each is still its own before clearing it.
  TheConsoleInstance() = self;
  ConsoleSetCurrentBook(mBook);
  GameUtils::LogConsolePort::Install(std::make_shared<ConsoleLogPort>(mBook, self));

  sendBtn->OnClick().AddListener([] { ConsoleMain::SendGMCommand(); });
  gmcBtn->OnClick().AddListener([] { ConsoleMain::ShowGmc(); });
  // Hides the panel and leaves the typed text alone, whereas CancelPicker also clears and
  // deactivates the input field.
  gmcCancelBtn->OnClick().AddListener([self] {
    if (ConsoleMain* console = self.Get())
      if (SceneObject* panel = console->gmcGo.Get()) panel->SetActive(false);
  });
  // The listener below reports changes, so the toggle's starting state has to be read separately.
  keep = keepTog->GetIsOn();
  keepTog->OnValueChanged().AddListener([self](bool on) {
    if (ConsoleMain* console = self.Get()) console->keep = on;
  });
  // The trace view closes when clicked, if it is a button.
  if (auto closer = traceGo->GetComponent<Button>())
    closer->OnClick().AddListener([self] {
      if (ConsoleMain* console = self.Get())
        if (SceneObject* view = console->traceGo.Get()) view->SetActive(false);
    });
  BuildCmds();
}

void ConsoleMain::BuildCmds() {
  // An entry holds the shown name, the command text and callbacks for the number, labels and
  // values of its choices. Without a count callback PickCmd leaves the text in the field to be
  // sent; a count of 0 makes no choice buttons.
  cmds.clear();
  // Built-in actions do their work where the choices would be counted.
  cmds.push_back({"断网",
                  "Stop Connect",
                  [] {
                    NetPort::Get()->SendNetStateChanged(NetStateEnum::CONNECT_LOST);
                    // With the console on screen this hides it and runs CancelPicker, which also
                    // removes the command text PickCmd has just put in the field.
                    ConsoleMain::Show();
                    return 0;
                  },
                  {},
                  {}});
  cmds.push_back({"添加所有道具", "setPF", {}, {}, {}});
  cmds.push_back({"清空背包", "setP0", {}, {}, {}});
  cmds.push_back({"每日任务", "ResetDailyTask", {}, {}, {}});
  const Handle<ConsoleMain> self = Platform::Engine::HandleOf(this);
  cmds.push_back({"导出日志",
                  "Export",
                  [self] {
                    ConsoleMain* console = self.Get();
                    return console != nullptr ? console->Export() : 0;
                  },
                  {},
                  {}});
  cmds.push_back({"测试战斗",
                  "TestBattle",
                  [] {
                    BattlePort::Get()->StartTestBattle(1, false);
                    ConsoleMain::Show();
                    return 0;
                  },
                  {},
                  {}});
}

void ConsoleMain::OnDestroy() {
  // The exchange zeroes the token, so running this again cannot unsubscribe a second time.
  if (mLogToken != 0) Platform::Engine::EngineLog::Unsubscribe(std::exchange(mLogToken, 0));
  if (!mInited) return;
  // The slot is also reset when its handle no longer resolves; a newer live console in it is left
  // alone.
  if (TheConsoleInstance().Get() == this || !TheConsoleInstance()) TheConsoleInstance() = {};
  if (ConsoleCurrentBook() == mBook) {
    ConsoleSetCurrentBook(nullptr);
    const auto port =
        std::dynamic_pointer_cast<ConsoleLogPort>(GameUtils::LogConsolePort::Current());
    // Other code may have installed its own port since Init, so the port is removed only if it
    // writes to this console's book.
    if (port != nullptr && port->Book() == mBook.get()) GameUtils::LogConsolePort::Install(nullptr);
  }
  // Keeps the scroller from asking a destroyed component for rows.
  if (scroller && scroller->Delegate == this) scroller->Delegate = nullptr;
}

// --- state ---

bool ConsoleMain::Log() const noexcept {
  return mBook->log.load();
}
void ConsoleMain::SetLog(bool on) noexcept {
  // Changes the shared flag alone; unlike ConsoleLogPort::SwitchOn it does not enable or disable
  // the component.
  mBook->log.store(on);
}

std::string ConsoleMain::curTag() const {
  const std::lock_guard<std::mutex> guard(mBook->lock);
  return mBook->curTag;
}

bool ConsoleMain::dirty() const {
  const std::lock_guard<std::mutex> guard(mBook->lock);
  return mBook->dirty;
}

// The lines are copied under the lock, oldest first, so the caller can walk the result while other
// threads go on adding. An unknown tag gives an empty list.
std::vector<std::string> ConsoleMain::Entries(std::string_view tag) const {
  const std::lock_guard<std::mutex> guard(mBook->lock);
  const auto it = mBook->logs.find(tag);
  if (it == mBook->logs.end()) return {};
  return {it->second.begin(), it->second.end()};
}

std::vector<std::string> ConsoleMain::Tags() const {
  const std::lock_guard<std::mutex> guard(mBook->lock);
  std::vector<std::string> tags;
  // The map sorts its keys, so tags come out in text order and not in order of first use.
  for (const auto& [tag, entries] : mBook->logs) tags.push_back(tag);
  return tags;
}

Platform::Engine::Canvas* ConsoleMain::canvas() const {
  return mCanvas.Get();
}

bool ConsoleMain::CanvasShown() const {
  const Platform::Engine::Canvas* shown = mCanvas.Get();
  return shown != nullptr && shown->IsEnabled();
}

// --- per frame ---

void ConsoleMain::Update() {
  if (!Enabled.load() || !mInited) return;
  using Platform::Engine::Input;
  using Platform::Engine::KeyCode;
  // The wait grows only in frames where the console is shown and lines are pending, so a burst of
  // lines leads to one reload per kReloadWait and not one per line.
  if (CanvasShown() && dirty()) {
    if (const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
      rTime += runtime->DeltaTime();
    if (rTime > kReloadWait) ReloadShown();
  }
  if (Input::GetKeyDown(KeyCode::BackQuote)) ToggleShown();
  if (Input::GetKeyDown(KeyCode::Pause))
    NetPort::Get()->SendNetStateChanged(NetStateEnum::CONNECT_LOST);
  const int32_t touches = Input::TouchCount();
  // Reacts to the change of the count, so holding five fingers down toggles once; the count must
  // leave five before it can toggle again.
  if (touches != lastTouchCount) {
    lastTouchCount = touches;
    if (touches == 5) ToggleShown();
  }
  if (Input::GetKeyDown(KeyCode::Return) && CanvasShown()) SendCommand();
  // Runs while the canvas is hidden too, so the buttons are already there when the console opens.
  MakeTagButtons();
}

void ConsoleMain::ReloadShown() {
  Platform::Scroller::Scroller* list = scroller.Get();
  {
    // Cleared before the reload, so a line arriving meanwhile marks it again.
    const std::lock_guard<std::mutex> guard(mBook->lock);
    mBook->dirty = false;
  }
  rTime = 0;
  if (list == nullptr) return;
  // Read before ReloadData, which sets a position of its own, and put back afterwards; without
  // this a reader who has scrolled would lose their place at each reload.
  const float position = list->GetScrollPosition();
  // With keep on the newest lines come into view.
  list->ReloadData(keep ? 1.0f : 0.0f);
  if (!keep) list->SetScrollPosition(position);
}

void ConsoleMain::MakeTagButtons() {
  std::vector<std::string> waiting;
  {
    const std::lock_guard<std::mutex> guard(mBook->lock);
    // The swap takes all waiting tags in one short hold. The copying below runs unlocked, since an
    // engine log line raised by it would enter Add and block on this mutex.
    waiting.swap(mBook->tagTemps);
  }
  const Button* model = tag_Template.Get();
  if (model == nullptr) return;
  for (const std::string& tag : waiting) {
    // No click action is passed, because the listener needs the handle of the copied button, which
    // exists only after the copy.
    Handle<SceneObject> copy = CopyLabelled(*model, tag, {});
    Handle<Button> button = copy->GetComponent<Button>();
    tagBtns.push_back(button);
    const Handle<ConsoleMain> self = Platform::Engine::HandleOf(this);
    button->OnClick().AddListener([self, button, tag] {
      if (ConsoleMain* console = self.Get()) console->SelectTag(button.Get(), tag);
    });
    bool first = false;
    {
      const std::lock_guard<std::mutex> guard(mBook->lock);
      // While no tag is selected, the first one handled becomes current, and the dirty mark makes
      // Update fill the list.
      if (mBook->curTag.empty()) {
        mBook->curTag = tag;
        mBook->dirty = true;
        first = true;
      }
    }
    // The selected tag is the one whose button cannot be pressed, the same rule SelectTag follows.
    if (first) button->SetInteractable(false);
  }
}

// Does not reload the list itself: the dirty mark leaves that to Update, so the new tag's rows
// appear after the usual wait.
void ConsoleMain::SelectTag(const Button* pressed, const std::string& tag) {
  for (const Handle<Button>& button : tagBtns)
    if (Button* b = button.Get()) b->SetInteractable(b != pressed);
  const std::lock_guard<std::mutex> guard(mBook->lock);
  mBook->curTag = tag;
  mBook->dirty = true;
}

Handle<SceneObject> ConsoleMain::CopyLabelled(const Button& model, const std::string& label,
                                              std::function<void()> onClick) {
  const SceneObject& source = model.GetSceneObject();
  // The copy goes under the template's own parent and so joins the same group of buttons.
  Handle<SceneObject> copy = Externs::Copy(source, source.GetTransform().GetParent().Get());
  ConsoleSetLabel(*copy, label);
  if (onClick)
    if (auto button = copy->GetComponent<Button>())
      button->OnClick().AddListener(std::move(onClick));
  return copy;
}

// --- rows ---

std::string ConsoleMain::EntryAt(int32_t dataIndex) const {
  const std::lock_guard<std::mutex> guard(mBook->lock);
  const auto it = mBook->logs.find(mBook->curTag);
  // Between SelectTag and the next reload the scroller still has the old tag's row count, so an
  // index past the end of a shorter list can arrive. It reads as an empty string.
  if (it == mBook->logs.end() || dataIndex < 0 ||
      static_cast<size_t>(dataIndex) >= it->second.size())
    return {};
  return it->second[static_cast<size_t>(dataIndex)];
}

int32_t ConsoleMain::GetNumberOfCells(Platform::Scroller::Scroller&) {
  const std::lock_guard<std::mutex> guard(mBook->lock);
  if (mBook->curTag.empty()) return 0;
  const auto it = mBook->logs.find(mBook->curTag);
  return it == mBook->logs.end() ? 0 : static_cast<int32_t>(it->second.size());
}

float ConsoleMain::GetCellViewSize(Platform::Scroller::Scroller&, int32_t dataIndex) {
  // Measures the same part GetCellView shows, leaving out the trace, so that row and text agree.
  // Two lines at font size 20 and line spacing 1.5 give 2 * 20 * 1.5 = 60, plus kRowPadding.
  const std::string shown = ConsoleSplitEntry(EntryAt(dataIndex)).first;
  const MeasureSettings& s = textGenerationSettings;
  const Platform::Engine::TextExtent extent =
      Platform::Engine::MeasureTextLines(shown, s.fontSize, s.width);
  return static_cast<float>(extent.lines) * s.fontSize * s.lineSpacing + kRowPadding;
}

Platform::Scroller::ScrollerCellView* ConsoleMain::GetCellView(Platform::Scroller::Scroller& list,
                                                               int32_t dataIndex, int32_t) {
  auto* item = dynamic_cast<ConsoleItem*>(&list.GetCellView(item_Template->GetSceneObject()));
  if (item == nullptr) return nullptr;
  auto [shown, trace] = ConsoleSplitEntry(EntryAt(dataIndex));
  if (trace.empty()) {
    item->Set(shown, {});
  } else {
    // The click action owns its copy of the trace, so it can still show it after the line has been
    // dropped from the book.
    item->Set(shown, [trace = std::move(trace)] { ConsoleMain::ShowTrace(trace); });
  }
  return item;
}

// --- showing, the input and the picker ---

void ConsoleMain::ToggleShown() {
  Platform::Engine::Canvas* shown = mCanvas.Get();
  if (shown == nullptr) return;
  // Hiding switches off the canvas and not this component, so Update keeps running and can see the
  // key that brings the console back.
  if (shown->IsEnabled()) {
    shown->SetEnabled(false);
    CancelPicker();
    return;
  }
  shown->SetEnabled(true);
  if (gmIpt) gmIpt->ActivateInputField();
  MoveCaretLater();
}

void ConsoleMain::ShowTraceText(const std::string& text) {
  if (SceneObject* view = traceGo.Get()) view->SetActive(true);
  if (Platform::Engine::Text* label = traceText.Get()) label->SetText(text);
}

Platform::Engine::Routine ConsoleMain::MoveCaretNextFrame() {
  // The field is fetched after the wait because it may have been destroyed during that frame.
  co_await Platform::Engine::NextFrame{};
  if (Platform::Engine::InputField* input = gmIpt.Get()) input->MoveTextEnd();
}

void ConsoleMain::MoveCaretLater() {
  if (IsActiveAndEnabled()) StartRoutine(MoveCaretNextFrame(), "ConsoleMain.MoveCaret");
}

void ConsoleMain::SendCommand() {
  Platform::Engine::InputField* input = gmIpt.Get();
  if (input == nullptr) return;
  // The text is taken before the field is cleared. Empty text sends nothing and just puts the
  // focus back in the field.
  const std::string text = input->GetText();
  input->SetText({});
  if (!text.empty()) {
    Fun::Log(Fun::Tag::GM, text);
    gamepb::AdminCmdReq request;
    request.set_cmd(text);
    request.set_userid(AccountPort::Get()->UserID());
    // The reply handler captures nothing from the console, so it does not depend on the console
    // still existing when the reply arrives.
    NetPort::Send<gamepb::AdminCmdRep>(request, [](const gamepb::AdminCmdRep& reply) {
      if (reply.success()) {
        Fun::Log(Fun::Tag::GM, "Succes");
      } else {
        Fun::Log(Fun::Tag::GM, "Error: >>: " + reply.errstr());
      }
      return true;
    });
  }
  input->ActivateInputField();
}

void ConsoleMain::ClearPickerButtons() {
  for (const Handle<SceneObject>& button : gmcBtns) ConsoleDestroy(button.Get());
  gmcBtns.clear();
}

void ConsoleMain::OpenPicker() {
  if (SceneObject* panel = gmcGo.Get()) panel->SetActive(true);
  // The old buttons go first, so opening the picker twice does not double the list.
  ClearPickerButtons();
  const Button* model = cmd_Template.Get();
  if (model == nullptr) return;
  const Handle<ConsoleMain> self = Platform::Engine::HandleOf(this);
  // Each button carries an index and not the entry, which is why PickCmd checks the range against
  // the list as it stands at the click.
  for (size_t i = 0; i < cmds.size(); ++i)
    gmcBtns.push_back(CopyLabelled(*model, cmds[i].showName, [self, i] {
      if (ConsoleMain* console = self.Get()) console->PickCmd(i);
    }));
}

void ConsoleMain::PickCmd(size_t index) {
  if (index >= cmds.size()) return;
  const Cmd cmd = cmds[index];  // a copy: the action may rebuild the list
  // The space separates the command from a value appended later: "add" followed by the choice "5"
  // leaves "add 5 " in the field.
  if (gmIpt) gmIpt->SetText(cmd.cmdStr + " ");
  if (!cmd.paramNumCall) {
    FinishPicker();
    return;
  }
  ClearPickerButtons();
  // Called after the field is filled and the old buttons are cleared, so an action that hides the
  // console has the last word on both field and panel.
  const int32_t count = cmd.paramNumCall();
  const Button* model = cmd_Template.Get();
  if (model == nullptr) return;
  const Handle<ConsoleMain> self = Platform::Engine::HandleOf(this);
  for (int32_t i = 0; i < count; ++i) {
    const std::string label = cmd.paramShowCall ? cmd.paramShowCall(i) : std::string();
    const std::string value = cmd.paramValueCall ? cmd.paramValueCall(i) : std::string();
    // The value is worked out now and stored in the button, so the later click does not need the
    // entry in cmds.
    gmcBtns.push_back(CopyLabelled(*model, label, [self, value] {
      ConsoleMain* console = self.Get();
      if (console == nullptr) return;
      if (Platform::Engine::InputField* input = console->gmIpt.Get())
        input->SetText(input->GetText() + value + " ");
      console->FinishPicker();
    }));
  }
}

// Closes the picker but keeps the field's text and focus, so the command can be completed or sent;
// CancelPicker throws the text away.
void ConsoleMain::FinishPicker() {
  if (SceneObject* panel = gmcGo.Get()) panel->SetActive(false);
  if (gmIpt) gmIpt->ActivateInputField();
  MoveCaretLater();
}

void ConsoleMain::CancelPicker() {
  if (Platform::Engine::InputField* input = gmIpt.Get()) {
    input->DeactivateInputField();
    input->SetText({});
  }
  if (SceneObject* panel = gmcGo.Get()) panel->SetActive(false);
}

// --- export ---

int32_t ConsoleMain::Export() {
  // ExportLines logs its failures instead of throwing them on, so the console is toggled whether
  // or not a file was written.
  ExportLines();
  ToggleShown();
  return 0;
}

void ConsoleMain::ExportLines() {
  // Given back to its pool on every way out.
  auto lines = CommonLang::ListObjectPool<std::string>::AllocAutoRelease();
  try {
    {
      // Lines are copied under the lock and written after its release, so disk work does not hold
      // up logging threads. A throw in this block frees the lock before the catch logs, which
      // would otherwise block in Add.
      const std::lock_guard<std::mutex> guard(mBook->lock);
      const auto it = mBook->logs.find("All");
      if (it == mBook->logs.end())
        throw CommonLang::KeyNotFoundException(
            "The given key 'All' was not present in the dictionary.");
      for (const std::string& entry : it->second) lines->Add(entry);
    }
    const std::filesystem::path folder =
        std::filesystem::path(Platform::Engine::Application::PersistentDataPath()) / "Log";
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error) throw CommonLang::IOException(error.message());
    const std::string stem =
        folder.string() + "/Log_" + TimeHelper::GetNowDateTime_Y_M_D(TimeHelper::NowUnixStamp());
    std::string path = stem + ".log";
    std::FILE* file = ConsoleOpenNew(path);
    // A second export within the same second gets the next free number.
    for (int32_t n = 1; file == nullptr && errno == EEXIST && n <= kConsoleMaxExportNumber; ++n) {
      // Tries stem_1.log, stem_2.log and so on up to kConsoleMaxExportNumber; a failure other than
      // an existing file ends the loop at once.
      path = stem + "_" + std::to_string(n) + ".log";
      file = ConsoleOpenNew(path);
    }
    if (file == nullptr) throw CommonLang::IOException("cannot create " + path);
    bool written = true;
    for (const std::string& line : *lines)
      written = written && std::fputs(line.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
    // The calls stand to the left of && so that flush and close run even after a failed write; the
    // other way round the file would stay open.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written) throw CommonLang::IOException("cannot write " + path);
    // Logged after the copy was taken, so this line is not in the file just written.
    Platform::Engine::EngineLog::Error("导出日志成功 path = " + path);
  } catch (const std::exception& e) {
    Platform::Engine::EngineLog::Error(std::string("导出日志失败 ") + e.what());
  }
}
