/*
 * Checks that a new mail starts unread with null texts, and that Readed and UnReaded switch only
 * the status.
 */
#include "im/core/mail_entity.h"

#include <gtest/gtest.h>

namespace {

TEST(MailEntityTest, StartsEmptyAndMarksReadState) {
  MailEntity mail;
  EXPECT_EQ(mail.mailID, 0);
  EXPECT_EQ(mail.receiveTime, 0);
  EXPECT_EQ(mail.status, MailEntity::STATUS_UNREAD);
  EXPECT_TRUE(mail.content.IsNull());
  EXPECT_EQ(mail.flag, MailEntity::FLAG_NORMAL);
  EXPECT_TRUE(mail.awards.IsNull());

  // A non-default flag is set first, so a read mark that also reset the flag would show.
  mail.flag = MailEntity::FLAG_SPECIAL;
  mail.Readed();
  EXPECT_EQ(mail.status, 1);
  EXPECT_EQ(mail.flag, 1);  // read state leaves the flag bits alone
  mail.UnReaded();
  EXPECT_EQ(mail.status, 0);
  static_assert(MailEntity::STATUS_READED == 1 && MailEntity::FLAG_SPECIAL == 1);
}

}  // namespace
