/*
 * Shows and hides two groups of objects by multiplying their remembered scales when a toggle
 * changes. Start applies the toggle's present state, then adds the listener that sends later
 * changes to OnChange.
 */
#include "ui/widgets/toggle_helper.h"

#include "config/lang_text.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

// Base scale × factor for each object; a base missing (the list grew after
// the first change) counts as the object's present scale.
void ToggleScaleObjects(const ToggleHelper::ObjectList& objects,
                        const std::vector<Platform::Engine::Vector3>& bases, float factor) {
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]) continue;
    Platform::Engine::Transform& t = objects[i]->GetTransform();
    const Platform::Engine::Vector3 base = i < bases.size() ? bases[i] : t.GetLocalScale();
    t.SetLocalScale({base.x * factor, base.y * factor, base.z * factor});
  }
}

}  // namespace

void ToggleHelper::Start() {
  if (toggle) OnChange(toggle->GetIsOn());
  ResetListener();
  if (targetTxt && followTxt) followTxt->SetText(targetTxt->GetText());
}

void ToggleHelper::ResetListener() {
  if (!toggle) return;
  // The listener holds a handle and tests it on each call, instead of relying on a raw `this` that
  // may be gone by then.
  const Platform::Engine::Handle<ToggleHelper> self = Platform::Engine::HandleOf(this);
  toggle->OnValueChanged().AddListener([self](bool show) {
    if (self) self->OnChange(show);
  });
}

void ToggleHelper::CheckShow() {
  // A second pass would append duplicates and could record scales already multiplied by 0.
  if (checkScaleFinish) return;
  checkScaleFinish = true;
  for (const auto& o : withShow)
    baseScale_Show.push_back(o ? o->GetTransform().GetLocalScale()
                               : Platform::Engine::Vector3{1, 1, 1});
  for (const auto& o : withHide)
    baseScale_Hide.push_back(o ? o->GetTransform().GetLocalScale()
                               : Platform::Engine::Vector3{1, 1, 1});
}

void ToggleHelper::OnChange(bool show) {
  CheckShow();
  ToggleScaleObjects(withHide, baseScale_Hide, static_cast<float>(show ? hideScale : showScale));
  // Runs last, so an object in both lists ends with the withShow scale.
  ToggleScaleObjects(withShow, baseScale_Show, static_cast<float>(show ? showScale : hideScale));
}
