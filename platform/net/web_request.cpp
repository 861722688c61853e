/*
 * Sets the limits for each kind of request and implements the handles through which callers read
 * an outcome. Handles read one shared state, so copies see the same result, and accessors fall
 * back to static values when a handle has no state. The `failed` factories build a state that is
 * done from the start, so awaiting it never suspends.
 */
#include "platform/net/web_request.h"

namespace bolt::net {

RequestLimits defaultLimits(RequestKind kind) {
  using std::chrono::milliseconds, std::chrono::seconds;
  RequestLimits l;
  switch (kind) {
    case RequestKind::Feed:
      break;
    case RequestKind::Time:
      // The daily reward waits on it with "Checking the time" showing: give up sooner.
      l.connectTimeout = milliseconds(5'000);
      l.totalTimeout = milliseconds(10'000);
      l.lowSpeedTime = seconds(8);
      break;
    case RequestKind::Picture:
      l.totalTimeout = milliseconds(60'000);
      // Gives up after 15 s below 256 bytes per second; the connect timeout keeps its 10 s
      // default.
      l.lowSpeedBytesPerSecond = 256;
      l.maxBytes = size_t{8} << 20;
      break;
  }
  return l;
}

const std::string& RequestHandle::error() const {
  static const std::string kNoRequest = "no request was made";
  return state_ ? state_->error : kNoRequest;
}

// Awaiting gets here only when `done()` was false, which implies a non-null `state_`, so the
// predicate dereferences it unchecked.
void RequestHandle::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  // The predicate holds the state, so a request that only a waiting sequence still wants runs on.
  p.scheduler->whenTrue([s = state_] { return s->done; }, h, p.token);
}

WebRequest WebRequest::failed(std::string error) {
  auto s = std::make_shared<detail::RequestState>();
  s->done = true;
  s->error = std::move(error);
  return WebRequest(std::move(s));
}

const std::string& WebRequest::text() const {
  static const std::string kEmpty;
  return state_ ? state_->body : kEmpty;
}

// A view into the string behind `text()`, not a copy: keep a handle alive while using it.
std::span<const uint8_t> WebRequest::bytes() const {
  const std::string& t = text();
  return {reinterpret_cast<const uint8_t*>(t.data()), t.size()};
}

PictureRequest PictureRequest::failed(std::string error, PictureConversion conversion) {
  auto s = std::make_shared<detail::RequestState>();
  s->done = true;
  s->error = std::move(error);
  s->wantsPicture = true;
  s->conversion = conversion;
  s->picture = emptyPicture(conversion);
  return PictureRequest(std::move(s));
}

const Picture& PictureRequest::picture() const {
  static const Picture kEmpty;
  return state_ ? state_->picture : kEmpty;
}

}  // namespace bolt::net
