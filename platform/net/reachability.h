#pragma once
// Network reachability: whether the device has a network at all, and of which kind.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr;

namespace bolt {
class Engine;
}

namespace bolt::net {

/// What the device can reach: nothing, a carrier's data network, or a local network.
enum class Reachability { None, Carrier, Local };

/// "none", "carrier", "local": the names of the command line and the driver.
std::string_view reachabilityName(Reachability r);
std::optional<Reachability> parseReachability(std::string_view name);

/// One address of one interface, as the detection needs it.
struct InterfaceAddress {
  std::string name;
  bool up = false;  ///< administratively up and with a link (IFF_UP and IFF_RUNNING)
  bool loopback = false;
  /// An IPv4 or IPv6 address beyond link-local (those exist on every cable that is
  /// plugged in, with or without a network behind it).
  bool routable = false;
};

/// Whether `address` is an IPv4 or IPv6 address other than a link-local one
/// (169.254.0.0/16, fe80::/10). Null and other families are not.
bool routableAddress(const sockaddr* address);

/// The machine's interface addresses (getifaddrs); empty when they cannot be listed.
std::vector<InterfaceAddress> machineInterfaces();

/// Local when a non-loopback interface is up with a routable address, else none. A desktop
/// cannot tell a carrier's network apart, so carrier only ever comes from an override.
Reachability reachabilityOf(const std::vector<InterfaceAddress>& interfaces);

/// The reachability service: detects from the machine's interfaces on every ask (the game asks
/// at scene starts, not per frame), unless an override (`--network`, the driver's `network`)
/// says otherwise. Main loop only.
class NetworkStatus {
 public:
  using InterfaceSource = std::function<std::vector<InterfaceAddress>()>;

  /// Detects from `source`; the default lists the machine's interfaces.
  explicit NetworkStatus(InterfaceSource source = machineInterfaces) : source_(std::move(source)) {}

  /// The override when there is one, else what the interfaces say now.
  Reachability reachability() const;
  /// What the interfaces say, ignoring the override.
  Reachability detect() const;

  void force(Reachability r) { forced_ = r; }
  void clearForce() { forced_.reset(); }
  std::optional<Reachability> forced() const { return forced_; }

 private:
  InterfaceSource source_;
  std::optional<Reachability> forced_;
};

/// Installs the service, forced to `forced` when given; returns it.
NetworkStatus& installNetworkStatus(Engine& engine, std::optional<Reachability> forced = std::nullopt);

/// The engine's network status, installed at start-up (a missing one is a programming error,
/// see `Engine::require`; the stand-in detects from the machine). Tests force it to be
/// independent of the machine.
NetworkStatus& networkStatus(Engine& engine);

}  // namespace bolt::net
