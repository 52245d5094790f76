#pragma once

// The frame-synchronised order buffer: the orders a server sends for a
// frame (FrameMessage, one SyncOrder per element) wait in the owner's
// received list until the buffer's own frame count reaches them. The late
// step advances one frame and readies the frames due; the following step
// delivers them, oldest first, and records their indexes (the latest
// MaxRecords).
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SyncOrder {
 public:
  enum class TypeOrder : int32_t {
    TypeNone = 0,
    TypeIdle = 1,
    TypeMove = 2,
    TypeFight = 3,
    TypeStop = 4,
    TypeCollect = 5,
  };
  static constexpr std::string_view StrFormat = "Frame : {0} elementId : {1} Type: {2}";

  SyncOrder(int32_t frameIndex, int64_t orderTime, int64_t element) noexcept
      : frameId(frameIndex), elementId(element), orderMS(orderTime) {}

  TypeOrder Type() const noexcept { return type; }
  // Orders report TypeNone until their creator sets the kind.
  void SetType(TypeOrder value) noexcept { type = value; }
  int32_t FrameId() const noexcept { return frameId; }
  int64_t ElementId() const noexcept { return elementId; }
  int64_t OrderMS() const noexcept { return orderMS; }
  std::string ToString() const;

  static std::string_view TypeOrderName(TypeOrder value) noexcept;

 private:
  int32_t frameId;
  int64_t elementId;
  int64_t orderMS;
  TypeOrder type = TypeOrder::TypeNone;
};

// The orders of one server frame, by element id.
class FrameMessage {
 public:
  using OrderMap = std::map<int64_t, SyncOrder>;

  int32_t frameIndex = -1;
  int64_t serverTime = -1;
  std::shared_ptr<OrderMap> allSyncOrder;

  void Clear() {
    frameIndex = -1;
    serverTime = -1;
    if (allSyncOrder != nullptr) allSyncOrder->clear();
  }
  void Parse() {}
};

class FrameSyncMessage {
 public:
  static constexpr int32_t MaxRecords = 30;
  using FrameList = std::deque<std::shared_ptr<FrameMessage>>;
  using Dispatch = std::function<void(const std::shared_ptr<FrameMessage::OrderMap>&)>;

  // `frames` is the owner's list of received frames, in ascending frame
  // order; the owner appends to it and the buffer takes from its head.
  FrameSyncMessage(int32_t frameTime, std::shared_ptr<FrameList> frames, Dispatch dispatch)
      : frameTimeMS(frameTime), frameList(std::move(frames)), funcDispatch(std::move(dispatch)) {}

  void Start(int32_t startFrameIndex, int64_t startTime) noexcept;
  void Stop() noexcept;
  // Delivers the frames the last late step readied.
  void Update() { UpdateReadyMessages(); }
  void UpdateReadyMessages();
  // Advances one frame and readies the received frames now due.
  void LateUpdate();

  int32_t FrameTimeMS() const noexcept { return frameTimeMS; }
  bool Running() const noexcept { return isRunning; }
  int64_t StartTimeMS() const noexcept { return startTimeMS; }
  int64_t CurrentTimeMS() const noexcept { return currentTimeMS; }
  int32_t CurrentFrameIndex() const noexcept { return currentFrameIndex; }
  int32_t ReceiveFrameIndex() const noexcept { return receiveFrameIndex; }
  const std::deque<int32_t>& InvokedFrames() const noexcept { return invokedFrames; }
  const std::vector<std::shared_ptr<FrameMessage>>& ReadyInvokeList() const noexcept { return readyInvokeList; }

 private:
  int32_t frameTimeMS;
  bool isRunning = false;
  int64_t startTimeMS = -1;
  int64_t currentTimeMS = -1;
  int32_t currentFrameIndex = -1;
  int32_t receiveFrameIndex = -1;
  std::shared_ptr<FrameList> frameList;
  std::vector<std::shared_ptr<FrameMessage>> readyInvokeList;
  std::deque<int32_t> invokedFrames;
  Dispatch funcDispatch;
};
