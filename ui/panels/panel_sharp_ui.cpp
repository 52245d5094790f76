/*
 * Runs the splash as a timed routine beside the update that the panel starts. SetUp starts the
 * routine and Start starts the update; the two meet in `step`, which the update's callback writes
 * and the routine reads once the splash is fully visible. The panel can go away at any suspension,
 * so the routine reaches it through a handle, and OnDestroy stops the routine by its key.
 */
#include "ui/panels/panel_sharp_ui.h"

#include <algorithm>
#include <string>

#include "frame/app_permission.h"
#include "game_utils/fun.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"
#include "ui/panels/start_panel_support.h"

namespace {

using Platform::Engine::Handle;
using Step = GameResUploading::UploadingStep;

// Lets the load start, drops the consent panel and waits for the fast load.
Platform::Engine::Routine SharpFinishWait(Handle<PanelSharpUI> panel) {
  Resource::ResMain& main = Resource::ResMain::Instance();
  // Loading must be allowed before the loop below, which asks once a frame whether the fast load
  // has succeeded.
  main.SetCanLoading(true);
  if (main.appPermission) main.appPermission->DestroyPanelPermission();
  if (PanelSharpUI* p = panel.Get()) p->waitTime = 0;
  while (!Resource::ResMain::Instance().FastLoadingSuccess) co_await Platform::Engine::NextFrame{};
}

Platform::Engine::Routine SharpSequence(Handle<PanelSharpUI> panel) {
  using Platform::Engine::NextFrame;
  using Platform::Engine::WaitSeconds;
  // The routine ends with its panel: every resume checks the handle.
  while (panel && panel->waitTime < PanelSharpUI::kHold) {
    panel->waitTime += StartPanelSupport::FrameTime();
    co_await NextFrame{};
  }
  // From an alpha of 0 this takes about 25 steps of 0.04 with 0.03 s between them, so roughly 0.75
  // s. The min keeps the last step from passing 1, and a panel that is already opaque skips the
  // loop.
  while (panel && panel->alpha < 1) {
    panel->alpha = std::min(panel->alpha + PanelSharpUI::kFadeStep, 1.0f);
    if (panel->canvasGroup) panel->canvasGroup->SetAlpha(panel->alpha);
    co_await WaitSeconds(PanelSharpUI::kFadeWait);
  }
  if (!panel) co_return;
  if (PanelSharpUI::SharpFullAction) PanelSharpUI::SharpFullAction();
  // The action is outside code and may have destroyed the panel, so the handle is checked again
  // before `step` is read.
  if (!panel) co_return;
  if (panel->step == Step::Finish) {
    co_await SharpFinishWait(panel);
  } else {
    // The hold is always sat out in full: a Finish that arrives 0.5 s into it is acted on only
    // after the 2 s. The counter still carries the first hold's time, so it restarts from 0.
    panel->waitTime = 0;
    while (panel && panel->waitTime < PanelSharpUI::kFinishHold) {
      panel->waitTime += StartPanelSupport::FrameTime();
      co_await NextFrame{};
    }
    if (panel && panel->step == Step::Finish) co_await SharpFinishWait(panel);
  }
  while (panel && panel->alpha > 0) {
    panel->alpha = std::max(panel->alpha - PanelSharpUI::kFadeStep, 0.0f);
    if (panel->canvasGroup) panel->canvasGroup->SetAlpha(panel->alpha);
    co_await WaitSeconds(PanelSharpUI::kFadeWait);
  }
  if (!panel) co_return;
  // The step is read afresh after the fade-out, so the handover follows the latest one reported.
  // Steps without a case of their own, None included, go to the progress panel.
  switch (panel->step) {
    case Step::Finish:
      GameResUploading::Destroy();
      break;
    case Step::InstallFirst:
      if (Resource::ResMain::Instance().appPermission) Resource::ResMain::Instance().appPermission->StartApp();
      break;
    default:
      GameResUploading::Instance().StartWithProgressUI();
      break;
  }
  if (panel) StartPanelSupport::DestroyObject(&panel->GetSceneObject());
}

void PanelSharpLogStep(GameResUploading::UploadingStep step) {
  Fun::OutputLog(3, "GameResUploading PanelSharpUI UploadingStepChanged step = " + PanelSharpUI::StepName(step));
}

}  // namespace

Handle<PanelSharpUI> PanelSharpUI::Show() {
  Fun::OutputLog(3, "GameResUploading PanelSharpUI Show");
  Handle<PanelSharpUI> panel = StartPanelSupport::CreateBuiltinPanel<PanelSharpUI>(kTemplate);
  if (!panel) return {};
  panel->SetUp();
  return panel;
}

void PanelSharpUI::SetUp() {
  IsShow = true;
  canvasGroup = StartPanelSupport::FindAt<Platform::Engine::CanvasGroup>(GetSceneObject().GetTransform(), "Panel");
  // The fade starts from the opacity the template has, so this is read before the routine starts.
  // Without a canvas group `alpha` still counts up and down, and the sequence keeps its timing.
  if (canvasGroup) alpha = canvasGroup->GetAlpha();
  StartPanelSupport::StartKey(kRoutineKey, SharpSequence(Platform::Engine::HandleOf(this)));
}

void PanelSharpUI::Start() {
  Fun::OutputLog(3, "GameResUploading PanelSharpUI Start ");
  const Handle<PanelSharpUI> self = Platform::Engine::HandleOf(this);
  // The update outlives the splash and goes on reporting to it: the steps
  // after it went are still logged.
  GameResUploading::Instance().Start([self](UploadingStep newStep) {
    if (PanelSharpUI* p = self.Get())
      p->UploadingStepChanged(newStep);
    else
      PanelSharpLogStep(newStep);
  });
}

void PanelSharpUI::UploadingStepChanged(UploadingStep newStep) {
  PanelSharpLogStep(newStep);
  step = newStep;
}

std::string PanelSharpUI::StepName(UploadingStep value) {
  switch (value) {
    case Step::None: return "None";
    case Step::Start: return "Start";
    case Step::InstallFirst: return "InstallFirst";
    case Step::DownloadNewClient: return "DownloadNewClient";
    case Step::InstallNewClient: return "InstallNewClient";
    case Step::UpdateServer: return "UpdateServer";
    case Step::EmptyLocalServer: return "EmptyLocalServer";
    case Step::Download: return "Download";
    case Step::ResLoading: return "ResLoading";
    case Step::Finish: return "Finish";
  }
  // A value that matches no case is logged as its number, so 42 gives "42".
  return std::to_string(static_cast<int32_t>(value));
}

void PanelSharpUI::OnDestroy() {
  StartPanelSupport::StopKey(kRoutineKey);
  // The action is static and would otherwise stay set and run for a later splash.
  SharpFullAction = nullptr;
  IsShow = false;
}
