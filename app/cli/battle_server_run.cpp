/*
 * Runs one seeded battle on an in-process server and compares the units a network client ends up
 * with against the server's own. The battle callback calls RunBattle and leaves the outcome and
 * the final HP in a struct behind a lock, while the calling thread steps the client until its
 * event count reaches the server's. The comparison follows the loop whether or not the client
 * caught up, and has to come before the client is disposed. ReportBattleOnServer then turns the
 * result into JSON, text lines and a failure count.
 */
#include "app/cli/battle_server_run.h"

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "base/lang/exceptions.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_play/testing/loopback_battle_server.h"
#include "zone/messages/system_messages.h"
#include "zone/units/instance_unit.h"
#include "zone_client/battle/battle_client_direct.h"
#include "zone_client/battle/battle_client_proxy.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit.h"

namespace tolvane {

namespace {

using CommonAIClient::BattleClient;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using HalvoCommon::Testing::LoopbackBattleServer;

// Each pass of the loop hands the client 33 ms but sleeps only 1 ms, so client time is not
// wall-clock time; the limit below is measured on the steady clock.
constexpr int32_t kServerRunStepMS = 33;
// How long the client may take to follow the whole battle.
constexpr auto kServerRunLimit = std::chrono::seconds(120);

// What the server's run leaves for the client side, handed over under
// the lock.
struct ServerRunShared {
  // Guards both fields below: the battle callback writes them, the calling thread reads them after
  // its loop.
  std::mutex lock;
  BattleOutcome outcome;
  std::map<uint32_t, int64_t> hp;  // object id -> HP at the end
};

// The proxy frame's session is the caller's: the client only borrows it,
// so it is handed back to be closed once the client is gone.
std::unique_ptr<BattleClient> MakeServerRunClient(const BattleData& data, const LoopbackBattleServer& server,
                                                  bool proxy, Ref<CommonNetWork::INetSession>& proxySession) {
  // The room reply is put together here instead of being asked for; server.Url() is the part that
  // ties the client to this run.
  auto room = New<BattleClient::PlayerWillConnectResponseB2R>();
  room->Result = 1;
  room->PlayerUUID = Str("tolvane-player");
  room->Token = Str("tolvane-room-token");
  room->Room = New<RoomService::Net::BsClient::RoomInfo>();
  room->Room->RoomID = Str("tolvane-room");
  room->Room->NetDriverString = Str("CommonNetWork.NetSession");
  room->Room->ClientConnectString = Str(server.Url());
  auto testToken = New<BattleClient::PlayerWillConnectRequestR2B>();
  const auto& root = data.Editor().EditorTemplates;
  if (!proxy)
    return std::make_unique<CommonAIClient::BattleClientDirect>(root, nullptr, room, testToken, Str("tolvane-token"));
  // The caller's reference is filled before the client is built. The direct branch leaves it null,
  // which the caller tests before closing.
  const auto session = CommonAIClient::BattleProxyNetSession::Create();
  proxySession = session;
  return std::make_unique<CommonAIClient::BattleClientProxy>(session, Str(server.Url()), root, nullptr, room,
                                                             testToken, Str("tolvane-token"));
}

}  // namespace

BattleServerOutcome RunBattleOnServer(const BattleData& data, const BattleRunOptions& options, bool proxy) {
  BattleServerOutcome out;
  out.proxy = proxy;
  ServerRunShared shared;
  // A copy, because onPlay and onEnd are replaced below; callbacks the caller put into options do
  // not run here.
  BattleRunOptions run = options;
  run.shown = true;  // only full ticks deliver the zone's events
  run.mirror = false;
  // data and shared are captured by reference. shared is declared before server and so is
  // destroyed after it.
  LoopbackBattleServer::BattleRun battle = [&data, &shared, run](const LoopbackBattleServer::Attach& attach,
                                                                 const std::atomic<bool>&) mutable {
    // onPlay comes before the first frame, so the zone is attached before any frame is stepped.
    run.onPlay = [&attach](HalvoCommon::HalvoBattlePlay& play) { attach(*play.Zone()); };
    // The HP has to be copied here, as the play is disposed once onEnd returns.
    run.onEnd = [&shared](HalvoCommon::HalvoBattlePlay& play) {
      const auto units = play.Zone()->GetAllUnits();
      std::lock_guard<std::mutex> lock(shared.lock);
      for (const auto& u : *units) shared.hp[u->ID()] = u->CurrentHP();
    };
    // Runs without the lock: onEnd takes the same non-recursive mutex from inside this call, so
    // holding it here would deadlock.
    BattleOutcome outcome = RunBattle(data, run);
    std::lock_guard<std::mutex> lock(shared.lock);
    shared.outcome = std::move(outcome);
  };
  LoopbackBattleServer server(data.Editor().EditorTemplates->Templates(), std::move(battle),
                              proxy ? LoopbackBattleServer::Framing::Proxy : LoopbackBattleServer::Framing::Session);

  Ref<CommonNetWork::INetSession> proxySession;
  const std::unique_ptr<BattleClient> client = MakeServerRunClient(data, server, proxy, proxySession);
  int64_t zoneEvents = 0;
  client->HandleMessage.Add([&zoneEvents](BattleClient&, const Ref<CommonLang::Object>& m) {
    // Pongs are left out, since counting them would let zoneEvents reach the server's count while
    // battle events are still on their way.
    if (dynamic_cast<CommonAI::Zone::Event*>(m.get()) != nullptr &&
        dynamic_cast<CommonAI::Zone::Pong*>(m.get()) == nullptr)
      ++zoneEvents;
  });
  std::string sessionError;
  client->HandleError.Add([&sessionError](BattleClient&, const std::exception_ptr& err) {
    // Keeps the first error only, as later ones are often just its consequences.
    if (!sessionError.empty()) return;
    try {
      if (err) std::rethrow_exception(err);
    } catch (const std::exception& e) {
      sessionError = CommonLang::ErrorTextWithCauses(e);
    }
  });
  client->Start();
  const auto end = std::chrono::steady_clock::now() + kServerRunLimit;
  bool followed = false;
  while (std::chrono::steady_clock::now() < end) {
    client->BeginUpdate(kServerRunStepMS);
    client->Update();
    // A zero wait only polls. Both conditions are needed: in mid-battle the client may have seen
    // 40 of the 40 events sent so far, which does not mean the battle is over.
    if (server.WaitBattleOver(std::chrono::milliseconds(0)) && zoneEvents >= server.BattleEvents()) {
      followed = true;
      break;
    }
    // Tested after the success check, so an error arriving in the pass that completes the count
    // does not undo a followed run.
    if (!sessionError.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  out.events = server.BattleEvents();
  out.pings = client->PingCount();
  out.sentPackages = client->SendPackages();
  out.receivedPackages = client->RecvPackages();
  if (!followed)
    out.clientError = !sessionError.empty() ? sessionError
                                            : fmt::format("the client saw {} of {} zone events in {} s", zoneEvents,
                                                          out.events, kServerRunLimit.count());
  // The server's error replaces the client's text, even when the client had followed every event.
  if (!server.BattleError().empty()) out.clientError = server.BattleError();

  // The battle thread has ended (the run is over), so its results are
  // ours to read; the lock orders them after its writes.
  std::lock_guard<std::mutex> lock(shared.lock);
  out.battle = shared.outcome;
  // Without a layer mirroredUnits stays 0, which the report counts as a failure.
  if (const auto& layer = client->Layer()) {
    for (CommonAIClient::ZoneUnit* unit : layer->Units()) {
      ++out.mirroredUnits;
      // A mirrored unit whose id the server does not know counts as a mismatch, just like one with
      // another HP.
      const auto found = shared.hp.find(unit->ObjectID());
      if (found == shared.hp.end() || found->second != unit->HP()) ++out.mirrorMismatches;
    }
  }
  // A server unit the mirror lacks is a mismatch too.
  if (static_cast<size_t>(out.mirroredUnits) < shared.hp.size())
    out.mirrorMismatches += static_cast<int32_t>(shared.hp.size()) - out.mirroredUnits;
  client->Dispose();
  // Its reader would otherwise outlive the run and report the server's
  // going away into a process that is shutting down.
  if (proxySession != nullptr) proxySession->Close();
  return out;
}

int ReportBattleOnServer(const BattleServerOutcome& r, const BattleRunOptions& options, CommandOutput& out) {
  const BattleOutcome& b = r.battle;
  auto& json = out.Json();
  json["scene"] = options.scene;
  json["seed"] = options.seed;
  json["battle_seed"] = b.battleSeed;
  json["script_pack"] = ScriptPackName(options.pack);
  json["server"] = true;
  json["proxy"] = r.proxy;
  json["result"] = b.result;
  if (!b.error.empty()) json["error"] = b.error;
  json["frames"] = b.frames;
  json["digest"] = b.digest;
  json["events"] = r.events;
  json["pings"] = r.pings;
  json["packages"] = {{"sent", r.sentPackages}, {"received", r.receivedPackages}};
  json["mirrored_units"] = r.mirroredUnits;
  json["mirror_mismatches"] = r.mirrorMismatches;
  if (!r.clientError.empty()) json["client_error"] = r.clientError;

  out.Line(fmt::format("battle in scene {}, seed {} (battle seed {}), {} scripts, on a loopback battle server{}",
                       options.scene, options.seed, b.battleSeed, ScriptPackName(options.pack),
                       r.proxy ? " through the proxy frame" : ""));
  out.Line(fmt::format("result {}{}", b.result, b.error.empty() ? "" : ": " + b.error));
  out.Line(fmt::format("frames {}", b.frames));
  out.Line(fmt::format("digest {}", b.digest));
  out.Line(fmt::format("events {}, pings {}, packages sent {}, received {}", r.events, r.pings, r.sentPackages,
                       r.receivedPackages));
  out.Line(fmt::format("mirror: {} units, {} with another hp than the server's", r.mirroredUnits,
                       r.mirrorMismatches));
  // The three checks are independent, so one run can return up to 3.
  int failures = 0;
  if (b.result == "failed") {
    ++failures;
    out.Fail("the battle failed: " + b.error);
  }
  if (!r.clientError.empty()) {
    ++failures;
    out.Fail("the client did not follow the battle: " + r.clientError);
  }
  // An empty mirror fails by itself: if the server left no HP either, there would be 0 mismatches
  // although nothing was compared.
  if (r.mirrorMismatches != 0 || r.mirroredUnits == 0) {
    ++failures;
    out.Fail(fmt::format("the mirror shows {} of {} unit(s) with another hp than the server's", r.mirrorMismatches,
                         r.mirroredUnits));
  }
  return failures;
}

}  // namespace tolvane
