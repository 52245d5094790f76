#pragma once

// NetNeighbourPort: what the game connection's handling calls of the
// subsystems above it when it leaves the game: the return to the login
// panel (reload flow, sounds, chat store, maps, tutorial, forms, player
// data, cut-scene panel) and the handling of a failed enter-game reply
// (maintenance notice, full-server flag). Those subsystems install the real
// calls with NetNeighbourPort::Install; until then (and after
// NetNeighbourPort::Reset) the default stands for a client without them:
// every step does nothing, the map leaves end at once, there is no guide
// map and no data main, and the login form counts as opened at once with
// no script on it (the callback gets null), so the return still finishes.
//
// The chat connection's close is ChatPort's (chat_port.h).
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/ports/installed_port.h"
#include "platform/engine/routine.h"

class LuaScript;

class INetNeighbourPort {
 public:
  virtual ~INetNeighbourPort() = default;

  // AudioManager::StopAllAudio.
  virtual void StopAllAudio() {}
  // IMSDKCenter::Outer: forgets the logged-in chat user, closes the store.
  virtual void IMSDKCenterOuter() {}
  // MapMain's CurrentShowMap = None.
  virtual void SetCurrentShowMapNone() {}
  // SceneStageMap::OuterMap and SceneHomeMap::OuterMap (no finish
  // callback): routines that end once the map is left.
  virtual Platform::Engine::Routine StageMapOuterMap() { co_return; }
  virtual Platform::Engine::Routine HomeMapOuterMap() { co_return; }
  // Whether a guide map exists, and GuideAllMap::OuterMap.
  virtual bool HasGuideAllMap() const { return false; }
  virtual Platform::Engine::Routine GuideAllMapOuterMap() { co_return; }
  // UIManager::CloseAllUI: closes every form whose key is not in
  // `excludeUIs`.
  virtual void CloseAllUI(const std::vector<std::string>& /*excludeUIs*/,
                          bool /*resetMainBottom*/) {}
  // GuideAllMap::DestroyGuideAllUI and GuideFinger::DestroyGuideFinger.
  virtual void DestroyGuideAllUI() {}
  virtual void DestroyGuideFinger() {}
  // Whether the data main exists, and DataMain::ResetAllData.
  virtual bool HasDataMain() const { return false; }
  virtual void ResetAllData() {}
  // PanelCutscenesUI::CloseImm.
  virtual void CutscenesCloseImm() {}
  // UIManager::PauseUpdate, write.
  virtual void SetUIPauseUpdate(bool /*pause*/) {}
  // UIManager::ShowForm: opens the form `formKey`; `callback` gets the
  // form's script once it is shown (null: no script).
  virtual void ShowForm(const std::string& /*formKey*/, bool /*useMask*/,
                        std::function<void(LuaScript* form)> callback) {
    if (callback) callback(nullptr);
  }
  // UITools::ShowQuery_GamepbError without a confirm action.
  virtual void ShowQueryGamepbError(int32_t /*errorCode*/) {}
  // GameAccount::EnterGameServerIsFull, write.
  virtual void SetEnterGameServerIsFull(bool /*full*/) {}
};

class NetNeighbourPort : public FramePorts::InstalledPort<INetNeighbourPort> {};
