/*
 * Records immediate-mode GUI calls in one process-wide record instead of drawing them. Input is
 * scripted: Press and Type queue it ahead, and a later Button or TextField call consumes it. Drawn
 * exposes the recorded calls, which pile up until Reset.
 */
#include "platform/engine/gui.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Platform::Engine {

namespace {

struct GuiRecord {
  std::vector<GuiDrawn> drawn;
  std::vector<std::string> presses;  // the order queued
  std::optional<std::string> typed;
  Color color{1, 1, 1, 1};
  int32_t depth = 0;
  std::shared_ptr<GuiSkin> skin = std::make_shared<GuiSkin>();
};

GuiRecord& GuiState() {
  static GuiRecord record;
  return record;
}

// Stores the colour current at this moment, so a later SetColor does not alter what is already
// recorded.
void GuiDraw(const char* kind, const Rect& rect, const std::string& text, const std::string& style) {
  GuiRecord& record = GuiState();
  record.drawn.push_back({kind, rect, text, style, record.color});
}

}  // namespace

void Gui::Label(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
  GuiDraw("Label", rect, content.text, style.name);
}

void Gui::Label(const Rect& rect, const GuiContent& content) { Label(rect, content, GetSkin()->label); }

bool Gui::Button(const Rect& rect, const GuiContent& content, const GuiStyle& style) {
  GuiDraw("Button", rect, content.text, style.name);
  std::vector<std::string>& presses = GuiState().presses;
  // Buttons are matched by text alone, not by rect or style. A press that matches no button stays
  // queued for a later call.
  const auto press = std::ranges::find(presses, content.text);
  if (press == presses.end()) return false;
  // Erases one press only: with "OK" queued twice, two Button calls for "OK" return true and a
  // third returns false.
  presses.erase(press);
  return true;
}

bool Gui::Button(const Rect& rect, const GuiContent& content) { return Button(rect, content, GetSkin()->button); }

void Gui::Box(const Rect& rect, const GuiContent& content) { GuiDraw("Box", rect, content.text, GetSkin()->box.name); }

std::string Gui::TextField(const Rect& rect, const std::string& text) {
  GuiRecord& record = GuiState();
  // The typed text goes to the first field drawn after Type, whichever it is, and replaces its
  // text whole.
  std::string shown = record.typed ? std::move(*record.typed) : text;
  // Needed because an optional that was moved from still holds a value, and the next field would
  // take it as typed.
  record.typed.reset();
  GuiDraw("TextField", rect, shown, GetSkin()->textField.name);
  return shown;
}

const Color& Gui::GetColor() noexcept { return GuiState().color; }
void Gui::SetColor(const Color& color) noexcept { GuiState().color = color; }
int32_t Gui::GetDepth() noexcept { return GuiState().depth; }
void Gui::SetDepth(int32_t depth) noexcept { GuiState().depth = depth; }
const std::shared_ptr<GuiSkin>& Gui::GetSkin() { return GuiState().skin; }

void Gui::SetSkin(std::shared_ptr<GuiSkin> skin) {
  // Null becomes a default skin, since the draw calls dereference GetSkin() unchecked.
  GuiState().skin = skin != nullptr ? std::move(skin) : std::make_shared<GuiSkin>();
}

const std::vector<GuiDrawn>& Gui::Drawn() noexcept { return GuiState().drawn; }
void Gui::Press(std::string buttonText) { GuiState().presses.push_back(std::move(buttonText)); }
// Holds one text, not a queue: a second Type before a field is drawn replaces the first.
void Gui::Type(std::string text) { GuiState().typed = std::move(text); }
// Also restores the white colour, depth 0 and a new default skin, and drops unused input.
void Gui::Reset() { GuiState() = GuiRecord{}; }

}  // namespace Platform::Engine
