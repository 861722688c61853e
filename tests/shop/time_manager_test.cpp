// The clock service against real servers on 127.0.0.1: what it keeps of good and bad answers,
// where its address comes from, and that one instance lives through scene loads.
#include <mutex>

#include "platform/net/service_urls.h"
#include "tests/net/test_server.h"
#include "tests/shop/reward_fixture.h"

namespace bolt::shop::test {
namespace {

// The parsing tests work on text alone; the others run a TimeManager in engine frames while a
// server answers over a real connection, so they wait for a stored answer or a log line and not
// for a fixed number of frames. A failed ask leaves the stored fields as they were, which makes
// its "Error" line the sign that it has finished. untilLogged looks only at lines added after it
// is called, so an earlier error cannot end a later wait.
TEST(TimeAnswerParsing, TakesOnlyOneWellFormedDateAndTime) {
  struct Case {
    const char* text;
    const char* date;  // null: no answer
    const char* time;
  };
  // Some refused texts have the right length and fail on their characters: "+026-12-23" is ten
  // long like a real date, and "1:00:00 " is eight long like a real time. A trailing line break is
  // accepted and does not reach the parsed time.
  const Case cases[] = {
      {"2026-12-23/10:00:00", "2026-12-23", "10:00:00"},
      {"2026-12-23/23:59:59\r\n", "2026-12-23", "23:59:59"},
      {"2027-01-01/00:00:00", "2027-01-01", "00:00:00"},
      {"2026-12-23", nullptr, nullptr},
      {"garbage/12:00:00", nullptr, nullptr},
      {"2026-12/10:00:00", nullptr, nullptr},
      {"2026-12-23/25:99:00", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"2026-12-23/10:00:00/x", nullptr, nullptr},
      {"2026-13-01/10:00:00", nullptr, nullptr},
      {"2026-12-00/10:00:00", nullptr, nullptr},
      {"2026-1-05/10:00:00", nullptr, nullptr},
      {"+026-12-23/10:00:00", nullptr, nullptr},
      {"2026-12-23/10:00", nullptr, nullptr},
      {"2026-12-23/1:00:00 ", nullptr, nullptr},
      {"2026-12-23 10:00:00", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto parsed = parseTimeAnswer(c.text);
    if (!c.date) {
      EXPECT_FALSE(parsed) << '"' << c.text << "\" was taken";
      continue;
    }
    // This must stop the test on failure, because the next lines dereference the result.
    ASSERT_TRUE(parsed) << '"' << c.text << "\" was refused";
    EXPECT_EQ(parsed->date, c.date);
    EXPECT_EQ(parsed->time, c.time);
  }
}

// The number is the date's digits read as one integer, 2026 * 10000 + 1 * 100 + 5 = 20260105. It
// gives order but not distance: from 2026-12-31 to 2027-01-01 it jumps by 8870.
TEST(TimeAnswerParsing, DateNumbersGrowDayByDayAcrossMonthsAndYears) {
  EXPECT_EQ(dateNumber("2026-01-05"), 20260105);
  const char* days[] = {"2026-09-30", "2026-10-01", "2026-12-31", "2027-01-01", "2027-01-02"};
  for (size_t i = 1; i < std::size(days); ++i) EXPECT_LT(*dateNumber(days[i - 1]), *dateNumber(days[i])) << days[i];
  EXPECT_EQ(secondsOfDay("23:00:01"), 23 * 3600 + 1);
}

/// A server whose /time answers whatever the test last set.
class ScriptedTime {
 public:
  // The handler runs on the server's side while the test changes the text, so both take the lock.
  // The route is in place before the server starts.
  ScriptedTime() {
    server.http().Get("/time", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(answer_, "text/plain");
    });
    server.start();
  }
  void answer(std::string text) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(text);
  }
  std::string url() const { return server.url("/time"); }

  bolt::test::TestServer server;

 private:
  std::mutex mutex_;
  std::string answer_;
};

// Each of these is also refused in the parser's table above; here they travel through a whole
// request.
constexpr const char* kUnreadable[] = {"2026-12-23",          "garbage/12:00:00",   "2026-12/10:00:00",
                                       "2026-12-23/25:99:00", "",                   "2026-12-23/10:00:00/x"};

using TimeManagerTest = RewardTest;

TEST_F(TimeManagerTest, AGoodAnswerIsTakenApartAndLogged) {
  TimeManager* tm = clock();
  ASSERT_TRUE(until([&] { return tm->hasAnswer(); }));
  EXPECT_EQ(tm->_timeData, "2026-12-23/10:00:00");
  EXPECT_EQ(tm->getCurrentTimeNow(), "10:00:00");
  EXPECT_EQ(tm->getCurrentDateNow(), 20261223);
  const auto& lines = engine.log().lines();
  const std::vector<std::string> expected = {"TimeManager script is Ready.", "connecting to php", "got the php information",
                                             "The date is : 2026-12-23", "The time is : 10:00:00"};
  // Comparing just the last five lines ignores whatever the setup logged, and still fixes their
  // order with nothing in between.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()), expected);
}

TEST_F(TimeManagerTest, UnreadableAnswersAreErrorsThatKeepThePreviousAnswer) {
  ScriptedTime service;
  // Set before the clock exists, because the clock asks as soon as it starts.
  service.answer(kUnreadable[0]);
  TimeManager* tm = clock(service.url());
  // Waiting here uses up the starting ask's error, which could otherwise be mistaken for the first
  // one in the loop.
  ASSERT_TRUE(untilLogged("Error")) << "the ask when it starts";
  ASSERT_EQ(tm->getCurrentDateNow(), 0);

  // Before any good answer: nothing is stored, not even the raw text.
  for (const char* bad : kUnreadable) {
    service.answer(bad);
    tm->startSequence(tm->getTime());
    ASSERT_TRUE(untilLogged("Error")) << '"' << bad << '"';
    EXPECT_FALSE(tm->hasAnswer()) << '"' << bad << '"';
    EXPECT_EQ(tm->_timeData, "");
  }
  service.answer("2026-12-23/10:00:00");
  tm->startSequence(tm->getTime());
  ASSERT_TRUE(untilLogged("got the php information"));

  for (const char* bad : kUnreadable) {
    service.answer(bad);
    // Taken before the ask starts, so a success line logged at any point during this ask would be
    // found.
    const size_t from = engine.log().lines().size();
    tm->startSequence(tm->getTime());
    ASSERT_TRUE(untilLogged("Error")) << '"' << bad << '"';
    EXPECT_FALSE(loggedSince(from, "got the php information")) << '"' << bad << '"';
    // The raw text and both of its parts are checked, since an answer with one good half, such as
    // "2026-12-23/25:99:00", must not replace that half alone.
    EXPECT_EQ(tm->_timeData, "2026-12-23/10:00:00") << '"' << bad << '"';
    EXPECT_EQ(tm->_currentDate, "2026-12-23");
    EXPECT_EQ(tm->_currentTime, "10:00:00");
  }
}

TEST_F(TimeManagerTest, AnUnreadableAnswerLeavesAWaitingClaimWaiting) {
  ScriptedTime service;
  service.answer("garbage/12:00:00");
  // The stored state has to be there before the DailyReward is created, so that it starts with a
  // claim already waiting.
  base::keys::_timer.set("Standby");
  clock(service.url());
  // 43200 seconds is split by the fixture into 12 hours, 0 minutes and 0 seconds.
  Daily d = daily(12 * 3600);
  ASSERT_TRUE(until([&] { return count("Error") == 2; }));  // the clock's own ask and the reward's
  // A few more frames give the reward the chance to react to the failed ask before its state is
  // read.
  frames(3);
  EXPECT_EQ(base::keys::_timer.get(), "Standby");
  EXPECT_FALSE(base::keys::_date.has());
  EXPECT_EQ(d.label->text, "Checking the time");
  EXPECT_FALSE(d.button->interactable);
}

// The parser would accept this body, so the refusal has to come from the 404 status.
TEST_F(TimeManagerTest, AServerErrorPageIsNoAnswer) {
  ScriptedTime service;
  service.server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("2026-12-23/10:00:00", "text/plain");  // a well-formed body does not make it an answer
  });
  TimeManager* tm = clock(service.server.url("/missing"));
  ASSERT_TRUE(untilLogged("Error"));
  EXPECT_FALSE(tm->hasAnswer());
}

TEST_F(TimeManagerTest, TheAddressDefaultsToTheRunsTimeService) {
  net::installServiceUrls(engine, {.time = timeUrl()});
  TimeManager* tm = clock("");
  // No frame has run yet: the empty address is already replaced by the time the component has been
  // added.
  EXPECT_EQ(tm->_url, timeUrl());
  ASSERT_TRUE(until([&] { return tm->hasAnswer(); }));
}

TEST_F(TimeManagerTest, WithNoTimeServiceEveryAskIsAnError) {
  net::installServiceUrls(engine, {});
  TimeManager* tm = clock("");
  EXPECT_EQ(tm->_url, "");
  ASSERT_TRUE(untilLogged("Error"));
  EXPECT_FALSE(tm->hasAnswer());
}

TEST_F(TimeManagerTest, OneInstanceLivesThroughSceneLoads) {
  // The loader puts a new TimeManager in each scene, so every later load brings a rival to the one
  // that survived. The marker object proves that the scene itself was loaded.
  engine.scenes().setLoader([this](Engine& e, Scene& scene, std::string_view name) -> Result<void> {
    Object* o = e.create("TimeManager", nullptr, &scene);
    o->setTag("Clock");
    add<TimeManager>(o, [&](TimeManager& t) { t._url = timeUrl(); });
    e.create(std::string(name) + "Marker", nullptr, &scene);
    return {};
  });
  ASSERT_TRUE(engine.scenes().loadNow("Menu"));
  frames(1);
  TimeManager* first = TimeManager::shared();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(until([&] { return first->hasAnswer(); }));

  // Moving the server to the next day exposes a second ask: the date kept would then become
  // 20261224.
  serverTime("2026-12-24/08:00:00");
  for (const char* scene : {"Shop", "Menu"}) {
    engine.scenes().load(scene);
    // The frames let the requested load happen and the newcomer go before the clocks are counted.
    frames(2);
    ASSERT_NE(engine.find(std::string(scene) + "Marker"), nullptr) << scene;
    EXPECT_EQ(engine.findAllWithTag("Clock").size(), 1u) << scene;
    EXPECT_EQ(TimeManager::shared(), first) << scene;
  }
  // The count spans the whole log, so it also shows that the instances from the two later loads
  // did not announce themselves.
  EXPECT_EQ(count("TimeManager script is Ready."), 1u);
  EXPECT_EQ(count("connecting to php"), 1u) << "only the first instance asks when it starts";
  EXPECT_EQ(first->getCurrentDateNow(), 20261223) << "its answer is kept";
}

}  // namespace
}  // namespace bolt::shop::test
