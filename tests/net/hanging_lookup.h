#pragma once
// A name resolver that never answers, for the names of one made-up domain: their lookups block
// the thread that asks, as a resolver that swallows every query would, until released.
#include <chrono>
#include <string>

namespace bolt::test {

/// Every name ending in `.never-answers.invalid` hangs in getaddrinfo; other names resolve as
/// usual. Linking this file into a test executable replaces getaddrinfo for the whole process.
class HangingLookups {
 public:
  static constexpr const char* kDomain = ".never-answers.invalid";
  /// The longest a lookup hangs before it gives up (EAI_AGAIN), as a resolver's timeouts would.
  static constexpr std::chrono::seconds kGiveUpAfter{5};

  /// Lookups of the domain that have started, ever.
  static int started();
  /// Lookups of the domain that are blocked right now.
  static int hanging();
  /// Waits until `count` lookups have started; false after `timeout`.
  static bool waitUntilStarted(int count, std::chrono::milliseconds timeout);
  /// Lets every hanging lookup give up now (and later ones at once, until `hangAgain`).
  static void releaseAll();
  static void hangAgain();
  /// A web address on the domain.
  static std::string url(const std::string& name);
};

}  // namespace bolt::test
