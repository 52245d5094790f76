/*
 * Creates the version task in Awake, then starts it in Start if there is one.
 */
#include "ui/panels/uploading_control.h"

#include "resources/game_version_update.h"

void UploadingControl::Awake() { versionUpdate = GameVersionUpdate::Create(); }

void UploadingControl::Start() {
  if (versionUpdate) versionUpdate->Start();
}
