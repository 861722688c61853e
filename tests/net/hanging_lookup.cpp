/*
 * Holds up getaddrinfo callers whose host name ends in kDomain and passes other lookups on to the
 * next definition dlsym finds. The blocked threads and the static methods that tests call share
 * one Resolver, whose mutex guards its counters and flag. Its condition variable carries news both
 * ways: a new start to waitUntilStarted, and a release to the blocked threads.
 */
#include "tests/net/hanging_lookup.h"

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>

namespace bolt::test {
namespace {

struct Resolver {
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  int hanging = 0;
  bool released = false;
};

Resolver& resolver() {
  static Resolver r;  // never destroyed before a lookup thread left behind at exit
  return r;
}

bool hangs(const char* node) {
  if (!node) return false;
  const std::string_view name(node), domain(HangingLookups::kDomain);
  // The strict comparison asks for at least one character before the domain, and it keeps the
  // subtraction from wrapping round on shorter names.
  return name.size() > domain.size() && name.substr(name.size() - domain.size()) == domain;
}

int hang() {
  Resolver& r = resolver();
  std::unique_lock lock(r.mutex);
  ++r.started;
  ++r.hanging;
  r.changed.notify_all();
  // The wait gives up the mutex, so the counters stay readable meanwhile. If released is already
  // set it returns at once.
  r.changed.wait_for(lock, HangingLookups::kGiveUpAfter, [&] { return r.released; });
  --r.hanging;
  return EAI_AGAIN;
}

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

}  // namespace

int HangingLookups::started() {
  std::lock_guard lock(resolver().mutex);
  return resolver().started;
}

int HangingLookups::hanging() {
  std::lock_guard lock(resolver().mutex);
  return resolver().hanging;
}

bool HangingLookups::waitUntilStarted(int count, std::chrono::milliseconds timeout) {
  Resolver& r = resolver();
  std::unique_lock lock(r.mutex);
  return r.changed.wait_for(lock, timeout, [&] { return r.started >= count; });
}

void HangingLookups::releaseAll() {
  std::lock_guard lock(resolver().mutex);
  resolver().released = true;
  resolver().changed.notify_all();
}

void HangingLookups::hangAgain() {
  std::lock_guard lock(resolver().mutex);
  // A thread woken by releaseAll that has not yet looked at the flag would go on waiting, so let
  // hanging() reach 0 first.
  resolver().released = false;
}

std::string HangingLookups::url(const std::string& name) { return "http://" + name + kDomain + "/games/getjson"; }

}  // namespace bolt::test

// Found before the C library's by every caller in the process, curl's lookup threads included.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
  if (bolt::test::hangs(node)) return bolt::test::hang();
  static const auto real = reinterpret_cast<bolt::test::GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(node, service, hints, res);
}
