#include "chat/mail/mail_data.h"

const CommonLang::Ref<MailConfigParam>& MailData::ConfigParam() { return configParam; }
const CommonLang::Ref<MailTitleData>& MailData::Title() { return mailTitle; }
const CommonLang::Str& MailData::Content() { return content; }
