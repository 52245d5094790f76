/*
 * Keeps a client-side copy of a zone by applying incoming messages to a store of objects.
 * ProcessMessage queues a message, and Update drains the queue through doEvent, which routes it as
 * an actor response, an object event or a system message. System messages load the scene, add,
 * move and remove objects and set variables, and subscribers are told afterwards. A step is
 * BeginUpdate, which sets the interval and runs queued tasks, followed by Update, which applies
 * messages before objects move. Disposing empties all this and readies the layer for another scene
 * entry.
 */
#include "zone_client/layer/zone_layer.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "zone/data/config.h"
#include "zone/data/item_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/type_case_cache.h"
#include "zone/messages/zone_events.h"
#include "zone/space/move_helper.h"
#include "zone_client/actor/zone_actor.h"
#include "zone_client/layer/client_mirror.h"

namespace CommonAIClient {

using CommonAI::Zone::TemplateManager;
using CommonLang::Ref;
using CommonLang::Str;
namespace Zone = CommonAI::Zone;

std::atomic<int32_t> ZoneLayer::s_alloc_count{0};
std::atomic<int32_t> ZoneLayer::s_active_count{0};
// An id of 0 stands for having no actor.
uint32_t ZoneLayer::ActorID() const noexcept { return mActor != nullptr ? mActor->ObjectID() : 0; }

namespace {

// Scales the configured per-second step to the interval; without a configuration, the default of a
// fresh Config is used.
float MoveToMinStep(const Zone::Config* cfg, int32_t intervalMS) {
  const float perSec = cfg != nullptr ? cfg->OBJECT_MOVE_TO_MIN_STEP_SEC : Zone::Config().OBJECT_MOVE_TO_MIN_STEP_SEC;
  return Zone::Helper::MoveHelper::GetDistance(intervalMS, perSec);
}

// What doEvent tests a message for; a message may be several.
enum EventKinds : int32_t { kIsEvent = 1, kIsResponse = 2, kIsObjectEvent = 4 };

// The kinds are bits because they can overlap: a message that is both an Event and an ObjectEvent
// yields 1 | 4 = 5.
int32_t EventKindsOf(CommonLang::IMessage* m) {
  return (dynamic_cast<Zone::Event*>(m) != nullptr ? kIsEvent : 0) |
         (dynamic_cast<Zone::ActorResponse*>(m) != nullptr ? kIsResponse : 0) |
         (dynamic_cast<Zone::ObjectEvent*>(m) != nullptr ? kIsObjectEvent : 0);
}

// The cases of doSystemMessage: the first class, in this order, that a
// message is.
enum SystemCase : int32_t {
  kPack,
  kServerStatus,
  kEnterScene,
  kLockActor,
  kSyncObjects,
  kSyncFlags,
  kAddUnit,
  kAddSpell,
  kAddItem,
  kRemoveObject,
  kSyncPos,
  kDecorationOrFlagTag,
  kEnvironmentVar,
  kChangeBGM,
  kDoScript,
  kScriptCommand,
  kGameOver,
  kOtherSystemMessage,
};

// A class derived from one tested here must be tested above it, or the base's case wins.
// doSystemMessage casts statically on the strength of this answer, so each constant has to stay
// paired with the cast in its switch arm.
int32_t SystemCaseOf(CommonLang::IMessage* m) {
  if (dynamic_cast<Zone::PackEvent*>(m) != nullptr) return kPack;
  if (dynamic_cast<Zone::ServerStatusB2C*>(m) != nullptr) return kServerStatus;
  if (dynamic_cast<Zone::ClientEnterScene*>(m) != nullptr) return kEnterScene;
  if (dynamic_cast<Zone::LockActorEvent*>(m) != nullptr) return kLockActor;
  if (dynamic_cast<Zone::SyncObjectsEvent*>(m) != nullptr) return kSyncObjects;
  if (dynamic_cast<Zone::SyncFlagsEvent*>(m) != nullptr) return kSyncFlags;
  if (dynamic_cast<Zone::AddUnitEvent*>(m) != nullptr) return kAddUnit;
  if (dynamic_cast<Zone::AddSpellEvent*>(m) != nullptr) return kAddSpell;
  if (dynamic_cast<Zone::AddItemEvent*>(m) != nullptr) return kAddItem;
  if (dynamic_cast<Zone::RemoveObjectEvent*>(m) != nullptr) return kRemoveObject;
  if (dynamic_cast<Zone::SyncPosEvent*>(m) != nullptr) return kSyncPos;
  if (dynamic_cast<Zone::DecorationChangedEvent*>(m) != nullptr ||
      dynamic_cast<Zone::FlagTagChangedEvent*>(m) != nullptr) {
    return kDecorationOrFlagTag;
  }
  if (dynamic_cast<Zone::SyncEnvironmentVarEvent*>(m) != nullptr) return kEnvironmentVar;
  if (dynamic_cast<Zone::ChangeBGMEvent*>(m) != nullptr) return kChangeBGM;
  if (dynamic_cast<Zone::DoScriptEvent*>(m) != nullptr) return kDoScript;
  if (dynamic_cast<Zone::ScriptCommandEvent*>(m) != nullptr) return kScriptCommand;
  if (dynamic_cast<Zone::GameOverEvent*>(m) != nullptr) return kGameOver;
  return kOtherSystemMessage;
}

}  // namespace

// The data root, its templates and the client are kept by address, so the caller must keep them
// alive as long as the layer uses them.
ZoneLayer::ZoneLayer(Zone::ZoneEditor::EditorTemplates& dataroot, ILayerClient* client)
    : log(CommonLang::LoggerFactory::GetLogger("ZoneClient")),
      mDataRoot(&dataroot),
      mTemplates(&dataroot.Templates()),
      mLayerClient(client),
      mClock(&CommonLang::Clock::System()),
      mObjectes(std::make_unique<LayerObjectMap>()) {
  // The layer creates its mirrors through the factory, so the creators must be registered before a
  // message can ask for one.
  InstallClientMirror();
  ++s_alloc_count;
  ++s_active_count;
  const Zone::Config* cfg = mTemplates->CFG().get();
  // Lives to the end of the constructor, so the pointer below may refer to it when no
  // configuration exists.
  const Zone::Config defaults;
  if (cfg == nullptr) cfg = &defaults;
  mAsyncUnitPosModifyMaxRange = cfg->CLIENT_UNIT_MOVE_MODIFY_MAX_RANGE;
  mActorSyncMode = Zone::SyncMode::ForceByServer;
  // A first estimate until BeginUpdate brings a real interval. Integer division makes 30 frames
  // per second 33 ms, and a rate of 0 gives 0 instead of dividing by it.
  const int32_t frameMS = cfg->SYSTEM_FPS != 0 ? 1000 / cfg->SYSTEM_FPS : 0;
  mMinStep = MoveToMinStep(cfg, frameMS);
  // The listener captures only the layer, which owns the queue.
  mSyncMessageQueue.SetListener([this](const Message& msg) { doEvent(msg); });
}

ZoneLayer::~ZoneLayer() {
  // The listener captures this layer, so it is detached before the members it would use are
  // destroyed.
  mSyncMessageQueue.SetListener(nullptr);
  --s_alloc_count;
}

// ---- intake and stepping ----

void ZoneLayer::ProcessMessage(const Message& msg) {
  if (msg == nullptr) return;
  // Whether a message is a Pong depends only on its dynamic type, so the cast is done once per
  // type and thread; being thread-local, the cache needs no lock.
  static thread_local Zone::Instance::TypeCaseCache pongs;
  CommonLang::IMessage* m = msg.get();
  if (pongs.CaseOf(typeid(*m), [m] { return dynamic_cast<Zone::Pong*>(m) != nullptr; })) {
    const auto* pong = static_cast<const Zone::Pong*>(m);
    // The ping is taken on arrival, so time spent in the queue does not count. Unsigned 32-bit
    // subtraction survives a wrap of the millisecond counter: now 5 and a sent time of 4294967290
    // give 11.
    const auto now = static_cast<uint32_t>(static_cast<uint64_t>(mClock->NowMS()));
    mCurrentPing = static_cast<int32_t>(now - pong->ClientTimeDayOfMS);
  }
  // A Pong is queued as well, so it still goes through dispatch like other messages.
  mSyncMessageQueue.Enqueue(msg);
}

// Despite the name nothing is queued: the message is dispatched before this returns, ahead of
// whatever waits in the queue. Call it only where the store may be changed.
void ZoneLayer::PreQueueEvent(const Message& msg) {
  if (msg != nullptr) doEvent(msg);
}

void ZoneLayer::DoEvent() {
  if (IsDesposed()) return;
  mSyncMessageQueue.ProcessMessages([this](const Message& msg) { doEvent(msg); });
}

void ZoneLayer::BeginUpdate(int32_t intervalMS) {
  if (IsDesposed()) return;
  // Tasks run before the interval is checked, so they are served even in a step of zero or
  // negative length.
  mTasks.ProcessMessages([this](const LayerTask& task) { task(*this); });
  if (intervalMS <= 0) return;
  mCurrentIntervalMS = intervalMS;
  mLocalPassTimeMS += intervalMS;
  // Recomputed on each step because the interval may vary.
  mMinStep = MoveToMinStep(mTemplates->CFG().get(), intervalMS);
  mObjectes->ForEachObjects([](ZoneObject& obj) {
    obj.UpdateAI();
    return false;
  });
}

void ZoneLayer::Update() {
  if (IsDesposed()) return;
  // Messages come first, so the objects step from the newest state received.
  DoEvent();
  if (mCurrentIntervalMS > 0) {
    // Two passes, so that each object has finished Update before the first one moves; merged,
    // later objects would see earlier ones already moved.
    mObjectes->ForEachObjects([](ZoneObject& obj) {
      obj.Update();
      return false;
    });
    mObjectes->ForEachObjects([](ZoneObject& obj) {
      obj.UpdatePos();
      return false;
    });
    // Timers run last and find objects at their new positions.
    mTimeTasks.Update(mCurrentIntervalMS);
  }
  if (mListenRequestTimeout.Update(mCurrentIntervalMS)) checkTimeoutRequests();
}

void ZoneLayer::QueueTask(LayerTask task) {
  // An empty function is dropped here, since calling it in BeginUpdate would throw.
  if (task) mTasks.Enqueue(std::move(task));
}

CommonLang::TimeTaskHandle ZoneLayer::AddTimeTask(int32_t intervalMS, int32_t delayMS, int32_t repeat,
                                                  CommonLang::TickHandler handler) {
  return mTimeTasks.AddTimeTask(intervalMS, delayMS, repeat, std::move(handler));
}

CommonLang::TimeTaskHandle ZoneLayer::AddTimeDelayMS(int32_t delayMS, CommonLang::TickHandler handler) {
  return mTimeTasks.AddTimeDelayMS(delayMS, std::move(handler));
}

CommonLang::TimeTaskHandle ZoneLayer::AddTimePeriodicMS(int32_t intervalMS, CommonLang::TickHandler handler) {
  return mTimeTasks.AddTimePeriodicMS(intervalMS, std::move(handler));
}

// ---- dispatch ----

void ZoneLayer::doEvent(const Message& msg) {
  // One cached lookup per dynamic type replaces three casts per message; the static casts below
  // rely on the bits it returns.
  static thread_local Zone::Instance::TypeCaseCache cases;
  CommonLang::IMessage* m = msg.get();
  const int32_t kinds =
      m != nullptr ? cases.CaseOf(typeid(*m), [m] { return EventKindsOf(m); }) : 0;
  Zone::Event* event = (kinds & kIsEvent) != 0 ? static_cast<Zone::Event*>(m) : nullptr;
  // A dispatched event keeps no reference to the zone's objects, whatever
  // happens while it is applied.
  struct SenderReset {
    Zone::Event* e;
    ~SenderReset() {
      if (e != nullptr) e->sender = nullptr;
    }
  } reset{event};
  // Handling a response does not end the dispatch: the same message goes on as an object event or
  // a system message, so its subscribers are still told.
  if ((kinds & kIsResponse) != 0) doResponse(std::static_pointer_cast<Zone::ActorResponse>(msg));
  if ((kinds & kIsObjectEvent) != 0) {
    doObjectEvent(std::static_pointer_cast<Zone::ObjectEvent>(msg));
    return;
  }
  doSystemMessage(msg);
}

void ZoneLayer::doObjectEvent(const Ref<Zone::ObjectEvent>& e) {
  const uint32_t id = e->ObjectID();
  ZoneObject* found = mObjectes->Get(id);
  if (found == nullptr) {
    // An event for an object that is not mirrored ends here; the subscribers do not get it.
    log->WarnFormat("Can not find object : {0} {1}", id, static_cast<const CommonLang::Object&>(*e));
    return;
  }
  const Ref<ZoneObject> obj = CommonLang::RefIfHeld(found);  // alive through its subscribers
  // The object applies the event first, so the layer's subscribers and then the object's own see
  // its new state.
  obj->DoEvent(e);
  const Message msg = e;
  MessageReceived.Invoke(*this, msg);
  ObjectMessageReceived.Invoke(*this, msg, *obj);
  obj->InvokeOnDoEvent(*e);
}

void ZoneLayer::doSystemMessage(const Message& msg) {
  static thread_local Zone::Instance::TypeCaseCache cases;
  CommonLang::IMessage* m = msg.get();
  const int32_t kase = m != nullptr ? cases.CaseOf(typeid(*m), [m] { return SystemCaseOf(m); })
                                    : kOtherSystemMessage;
  switch (kase) {
    case kPack: {
      auto* pack = static_cast<Zone::PackEvent*>(m);
      if (pack->events == nullptr) return;
      // Inner messages go back through doEvent, so object events and nested packs are routed like
      // single ones. The pack itself is not announced, only what it holds.
      for (const Message& inner : *pack->events)
        if (inner != nullptr) doEvent(inner);
      return;
    }
    case kServerStatus:
      // Stored for later reading and not announced through MessageReceived.
      mLastServerStatus = std::static_pointer_cast<Zone::ServerStatusB2C>(msg);
      return;
    case kEnterScene:
      InitSceneData(*static_cast<Zone::ClientEnterScene*>(m));
      break;
    case kLockActor:
      doLockActor(std::static_pointer_cast<Zone::LockActorEvent>(msg));
      break;
    case kSyncObjects: {
      auto* sync = static_cast<Zone::SyncObjectsEvent*>(m);
      if (sync->Objects != nullptr)
        for (const auto& info : *sync->Objects)
          if (info != nullptr) doSyncObject(info);
      break;
    }
    case kSyncFlags:  // flags are not mirrored
      break;
    case kAddUnit:
      doAddUnit(std::static_pointer_cast<Zone::AddUnitEvent>(msg));
      break;
    case kAddSpell:
      doAddSpell(std::static_pointer_cast<Zone::AddSpellEvent>(msg));
      break;
    case kAddItem:
      doAddItem(std::static_pointer_cast<Zone::AddItemEvent>(msg));
      break;
    case kRemoveObject:
      removeObj(static_cast<Zone::RemoveObjectEvent*>(m)->object_id);
      break;
    case kSyncPos:
      doSyncPos(*static_cast<Zone::SyncPosEvent*>(m));
      break;
    case kDecorationOrFlagTag:  // decorations and flag tags are not mirrored
      break;
    case kEnvironmentVar: {
      auto* var = static_cast<Zone::SyncEnvironmentVarEvent*>(m);
      // A later value for the same key replaces the earlier one.
      if (!var->Key.IsNull()) mEnvironmentVarMap.Put(var->Key, var->Value);
      break;
    }
    case kChangeBGM:
      OnChangeBGM.Invoke(*this, static_cast<Zone::ChangeBGMEvent*>(m)->FileName);
      break;
    case kDoScript:
      // Only raised: a script carried by a message is never run.
      OnScriptFile.Invoke(*this, static_cast<Zone::DoScriptEvent*>(m)->ScriptFileName);
      break;
    case kScriptCommand:
      OnScriptCommand.Invoke(*this, static_cast<Zone::ScriptCommandEvent*>(m)->message);
      break;
    case kGameOver:
      // The result is worked out only when someone subscribes.
      if (!GameOver.IsEmpty()) {
        auto* over = static_cast<Zone::GameOverEvent*>(m);
        // Without an actor (every local battle) nobody has won.
        const bool isWin = mActor != nullptr && over->WinForce == mActor->Force();
        GameOver.Invoke(*this, isWin, over->message);
      }
      break;
    default:
      break;
  }
  // Raised after the switch, so subscribers find the mirror already changed by the message.
  MessageReceived.Invoke(*this, msg);
}

// ---- scene entry ----

void ZoneLayer::InitSceneData(const Zone::ClientEnterScene& msg) {
  // With a scene already held, a further entry only announces the layer again; the message's
  // fields are not read. Disposing clears the data, after which an entry loads afresh.
  if (mData != nullptr) {
    mIsLoaded = true;
    LayerInit.Invoke(*this);
    return;
  }
  Ref<Zone::ZoneEditor::SceneData> data = mDataRoot->LoadScene(msg.sceneID, true, true, true);
  // Throwing here leaves mData null, so a later entry tries the load again.
  if (data == nullptr)
    throw CommonLang::Exception("Can not load scene data : " + std::to_string(msg.sceneID));
  // A null or empty key keeps the scene's own file name. The test is also a precondition of
  // acceptResourceKey, which reads the first character.
  if (!msg.backRes.IsNullOrEmpty()) data->FileName = acceptResourceKey("backRes", msg.backRes, data->FileName);
  if (!msg.bgmRes.IsNullOrEmpty()) data->BGM = acceptResourceKey("bgmRes", msg.bgmRes, data->BGM);
  mServerResourceVersion = msg.resVersion;
  mData = data;
  // A scene without terrain is allowed and leaves the source null.
  mTerrainDataSrc = data->Terrain != nullptr ? data->ZoneData() : nullptr;
  mIsLoaded = true;
  mSpaceDivSize = static_cast<float>(msg.spaceDiv);
  // Raised last, when the scene, terrain source and resource version can all be read by
  // subscribers.
  LayerInit.Invoke(*this);
}

// Returns the key if it is a plain relative path and the current value otherwise, with a warning.
// A backslash, a null character, a leading slash or a colon in second place refuses it. The key
// must not be empty.
Str ZoneLayer::acceptResourceKey(const char* field, const Str& key, const Str& current) const {
  const std::string_view k = key.view();
  bool unsafe = k.find('\0') != std::string_view::npos || k.find('\\') != std::string_view::npos ||
                k.front() == '/' || (k.size() >= 2 && k[1] == ':');
  // ".." as a whole path segment climbs out of the root.
  for (size_t start = 0; !unsafe && start <= k.size();) {
    // Whole segments are compared: "maps/../x" is refused, while "maps/a..b" passes. The last
    // segment has no slash after it, so it ends at the key's length; in "a/.." the second round
    // tests positions 2 to 4.
    size_t end = k.find('/', start);
    if (end == std::string_view::npos) end = k.size();
    if (k.substr(start, end - start) == "..") unsafe = true;
    start = end + 1;
  }
  if (!unsafe) return key;
  log->WarnFormat("Refused {0} outside the resource root : {1}", field, std::string(k));
  return current;
}

// ---- actor lock, object sync and adds ----

void ZoneLayer::doLockActor(const Ref<Zone::LockActorEvent>& lock) {
  // Variables are applied before the unit is looked at, so a lock message without a unit still
  // delivers them.
  if (lock->CurrentZoneVars != nullptr)
    for (const auto& var : *lock->CurrentZoneVars)
      if (var != nullptr && !var->Key.IsNull()) mEnvironmentVarMap.Put(var->Key, var->Value);
  if (lock->UnitData == nullptr) return;
  // Read before the removal below, after which the store could no longer tell whether the unit had
  // been there.
  const bool existed = mObjectes->GetUnit(lock->UnitData->ObjectID) != nullptr;
  if (existed) removeObj(lock->UnitData->ObjectID);
  Ref<Zone::UnitInfo> info = mTemplates->getUnit(lock->UnitData->TemplateID);
  if (info == nullptr) return;
  // The properties are overwritten next, so a clone is taken; otherwise the change would land in
  // the template that other units are built from.
  info = info->CloneUnitInfo();
  info->Properties = lock->GameServerProp;
  Ref<ZoneActor> actor = TemplateManager::Factory().CreateClientActor(*this, info, lock);
  if (actor == nullptr) return;
  actor->Direction(lock->UnitData->direction);
  // Must be set before the object is added: addObj compares against it to raise ActorAdded and
  // call SendReady. The store holds the reference, so removeObj and Disposing reset this pointer.
  mActor = actor.get();
  const Ref<ZoneObject> held = actor;
  if (existed)
    replaceObj(held);
  else
    addObj(held);
}

// Creates the object if its id is unknown, choosing the mirror by the record's class, and then
// places it. For a known id only position and direction are taken over.
void ZoneLayer::doSyncObject(const Ref<Zone::SyncObjectInfo>& info) {
  Ref<ZoneObject> obj = CommonLang::RefIfHeld(mObjectes->Get(info->ObjectID));
  if (obj == nullptr) {
    Zone::Instance::InstanceZoneFactory& factory = TemplateManager::Factory();
    if (auto unit = std::dynamic_pointer_cast<Zone::SyncUnitInfo>(info)) {
      // The last argument is null because a snapshot has no add event behind it.
      if (auto t = mTemplates->getUnit(info->TemplateID)) obj = factory.CreateClientUnit(*this, t->CloneUnitInfo(), unit, nullptr);
    } else if (auto item = std::dynamic_pointer_cast<Zone::SyncItemInfo>(info)) {
      if (auto t = mTemplates->getItem(info->TemplateID))
        obj = factory.CreateClientItem(*this, std::static_pointer_cast<Zone::ItemTemplate>(t->Clone()), item, nullptr);
    } else if (auto spell = std::dynamic_pointer_cast<Zone::SyncSpellInfo>(info)) {
      if (auto t = mTemplates->getSpell(info->TemplateID))
        obj = factory.CreateClientSpell(*this, t->CloneSpellTemplate(), spell, nullptr);
    }
    // Reached for a missing template, a record of another class or a factory that returned
    // nothing.
    if (obj == nullptr) {
      log->ErrorFormat("SyncObject : Can Not Create Object : {0} as {1}", info->TemplateID,
                       static_cast<const CommonLang::Object&>(*info));
      return;
    }
    addObj(obj);
  }
  // Forced for new and known objects alike, so a snapshot leaves both at its coordinates.
  obj->ForceSyncPos(info->x, info->y);
  obj->Direction(info->direction);
}

void ZoneLayer::doAddUnit(const Ref<Zone::AddUnitEvent>& e) {
  if (e->Sync == nullptr) return;
  Ref<Zone::UnitInfo> info = mTemplates->getUnit(e->Sync->TemplateID);
  if (info == nullptr) return;
  Ref<ZoneUnit> unit = TemplateManager::Factory().CreateClientUnit(*this, info->CloneUnitInfo(), e->Sync, e);
  if (unit == nullptr) return;
  // When the id was already held, addObj has disposed the new unit and answers false, so buffs are
  // synced only to a unit that was stored.
  if (addObj(unit)) unit->SyncBuffStatus(e->Sync->CurrentBuffStatus);
}

void ZoneLayer::doAddSpell(const Ref<Zone::AddSpellEvent>& e) {
  Ref<Zone::SpellTemplate> info = mTemplates->getSpell(e->spell_template_id());
  if (info == nullptr) return;
  // The event carries no sync record, so one is filled from its fields to suit the factory.
  auto syn = CommonLang::New<Zone::SyncSpellInfo>();
  syn->ObjectID = e->spell_id;
  syn->TemplateID = info->ID;
  syn->x = e->x;
  syn->y = e->y;
  syn->direction = e->direction;
  Ref<ZoneSpell> spell = TemplateManager::Factory().CreateClientSpell(*this, info->CloneSpellTemplate(), syn, e);
  if (spell == nullptr) return;
  spell->Direction(e->direction);
  // Links are resolved by id against the current store, and an id that is not mirrored gives null.
  // They are set before addObj, so OnAdded and the ObjectEnter subscribers can use them.
  spell->Sender(CommonLang::RefIfHeld(mObjectes->Get(e->sender_unit_id)));
  spell->Launcher(CommonLang::RefIfHeld(mObjectes->GetUnit(e->launcher_unit_id)));
  spell->Target(CommonLang::RefIfHeld(mObjectes->GetUnit(e->target_obj_id)));
  // Without a target position in the event, the spell keeps the one it was created with.
  if (e->target_pos != nullptr) spell->TargetPos(CommonLang::TVector2(e->target_pos->X(), e->target_pos->Y()));
  spell->LaunchHeight(e->height);
  addObj(spell);
}

void ZoneLayer::doAddItem(const Ref<Zone::AddItemEvent>& e) {
  if (e->Sync == nullptr) return;
  Ref<Zone::ItemTemplate> info = mTemplates->getItem(e->Sync->TemplateID);
  if (info == nullptr) return;
  Ref<ZoneItem> item = TemplateManager::Factory().CreateClientItem(
      *this, std::static_pointer_cast<Zone::ItemTemplate>(info->Clone()), e->Sync, e);
  if (item != nullptr) addObj(item);
}

void ZoneLayer::doSyncPos(const Zone::SyncPosEvent& e) {
  mRemotePassTimeMS = e.PassTimeMS();
  mIsHalfSync = e.IsHalf();
  mIsSyncZ = e.IsSyncZ();
  // States are applied before positions. Either list may be missing, and ids without a mirror are
  // skipped.
  if (e.units_st != nullptr)
    for (const auto& st : *e.units_st)
      if (ZoneObject* obj = mObjectes->Get(st.ID())) obj->SyncPos(st);
  if (e.units_pos != nullptr)
    for (const auto& pos : *e.units_pos)
      if (ZoneObject* obj = mObjectes->Get(pos.ID())) {
        obj->SyncPos(pos);
        // A moved object must be filed again under its new position, or the space division would
        // keep it in its old cell.
        SwapSpace(*obj);
      }
}

// ---- store ----

bool ZoneLayer::addObj(const Ref<ZoneObject>& obj) {
  // The object already held wins a clash of ids: it takes the newcomer's position and direction,
  // the newcomer is disposed, and false tells the caller that no enter event was raised.
  if (ZoneObject* held = mObjectes->Get(obj->ObjectID())) {
    held->ForceSyncPos(obj->X(), obj->Y());
    held->Direction(obj->Direction());
    obj->Dispose();
    return false;
  }
  // Stored and placed before OnAdded and the events, so their handlers can look the object up by
  // id.
  mObjectes->Add(obj);
  SwapSpace(*obj);
  obj->OnAdded();
  ObjectEnter.Invoke(*this, *obj);
  // The actor is announced first as an ordinary object and then as the actor; SendReady follows
  // once both groups of subscribers have run.
  if (mActor != nullptr && obj.get() == mActor) {
    ActorAdded.Invoke(*this, *mActor);
    mActor->SendReady();
  }
  return true;
}

void ZoneLayer::replaceObj(const Ref<ZoneObject>& obj) {
  // A replaced object leaves without an ObjectLeave event, whereas the new one enters through
  // addObj with the usual events.
  if (Ref<ZoneObject> old = mObjectes->Remove(obj->ObjectID())) {
    if (mSpaceDiv != nullptr) mSpaceDiv->ClearSpace(&old->CurrentCellNode());
    old->Dispose();
  }
  addObj(obj);
}

void ZoneLayer::removeObj(uint32_t id) {
  // The local reference keeps the object alive through its disposal and the ObjectLeave handlers.
  // An unknown id is ignored.
  Ref<ZoneObject> obj = mObjectes->Remove(id);
  if (obj == nullptr) return;
  // Cleared before subscribers run, so none of them can reach a removed actor through the layer.
  if (obj.get() == mActor) mActor = nullptr;
  obj->Dispose();
  if (mSpaceDiv != nullptr) mSpaceDiv->ClearSpace(&obj->CurrentCellNode());
  ObjectLeave.Invoke(*this, *obj);
}

void ZoneLayer::SwapSpace(ZoneObject& obj) {
  if (mSpaceDiv != nullptr) mSpaceDiv->SwapSpace(&obj.CurrentCellNode(), obj.X(), obj.Y(), true);
}

// The pointer carries no ownership; code that runs handlers afterwards must take a reference, as
// doObjectEvent does.
ZoneObject* ZoneLayer::LayerObjectMap::Get(uint32_t id) const {
  const Ref<ZoneObject>* found = mObjects.Find(id);
  return found != nullptr ? found->get() : nullptr;
}

ZoneUnit* ZoneLayer::LayerObjectMap::GetUnit(uint32_t id) const {
  const Ref<ZoneUnit>* found = mObjects_MirrorUnits.Find(id);
  return found != nullptr ? found->get() : nullptr;
}

ZoneSpell* ZoneLayer::LayerObjectMap::GetSpell(uint32_t id) const {
  const Ref<ZoneSpell>* found = mObjects_MirrorSpells.Find(id);
  return found != nullptr ? found->get() : nullptr;
}

// The id must be free, which addObj checks first: Put would replace the map entry while the list
// gained a second one. Items live only in the common map and the list; units and spells also get a
// typed map for lookup.
void ZoneLayer::LayerObjectMap::Add(const Ref<ZoneObject>& obj) {
  const uint32_t id = obj->ObjectID();
  mObjects.Put(id, obj);
  mObjectsList.push_back(obj);
  if (auto unit = std::dynamic_pointer_cast<ZoneUnit>(obj))
    mObjects_MirrorUnits.Put(id, unit);
  else if (auto spell = std::dynamic_pointer_cast<ZoneSpell>(obj))
    mObjects_MirrorSpells.Put(id, spell);
}

Ref<ZoneObject> ZoneLayer::LayerObjectMap::Remove(uint32_t id) {
  Ref<ZoneObject> obj = mObjects.RemoveByKey(id);
  if (obj == nullptr) return nullptr;
  // Searches from the end, where recently added objects sit; erasing keeps the order of the rest.
  for (size_t i = mObjectsList.size(); i-- > 0;)
    if (mObjectsList[i] == obj) {
      mObjectsList.erase(mObjectsList.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  // The object's kind need not be known, as at most one of the two maps holds the id.
  mObjects_MirrorUnits.Remove(id);
  mObjects_MirrorSpells.Remove(id);
  return obj;
}

std::vector<Ref<ZoneObject>> ZoneLayer::LayerObjectMap::Clear() {
  std::vector<Ref<ZoneObject>> held;
  // The list's references are moved out before the maps are cleared, so the objects outlive the
  // store and the caller can dispose them while lookups already find nothing.
  held.swap(mObjectsList);
  mObjects.Clear();
  mObjects_MirrorUnits.Clear();
  mObjects_MirrorSpells.Clear();
  return held;
}

// ---- state ----

int32_t ZoneLayer::SceneID() const { return mData != nullptr ? mData->ID : 0; }

Str ZoneLayer::ClientResourceVersion() const { return mTemplates->ResourceVersion; }

// The counts are 0 while there is no space division.
int32_t ZoneLayer::SpaceXCount() const noexcept { return mSpaceDiv != nullptr ? mSpaceDiv->SpaceXCount() : 0; }

int32_t ZoneLayer::SpaceYCount() const noexcept { return mSpaceDiv != nullptr ? mSpaceDiv->SpaceYCount() : 0; }

CommonLang::Dyn ZoneLayer::GetEnvironmentVar(const Str& key) const {
  // A null key and an unknown one both give an empty value, so callers cannot tell them apart from
  // the result.
  const CommonLang::Dyn* value = key.IsNull() ? nullptr : mEnvironmentVarMap.Find(key);
  return value != nullptr ? *value : CommonLang::Dyn();
}

std::vector<Str> ZoneLayer::ListEnvironmentVars() const {
  std::vector<Str> keys;
  for (const Str& key : mEnvironmentVarMap.Keys()) keys.push_back(key);
  return keys;
}

// Returns a copied list, which stays walkable when objects come or go meanwhile, but its pointers
// do not keep the objects alive.
std::vector<ZoneObject*> ZoneLayer::Objects() const {
  std::vector<ZoneObject*> out;
  for (const auto& obj : mObjectes->Objects().Values()) out.push_back(obj.get());
  return out;
}

int32_t ZoneLayer::ObjectsCount() const noexcept { return mObjectes->Objects().Count(); }

std::vector<ZoneUnit*> ZoneLayer::Units() const {
  std::vector<ZoneUnit*> out;
  for (const auto& unit : mObjectes->Units().Values()) out.push_back(unit.get());
  return out;
}

int32_t ZoneLayer::UnitsCount() const noexcept { return mObjectes->Units().Count(); }

std::vector<ZoneSpell*> ZoneLayer::Spells() const {
  std::vector<ZoneSpell*> out;
  for (const auto& spell : mObjectes->Spells().Values()) out.push_back(spell.get());
  return out;
}

int32_t ZoneLayer::SpellsCount() const noexcept { return mObjectes->Spells().Count(); }

ZoneObject* ZoneLayer::GetObject(uint32_t id) const { return mObjectes->Get(id); }

ZoneUnit* ZoneLayer::GetUnit(uint32_t id) const { return mObjectes->GetUnit(id); }

// Several units may share a template; the first in map order is returned, or null when none
// matches.
ZoneUnit* ZoneLayer::GetUnitByTemplateID(int32_t templateID) const {
  for (const auto& unit : mObjectes->Units().Values())
    if (unit->TemplateID() == templateID) return unit.get();
  return nullptr;
}

// ---- disposal ----

void ZoneLayer::Disposing() {
  mIsLoaded = false;
  GameEntity::Disposing();
  // Subscribers are dropped before the objects are disposed, so the teardown raises none of these
  // events.
  LayerInit.Clear();
  ActorAdded.Clear();
  ObjectEnter.Clear();
  ObjectLeave.Clear();
  DecorationChanged.Clear();
  FlagTagChanged.Clear();
  MessageReceived.Clear();
  ObjectMessageReceived.Clear();
  GameOver.Clear();
  OnScriptCommand.Clear();
  OnScriptFile.Clear();
  OnChangeBGM.Clear();
  mActor = nullptr;
  // Clear has already emptied the store; the returned list keeps each object alive until it has
  // left the space division and been disposed.
  for (const Ref<ZoneObject>& obj : mObjectes->Clear()) {
    if (mSpaceDiv != nullptr) mSpaceDiv->ClearSpace(&obj->CurrentCellNode());
    obj->Dispose();
  }
  DisposeTerrain();
  // Goes after the objects, whose cell nodes were cleared from it in the loop above.
  if (mSpaceDiv != nullptr) {
    mSpaceDiv->Dispose();
    mSpaceDiv.reset();
  }
  // Resetting the scene data is what lets the next scene entry load instead of only raising
  // LayerInit.
  mData = nullptr;
  mTerrainDataSrc = nullptr;
  // Tasks, timers and messages still waiting are discarded, so none of them runs against the next
  // scene.
  mTasks.Clear();
  mTimeTasks.Dispose();
  mSyncMessageQueue.Clear();
  mEnvironmentVarMap.Clear();
  {
    // The scope holds the lock just for this clear.
    std::lock_guard<std::mutex> lock(mListenRequestsLock);
    mListenRequests.Clear();
  }
  mLastServerStatus = nullptr;
  // Ready for the next scene entry.
  ResetDesposed();
}

}  // namespace CommonAIClient
