// Reachability: detection from interface lists (fed in, and the machine's own) and overrides.
#include "platform/net/reachability.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace bolt::net {
namespace {

// Reachability is tested from the bottom up. routableAddress judges one socket address,
// reachabilityOf reduces a list of interfaces to None or Local, and NetworkStatus asks its source
// for such a list whenever no override is in force. Most tests feed in made-up data, but one reads
// the machine's own interfaces and needs a loopback called lo. The last test reaches the status
// object through an Engine, where it has to be installed before it is asked for.
TEST(Reachability, LocalNeedsAnUpInterfaceBeyondLoopbackWithARoutableAddress) {
  // The flags after the name say whether the interface is up, is loopback and has a routable
  // address, in that order. oddLoopback sets all three, so the loopback flag alone has to rule it
  // out.
  const InterfaceAddress lo{"lo", true, true, false};
  const InterfaceAddress eth{"eth0", true, false, true};
  const InterfaceAddress ethDown{"eth0", false, false, true};
  const InterfaceAddress ethLinkLocal{"eth0", true, false, false};
  const InterfaceAddress oddLoopback{"lo", true, true, true};
  // One fit interface is enough wherever it stands: the last row puts it behind two unfit ones, so
  // a scan that gave up early would fail.
  const std::pair<std::vector<InterfaceAddress>, Reachability> cases[] = {
      {{}, Reachability::None},
      {{lo}, Reachability::None},
      {{oddLoopback}, Reachability::None},
      {{lo, ethDown}, Reachability::None},
      {{lo, ethLinkLocal}, Reachability::None},
      {{lo, eth}, Reachability::Local},
      {{ethDown, ethLinkLocal, eth}, Reachability::Local},
  };
  for (const auto& [interfaces, expected] : cases) {
    SCOPED_TRACE(interfaces.size());
    EXPECT_EQ(reachabilityOf(interfaces), expected);
  }
}

TEST(Reachability, WhichAddressesRoute) {
  auto v4 = [](const char* text) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // inet_pton returns 1 just for well-formed text, so a mistyped literal fails here and cannot
    // pass as an unroutable address.
    EXPECT_EQ(inet_pton(AF_INET, text, &a.sin_addr), 1);
    return routableAddress(reinterpret_cast<const sockaddr*>(&a));
  };
  auto v6 = [](const char* text) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    EXPECT_EQ(inet_pton(AF_INET6, text, &a.sin6_addr), 1);
    return routableAddress(reinterpret_cast<const sockaddr*>(&a));
  };
  EXPECT_TRUE(v4("192.168.1.5"));
  EXPECT_TRUE(v4("10.0.0.1"));
  // One step below the IPv4 link-local block, whose second octet is 254.
  EXPECT_TRUE(v4("169.253.255.255"));
  EXPECT_FALSE(v4("169.254.3.4"));
  EXPECT_FALSE(v4("127.0.0.1"));
  EXPECT_FALSE(v4("0.0.0.0"));
  EXPECT_TRUE(v6("2001:db8::1"));
  EXPECT_TRUE(v6("fd00::1"));
  EXPECT_TRUE(v6("fec0::1"));  // just past fe80::/10
  EXPECT_FALSE(v6("fe80::1"));
  // A /10 prefix fixes ten bits, so the first group runs from fe80 to febf and this address is
  // still link-local.
  EXPECT_FALSE(v6("febf::1"));
  EXPECT_FALSE(v6("::1"));
  EXPECT_FALSE(v6("::"));
  sockaddr_un unix{};
  unix.sun_family = AF_UNIX;
  EXPECT_FALSE(routableAddress(reinterpret_cast<const sockaddr*>(&unix)));
  EXPECT_FALSE(routableAddress(nullptr));
}

TEST(Reachability, TheMachinesLoopbackIsListedAndNeverCounts) {
  const auto interfaces = machineInterfaces();
  bool sawLoopback = false;
  // An interface may be listed once per address, so each entry called lo is checked, not just the
  // first.
  for (const InterfaceAddress& a : interfaces) {
    if (a.name != "lo") continue;
    sawLoopback = true;
    EXPECT_TRUE(a.loopback);
    EXPECT_FALSE(a.routable);
  }
  EXPECT_TRUE(sawLoopback);
  std::vector<InterfaceAddress> loopbackOnly;
  for (const InterfaceAddress& a : interfaces)
    if (a.loopback) loopbackOnly.push_back(a);
  EXPECT_EQ(reachabilityOf(loopbackOnly), Reachability::None);
}

TEST(Reachability, AnOverrideWinsUntilCleared) {
  std::vector<InterfaceAddress> machine;
  // The lambda captures machine by reference, so interfaces added later show up at the next query.
  NetworkStatus status([&] { return machine; });
  EXPECT_EQ(status.reachability(), Reachability::None);
  machine.push_back({"wlan0", true, false, true});  // asked again, not cached
  EXPECT_EQ(status.reachability(), Reachability::Local);
  status.force(Reachability::Carrier);
  EXPECT_EQ(status.reachability(), Reachability::Carrier);
  // detect() looks past the override, which stays in force.
  EXPECT_EQ(status.detect(), Reachability::Local);
  // Forcing None is an override like the others: wlan0 is still up, yet the answer is None until
  // clearForce().
  status.force(Reachability::None);
  EXPECT_EQ(status.reachability(), Reachability::None);
  status.clearForce();
  EXPECT_EQ(status.reachability(), Reachability::Local);
  EXPECT_FALSE(status.forced().has_value());
}

TEST(Reachability, NamesAndTheEngineService) {
  for (Reachability r : {Reachability::None, Reachability::Carrier, Reachability::Local})
    EXPECT_EQ(parseReachability(reachabilityName(r)), r);
  EXPECT_FALSE(parseReachability("wifi").has_value());
  EXPECT_FALSE(parseReachability("None").has_value());

  Engine engine;
  engine.log().echo = false;
  installNetworkStatus(engine, Reachability::Carrier);
  EXPECT_EQ(networkStatus(engine).reachability(), Reachability::Carrier);

  // One without the service is a programming error; where assertions are off it answers a
  // detecting stand-in that never becomes its service.
  Engine other;
  other.log().echo = false;
  // With assertions on, the call runs in a child process that must die; with NDEBUG it simply runs
  // here, and the lines below check that it registered nothing.
  EXPECT_DEBUG_DEATH(networkStatus(other), "no network status service is installed");
#ifdef NDEBUG
  EXPECT_FALSE(networkStatus(other).forced().has_value());
  EXPECT_EQ(other.service<NetworkStatus>(), nullptr);
#endif
}

}  // namespace
}  // namespace bolt::net
