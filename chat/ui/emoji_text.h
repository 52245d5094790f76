#pragma once

// EmojiText: a chat label that lays images over the placeholders
// "<quad name=NAME />" of its text. Placing rests on the label's quad mesh
// (platform Text): one slot a UTF-16 unit, a placeholder one slot; the
// index rule takes every placeholder to be as long as `regular`.
//
// Images come from `imagePool`, refilled from the object's active images
// when every pooled one is gone, grown by one per extra placeholder; the
// images beyond the placeholders are disabled. The image gets no sprite
// for the placeholder's name (none is chosen here).
//
// CheckTextValue turns emoji codes "{N}" that have a chat-look row into
// placeholders named after the row's picture.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/lang_text.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Image;
class VertexHelper;
}  // namespace Platform::Engine

class EmojiText : public LangText {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  std::vector<Platform::Engine::Handle<Platform::Engine::Image>> imagePool;
  std::vector<int32_t> imagesMatchIndex;
  std::vector<int32_t> imageVertexIndex;

  static constexpr std::string_view regex = "<quad name=(.+?) />";
  static constexpr std::string_view textRegex = "{(\\d+)}";
  static constexpr std::string_view regular = "<quad name=Picture_3000 />";
  static constexpr int32_t regularLength = static_cast<int32_t>(regular.size());

  // The label's own marking, then UpdateQuadImage.
  void SetVerticesDirty() override;
  // Logs the new text under "聊天", then shows it.
  void SetText(const CommonLang::Str& value, const LangIds& showLang = nullptr) override;
  const std::string& text() const noexcept { return GetText(); }

  void UpdateQuadImage();
  static std::string CheckTextValue(std::string_view value);

 protected:
  void OnPopulateMesh(Platform::Engine::VertexHelper& toFill) override;
  void Awake() override;
};
