// The mail controller hands mails to and from the store unchanged; an
// absent mail is not appended.

#include <gtest/gtest.h>

#include "base/tests/support/temp_dir.h"
#include "im/core/file_tools.h"
#include "im/core/mail_ctrl.h"
#include "im/core/mail_entity.h"
#include "im/store/db_manager.h"
#include "platform/engine/screen.h"

namespace im_mail_testing {
namespace {

using CommonLang::New;
using CommonLang::Ref;

Ref<MailEntity> Mail(int64_t id, int32_t status, int32_t flag) {
  auto mail = New<MailEntity>();
  mail->mailID = id;
  mail->receiveTime = 1000 + id;
  mail->status = status;
  mail->flag = flag;
  mail->content = "{\"title\":\"t" + std::to_string(id) + "\"}";
  return mail;
}

class MailCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBManager::ResetForTests();
    FileTools::ResetForTests();
    Platform::Engine::Application::SetPersistentDataPath(dir.Path().string());
    FileTools::InitlizedUserFilePath(42);
  }
  void TearDown() override {
    DBManager::ResetForTests();
    FileTools::ResetForTests();
  }
  CommonLang::testing::TempDir dir;
};

TEST_F(MailCtrlTest, MailsGoToTheStoreAndComeBackAsStored) {
  MailCtrl::appendNewMail(nullptr);
  EXPECT_EQ(MailCtrl::getAllMails()->Count(), 0);

  MailCtrl::appendNewMail(Mail(1, MailEntity::STATUS_UNREAD, MailEntity::FLAG_NORMAL));
  auto list = New<CommonLang::List<Ref<MailEntity>>>();
  list->Add(Mail(2, MailEntity::STATUS_READED, MailEntity::FLAG_SPECIAL));
  list->Add(Mail(3, MailEntity::STATUS_UNREAD, MailEntity::FLAG_SPECIAL));
  MailCtrl::appendMails(list);
  auto changed = Mail(1, MailEntity::STATUS_READED, MailEntity::FLAG_NORMAL);
  changed->content = "{\"title\":\"changed\"}";
  MailCtrl::updateMail(changed);

  EXPECT_EQ(MailCtrl::getMail(1)->content.str(), "{\"title\":\"changed\"}");
  EXPECT_EQ(MailCtrl::getAllMails()->Count(), 3);
  EXPECT_EQ(MailCtrl::getMails(1, 10)->Count(), 2);
  EXPECT_EQ(MailCtrl::getUnreadMails(0, 10)->Count(), 1);
  EXPECT_EQ(MailCtrl::getReadedMails(0, 10)->Count(), 2);
  EXPECT_EQ(MailCtrl::getMailsByFlag(MailEntity::FLAG_SPECIAL, 0, 10)->Count(), 2);

  MailCtrl::deleteMail(1);
  auto ids = New<CommonLang::List<int64_t>>();
  ids->Add(2);
  MailCtrl::deleteMails(ids);
  EXPECT_EQ(MailCtrl::getMail(1), nullptr);
  ASSERT_EQ(MailCtrl::getAllMails()->Count(), 1);
  EXPECT_EQ((*MailCtrl::getAllMails())[0]->mailID, 3);
}

}  // namespace
}  // namespace im_mail_testing
