#include "netlib/net_session_async.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "base/io/ip_util.h"
#include "base/io/little_edian.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "netlib/http_transport.h"
#include "netlib/net_exception.h"

namespace CommonNetWork {

using CommonLang::LittleEdian;
using CommonLang::MemoryStream;
using CommonLang::Object;
using CommonLang::Str;

namespace {

// "host:port" split at the first colon, the port in decimal.
std::pair<std::string, int32_t> AsyncSessionSplitUrl(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos) throw CommonLang::FormatException();
  const std::string_view port = std::string_view(url).substr(colon + 1);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (ec != std::errc() || end != port.data() + port.size() || port.empty())
    throw CommonLang::FormatException();
  return {url.substr(0, colon), value};
}

SocketException AsyncSessionSocketError(int32_t error) {
  return SocketException(error, "SocketError", SocketErrorText(error));
}

// Body storage starts at this and doubles with what has arrived.
constexpr int32_t kAsyncSessionBodyStep = 64 * 1024;

}  // namespace

// ---- receive record ----

bool ReceiveObject::TakeHead(int32_t bytes) {
  if (bytes < 1) throw NetException("Receive 0 bytes!");
  head_position += bytes;
  if (head_position > 4) throw NetException("Receive head overfollow");
  return head_position == 4;
}

void ReceiveObject::StartBody(int32_t length) {
  body_length = length;
  body_position = 0;
  if (body_length == 0) throw NetException("Receive 0 bytes!");  // what reading no body gives
  // Checked before anything is allocated for it.
  if (body_length < 0 || body_length > kSessionMaxBodyBytes)
    throw NetException(fmt::format("Receive body length out of range size={}", body_length));
  body_buffer.SetPosition(0);
  body_buffer.SetLength(0);
  GrowBody();
}

bool ReceiveObject::TakeBody(int32_t bytes) {
  if (bytes < 1) throw NetException("Receive 0 bytes!");
  body_position += bytes;
  if (body_position > static_cast<int32_t>(body.size())) throw NetException("Receive body overfollow");
  if (body_position == body_length) {
    body_buffer.SetPosition(0);
    return true;
  }
  if (body_position == static_cast<int32_t>(body.size())) GrowBody();
  return false;
}

void ReceiveObject::GrowBody() {
  // The storage follows what has arrived, never the length the head
  // announces: a peer that announces 16 MiB and sends little costs little.
  const int32_t room = std::min(body_length, body_position + std::max(kAsyncSessionBodyStep, body_position));
  if (body_buffer.Capacity() < room) body_buffer.SetCapacity(room);
  body_buffer.SetPosition(0);
  body = {body_buffer.TakeWrite(static_cast<size_t>(room)), static_cast<size_t>(room)};
}

// ---- pools ----

Ref<SendObject> SendObjectPool::Alloc() {
  Ref<SendObject> record = s_Pool.Get();
  record->buffer.SetPosition(0);
  record->buffer.SetLength(0);
  record->sending.clear();
  record->offset = 0;
  return record;
}

void SendObjectPool::Release(const Ref<SendObject>& toRelease) {
  toRelease->sending.clear();
  s_Pool.Release(toRelease);
}

Ref<ReceiveObject> ReceiveObjectPool::Alloc() {
  Ref<ReceiveObject> record = s_Pool.Get();
  record->head_position = 0;
  record->body_length = 0;
  record->body_position = 0;
  record->body_buffer.SetPosition(0);
  record->body_buffer.SetLength(0);
  record->body = {};
  return record;
}

void ReceiveObjectPool::Release(const Ref<ReceiveObject>& toRelease) {
  s_Pool.Release(toRelease);
}

// ---- session ----

NetSessionAsync::NetSessionAsync() : log(CommonLang::LoggerFactory::GetLogger("NetSessionAsync")) {}

NetSessionAsync::~NetSessionAsync() {
  SocketRef socket;
  {
    std::lock_guard<std::recursive_mutex> lock(mLock);
    socket = std::move(mTCP);
    mConnection.fetch_add(1);
  }
  if (socket) socket->Close();
}

bool NetSessionAsync::IsConnected() const {
  std::lock_guard<std::recursive_mutex> lock(mLock);
  return mTCP != nullptr && mTCP->Connected();
}

std::shared_ptr<AsyncSocket> NetSessionAsync::Session() const {
  std::lock_guard<std::recursive_mutex> lock(mLock);
  return mTCP;
}

std::weak_ptr<NetSessionAsync> NetSessionAsync::Weak() {
  Ref<NetSessionAsync> self = CommonLang::RefIfHeld(this);
  if (self == nullptr)
    throw CommonLang::InvalidOperationException("The session must be held by a Ref.");
  return self;
}

std::string NetSessionAsync::FailureReport(const char* marker, const std::exception& e) const {
  std::string inner;
  std::string source = "std::exception";
  if (const auto* own = dynamic_cast<const CommonLang::Exception*>(&e)) {
    if (own->InnerException()) inner = CommonLang::ErrorTextWithCauses(own->InnerException());
    source = own->KindName();
  }
  return std::string(marker) + mURL.str() + "\n[InnerException:]" + inner + "\n[Exception:]" +
         e.what() + "\n[Source:]" + source + "\n[StackTrace:]" +
         std::string(CommonLang::ErrorStackTrace(e));
}

void NetSessionAsync::RaiseError(const std::string& message, const std::exception_ptr& cause) {
  try {
    NotifyError(mListener.load(), std::make_exception_ptr(NetException(message, cause)));
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
  }
}

bool NetSessionAsync::Open(const Str& url, CommonLang::INetPackageCodec* codec,
                           INetSessionListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(mLock);
  if (mTCP != nullptr) return false;
  try {
    mCodec = codec;
    mListener = listener;
    mURL = url;
    const std::weak_ptr<NetSessionAsync> self = Weak();
    const auto [host, port] = AsyncSessionSplitUrl(url.str());
    mRemoteAddress = CommonLang::IPUtil::ToEndPoint(Str(host), port);
    {
      std::lock_guard<std::mutex> queueLock(mSendQueueLock);
      mSendQueue.clear();
      mSendBusy = false;
    }
    mTCP = AsyncSocket::Create(mRemoteAddress.Family());
    const uint64_t connection = mConnection.fetch_add(1) + 1;
    const SocketRef socket = mTCP;
    socket->SetNoDelay(true);
    socket->SetConnectTimeout(ConnectTimeoutMs.load());
    int32_t error = 0;
    const bool started = socket->BeginConnect(
        mRemoteAddress,
        [self, connection, socket](int32_t, int32_t result) {
          if (auto s = self.lock()) s->endConnect(connection, socket, result);
        },
        &error);
    if (!started) throw AsyncSessionSocketError(error);
    return true;
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
    RaiseError(FailureReport("\n[Open:]", e), std::current_exception());
    return false;
  }
}

bool NetSessionAsync::Close() {
  std::lock_guard<std::recursive_mutex> dispatch(
      mDispatchLock);  // lets a running completion finish first
  return CloseConnection(0);
}

bool NetSessionAsync::CloseConnection(uint64_t connection) {
  std::lock_guard<std::recursive_mutex> lock(mLock);
  if (mTCP == nullptr) return false;
  if (connection != 0 && !IsCurrent(connection)) return false;
  const SocketRef socket = std::move(mTCP);
  mTCP = nullptr;
  mConnection.fetch_add(1);
  try {
    socket->Close();
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
  }
  {
    std::lock_guard<std::mutex> queueLock(mSendQueueLock);
    mSendQueue.clear();
    mSendBusy = false;
  }
  try {
    NotifyClosed(mListener.load());
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
  }
  return true;
}

void NetSessionAsync::endConnect(uint64_t connection, const SocketRef& socket, int32_t error) {
  std::lock_guard<std::recursive_mutex> dispatch(mDispatchLock);
  if (!IsCurrent(connection)) return;
  if (error != 0) {
    // Reported like a failed Open, then closed like every other failure.
    const SocketException failure = AsyncSessionSocketError(error);
    log->Error(failure.what(), failure);
    RaiseError(FailureReport("\n[Open:]", failure), std::make_exception_ptr(failure));
    CloseConnection(connection);
    return;
  }
  try {
    NotifyOpened(mListener.load());
  } catch (const std::exception& e) {
    log->Error(e.what(), e);
    RaiseError(e.what(), std::current_exception());
  }
  const Ref<ReceiveObject> record = mReceivePool.Alloc();
  try {
    BeginReceive(connection, socket, record, true);
  } catch (const std::exception& e) {
    FailReceive(connection, record, e);
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(mLock);
  if (IsCurrent(connection)) StartSendLocked();  // what was sent while connecting
}

// ---- receiving ----

void NetSessionAsync::BeginReceive(uint64_t connection, const SocketRef& socket,
                                   const Ref<ReceiveObject>& record, bool head) {
  const std::weak_ptr<NetSessionAsync> self = Weak();
  const auto into =
      head ? std::span<uint8_t>(record->head).subspan(static_cast<size_t>(record->head_position))
           : record->body.subspan(static_cast<size_t>(record->body_position));
  int32_t error = 0;
  if (!socket->BeginReceive(
          into,
          [self, connection, socket, record, head](int32_t bytes, int32_t result) {
            auto s = self.lock();
            if (s == nullptr) return;
            if (head)
              s->endReceiveHead(connection, socket, record, bytes, result);
            else
              s->endReceiveBody(connection, socket, record, bytes, result);
          },
          &error))
    throw NetException(SocketErrorText(error));
}

int32_t NetSessionAsync::GetBodyLength(std::span<const uint8_t, 4> buffer) {
  int32_t pos = 0;
  return LittleEdian::GetS32(buffer, pos);
}

void NetSessionAsync::endReceiveHead(uint64_t connection, const SocketRef& socket,
                                     const Ref<ReceiveObject>& record, int32_t bytes,
                                     int32_t error) {
  std::lock_guard<std::recursive_mutex> dispatch(mDispatchLock);
  if (!IsCurrent(connection)) {
    mReceivePool.Release(record);
    return;
  }
  try {
    if (error != 0) throw NetException(SocketErrorText(error));
    if (bytes > 0) mRecvBytes += bytes;
    if (record->TakeHead(bytes)) {
      record->StartBody(GetBodyLength(record->head));
      BeginReceive(connection, socket, record, false);
    } else {
      BeginReceive(connection, socket, record, true);
    }
  } catch (const std::exception& e) {
    FailReceive(connection, record, e);
  }
}

void NetSessionAsync::endReceiveBody(uint64_t connection, const SocketRef& socket,
                                     const Ref<ReceiveObject>& record, int32_t bytes,
                                     int32_t error) {
  std::lock_guard<std::recursive_mutex> dispatch(mDispatchLock);
  if (!IsCurrent(connection)) {
    mReceivePool.Release(record);
    return;
  }
  Ref<ReceiveObject> held = record;  // the record a failure releases
  try {
    if (error != 0) throw NetException(SocketErrorText(error));
    if (bytes > 0) mRecvBytes += bytes;
    if (record->TakeBody(bytes)) {
      Ref<Object> msg;
      if (doDecode(record->body_buffer, msg)) {
        mRecvPacks += 1;
        NotifyReceived(mListener.load(), msg, *log);
      }
      record->head_position = 0;
      mReceivePool.Release(record);
      held = mReceivePool.Alloc();
      if (!IsCurrent(connection)) {  // a handler closed the session
        mReceivePool.Release(held);
        return;
      }
      BeginReceive(connection, socket, held, true);
    } else {
      BeginReceive(connection, socket, record, false);
    }
  } catch (const std::exception& e) {
    FailReceive(connection, held, e);
  }
}

void NetSessionAsync::FailReceive(uint64_t connection, const Ref<ReceiveObject>& record,
                                  const std::exception& e) {
  mReceivePool.Release(record);
  if (!IsCurrent(connection)) return;
  log->Error(e.what(), e);
  RaiseError(std::string("endReceive: ") + e.what(), std::current_exception());
  CloseConnection(connection);
}

bool NetSessionAsync::doDecode(MemoryStream& input, Ref<Object>& msg) {
  CommonLang::INetPackageCodec* codec = Codec();
  if (codec == nullptr || !codec->doDecode(input, msg)) return false;
  if (input.Position() != input.Length())
    throw NetException(fmt::format("can not decode full trunk size={} type={}", input.Length(),
                                   msg ? msg->GetTypeMeta().FullName() : std::string()));
  return true;
}

// ---- sending ----

void NetSessionAsync::Send(const Ref<Object>& data) {
  std::lock_guard<std::recursive_mutex> lock(mLock);
  if (mTCP == nullptr) return;
  {
    std::lock_guard<std::mutex> queueLock(mSendQueueLock);
    mSendQueue.push_back(data);
  }
  StartSendLocked();
}

void NetSessionAsync::SendResponse(const Ref<CommonLang::IMessage>& rsponse,
                                   int32_t requestMessageID) {
  if (rsponse == nullptr) return;
  rsponse->SetMessageID(requestMessageID);
  Send(std::dynamic_pointer_cast<Object>(rsponse));
}

bool NetSessionAsync::doEncode(MemoryStream& output, const Ref<Object>& send_msg) {
  CommonLang::INetPackageCodec* codec = mCodec.load();
  const int64_t p = output.Position();
  LittleEdian::PutS32(output, 0);  // the length, once known
  if (codec == nullptr || !codec->doEncode(output, send_msg)) {
    output.SetLength(p);
    output.SetPosition(p);
    return false;
  }
  const int64_t q = output.Position();
  output.SetPosition(p);
  LittleEdian::PutS32(output, static_cast<int32_t>(q - p - 4));
  output.SetPosition(q);
  return true;
}

void NetSessionAsync::StartSendLocked() {
  if (mTCP == nullptr || !mTCP->Connected()) return;  // endConnect starts it
  const uint64_t connection = mConnection.load();
  const SocketRef socket = mTCP;
  Ref<SendObject> record;
  try {
    {
      std::lock_guard<std::mutex> queueLock(mSendQueueLock);
      if (mSendBusy || mSendQueue.empty()) return;
      record = mSendPool.Alloc();
      record->sending.assign(mSendQueue.begin(), mSendQueue.end());
      mSendQueue.clear();
      mSendBusy = true;
    }
    std::vector<Ref<Object>> encoded;
    encoded.reserve(record->sending.size());
    for (const auto& msg : record->sending)
      if (doEncode(record->buffer, msg)) encoded.push_back(msg);
    record->sending.swap(encoded);
    if (record->sending.empty()) {  // the codec refused them all
      mSendPool.Release(record);
      std::lock_guard<std::mutex> queueLock(mSendQueueLock);
      mSendBusy = false;
      return;
    }
    BeginSendRest(connection, socket, record);
  } catch (const std::exception& e) {
    if (record) mSendPool.Release(record);
    {
      std::lock_guard<std::mutex> queueLock(mSendQueueLock);
      mSendBusy = false;
    }
    log->Error(e.what(), e);
    RaiseError(FailureReport("\n[runWrite:]", e), std::current_exception());
    CloseConnection(connection);
  }
}

void NetSessionAsync::BeginSendRest(uint64_t connection, const SocketRef& socket,
                                    const Ref<SendObject>& record) {
  const std::weak_ptr<NetSessionAsync> self = Weak();
  const auto rest = record->buffer.Bytes().subspan(static_cast<size_t>(record->offset));
  int32_t error = 0;
  if (!socket->BeginSend(
          rest,
          [self, connection, socket, record](int32_t bytes, int32_t result) {
            if (auto s = self.lock()) s->endSend(connection, socket, record, bytes, result);
          },
          &error))
    throw NetException(SocketErrorText(error));
}

void NetSessionAsync::endSend(uint64_t connection, const SocketRef& socket,
                              const Ref<SendObject>& record, int32_t bytes, int32_t error) {
  std::lock_guard<std::recursive_mutex> dispatch(mDispatchLock);
  if (!IsCurrent(connection)) {
    mSendPool.Release(record);
    return;
  }
  try {
    if (error != 0) throw NetException(SocketErrorText(error));
    if (bytes < 1) {
      mSendPool.Release(record);
      CloseConnection(connection);
      return;
    }
    mSendBytes += bytes;
    record->offset += bytes;
    if (record->offset < static_cast<int32_t>(record->buffer.Length())) {
      log->Trace("Continue send !");
      BeginSendRest(connection, socket, record);
      return;
    }
    mSendPacks += static_cast<int64_t>(record->sending.size());
    for (const auto& msg : record->sending) NotifySent(mListener.load(), msg);
    record->sending.clear();
  } catch (const std::exception& e) {
    mSendPool.Release(record);
    log->Error(e.what(), e);
    RaiseError(std::string("endReceive: ") + e.what(), std::current_exception());
    CloseConnection(connection);
    return;
  }
  mSendPool.Release(record);
  std::lock_guard<std::recursive_mutex> lock(mLock);
  if (!IsCurrent(connection)) return;
  {
    std::lock_guard<std::mutex> queueLock(mSendQueueLock);
    mSendBusy = false;
  }
  StartSendLocked();
}

}  // namespace CommonNetWork
