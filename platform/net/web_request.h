#pragma once
// Handles of web requests in flight: what the game holds while a GET runs, and awaits.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/sequence.h"
#include "platform/net/picture.h"

namespace bolt::net {

/// What a request is for; each kind has its own size cap and timeouts.
enum class RequestKind { Feed, Time, Picture };

/// Caps and timeouts of one kind of request (`WebClient::setLimits`). A zero timeout means none;
/// the size cap always holds, on the announced length and on the bytes as they arrive.
struct RequestLimits {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  /// The transfer is aborted when it moves fewer bytes per second than this for lowSpeedTime.
  long lowSpeedBytesPerSecond = 64;
  std::chrono::seconds lowSpeedTime{15};
  size_t maxBytes = size_t{1} << 20;
};

/// Feed and time answers: 1 MiB; pictures: 8 MiB and longer timeouts.
RequestLimits defaultLimits(RequestKind kind);

namespace detail {
/// The outcome, shared by the handles and written by the client when the transfer ends.
struct RequestState {
  bool done = false;
  long status = 0;
  std::string body;
  std::string error;
  bool wantsPicture = false;
  PictureConversion conversion = PictureConversion::AsDecodedLowerLeft;
  Picture picture;
};
}  // namespace detail

/// What both request handles share: whether the request ended and how. Copies share one
/// request; when the last copy goes (and no sequence awaits it), the transfer is cancelled at
/// the client's next poll. A handle stays readable after its client is gone.
class RequestHandle {
 public:
  /// A null handle reads as a failed request.
  bool valid() const { return state_ != nullptr; }
  /// True once the answer is complete or the request failed; set by the frame's input poll, so
  /// update hooks and sequences see it in the same frame.
  bool done() const { return !state_ || state_->done; }
  /// Done with a 2xx answer (and, for pictures, a decoded picture).
  bool ok() const { return state_ && state_->done && state_->error.empty(); }
  /// HTTP status of the final answer; 0 while pending or when no answer came.
  long status() const { return state_ ? state_->status : 0; }
  /// Why it failed, as a log line would print it ("Couldn't connect to server", "HTTP 404");
  /// empty while pending and on success.
  const std::string& error() const;

  // `co_await request` in a sequence resumes in the frame the request ends (at once when it has).
  bool await_ready() const { return done(); }
  void await_suspend(Sequence::Handle h) const;

 protected:
  RequestHandle() = default;
  explicit RequestHandle(std::shared_ptr<detail::RequestState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::RequestState> state_;
};

/// A GET answering text or bytes.
class WebRequest : public RequestHandle {
 public:
  WebRequest() = default;
  explicit WebRequest(std::shared_ptr<detail::RequestState> s) : RequestHandle(std::move(s)) {}
  /// A request that has already failed, for callers with no client to ask.
  static WebRequest failed(std::string error);

  /// The answer's body (also of an HTTP error answer); empty while pending and when the
  /// transfer failed (refused, timed out, over the cap).
  const std::string& text() const;
  std::span<const uint8_t> bytes() const;

  WebRequest await_resume() const { return *this; }
};

/// A picture download: the bytes are decoded on the main loop, by the first poll after the
/// download with no other decode to do (one per frame).
class PictureRequest : public RequestHandle {
 public:
  PictureRequest() = default;
  explicit PictureRequest(std::shared_ptr<detail::RequestState> s) : RequestHandle(std::move(s)) {}
  static PictureRequest failed(std::string error, PictureConversion conversion);

  /// The decoded picture; empty (0 x 0) while pending and when the download or decode failed.
  const Picture& picture() const;

  PictureRequest await_resume() const { return *this; }
};

}  // namespace bolt::net
