#pragma once

// MailTitleBase and MailTitle: the title lines of the mail list screens,
// showing a mail's title and time.
//
// Threading: main thread only.

#include "base/lang/object.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"

class LangText;
class MailTitleData;
namespace Platform::Engine {
class Image;
}

class MailTitleBase : public UIBase {
 public:
  Platform::Engine::Handle<LangText> _mailName;
  Platform::Engine::Handle<LangText> _mailTitle;
  Platform::Engine::Handle<LangText> _mailTime;

  // _mailName shows Title, _mailTime shows Time; Desc is not shown.
  virtual void ShowBaseInfo(const CommonLang::Ref<MailTitleData>& mail);
};

class MailTitle : public MailTitleBase {
 public:
  Platform::Engine::Handle<Platform::Engine::Image> titleBg;

  void ShowBaseInfo(const CommonLang::Ref<MailTitleData>& mail) override;
};
