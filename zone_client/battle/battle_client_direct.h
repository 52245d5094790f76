#pragma once

// BattleClientDirect: a network battle client with its own session to the
// battle server. The session's kind is the one the room names by its
// NetDriverString, taken from the network library's fixed table of
// session types; nothing else is ever made from a server's text.
//
// Threading: as BattleClient. The session reports through a gate that the
// destructor detaches after closing the session, so no notification ever
// reaches a destroyed client.

#include <memory>

#include "netlib/i_net_session.h"
#include "zone/messages/battle_codec.h"
#include "zone_client/battle/battle_client.h"

namespace CommonAIClient {

class BattleClientDirect : public BattleClient, public CommonNetWork::INetSessionListener {
 public:
  // Throws CommonLang::Exception "Invalid NetDriver : " and the name when
  // the room's NetDriverString names no session type.
  BattleClientDirect(CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                     CommonLang::MessageFactoryGenerator* msgFactory, CommonLang::Ref<PlayerWillConnectResponseB2R> room,
                     CommonLang::Ref<PlayerWillConnectRequestR2B> testToken, CommonLang::Str token);
  ~BattleClientDirect() override;
  BattleClientDirect(const BattleClientDirect&) = delete;
  BattleClientDirect& operator=(const BattleClientDirect&) = delete;

  CommonNetWork::INetSession* Session() const override { return session.get(); }
  // Opens the session to the room's ClientConnectString with the zone
  // message codec over the data root's templates.
  void Start() override;
  // Closes the session.
  void Stop() override;

  // ---- INetSessionListener (the session's threads) ----
  void sessionOpened(CommonNetWork::INetSession& session) override;
  void sessionClosed(CommonNetWork::INetSession& session) override;
  void messageReceived(CommonNetWork::INetSession& session, const CommonLang::Ref<CommonLang::Object>& data) override;
  // Ignored.
  void messageSent(CommonNetWork::INetSession& session, const CommonLang::Ref<CommonLang::Object>& data) override;
  void onError(CommonNetWork::INetSession& session, const std::exception_ptr& err) override;

 protected:
  // Stop, then the BattleClient disposal.
  void Disposing() override;

 private:
  class Listener;

  CommonLang::Ref<CommonLang::Logger> log;
  CommonLang::Ref<CommonNetWork::INetSession> session;
  std::shared_ptr<SessionGate> mGate;
  // Both must outlive the connection: the session's subscriptions hold
  // them too.
  std::shared_ptr<CommonAI::Zone::SynchronizedBattleCodec> mCodec;
  std::shared_ptr<Listener> mListener;
};

}  // namespace CommonAIClient
