#pragma once

// ConsoleMain: the developer console, an overlay for testers. It files
// every engine log entry and every tagged line of Fun under its tag, shows
// one tag's lines at a time in a recycling list with a trace view, exports
// the whole log to a file and sends developer commands to the game server
// (AdminCmdReq) with a picker of ready-made ones.
//
// It is inert until ConsoleMain::SetEnable(true): while Enabled is off it
// files nothing, sends nothing, opens no picker and does no per-frame
// work. Only a developer setting of the host turns it on.
//
// The layout comes from a scene description: the component's params name
// its scene references by their paths below the console's object
// ("scroller": "Scroll", ...; every field of the references section, each
// required). The creation steps run once, when the component is first
// enabled with its references described (or when Init is called after
// the references were set by code): the console then subscribes to the
// engine log, installs itself as Fun's console (GameUtils::LogConsolePort)
// and becomes ConsoleMain::Instance(). Destroying it undoes those three.
//
// Entries: "[" + local time "HH:mm:ss" + "]" + message; a message is the
// shown text, "^" and the trace. Every tag keeps its newest
// kMaxEntriesPerTag entries.
//
// Threading: AddMessage, SetEnable and Enabled from any thread (the engine
// log raises its entries on the thread that writes them); the entry lists,
// the tags waiting for a button, the shown tag and the dirty mark are
// behind one lock. Everything else on the main thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/scroller/scroller.h"

namespace Platform::Engine {
class Button;
class Canvas;
class ComponentRegistry;
class InputField;
class SceneObject;
class Text;
class Toggle;
}  // namespace Platform::Engine

class ConsoleItem;
struct ConsoleLogBook;

class ConsoleMain : public Platform::Engine::Behaviour,
                    public Platform::Scroller::IScrollerDelegate,
                    public Platform::Engine::IDescribedComponent {
 public:
  // A ready-made command of the picker.
  struct Cmd {
    std::string showName;  // button text
    std::string cmdStr;    // command text
    // Optional: how many parameter choices there are, the text and the
    // value of choice i.
    std::function<int32_t()> paramNumCall;
    std::function<std::string(int32_t)> paramShowCall;
    std::function<std::string(int32_t)> paramValueCall;
  };

  static constexpr size_t kMaxEntriesPerTag = 2000;
  static constexpr float kReloadWait = 0.1f;  // seconds of shown time between reloads
  static constexpr float kRowPadding = 160;   // added to a row's measured text height

  // The master switch, off at start.
  static std::atomic<bool> Enabled;
  static void SetEnable(bool enabled) noexcept { Enabled.store(enabled); }

  // The console made last and not destroyed; null when there is none.
  static ConsoleMain* Instance();

  // Files `value` under `tag` in the current console (and, for a tag other
  // than "All", "[" + tag + "]" + value under "All" first). Nothing while
  // Enabled is off or without a console.
  static void AddMessage(std::string_view tag, std::string_view value);
  // Toggles the console's canvas: hiding it also cancels the picker;
  // showing it focuses the input and moves its caret to the end a frame
  // later.
  static void Show();
  // Shows the trace view with `text`.
  static void ShowTrace(const std::string& text);
  // Sends the input's text as a developer command and clears the input;
  // an empty text sends nothing. Nothing while Enabled is off.
  static void SendGMCommand();
  // Opens the picker with a button per ready-made command. Nothing while
  // Enabled is off.
  static void ShowGmc();
  // Hides the picker, focuses the input, caret to the end a frame later.
  static void CompleteGmc();
  // Unfocuses and clears the input, hides the picker.
  static void CancelGmc();

  // Registers ConsoleMain ("ConsoleMain", "Game.ConsoleMain") and
  // ConsoleItem, and the recycling list's types when missing.
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // --- scene references ---
  Platform::Engine::Handle<Platform::Scroller::Scroller> scroller;
  Platform::Engine::Handle<ConsoleItem> item_Template;
  Platform::Engine::Handle<Platform::Engine::Text> itemTxt;
  Platform::Engine::Handle<Platform::Engine::Button> tag_Template;
  Platform::Engine::Handle<Platform::Engine::Button> cmd_Template;
  Platform::Engine::Handle<Platform::Engine::Toggle> keepTog;
  Platform::Engine::Handle<Platform::Engine::Button> gmcBtn;
  Platform::Engine::Handle<Platform::Engine::Button> sendBtn;
  Platform::Engine::Handle<Platform::Engine::InputField> gmIpt;
  Platform::Engine::Handle<Platform::Engine::SceneObject> gmcGo;
  Platform::Engine::Handle<Platform::Engine::Button> gmcCancelBtn;
  Platform::Engine::Handle<Platform::Engine::SceneObject> traceGo;
  Platform::Engine::Handle<Platform::Engine::Text> traceText;

  // --- state ---
  bool keep = true;
  std::vector<Platform::Engine::Handle<Platform::Engine::Button>> tagBtns;
  std::vector<Cmd> cmds;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> gmcBtns;
  int32_t lastTouchCount = 0;
  float rTime = 0;

  ConsoleMain();
  ~ConsoleMain() override;

  // Runs the creation steps once (see the top comment). Throws
  // CommonLang::InvalidOperationException naming a missing reference.
  void Init();

  // Plain "LOG:" lines of Fun are written only while this is on.
  bool Log() const noexcept;
  void SetLog(bool on) noexcept;
  // The shown tag; empty before the first tag button.
  std::string curTag() const;
  bool dirty() const;
  // The entries of `tag`, oldest first (empty for an unknown tag).
  std::vector<std::string> Entries(std::string_view tag) const;
  // Every tag with a list, in text order.
  std::vector<std::string> Tags() const;
  bool CanvasShown() const;
  Platform::Engine::Canvas* canvas() const;

  // Writes the "All" entries to PersistentDataPath + "/Log/Log_" +
  // "yyyy-MM-dd-HH-mm-ss" + ".log" (a second export within that second
  // adds "_1", "_2", ...), logs the outcome as an error entry, toggles the
  // console and returns 0 (no parameter choices).
  int32_t Export();

  // --- IScrollerDelegate ---
  int32_t GetNumberOfCells(Platform::Scroller::Scroller& list) override;
  float GetCellViewSize(Platform::Scroller::Scroller& list, int32_t dataIndex) override;
  Platform::Scroller::ScrollerCellView* GetCellView(Platform::Scroller::Scroller& list,
                                                    int32_t dataIndex, int32_t cellIndex) override;

  // --- IDescribedComponent ---
  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct MeasureSettings {
    float fontSize = 14;
    float lineSpacing = 1;
    float width = 0;
  };

  void ResolveReferences();
  void BuildCmds();
  void MakeTagButtons();
  void SelectTag(const Platform::Engine::Button* pressed, const std::string& tag);
  void ReloadShown();
  std::string EntryAt(int32_t dataIndex) const;
  Platform::Engine::Handle<Platform::Engine::SceneObject> CopyLabelled(
      const Platform::Engine::Button& model, const std::string& label,
      std::function<void()> onClick);
  void ClearPickerButtons();
  void PickCmd(size_t index);
  void ToggleShown();
  void ShowTraceText(const std::string& text);
  void SendCommand();
  void OpenPicker();
  void FinishPicker();
  void CancelPicker();
  void MoveCaretLater();
  void ExportLines();
  Platform::Engine::Routine MoveCaretNextFrame();

  std::shared_ptr<ConsoleLogBook> mBook;
  std::map<std::string, std::string, std::less<>> mPaths;  // described references
  Platform::Engine::Handle<Platform::Engine::Canvas> mCanvas;
  MeasureSettings textGenerationSettings;
  int64_t mLogToken = 0;
  bool mInited = false;
};
