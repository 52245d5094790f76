/*
 * Recycles buff records through one first-in, first-out queue: Put resets and appends, Get takes
 * the oldest.
 */
#include "battle_view/buff_de.h"

#include <deque>

namespace {

std::deque<CommonLang::Ref<BuffDE>>& FreeRecords() {
  static std::deque<CommonLang::Ref<BuffDE>> records;
  return records;
}

}  // namespace

CommonLang::Ref<BuffDE> BuffDE::Get() {
  auto& free = FreeRecords();
  if (free.empty()) return CommonLang::New<BuffDE>();
  CommonLang::Ref<BuffDE> record = std::move(free.front());
  free.pop_front();
  return record;
}

void BuffDE::Put(const CommonLang::Ref<BuffDE>& record) {
  if (record == nullptr) return;
  record->Reset();
  // The caller must stop using its reference now, since a later Get hands the same object to
  // another buff.
  FreeRecords().push_back(record);
}

int32_t BuffDE::FreeCount() { return static_cast<int32_t>(FreeRecords().size()); }

void BuffDE::Reset() {
  templateId = 0;
  buffTimeMS = 0;
  overlayLevel = 0;
}
