/*
 * Links the boot's UI-resource load to the update driver, which it reaches only through a weak
 * pointer.
 */
#include "resources/ui_res_loading.h"

#include "resources/game_res_uploading.h"
#include "resources/res_main.h"

void UIResLoading::Start() {
  // Both callbacks own this object, so the caller may let go after Start; a shared pointer must
  // already own it.
  auto self = shared_from_this();
  Resource::ResMain::Instance().StartUIResLoading([self](int32_t progress) { self->UIResLoadingProgress(progress); },
                                                  [self] { self->UIResLoadingCompleted(); });
}

void UIResLoading::UIResLoadingProgress(int32_t progress) {
  if (auto owner = mOwner.lock()) {
    owner->SetProgress(progress, Resource::ResMain::LocalLanguage(GameResUploading::kTextLoading));
  }
}

void UIResLoading::UIResLoadingCompleted() {
  // Only the driver that started this load ends with it.
  if (auto owner = mOwner.lock(); owner && owner == GameResUploading::Current()) GameResUploading::Destroy();
}
