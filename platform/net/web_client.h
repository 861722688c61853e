#pragma once
// The web client service: GET requests on a curl multi handle, moved on by the frame's input poll.
#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/web_request.h"

namespace bolt::net {

/// Where a client's trusted certificates come from, and how long it keeps them once read.
struct TrustSettings {
  /// A PEM bundle of certificate authorities; empty: the system's bundle.
  std::string caBundle;
  /// The bundle is read by the first TLS connection and shared by every later one for this
  /// long, so a request does not parse some 140 certificates on the main loop. Zero reads
  /// it for every connection.
  std::chrono::seconds caStoreLifetime{std::chrono::hours(24)};
};

/// Runs every web request of the game without ever blocking a frame: requests start at once,
/// and each frame's `pollInput` moves the transfers on and completes the finished ones. Only
/// http and https (redirects too, at most 5), TLS verified, a size cap per kind. Main loop only.
class WebClient final : public System {
 public:
  static constexpr long kMaxRedirects = 5;
  /// At most this many transfers run at once, so that a poll has a bounded amount of work
  /// however many requests the game makes; later ones wait in the client, and their timeouts
  /// count from when they run.
  static constexpr size_t kMaxConnections = 4;

  explicit WebClient(TrustSettings trust = {});
  /// Requests still in flight end as failed ("the web client was shut down"), at once: a name
  /// lookup still running is left to finish on its own thread.
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  /// Starts a GET with the limits of `kind`. An address that is malformed or not http/https
  /// fails at once (the handle is already done).
  WebRequest get(std::string_view url, RequestKind kind = RequestKind::Feed);
  WebRequest get(std::string_view url, const RequestLimits& limits);
  /// Starts a picture download with the picture limits; decoded when the bytes are complete.
  PictureRequest getPicture(std::string_view url, PictureConversion conversion);

  void setLimits(RequestKind kind, const RequestLimits& limits);
  const RequestLimits& limits(RequestKind kind) const;

  /// Moves the transfers on as far as the sockets allow, without waiting, and completes the
  /// ones that ended; decodes at most one downloaded picture. Cancels the requests whose
  /// handles were all dropped.
  void poll();
  /// Requests not done yet: running, waiting for their turn, or downloaded pictures waiting
  /// for their decode (dropped ones count until the next poll).
  size_t activeCount() const { return transfers_.size() + waiting_.size() + decodes_.size(); }

  void pollInput(Engine&) override { poll(); }

 private:
  struct Transfer;
  /// A downloaded picture waiting for its turn: one decode per frame keeps a burst of finished
  /// downloads from landing in one frame.
  struct PendingDecode {
    std::weak_ptr<detail::RequestState> state;
    std::string bytes;
  };

  std::shared_ptr<detail::RequestState> start(std::string_view url, const RequestLimits& limits,
                                              std::optional<PictureConversion> picture);
  void finish(Transfer& t, int curlCode);
  void release(Transfer& t);
  void decodeOne();
  void launchWaiting();

  void* multi_ = nullptr;  // CURLM*, kept out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;  // running
  std::deque<std::unique_ptr<Transfer>> waiting_;
  std::deque<PendingDecode> decodes_;
  std::array<RequestLimits, 3> limits_;
  TrustSettings trust_;
};

/// Creates the engine's web client and joins it to the frame (once; later calls return it).
WebClient& installWebClient(Engine& engine);

/// A GET through the engine's web client. The client is installed at start-up; a missing one
/// is a programming error (`Engine::expect`): where assertions are off the request fails at
/// once with "no web client is installed".
WebRequest webGet(Engine& engine, std::string_view url, RequestKind kind = RequestKind::Feed);
/// A picture download through the engine's web client; without one it fails as `webGet` does.
PictureRequest downloadPicture(Engine& engine, std::string_view url, PictureConversion conversion);

}  // namespace bolt::net
