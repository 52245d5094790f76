#pragma once

// UsedResFontPort: where FormatTools meets the resource layer's picture
// fonts (digit fonts and character fonts named by a key). The resource
// layer installs its fonts when it starts; with none installed no font has
// any key, so digit texts are absent and every character reads -1.
//
// Threading: main thread only, like the texts built from it.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace GameUtils {

class UsedResFontPort {
 public:
  virtual ~UsedResFontPort() = default;

  // Fills `indices` with the sprite index, in the digit font `key`, of each
  // character of the decimal text of `number` ("+" first when `number` is
  // above 0 and `useAdd` is set), 0 for a character the font lacks.
  // Returns false, `indices` untouched, iff no digit font has `key`.
  virtual bool GetNumsIndex(std::string_view key, int32_t number, bool useAdd,
                            std::vector<int32_t>& indices) = 0;
  // Returns the sprite index of `character` in the picture font `key`: -1
  // when no font has `key`, 0 when the font lacks the character.
  virtual int32_t GetCharIndex(std::string_view key, char16_t character) = 0;

  // Makes `fonts` the current port; null removes it.
  static void Install(std::shared_ptr<UsedResFontPort> fonts);
  // Returns the current port, or null when there is none.
  static UsedResFontPort* Current();
};

}  // namespace GameUtils
