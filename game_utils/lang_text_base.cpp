/*
 * Keeps the gray state in the label's text itself, so graying and ungraying are text edits and
 * IsGray is a search.
 */
#include "game_utils/lang_text_base.h"

#include <string>
#include <utility>

void LangTextBase::SetGray() {
  if (IsGray()) return;
  std::string gray(kGrayTag);
  gray += GetText();
  SetText(std::move(gray));
}

void LangTextBase::CancelGray() {
  std::string_view text = GetText();
  if (text.find(kGrayTag) == std::string_view::npos) return;
  std::string plain;
  plain.reserve(text.size());
  // Each pass copies what precedes a tag and skips the tag, leaving the unscanned tail.
  for (size_t at; (at = text.find(kGrayTag)) != std::string_view::npos;) {
    plain.append(text.substr(0, at));
    text.remove_prefix(at + kGrayTag.size());
  }
  plain.append(text);
  SetText(std::move(plain));
}

bool LangTextBase::IsGray() const {
  return GetText().find(kGrayTag) != std::string::npos;
}
