#pragma once

// Gui: the immediate-mode GUI that developer panels draw with, headless.
// Each call records what it would draw (kind, rectangle, text, style name)
// in the order made, into one process-wide list that tests read (Drawn)
// and clear. A button answers true iff a press is queued for its text
// (Press); each queued press is taken by one button call.
//
// GuiContent: a text and its tooltip. GuiStyle: how a kind of element is
// drawn (recorded only). GuiSkin: the styles of the four element kinds.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/placement.h"
#include "platform/engine/rect_transform.h"

namespace Platform::Engine {

struct GuiContent {
  std::string text;
  std::string tooltip;
};

struct GuiStyle {
  std::string name;
  int32_t fontSize = 0;  // 0: the font's own size
  int32_t alignment = 0;  // a TextAnchor value
  bool wordWrap = false;
  bool richText = true;
  Color textColor{0, 0, 0, 1};
};

struct GuiSkin : std::enable_shared_from_this<GuiSkin> {
  GuiStyle label{"label"};
  GuiStyle button{"button"};
  GuiStyle box{"box"};
  GuiStyle textField{"textfield"};
};

// One element drawn.
struct GuiDrawn {
  std::string kind;  // "Label", "Button", "Box", "TextField"
  Rect rect;
  std::string text;
  std::string style;
  Color color;  // Gui::GetColor at the call

  friend bool operator==(const GuiDrawn&, const GuiDrawn&) = default;
};

class Gui {
 public:
  Gui() = delete;

  static void Label(const Rect& rect, const GuiContent& content, const GuiStyle& style);
  static void Label(const Rect& rect, const GuiContent& content);
  // True iff a press of `content.text` was queued (it is taken).
  static bool Button(const Rect& rect, const GuiContent& content, const GuiStyle& style);
  static bool Button(const Rect& rect, const GuiContent& content);
  static void Box(const Rect& rect, const GuiContent& content);
  // Returns the field's text: `text`, or what was typed into the field
  // (Type) since its last call.
  static std::string TextField(const Rect& rect, const std::string& text);

  // The tint of what is drawn next; white by default.
  static const Color& GetColor() noexcept;
  static void SetColor(const Color& color) noexcept;
  // Drawing order of the panel; 0 by default, recorded only.
  static int32_t GetDepth() noexcept;
  static void SetDepth(int32_t depth) noexcept;
  // The skin the calls without a style use; never null.
  static const std::shared_ptr<GuiSkin>& GetSkin();
  // Null puts back the default skin.
  static void SetSkin(std::shared_ptr<GuiSkin> skin);

  // Test side.
  static const std::vector<GuiDrawn>& Drawn() noexcept;
  static void Press(std::string buttonText);
  // The next TextField call answers `text`.
  static void Type(std::string text);
  // Forgets the drawn list, the queued presses and typing, and puts the
  // colour, depth and skin back.
  static void Reset();
};

}  // namespace Platform::Engine
