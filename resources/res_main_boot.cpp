/*
 * Holds the start of the first load until the resource check is over and loading is allowed,
 * whichever comes last. A start here only sets state: it raises a flag, then adds to a counter or
 * keeps the callbacks, and no routine runs.
 */
#include "resources/res_main.h"

#include <utility>

#include "game_utils/fun.h"

namespace Resource {

void ResMain::ResCheckOver() {
  resCheckOver = true;
  if (canLoading) StartFastResLoading();
}

void ResMain::SetCanLoading(bool value) {
  canLoading = value;
  // Neither flag is cleared by a start, so another true counts a further one.
  if (value && resCheckOver) StartFastResLoading();
}

void ResMain::StartFastResLoading() {
  Fun::OutputLog(3, std::string("GameResUploading ResMain StartFastResLoading"));
  IsStartLoading = true;
  ++FastResLoadingStarts;
}

void ResMain::StartUIResLoading(LoadingProgressCallback progress, std::function<void()> finish) {
  IsStartLoading = true;
  UIResLoadingProgress = std::move(progress);
  UIResLoadingFinish = std::move(finish);
}

void ResMain::TEST_ResetBoot() {
  ResourceType = Resource::ResourceType::Editor;
  UseNetUpdate = false;
  StrABVersion.clear();
  ABBV = ABMV = ABSV = 0;
  canLoading = false;
  resCheckOver = false;
  IsStartLoading = false;
  FastResLoadingStarts = 0;
  UIResLoadingProgress = nullptr;
  UIResLoadingFinish = nullptr;
}

}  // namespace Resource
