#pragma once

// NetStream: the byte stream of one game connection. The socket reader
// thread reads from it while the main thread writes frames to it through
// the bridges; an implementation must allow one reader and one writer at
// the same time, and Close from any thread (it wakes a blocked Read).
//
// Failures are thrown as NetIoException; its Kind tells the reader how to
// classify them. Nothing here logs.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

class NetIoException : public std::runtime_error {
 public:
  enum class Kind {
    Socket,  // the connect failed (refused, no such host)
    Io,      // a read or write on an open stream failed
    Closed,  // the stream was closed before the call
  };

  NetIoException(Kind kind, const std::string& text) : std::runtime_error(text), mKind(kind) {}
  Kind GetKind() const noexcept { return mKind; }

 private:
  Kind mKind;
};

// The text a failed write carries; the connection handling matches on it.
inline constexpr const char* kNetWriteFailedText = "Unable to write data to the transport connection";

class NetStream {
 public:
  virtual ~NetStream() = default;

  // Writes all of `bytes` (blocking). Throws NetIoException: Io with a
  // text starting with kNetWriteFailedText when the peer is gone, Closed
  // after Close.
  virtual void Write(std::span<const std::byte> bytes) = 0;
  // Pushes out what Write buffered. Throws as Write.
  virtual void Flush() = 0;
  // Reads at least one and at most into.size() bytes (blocking); 0 means
  // the peer ended the stream. Throws NetIoException (Io, Closed).
  virtual size_t Read(std::span<std::byte> into) = 0;
  // Ends the stream in both directions; later calls fail with Closed.
  // Harmless twice; callable from any thread.
  virtual void Close() noexcept = 0;
};
