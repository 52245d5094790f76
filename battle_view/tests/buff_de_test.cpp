#include "battle_view/buff_de.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Empties the shared queue, so the next Get answers a record put after it.
void DrainFreeRecords() {
  std::vector<CommonLang::Ref<BuffDE>> taken;
  while (BuffDE::FreeCount() > 0) taken.push_back(BuffDE::Get());
}

TEST(BuffDETest, PutClearsTheBuffButKeepsTheIconForTheNextGet) {
  DrainFreeRecords();
  auto fresh = BuffDE::Get();
  EXPECT_EQ(fresh->iconId, 0);
  fresh->templateId = 41;
  fresh->buffTimeMS = 800;
  fresh->overlayLevel = 3;
  fresh->iconId = 17;
  BuffDE::Put(fresh);
  BuffDE::Put(nullptr);
  EXPECT_EQ(BuffDE::FreeCount(), 1);

  auto reused = BuffDE::Get();
  EXPECT_EQ(reused, fresh);
  EXPECT_EQ(reused->templateId, 0);
  EXPECT_EQ(reused->buffTimeMS, 0);
  EXPECT_EQ(reused->overlayLevel, 0);
  EXPECT_EQ(reused->iconId, 17);
  EXPECT_NE(BuffDE::Get(), reused);  // an empty queue makes a new record
}

}  // namespace
