/*
 * Turns a string into a row of bobbing letters. SetContent cuts the text into parts and code
 * points, tops up the pool in `allTxt` with copies of the template, then gives each pooled letter
 * its text, delay and x, or deactivates it. StarAni and StopAni pass the call on to the pooled
 * letters, so they affect nothing until SetContent has filled the pool. ApplyParams only stores
 * paths; FindParts resolves them on the first non-empty text.
 */
#include "ui/animation/text_wave_animation.h"

#include <nlohmann/json.hpp>

#include "base/lang/utf.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "config/lang_text.h"
#include "platform/engine/described_params.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/anim_tweens_internal.h"
#include "ui/animation/wave_animation_text.h"

namespace {

// The parts of `text` between full stops, empty ones included.
std::vector<std::string> TextWaveSplit(const std::string& text) {
  // Starting with one empty part means the result is never empty, so the caller may take front()
  // unchecked. "a.b" gives "a" and "b"; "." gives two empty parts. Comparing bytes is enough, as
  // '.' never occurs inside a multi-byte UTF-8 character.
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == '.')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The letters (code points) of `text`, each as its own text.
std::vector<std::string> TextWaveLetters(const std::string& text) {
  std::vector<std::string> letters;
  // The loop has no step of its own: DecodeUtf8At moves `at` past the character it reads.
  for (size_t at = 0; at < text.size();) {
    std::string letter;
    CommonLang::AppendUtf8(letter, CommonLang::DecodeUtf8At(text, at));
    letters.push_back(std::move(letter));
  }
  return letters;
}

}  // namespace

void TextWaveAnimation::FindParts() {
  Platform::Engine::Transform& self = GetTransform();
  // A handle that is already set wins over its path, and the mHas flags keep a path that was not
  // given from being looked up.
  if (!txtPrefab && mHasPrefabPath)
    if (Platform::Engine::Transform* at = UiAnimTweens::FindByPath(self, mPrefabPath))
      txtPrefab = at->GetSceneObject().GetComponent<LangText>();
  if (!txtParent && mHasParentPath) txtParent = Platform::Engine::HandleOf(UiAnimTweens::FindByPath(self, mParentPath));
}

void TextWaveAnimation::SetContent(const std::string& content) {
  // This returns before `allContent` and `aniContent` change, and the letters stay active. A text
  // that starts with a full stop goes on instead, with a count of 0, and deactivates every letter.
  if (content.empty()) {
    StopAni();
    return;
  }
  allContent = TextWaveSplit(content);
  aniContent = allContent.front();  // what follows the first full stop is not shown
  const std::vector<std::string> letters = TextWaveLetters(aniContent);
  const size_t count = letters.size();
  FindParts();
  LangText* prefab = txtPrefab.Get();
  Platform::Engine::Transform* parent = txtParent.Get();
  // Only the shortfall is created: 5 letters after a text of 3 add 2 copies. Without a template or
  // parent the pool stays short and the surplus characters are not shown.
  while (allTxt.size() < count && prefab != nullptr && parent != nullptr) {
    const auto copy = GetSceneObject().GetRuntime().Instantiate(prefab->GetSceneObject(), parent);
    allTxt.push_back(copy->AddComponent<WaveAnimation_Text>());
  }
  const ConstantConfig* constant = ConfigMain::constant.get();
  for (size_t i = 0; i < allTxt.size(); ++i) {
    WaveAnimation_Text* letter = allTxt[i].Get();
    if (letter == nullptr) continue;
    if (i >= count) {
      letter->GetSceneObject().SetActive(false);
      continue;
    }
    letter->StopAni();
    letter->GetSceneObject().SetActive(true);
    const auto index = static_cast<int32_t>(i);
    const float delay = constant != nullptr ? ConstantReaders::WaveLetterDelaySeconds(*constant, index) : 0;
    // Centres the row on x = 0. With 3 letters and a `txtWeight` of 60 the centres are -60, 0 and
    // 60; with 2 they are -30 and 30.
    const float x = (static_cast<float>(i) + 0.5f - static_cast<float>(count) / 2) * txtWeight;
    letter->ResetInfo(letters[i], delay, x, 0, 0);
  }
}

void TextWaveAnimation::StarAni() {
  for (const auto& letter : allTxt)
    if (WaveAnimation_Text* l = letter.Get()) l->StarAni();
}

void TextWaveAnimation::StopAni() {
  for (const auto& letter : allTxt)
    if (WaveAnimation_Text* l = letter.Get()) l->StopAni();
}

void TextWaveAnimation::ApplyParams(const nlohmann::json& params) {
  using Platform::Engine::ReadParam;
  Platform::Engine::RequireKnownParams(params, {"txtWeight", "txtPrefab", "txtParent"});
  ReadParam(params, "txtWeight", txtWeight);
  if (params.contains("txtPrefab")) {
    ReadParam(params, "txtPrefab", mPrefabPath);
    mHasPrefabPath = true;
  }
  if (params.contains("txtParent")) {
    ReadParam(params, "txtParent", mParentPath);
    mHasParentPath = true;
  }
}

// Copies the settings but not the found handles or the letters, so the copy resolves the paths
// from its own transform and builds its own pool.
void TextWaveAnimation::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<TextWaveAnimation&>(copy);
  other.txtWeight = txtWeight;
  other.mPrefabPath = mPrefabPath;
  other.mParentPath = mParentPath;
  other.mHasPrefabPath = mHasPrefabPath;
  other.mHasParentPath = mHasParentPath;
}
