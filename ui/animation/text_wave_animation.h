#pragma once

// TextWaveAnimation: lays a text out as a row of letter objects under
// `txtParent`, centred on it, `txtWeight` apart, and makes the letters bob
// one after another (WaveAnimation_Text). Only the text before the first
// full stop is shown. Letter objects are copies of `txtPrefab`'s object,
// made on demand and reused; those not needed are deactivated. Letter i
// starts WaveEffectIntervalTime × (i + 1) milliseconds after the text is
// set.
//
// Params: "txtWeight", and "txtPrefab" and "txtParent": paths below this
// object ("" for this object), found when first needed.
//
// Threading: main thread only.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"

class LangText;
class WaveAnimation_Text;
namespace Platform::Engine {
class Transform;
}

class TextWaveAnimation : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  Platform::Engine::Handle<LangText> txtPrefab;  // the letter template
  Platform::Engine::Handle<Platform::Engine::Transform> txtParent;
  float txtWeight = 60;  // distance between letter centres
  std::vector<Platform::Engine::Handle<WaveAnimation_Text>> allTxt;  // never shrinks
  std::vector<std::string> allContent;  // the text's parts
  std::string aniContent;               // the letters shown

  // Shows `content` as a wave; an empty one only stops every letter.
  void SetContent(const std::string& content);
  void StarAni();
  void StopAni();

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  // Finds the template and parent given by path, where not set.
  void FindParts();

  std::string mPrefabPath;
  std::string mParentPath;
  bool mHasPrefabPath = false;
  bool mHasParentPath = false;
};
