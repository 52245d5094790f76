/*
 * Connects a battle client to a network session chosen by the room's driver string. The
 * constructor creates the session, and Start opens it with a codec and a Listener. Session events
 * travel from Listener through the shared gate to the client's own handlers, which pass them to
 * the base class callbacks. Stop closes the session, and the destructor detaches the gate
 * afterwards.
 */
#include "zone_client/battle/battle_client_direct.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "netlib/net_session_types.h"
#include "zone/data/template_manager.h"

namespace CommonAIClient {

using CommonLang::Ref;
using CommonNetWork::INetSession;

// Forwards to the client while it is attached.
class BattleClientDirect::Listener : public CommonNetWork::INetSessionListener {
 public:
  explicit Listener(std::shared_ptr<SessionGate> gate) : mGate(std::move(gate)) {}
  void sessionOpened(INetSession& s) override {
    // The cast holds because this gate is built with a BattleClientDirect, so the BattleClient it
    // hands back is one. The other forwards rely on the same fact.
    mGate->With([&](BattleClient& c) { static_cast<BattleClientDirect&>(c).sessionOpened(s); });
  }
  void sessionClosed(INetSession& s) override {
    mGate->With([&](BattleClient& c) { static_cast<BattleClientDirect&>(c).sessionClosed(s); });
  }
  void messageReceived(INetSession& s, const Ref<CommonLang::Object>& data) override {
    mGate->With([&](BattleClient& c) { static_cast<BattleClientDirect&>(c).messageReceived(s, data); });
  }
  void messageSent(INetSession& s, const Ref<CommonLang::Object>& data) override {
    mGate->With([&](BattleClient& c) { static_cast<BattleClientDirect&>(c).messageSent(s, data); });
  }
  void onError(INetSession& s, const std::exception_ptr& err) override {
    mGate->With([&](BattleClient& c) { static_cast<BattleClientDirect&>(c).onError(s, err); });
  }

 private:
  std::shared_ptr<SessionGate> mGate;
};

namespace {

// A null room or a null Room inside it yields an empty string instead of a null dereference.
CommonLang::Str BattleClientDirectDriver(const Ref<BattleClient::PlayerWillConnectResponseB2R>& room) {
  return room != nullptr && room->Room != nullptr ? room->Room->NetDriverString : CommonLang::Str();
}

}  // namespace

BattleClientDirect::BattleClientDirect(Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> data_root,
                                       CommonLang::MessageFactoryGenerator* msgFactory,
                                       Ref<PlayerWillConnectResponseB2R> room,
                                       Ref<PlayerWillConnectRequestR2B> testToken, CommonLang::Str token)
    : BattleClient(std::move(data_root), msgFactory, std::move(room), std::move(testToken), std::move(token)),
      log(CommonLang::LoggerFactory::GetLogger("BattleClientDirect")),
      mGate(std::make_shared<SessionGate>(this)) {
  // The parameter of the same name was already moved into the base class, so the member must be
  // read through this->.
  const CommonLang::Str driver = BattleClientDirectDriver(this->room);
  session = CommonNetWork::NetSessionTypes::Create(driver.view());
  if (session == nullptr) throw CommonLang::Exception("Invalid NetDriver : " + driver.str());
}

BattleClientDirect::~BattleClientDirect() {
  // Close comes before Detach, so a notification raised while closing can still pass the gate. In
  // a destructor the call resolves to this class's Stop, not to an override further down.
  Stop();
  mGate->Detach();
}

void BattleClientDirect::Start() {
  if (session == nullptr || DataRoot() == nullptr) return;
  // Codec and listener are made on the first Start and reused by later ones, so the subscription
  // below is added once.
  if (mCodec == nullptr) {
    mCodec = std::make_shared<CommonAI::Zone::SynchronizedBattleCodec>(DataRoot()->Templates());
    mListener = std::make_shared<Listener>(mGate);
    // Open receives raw pointers. The empty handler exists for its captures, which keep both
    // objects alive while the session holds the subscription, even after this client is gone.
    session->AddOnSessionClosed([codec = mCodec, listener = mListener](INetSession&) {});
  }
  const CommonLang::Str url =
      room != nullptr && room->Room != nullptr ? room->Room->ClientConnectString : CommonLang::Str();
  session->Open(url, mCodec.get(), mListener.get());
}

void BattleClientDirect::Stop() {
  if (session != nullptr) session->Close();
}

void BattleClientDirect::sessionOpened(INetSession& s) { callback_sessionOpened(s); }
void BattleClientDirect::sessionClosed(INetSession& s) { callback_sessionClosed(s); }
void BattleClientDirect::messageReceived(INetSession& s, const Ref<CommonLang::Object>& data) {
  callback_messageReceived(s, data);
}
void BattleClientDirect::messageSent(INetSession&, const Ref<CommonLang::Object>&) {}
void BattleClientDirect::onError(INetSession& s, const std::exception_ptr& err) { callback_onError(s, err); }

void BattleClientDirect::Disposing() {
  Stop();
  BattleClient::Disposing();
}

}  // namespace CommonAIClient
