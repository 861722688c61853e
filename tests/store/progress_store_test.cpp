// The store's rules on its cache and commits, with the memory back-end and a real engine.
#include "platform/store/progress_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "platform/store/memory_backend.h"
#include "platform/store/progress_service.h"

namespace bolt::test {
namespace {

using store::MemoryBackend;
using store::ProgressStore;
using store::StoredValue;

// Opens a store on a memory back-end that already holds the given entries. The store owns the
// back-end; the pointer handed out through the second argument is for inspection and is valid only
// while that store lives.
std::shared_ptr<ProgressStore> openMemory(Log& log, MemoryBackend** backend = nullptr,
                                          const std::vector<store::StoredEntry>& initial = {}) {
  auto b = std::make_unique<MemoryBackend>(initial);
  // The raw pointer has to be taken here, because the unique_ptr is empty once it has been moved
  // into the store.
  if (backend) *backend = b.get();
  auto s = ProgressStore::open(std::move(b), log);
  EXPECT_TRUE(s) << s.error();
  return *s;
}

// For tests that install a store or run frames. Tests of the cache rules alone need no engine and
// use a plain TEST.
class ProgressStoreTest : public ::testing::Test {
 protected:
  // Turning the echo off does not stop the recording: lines can still be read back through
  // lines().
  ProgressStoreTest() { engine.log().echo = false; }
  Engine engine;
};

// What each reader returns after a write, or after none. The readers pass defaults that no
// write uses, so that "the default" and "the stored value" cannot be mistaken for each other.
TEST(ProgressStoreRules, AReadReturnsTheStoredValueOnlyWhenItHasTheReadersType) {
  using Write = std::variant<std::monostate, int32_t, float, std::string>;
  // The monostate alternative stands for no write at all. The other three fields are the answers
  // expected from readers that pass -7, 2.5 and "dflt" as their defaults.
  struct Case {
    const char* what;
    Write written;
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // No value is converted between types. A stored 3.0f gives 3.0 to the float reader but -7, the
  // default, to the int reader, and a stored "12" is equally unreadable as an int.
  const Case cases[] = {
      {"never written", {}, -7, 2.5f, "dflt"},
      {"an int", int32_t{5}, 5, 2.5f, "dflt"},
      {"an int zero is a value, not absence", int32_t{0}, 0, 2.5f, "dflt"},
      {"the int extremes", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), 2.5f, "dflt"},
      {"a float", 1.5f, -7, 1.5f, "dflt"},
      {"a whole float is no int", 3.0f, -7, 3.0f, "dflt"},
      {"a string", std::string("x"), -7, 2.5f, "x"},
      {"a digit string is no int", std::string("12"), -7, 2.5f, "12"},
      {"an empty string is a value", std::string(), -7, 2.5f, ""},
  };
  Log log;
  log.echo = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new store, or the key written by the previous case would spoil the test of
    // absence.
    auto s = openMemory(log);
    if (auto* i = std::get_if<int32_t>(&c.written)) s->setInt("Key", *i);
    if (auto* f = std::get_if<float>(&c.written)) s->setFloat("Key", *f);
    if (auto* t = std::get_if<std::string>(&c.written)) s->setString("Key", *t);
    // Index 0 is monostate, so the key must exist exactly when one of the three writes above has
    // run.
    EXPECT_EQ(s->has("Key"), c.written.index() != 0);
    EXPECT_EQ(s->getInt("Key", -7), c.asInt);
    EXPECT_EQ(s->getFloat("Key", 2.5f), c.asFloat);
    EXPECT_EQ(s->getString("Key", "dflt"), c.asString);
    // Without a default the string reader falls back to "", so each case that expected "dflt" now
    // expects an empty string.
    EXPECT_EQ(s->getString("Key"), c.asString == "dflt" ? "" : c.asString);
    // keys are case-sensitive
    EXPECT_FALSE(s->has("key"));
    EXPECT_EQ(s->getInt("KEY", 9), 9);
  }
}

// A key holds one value of one type. After the switch to a string the old 4 is gone, and the final
// int write hides the float 4.0 although the number is the same.
TEST(ProgressStoreRules, AWriteOfAnotherTypeReplacesValueAndType) {
  Log log;
  log.echo = false;
  auto s = openMemory(log);
  s->setInt("Mixed", 4);
  s->setString("Mixed", "four");
  EXPECT_EQ(s->getInt("Mixed", -1), -1);
  EXPECT_EQ(s->getString("Mixed"), "four");
  s->setFloat("Mixed", 4.0f);
  EXPECT_EQ(s->getString("Mixed", "none"), "none");
  EXPECT_EQ(s->getFloat("Mixed"), 4.0f);
  s->setInt("Mixed", 4);
  EXPECT_EQ(s->getInt("Mixed"), 4);
  EXPECT_EQ(s->getFloat("Mixed", -1.0f), -1.0f);
}

TEST(ProgressStoreRules, ValuesLoadedFromTheBackEndReadLikeWrittenOnesAndAreNotRewritten) {
  Log log;
  log.echo = false;
  MemoryBackend* backend = nullptr;
  // These entries are handed to the back-end and loaded at opening, so they count as saved and not
  // as changes.
  auto s = openMemory(log, &backend, {{"Score", int32_t{120}}, {"PlayerX", 1.25f}, {"Textname", std::string("Ann")}});
  EXPECT_EQ(s->getInt("Score"), 120);
  EXPECT_EQ(s->getFloat("PlayerX"), 1.25f);
  EXPECT_EQ(s->getString("Textname"), "Ann");
  s->setInt("Score", 120);  // what is already there
  EXPECT_EQ(s->pendingCount(), 0u);
  // A flush with nothing pending succeeds without calling the back-end, so the commit count stays
  // at zero.
  EXPECT_TRUE(s->flush());
  EXPECT_EQ(backend->commitCount(), 0);
}

TEST_F(ProgressStoreTest, EachFrameThatChangedSomethingCommitsItsChangedKeysInOneBatch) {
  MemoryBackend* backend = nullptr;
  // The engine keeps the store alive from here on, which also keeps the back-end pointer usable in
  // the checks below.
  store::installProgressStore(engine, openMemory(engine.log(), &backend));
  ProgressStore& s = store::progress();

  s.setInt("A", 1);
  s.setInt("B", 2);
  s.setInt("A", 3);  // twice in a frame: one row
  EXPECT_EQ(backend->commitCount(), 0) << "nothing is written before the frame ends";
  engine.frame(1.0f / 60);
  EXPECT_EQ(backend->commitCount(), 1);
  // A key keeps the place of its first change in the batch: A was written again after B, yet it
  // still comes first, with its latest value of 3.
  EXPECT_EQ(backend->lastBatch(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(*backend->committed("A"), StoredValue(int32_t{3}));

  engine.frame(1.0f / 60);
  EXPECT_EQ(backend->commitCount(), 1) << "a frame without changes writes nothing";

  s.setInt("A", 3);  // unchanged
  s.setString("C", "c");
  s.setFloat("B", 2.0f);  // same number, new type: a change
  engine.frame(1.0f / 60);
  EXPECT_EQ(backend->commitCount(), 2);
  // The batch follows the order of the changes, not the alphabet. A is missing because writing 3
  // over 3 did not make it pending.
  EXPECT_EQ(backend->lastBatch(), (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(*backend->committed("B"), StoredValue(2.0f));

  // A NaN written again is unchanged; -0 and 0 are different floats.
  s.setFloat("N", std::numeric_limits<float>::quiet_NaN());
  s.setFloat("Z", 0.0f);
  engine.frame(1.0f / 60);
  s.setFloat("N", std::numeric_limits<float>::quiet_NaN());
  s.setFloat("Z", -0.0f);
  engine.frame(1.0f / 60);
  // Plain == would get both keys wrong: NaN never equals itself, so N would be saved again, and -0
  // equals 0, so the change to Z would be missed.
  EXPECT_EQ(backend->lastBatch(), (std::vector<std::string>{"Z"}));
  // The sign has to be tested by itself, since comparing -0 with 0 would pass either way.
  EXPECT_TRUE(std::signbit(s.getFloat("Z")));
}

TEST_F(ProgressStoreTest, SeedsFillOnlyAbsentKeysAndAreCommittedLikeWrites) {
  MemoryBackend* backend = nullptr;
  // One hero is stored as 0 and another with a string value, so both count as present even though
  // neither holds the int 1 that the seeds carry.
  auto s = openMemory(engine.log(), &backend, {{"itemt2", int32_t{0}}, {"itemt3", std::string("odd")}});
  const store::Seed seeds[] = {{"itemt1", 1}, {"itemt2", 1}, {"itemt3", 1}};
  s->seed(seeds);
  EXPECT_EQ(s->getInt("itemt1"), 1);
  EXPECT_EQ(s->getInt("itemt2"), 0) << "a stored 0 is the player's state, not an absence";
  EXPECT_EQ(s->getString("itemt3"), "odd");
  EXPECT_TRUE(s->flush());
  // Only the key that was really filled in is written; the two existing keys never became pending.
  EXPECT_EQ(backend->lastBatch(), (std::vector<std::string>{"itemt1"}));
}

// The store is installed at start-up: asking an engine that has none is a programming error.
// Where assertions are off the engine answers an empty memory stand-in of its own, which never
// becomes the installed store.
TEST_F(ProgressStoreTest, AskingAnEngineWithoutAStoreIsAnError) {
  // In a debug build the call runs in a child process that must die with this message. With NDEBUG
  // it simply runs here, so the count of log lines below includes whatever it logged.
  EXPECT_DEBUG_DEATH(store::progressOf(engine), "no progress store service is installed");
#ifdef NDEBUG
  store::progress().setInt("Score", 5);
  EXPECT_EQ(engine.service<ProgressStore>(), nullptr);
  EXPECT_EQ(store::progress().getInt("Score"), 5) << "one stand-in for the engine's life";
  const auto& lines = engine.log().lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("no progress store service") != std::string::npos; }),
            1)
      << "said once";
  store::installMemoryProgressStore(engine);
  EXPECT_EQ(store::progress().getInt("Score", -1), -1) << "the installed store answers from then on";
#endif
}

// Both stores are changed before one frame runs, and only the installed one may commit. A replaced
// store that stayed tied to the frame end would still write to its own back-end.
TEST_F(ProgressStoreTest, AReplacedStoreNoLongerCommitsAtFrameEnds) {
  MemoryBackend* oldBackend = nullptr;
  MemoryBackend* newBackend = nullptr;
  // The test keeps this reference on purpose: it keeps the old store and its back-end alive after
  // the replacement, so they can still be inspected.
  auto old = openMemory(engine.log(), &oldBackend);
  store::installProgressStore(engine, old);
  store::installProgressStore(engine, openMemory(engine.log(), &newBackend));
  old->setInt("Old", 1);  // alive because the test holds it, but no longer the engine's
  store::progress().setInt("New", 1);
  engine.frame(1.0f / 60);
  EXPECT_EQ(oldBackend->commitCount(), 0);
  // The change is not lost, only uncommitted: it stays pending in the old store.
  EXPECT_EQ(old->pendingCount(), 1u);
  EXPECT_EQ(newBackend->commitCount(), 1);
}

}  // namespace
}  // namespace bolt::test
