#pragma once
// Opening web addresses (store pages, promoted games) in the desktop's browser.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/result.h"

namespace bolt::net {

/// Addresses longer than this are refused (no store page comes near it).
inline constexpr std::size_t kMaxAddressLength = 8192;

/// Vets an address for opening: an absolute http or https address (scheme in any case) with a
/// host, made only of characters a web address may hold, without whitespace, control
/// characters, a leading '-', user names or malformed %-escapes. Returns the address to open,
/// its scheme in lower case, or why it is refused.
Result<std::string> checkAddress(std::string_view address);

/// The address quoted for a log line: control characters and bytes beyond ASCII escaped
/// (\n, \x1b ...), long ones cut short, so a hostile address cannot forge or break lines.
std::string quotedAddress(std::string_view address);

/// The address-opening service. Launch mode starts the launcher program (xdg-open) through
/// posix_spawnp with an argument vector, never a shell, with standard input and output on
/// /dev/null and no other inherited descriptors; ended launchers are reaped without blocking
/// at the end of each frame. Record mode (headless runs, tests) only records. Refused
/// addresses are logged and neither launched nor recorded. Main loop only.
class AddressOpener : public System {
 public:
  enum class Mode { Launch, Record };

  /// `program` is found on PATH unless it holds a '/'; tests point it at a script.
  /// `log` must outlive the opener (the engine's log does, for the engine's services).
  AddressOpener(Log& log, Mode mode, std::string program = "xdg-open");
  ~AddressOpener() override;
  AddressOpener(const AddressOpener&) = delete;
  AddressOpener& operator=(const AddressOpener&) = delete;

  /// Opens or records the address. False when it was refused (logged as
  /// `refused to open "<address>": <why>`) or the launcher could not be started (logged too).
  bool open(std::string_view address);

  /// Every address that was recorded or handed to a launcher that started, in order, in the
  /// form `checkAddress` gave.
  const std::vector<std::string>& opened() const { return opened_; }
  Mode mode() const { return mode_; }

  /// Launchers that have not been reaped yet.
  std::size_t running() const { return children_.size(); }
  /// Reaps launchers that ended (waitpid with WNOHANG on our own children only); a launcher
  /// that failed is logged with its status.
  void reap();

  void endFrame(Engine&) override { reap(); }

 private:
  struct Child {
    pid_t pid;
    std::string address;
  };
  bool launch(const std::string& address);

  Log& log_;
  Mode mode_;
  std::string program_;
  std::vector<std::string> opened_;
  std::vector<Child> children_;
};

/// Installs the opener as a service and an end-of-frame system (replacing an earlier one);
/// returns it.
AddressOpener& installAddressOpener(Engine& engine, AddressOpener::Mode mode, std::string program = "xdg-open");

/// The engine's opener, installed at start-up (a missing one is a programming error, see
/// `Engine::require`; the stand-in only records, so no browser ever starts by accident).
AddressOpener& addressOpener(Engine& engine);

}  // namespace bolt::net
