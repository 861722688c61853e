/*
 * Decides whether the machine has a usable network by listing its interface addresses and looking
 * for one that is up, not loopback and routable. NetworkStatus asks its source afresh on each
 * detection, and a forced value takes precedence without the source being called. The service
 * lives in the engine, where the functions at the end install it and look it up.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>

#include "platform/core/engine.h"

namespace bolt::net {

std::string_view reachabilityName(Reachability r) {
  switch (r) {
    case Reachability::None:
      return "none";
    case Reachability::Carrier:
      return "carrier";
    case Reachability::Local:
      return "local";
  }
  return "none";
}

// Searches by way of reachabilityName, so both directions share one spelling. The match is exact
// and case-sensitive; anything else gives nullopt.
std::optional<Reachability> parseReachability(std::string_view name) {
  for (Reachability r : {Reachability::None, Reachability::Carrier, Reachability::Local})
    if (name == reachabilityName(r)) return r;
  return std::nullopt;
}

bool routableAddress(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    sockaddr_in v4;
    std::memcpy(&v4, address, sizeof v4);  // sockaddr storage need not be aligned for the cast
    const uint32_t host = ntohl(v4.sin_addr.s_addr);
    const bool linkLocal = (host >> 16) == 0xA9FEu;  // 169.254.0.0/16
    const bool loopback = (host >> 24) == 127u;
    return host != 0 && !linkLocal && !loopback;
  }
  if (address->sa_family == AF_INET6) {
    sockaddr_in6 v6;
    std::memcpy(&v6, address, sizeof v6);
    const in6_addr& a = v6.sin6_addr;
    // A /10 prefix covers only the top two bits of the second byte, so fe80 to febf all match.
    const bool linkLocal = a.s6_addr[0] == 0xfe && (a.s6_addr[1] & 0xc0) == 0x80;  // fe80::/10
    return !linkLocal && !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_UNSPECIFIED(&a);
  }
  return false;
}

std::vector<InterfaceAddress> machineInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, freeifaddrs);
  std::vector<InterfaceAddress> out;
  // The list has an entry per address, so one interface can appear several times. ifa_addr may be
  // null, which routableAddress answers with false.
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    InterfaceAddress a;
    a.name = i->ifa_name ? i->ifa_name : "";
    a.up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    a.loopback = i->ifa_flags & IFF_LOOPBACK;
    a.routable = routableAddress(i->ifa_addr);
    out.push_back(std::move(a));
  }
  return out;
}

Reachability reachabilityOf(const std::vector<InterfaceAddress>& interfaces) {
  for (const InterfaceAddress& a : interfaces)
    if (a.up && !a.loopback && a.routable) return Reachability::Local;
  return Reachability::None;
}

Reachability NetworkStatus::reachability() const { return forced_ ? *forced_ : detect(); }

// An empty source counts as no interfaces, giving None, because calling an empty std::function
// would throw.
Reachability NetworkStatus::detect() const { return reachabilityOf(source_ ? source_() : std::vector<InterfaceAddress>{}); }

NetworkStatus& installNetworkStatus(Engine& engine, std::optional<Reachability> forced) {
  NetworkStatus& status = engine.setService(std::make_shared<NetworkStatus>());
  if (forced) status.force(*forced);
  return status;
}

NetworkStatus& networkStatus(Engine& engine) {
  return engine.require<NetworkStatus>("network status", "net::installNetworkStatus(engine)",
                                       [] { return std::make_shared<NetworkStatus>(); });
}

}  // namespace bolt::net
