// The compose-mail screen on its template against the loopback game
// server: the opening modes, the nickname check with censored words, the
// send types, the cell sizes, the receiver list kept in step with the
// model's receivers, and the refusals that only log.

#include <gtest/gtest.h>

#include "chat/mail/write_mail.h"
#include "chat/mail/write_mail_panel.h"
#include "chat/tests/mail_ui/write_mail_world.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"

namespace {

using WriteMailTesting::WriteMailTest;

class WriteMailScreenTest : public WriteMailTest {
 protected:
  WriteMailScreenTest() {
    // The server knows one nickname: "Dee" is answered with id 4242, any other name with 0, which
    // the screen takes as no receiver found.
    world.Answer<gamepb::MailReceiverNickCheckReq>([](const gamepb::MailReceiverNickCheckReq& req) {
      auto rep = std::make_shared<gamepb::MailReceiverNickCheckRep>();
      rep->set_userid(req.usernick() == "Dee" ? 4242 : 0);
      return ChatTestWorld::Replies{rep};
    });
    world.Answer<gamepb::SendMailReq>([](const gamepb::SendMailReq&) {
      auto rep = std::make_shared<gamepb::SendMailRep>();
      *rep->mutable_mail() = ServerMail(70, 101, MailTesting::kPlayer);
      return ChatTestWorld::Replies{rep};
    });
  }
  bool SendInteractive() const { return compose->sendBtn->GetInteractable(); }
  // Goes through Type and not a bare SetText, so that each input has an editing that begins and
  // ends, as when a player writes.
  void Write(const std::string& title, const std::string& content) {
    Type(*compose->titleInput, title);
    Type(*compose->contentInput, content);
  }
};

TEST_F(WriteMailScreenTest, OpeningModes) {
  panel->Show(WriteMailTypeEnum::Select, nullptr);
  EXPECT_TRUE(compose->nameInput->GetInteractable());
  EXPECT_TRUE(Active(compose->nameInput));
  EXPECT_EQ(compose->nameInput->GetText(), "");
  EXPECT_FALSE(Active(compose->nameScrollObj.Get()));
  EXPECT_FALSE(SendInteractive());
  // A disabled send button also stops its image from being a raycast target, so both are checked.
  EXPECT_FALSE(compose->sendBtn->GetSceneObject().GetComponent<Platform::Engine::Image>()->GetRaycastTarget());

  // This overload opens the screen for one known player: the name shows in the list, and the input
  // and the add button are hidden.
  panel->Show(4242, CommonLang::Str("Dee"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dee"}));
  EXPECT_TRUE(Active(compose->nameScrollObj.Get()));
  EXPECT_FALSE(Active(compose->nameInput));
  EXPECT_FALSE(compose->nameInput->GetInteractable());
  EXPECT_FALSE(Active(compose->addPersonBtn));
  EXPECT_EQ(compose->nameInput->GetText(), "Dee");  // hidden, holding the name
  // A receiver alone does not enable sending; the title and the content must be there as well.
  EXPECT_FALSE(SendInteractive());
  Write("Hi", "text");
  EXPECT_TRUE(SendInteractive());
}

TEST_F(WriteMailScreenTest, NicknameCheckFindsTheReceiverAndCensoredNamesSendNothing) {
  panel->Show(WriteMailTypeEnum::Select, nullptr);
  // The name contains "bad", the one word on the fixture's censor list, so it is stopped before
  // the server is asked. The steps that follow give a wrongly sent request time to arrive before
  // the count is read.
  Type(*compose->nameInput, "a bad name");
  EXPECT_EQ(tips->shown.size(), 1u);
  EXPECT_EQ(tips->shown[0].lang, 940713031);
  EXPECT_EQ(tips->shown[0].type, "Warning");
  world.Step(5);
  EXPECT_TRUE(world.Requests<gamepb::MailReceiverNickCheckReq>().empty());

  Type(*compose->nameInput, "Dee");
  ASSERT_TRUE(Until([&] { return !mails->ReceiverInfos.empty(); }));
  EXPECT_EQ(Receivers(), (std::vector<int64_t>{4242}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dee"}));
  EXPECT_TRUE(Active(compose->personSelectTag.Get()));

  Type(*compose->nameInput, "Nobody");
  // Requests add up over the test, so 2 means the one for "Dee" and this one. SettleGame lets the
  // answer reach the screen, which then drops the receiver found earlier.
  ASSERT_TRUE(world.WaitRequests<gamepb::MailReceiverNickCheckReq>(2) && SettleGame());
  EXPECT_TRUE(mails->ReceiverInfos.empty());
  EXPECT_TRUE(Active(compose->closeNameInputBtn));
}

TEST_F(WriteMailScreenTest, SendTypeFollowsTheMode) {
  struct Case {
    WriteMailTypeEnum mode;
    int32_t sendType;
  };
  // Only the union mode sends type 2; a mail to chosen persons is type 1, whether they were handed
  // in or picked on the screen.
  const Case cases[] = {{WriteMailTypeEnum::Union, 2}, {WriteMailTypeEnum::Person, 1}, {WriteMailTypeEnum::Select, 1}};
  size_t sent = 0;
  for (const Case& c : cases) {
    auto to = std::make_shared<WriteMailPanel::Receivers>(WriteMailPanel::Receivers{{9, "Cy"}});
    panel->Show(c.mode, to);
    Write("Hi", "text");
    compose->sendBtn->Press();
    // The world keeps the requests of earlier rounds, so the awaited count rises by one each round
    // and back() is the current one.
    ASSERT_TRUE(world.WaitRequests<gamepb::SendMailReq>(++sent) && SettleGame());
    EXPECT_EQ(world.Requests<gamepb::SendMailReq>().back().sendtype(), c.sendType);
    EXPECT_TRUE(mails->ReceiverInfos.empty());  // the form's close cleared them
  }
}

TEST_F(WriteMailScreenTest, RemovingOrClearingAReceiverTakesItOutOfTheMail) {
  auto to = std::make_shared<WriteMailPanel::Receivers>(WriteMailPanel::Receivers{{6, "Bo"}, {9, "Cy"}});
  panel->Show(WriteMailTypeEnum::Person, to);
  // Removal goes by the shown name, while the model keeps receivers by id. Both sides are checked,
  // then the sent request, as a name gone from the list alone would still get the mail.
  compose->OnRemoveName("Bo");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cy"}));
  EXPECT_EQ(Receivers(), (std::vector<int64_t>{9}));
  Write("Hi", "text");
  compose->sendBtn->Press();
  ASSERT_TRUE(world.WaitRequests<gamepb::SendMailReq>(1));
  const auto req = world.Requests<gamepb::SendMailReq>()[0];
  EXPECT_EQ(std::vector<int64_t>(req.receiverid().begin(), req.receiverid().end()), (std::vector<int64_t>{9}));
  ASSERT_TRUE(SettleGame());

  panel->Show(WriteMailTypeEnum::Person, to);
  // The button is switched on by hand, so the press does not depend on whether this mode shows it.
  compose->closeNameInputBtn->GetSceneObject().SetActive(true);
  compose->closeNameInputBtn->Press();
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(mails->ReceiverInfos.empty());
  EXPECT_FALSE(SendInteractive());
}

TEST_F(WriteMailScreenTest, MissingPartsOnlyLog) {
  struct Case {
    bool receiver;
    const char* title;
    const char* content;
    const char* line;
  };
  const Case cases[] = {{false, "Hi", "text", "请输入联系人"}, {true, "", "text", "请输入标题"}, {true, "Hi", "", "请输入内容"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case lacks exactly one part, so the logged line can be traced to it. The receivers are
    // put straight into the model to start every case from a known state.
    mails->ReceiverInfos.clear();
    if (c.receiver) mails->ReceiverInfos[9] = "Cy";
    compose->titleInput->SetText(c.title);
    compose->contentInput->SetText(c.content);
    // Called directly because the send button is not interactable while a part is missing, so a
    // press would not show the refusal.
    compose->OnSend();
    EXPECT_TRUE(LogHas(c.line));
  }
  // One wait after all the cases is enough, since no case may have sent anything.
  world.Step(5);
  EXPECT_TRUE(world.Requests<gamepb::SendMailReq>().empty());
  EXPECT_TRUE(tips->shown.empty());
}

TEST(WriteMailCells, SizeCountsUtf8Bytes) {
  EXPECT_EQ(WriteMail::CellSizeOf("abcdef"), 111);
  // The seventh byte moves the cell to its next size, 37 wider. Two Chinese characters of three
  // bytes each stay at the size of six letters.
  EXPECT_EQ(WriteMail::CellSizeOf("abcdefg"), 148);
  EXPECT_EQ(WriteMail::CellSizeOf("中文"), 111);  // six bytes
}

}  // namespace
