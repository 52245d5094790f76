#include "chat/mail/mail_title_base.h"

#include "chat/mail/mail_data.h"
#include "config/lang_text.h"

void MailTitleBase::ShowBaseInfo(const CommonLang::Ref<MailTitleData>& mail) {
  if (mail == nullptr) return;
  if (_mailName) _mailName->SetText(mail->Title);
  if (_mailTime) _mailTime->SetText(mail->Time);
}

void MailTitle::ShowBaseInfo(const CommonLang::Ref<MailTitleData>& mail) { MailTitleBase::ShowBaseInfo(mail); }
