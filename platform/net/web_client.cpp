#include "platform/net/web_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <string>
#include <utility>

namespace bolt::net {

namespace {

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }

struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

/// Refuses, before any socket is opened, what curl would refuse later with a vaguer message.
Result<void> checkAddress(const std::string& url) {
  if (url.empty()) return fail("empty web address");
  if (url.find('\0') != std::string::npos) return fail("web address holds a NUL character");
  std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
  if (!parsed) return fail("cannot parse the web address");
  // Any scheme parses here, so that ours is the message a wrong one gets.
  if (CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME); rc != CURLUE_OK)
    return fail(fmt::format("malformed web address \"{}\": {}", url, curl_url_strerror(rc)));
  char* raw = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK || !raw)
    return fail(fmt::format("web address \"{}\" has no scheme", url));
  std::string scheme = raw;
  curl_free(raw);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https")
    return fail(fmt::format("web address scheme \"{}\" is not allowed (only http and https)", scheme));
  return {};
}

size_t kindIndex(RequestKind kind) { return static_cast<size_t>(kind); }

/// curl keeps the certificate store it read in the multi handle, for every later connection,
/// only when the store comes from a bundle file alone: the certificate directory that this
/// curl also looks in by default would have the bundle parsed again for each connection. A
/// curl built with a directory and no bundle keeps its directory.
void trustCertificates(CURL* e, const TrustSettings& trust) {
  const char* bundle = nullptr;
  if (!trust.caBundle.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, trust.caBundle.c_str());
    bundle = trust.caBundle.c_str();
  } else {
    curl_easy_getinfo(e, CURLINFO_CAINFO, &bundle);
  }
  if (bundle) curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, static_cast<long>(trust.caStoreLifetime.count()));
}

}  // namespace

/// One easy handle and what it has received so far.
struct WebClient::Transfer {
  CURL* easy = nullptr;
  std::weak_ptr<detail::RequestState> state;
  std::string body;
  size_t cap = 0;
  bool overCap = false;
  bool running = false;  // added to the multi handle

  // Enforces the cap while bytes arrive: a chunked answer announces no length.
  static size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t->cap - t->body.size()) {
      t->overCap = true;
      return 0;  // anything short of n aborts the transfer
    }
    t->body.append(data, n);
    return n;
  }
};

WebClient::WebClient(TrustSettings trust) : trust_(std::move(trust)) {
  static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)globalInit;
  multi_ = curl_multi_init();
  assert(multi_ && "curl_multi_init failed");
  for (RequestKind kind : {RequestKind::Feed, RequestKind::Time, RequestKind::Picture})
    limits_[kindIndex(kind)] = defaultLimits(kind);
}

WebClient::~WebClient() {
  auto shutDown = [](const std::weak_ptr<detail::RequestState>& weak) {
    if (auto state = weak.lock(); state && !state->done) {
      state->error = "the web client was shut down";
      state->done = true;
    }
  };
  for (auto& t : transfers_) {
    shutDown(t->state);
    release(*t);
  }
  for (auto& t : waiting_) {
    shutDown(t->state);
    release(*t);
  }
  for (auto& d : decodes_) shutDown(d.state);
  curl_multi_cleanup(multiOf(multi_));
}

void WebClient::setLimits(RequestKind kind, const RequestLimits& limits) { limits_[kindIndex(kind)] = limits; }
const RequestLimits& WebClient::limits(RequestKind kind) const { return limits_[kindIndex(kind)]; }

WebRequest WebClient::get(std::string_view url, RequestKind kind) { return get(url, limits(kind)); }

WebRequest WebClient::get(std::string_view url, const RequestLimits& limits) {
  return WebRequest(start(url, limits, std::nullopt));
}

PictureRequest WebClient::getPicture(std::string_view url, PictureConversion conversion) {
  return PictureRequest(start(url, limits(RequestKind::Picture), conversion));
}

std::shared_ptr<detail::RequestState> WebClient::start(std::string_view url, const RequestLimits& limits,
                                                       std::optional<PictureConversion> picture) {
  auto state = std::make_shared<detail::RequestState>();
  if (picture) {
    state->wantsPicture = true;
    state->conversion = *picture;
    state->picture = emptyPicture(*picture);
  }
  auto failNow = [&](std::string error) {
    state->error = std::move(error);
    state->done = true;
    return state;
  };
  const std::string address(url);
  if (auto r = checkAddress(address); !r) return failNow(r.error());

  auto t = std::make_unique<Transfer>();
  t->cap = limits.maxBytes;
  t->easy = curl_easy_init();
  if (!t->easy) return failNow("cannot start a web request");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, address.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "BoltCity");
  const CURLcode protocols = curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  const CURLcode redirectProtocols = curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  if (protocols != CURLE_OK || redirectProtocols != CURLE_OK) {
    curl_easy_cleanup(e);
    return failNow("this curl cannot restrict requests to http and https");
  }
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  trustCertificates(e, trust_);
  // A transfer ended while its name lookup runs (dropped, timed out, client shut down) would
  // otherwise wait on the main loop for the lookup thread, as long as the resolver takes to
  // give up; this leaves the thread to finish alone and free what it holds.
  curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
  // No Accept-Encoding is sent, so the cap counts the very bytes that end up in memory.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::receive);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  t->state = state;
  waiting_.push_back(std::move(t));
  launchWaiting();
  return state;
}

void WebClient::launchWaiting() {
  while (transfers_.size() < kMaxConnections && !waiting_.empty()) {
    std::unique_ptr<Transfer> t = std::move(waiting_.front());
    waiting_.pop_front();
    auto state = t->state.lock();
    if (!state) {
      release(*t);
      continue;
    }
    if (curl_multi_add_handle(multiOf(multi_), t->easy) != CURLM_OK) {
      state->error = "cannot start a web request";
      state->done = true;
      release(*t);
      continue;
    }
    t->running = true;
    transfers_.push_back(std::move(t));
  }
}

void WebClient::poll() {
  for (size_t i = 0; i < transfers_.size();) {
    if (transfers_[i]->state.expired()) {
      release(*transfers_[i]);
      transfers_[i] = std::move(transfers_.back());
      transfers_.pop_back();
    } else {
      ++i;
    }
  }
  std::erase_if(waiting_, [this](const std::unique_ptr<Transfer>& t) {
    if (!t->state.expired()) return false;
    release(*t);
    return true;
  });
  launchWaiting();
  // An idle client costs a frame nothing.
  if (!transfers_.empty()) {
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(multiOf(multi_), &queued)) {
      if (m->msg != CURLMSG_DONE) continue;
      const CURLcode code = m->data.result;  // read before the handle goes, which frees m
      char* priv = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
      auto* t = reinterpret_cast<Transfer*>(priv);
      finish(*t, code);
      release(*t);
      auto it = std::find_if(transfers_.begin(), transfers_.end(), [t](const auto& p) { return p.get() == t; });
      *it = std::move(transfers_.back());
      transfers_.pop_back();
    }
  }
  decodeOne();
}

void WebClient::decodeOne() {
  while (!decodes_.empty()) {
    PendingDecode next = std::move(decodes_.front());
    decodes_.pop_front();
    auto state = next.state.lock();
    if (!state) continue;  // dropped while it waited: costs nothing
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(next.bytes.data()), next.bytes.size());
    if (auto picture = decodePicture(bytes, state->conversion))
      state->picture = std::move(*picture);
    else
      state->error = picture.error();
    state->done = true;
    return;
  }
}

void WebClient::finish(Transfer& t, int curlCode) {
  auto state = t.state.lock();
  if (!state) return;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  state->status = status;
  const auto code = static_cast<CURLcode>(curlCode);
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
    state->error = fmt::format("answer larger than {} bytes", t.cap);
  else if (code != CURLE_OK)
    state->error = curl_easy_strerror(code);
  else if (status < 200 || status > 299)
    state->error = fmt::format("HTTP {}", status);

  if (state->wantsPicture && state->error.empty()) {
    decodes_.push_back({state, std::move(t.body)});
    return;  // done once decoded
  }
  if (!state->wantsPicture && code == CURLE_OK) {
    state->body = std::move(t.body);  // an HTTP error page is an answer; a cut-off transfer is not
  }
  state->done = true;
}

void WebClient::release(Transfer& t) {
  if (!t.easy) return;
  if (t.running) curl_multi_remove_handle(multiOf(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  t.running = false;
}

WebClient& installWebClient(Engine& engine) {
  if (auto* existing = engine.service<WebClient>()) return *existing;
  WebClient& client = engine.setService(std::make_shared<WebClient>());
  engine.addSystem(&client);
  return client;
}

namespace {
WebClient* clientOf(Engine& engine) { return engine.expect<WebClient>("web client", "net::installWebClient(engine)"); }
constexpr const char* kNoClient = "no web client is installed";
}  // namespace

WebRequest webGet(Engine& engine, std::string_view url, RequestKind kind) {
  WebClient* client = clientOf(engine);
  return client ? client->get(url, kind) : WebRequest::failed(kNoClient);
}

PictureRequest downloadPicture(Engine& engine, std::string_view url, PictureConversion conversion) {
  WebClient* client = clientOf(engine);
  return client ? client->getPicture(url, conversion) : PictureRequest::failed(kNoClient, conversion);
}

}  // namespace bolt::net
