/*
 * Vets web addresses and hands the accepted ones to a separate launcher process. checkAddress goes
 * from tests on the whole text to the scheme, the characters and at last the host; open passes its
 * result to launch in Launch mode and then records it. A started child stays listed with its
 * address until reap finds that it ended, so opening never waits for a browser. Refusals and
 * failed launches are logged with the address in quoted form.
 */
#include "platform/net/address_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

#include <fmt/format.h>

extern char** environ;

namespace bolt::net {

namespace {

// Plain ASCII comparisons: the standard character functions depend on the locale and are undefined
// for negative char values.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// What a web address may hold unescaped: unreserved and reserved characters and '%'.
// Everything else (quotes, '<', '>', '\\', '^', '`', '{', '|', '}', bytes beyond ASCII) is
// refused rather than escaped, since escaping would change what a reserved character means.
bool allowedInAddress(char c) {
  if (isAlpha(c) || isDigit(c)) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

std::string describeByte(char c) {
  // A plain char may be negative, so the byte goes through unsigned char: 0xe9 prints as e9 and
  // compares as 233.
  const auto b = static_cast<unsigned char>(c);
  if (b < 0x20 || b >= 0x7f) return fmt::format("byte 0x{:02x}", b);
  return fmt::format("'{}'", c);
}

// Splits the authority into host and port and checks each: [::1]:80 gives host ::1 and port 80. An
// empty port, as in "shop:", passes like an absent one.
Result<void> checkHost(std::string_view authority) {
  if (authority.find('@') != std::string_view::npos) return fail("user names are not allowed in addresses");
  std::string_view host = authority, port;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return fail("unclosed '[' in the host");
    host = authority.substr(1, close - 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return fail("text after the host's ']'");
    if (!rest.empty()) port = rest.substr(1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) { return isHex(c) || c == ':' || c == '.'; }))
      return fail("a bad IPv6 host");
  } else {
    // Splits at the first colon, so a second one lands in the port: "a:1:2" gives port "1:2",
    // which fails the number test below.
    if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    if (host.empty()) return fail("no host");
    for (char c : host)
      if (!(isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_'))
        return fail(fmt::format("{} is not allowed in a host name", describeByte(c)));
  }
  if (!port.empty()) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so the end test refuses "80x";
    // 70000 parses but is beyond the port range.
    if (ec != std::errc() || end != port.data() + port.size() || value > 65535 || !isDigit(port.front()))
      return fail("a bad port");
  }
  return {};
}

}  // namespace

Result<std::string> checkAddress(std::string_view address) {
  if (address.empty()) return fail("the address is empty");
  if (address.size() > kMaxAddressLength) return fail(fmt::format("longer than {} bytes", kMaxAddressLength));
  // Runs before the scheme test so that a leading line break or escape byte is named as the
  // reason, not reported as a lack of scheme.
  for (char c : address) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) return fail("whitespace in the address");
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) return fail(fmt::format("a control character ({}) in the address", describeByte(c)));
  }
  // A launcher would read it as one of its options.
  if (address.front() == '-') return fail("the address starts with '-'");

  // The first colon ends the scheme, so "localhost:80" is refused for the scheme "localhost", not
  // taken as a host with a port.
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(address.front())) return fail("no scheme");
  std::string scheme;
  for (char c : address.substr(0, colon)) {
    if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return fail("no scheme");
    scheme += lower(c);
  }
  if (scheme != "http" && scheme != "https") return fail(fmt::format("only http and https addresses are opened, not {}:", scheme));

  for (std::size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    if (!allowedInAddress(c)) return fail(fmt::format("{} is not allowed in an address", describeByte(c)));
    // Both hex digits must lie inside the address: in one of 10 bytes a '%' at index 7 can pass,
    // one at index 8 cannot.
    if (c == '%' && !(i + 2 < address.size() && isHex(address[i + 1]) && isHex(address[i + 2])))
      return fail("a malformed %-escape");
  }

  const std::string_view rest = address.substr(colon + 1);
  if (!rest.starts_with("//")) return fail("no host");
  const std::string_view afterSlashes = rest.substr(2);
  // Without a path, query or fragment the search gives npos and substr takes all that is left. An
  // '@' after the authority is not seen by checkHost and stays allowed.
  const std::string_view authority = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
  if (auto r = checkHost(authority); !r) return fail(r.error());

  // Only the scheme is rewritten; the rest keeps its case, since paths and queries can depend on
  // it.
  return scheme + ":" + std::string(rest);
}

std::string quotedAddress(std::string_view address) {
  // Counts bytes of the input. Each can grow to four characters, as \x1b does, so the quoted text
  // can reach about 1200 characters.
  constexpr std::size_t kShown = 300;
  std::string out = "\"";
  for (char c : address.substr(0, kShown)) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      // Quotes and backslashes are escaped too, so the closing quote stays recognisable and a
      // literal \n in the address differs from an escaped line break.
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (b < 0x20 || b >= 0x7f) out += fmt::format("\\x{:02x}", b);
        else out += c;
    }
  }
  out += '"';
  if (address.size() > kShown) out += fmt::format(" (cut, {} bytes in all)", address.size());
  return out;
}

AddressOpener::AddressOpener(Log& log, Mode mode, std::string program)
    : log_(log), mode_(mode), program_(std::move(program)) {}

AddressOpener::~AddressOpener() {
  // Launchers still running are left to finish; the system adopts them when we exit.
  reap();
}

bool AddressOpener::open(std::string_view address) {
  auto checked = checkAddress(address);
  if (!checked) {
    log_.print("refused to open {}: {}", quotedAddress(address), checked.error());
    return false;
  }
  // Launching comes before recording, so a launcher that cannot start leaves no entry in the list.
  // In Record mode the launch is skipped and the address only recorded.
  if (mode_ == Mode::Launch && !launch(*checked)) return false;
  opened_.push_back(std::move(*checked));
  return true;
}

bool AddressOpener::launch(const std::string& address) {
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  // Our standard input and output carry the driver's commands and answers: the launcher
  // and the browser it starts must neither read the one nor write into the other.
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Closes descriptors from 3 upwards in the child. Standard error stays inherited, so the
  // launcher's own messages still come out where ours do.
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
  // Its own process group keeps a Ctrl-C meant for the game away from the browser; signals
  // we ignore must not stay ignored in it.
  sigset_t none, defaults;
  // The empty mask unblocks every signal in the child, which would otherwise inherit the blocked
  // ones of the calling thread.
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Group 0 means a new group whose id is the child's own pid.
  posix_spawnattr_setpgroup(&attr, 0);
  // Each attribute set above takes effect only when its flag is given here.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  // argv takes pointers to writable characters, so both strings are copied; the copies must live
  // until the spawn call returns.
  std::string program = program_, argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  // Returns the error number itself and does not report through errno; pid is meaningful only when
  // the result is 0.
  const int error = posix_spawnp(&pid, program_.c_str(), &files, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  if (error != 0) {
    log_.print("cannot open {}: cannot start {}: {}", quotedAddress(address), program_, std::strerror(error));
    return false;
  }
  // From here on the child must be waited for once it ends, or it stays behind as a zombie; the
  // address is kept for the message about a failed exit.
  children_.push_back({pid, address});
  return true;
}

void AddressOpener::reap() {
  // The predicate waits for one child at a time and returns true to drop it from the list.
  std::erase_if(children_, [this](const Child& child) {
    int status = 0;
    const pid_t r = waitpid(child.pid, &status, WNOHANG);
    // Zero means the child is still running, so it is asked again at the next call.
    if (r == 0) return false;
    if (r < 0) return errno != EINTR;  // ECHILD: reaped elsewhere (SIGCHLD ignored); nothing to wait for
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      log_.print("{} exited with status {} for {}", program_, WEXITSTATUS(status), quotedAddress(child.address));
    else if (WIFSIGNALED(status))
      log_.print("{} was ended by signal {} for {}", program_, WTERMSIG(status), quotedAddress(child.address));
    // The entry must go now: after a successful wait the system may give the same pid to another
    // process.
    return true;
  });
}

AddressOpener& installAddressOpener(Engine& engine, AddressOpener::Mode mode, std::string program) {
  return engine.setSystemService(std::make_shared<AddressOpener>(engine.log(), mode, std::move(program)));
}

AddressOpener& addressOpener(Engine& engine) {
  return engine.require<AddressOpener>("address opener", "net::installAddressOpener(engine, mode)", [&] {
    return std::make_shared<AddressOpener>(engine.log(), AddressOpener::Mode::Record);
  });
}

}  // namespace bolt::net
