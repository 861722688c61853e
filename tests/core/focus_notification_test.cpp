// The engine's window-focus notification: each real change reaches every listener once, and
// listeners may join or leave while it is being told.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"

namespace bolt::test {
namespace {

TEST(FocusNotification, EachChangeReachesTheListenersOnceInTheOrderTheyJoined) {
  Engine engine;
  EXPECT_TRUE(engine.windowFocused()) << "a run without a window counts as focused";
  std::string heard;
  uint64_t late = 0;
  uint64_t first = 0;
  first = engine.addFocusListener([&](bool f) {
    heard += f ? "A+" : "A-";
    engine.removeFocusListener(first);  // leaves during its own call
    late = engine.addFocusListener([&](bool g) { heard += g ? "C+" : "C-"; });
  });
  const uint64_t second = engine.addFocusListener([&](bool f) { heard += f ? "B+" : "B-"; });

  engine.setWindowFocused(true);  // no change, nothing to tell
  EXPECT_EQ(heard, "");
  engine.setWindowFocused(false);
  EXPECT_EQ(heard, "A-B-") << "one joining during the call waits for the next change";
  EXPECT_FALSE(engine.windowFocused());
  engine.setWindowFocused(false);
  engine.setWindowFocused(true);
  EXPECT_EQ(heard, "A-B-B+C+");

  engine.removeFocusListener(second);
  engine.removeFocusListener(late);
  engine.setWindowFocused(false);
  EXPECT_EQ(heard, "A-B-B+C+");
}

}  // namespace
}  // namespace bolt::test
