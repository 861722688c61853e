/*
 * Keeps one clock component per run and fills it from the web time service. On creation a
 * component claims the shared handle or removes its own object; on start the holder sends one
 * request. The answer is stored only once it has parsed in full, so a bad one leaves the earlier
 * date and time as they were.
 */
#include "shop/time_manager.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/service_urls.h"
#include "platform/net/web_client.h"

namespace bolt::shop {

namespace {

/// The number written with exactly `width` decimal digits at `text`, or nothing.
std::optional<int> fixedDigits(std::string_view text, size_t width) {
  // The length is checked first, which rules out empty text and keeps the value small: the widths
  // used here are 2 and 4, so at most 9999 and no overflow.
  if (text.size() != width) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view trimmed(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::optional<int> secondsOfDay(std::string_view hms) {
  if (hms.size() != 8 || hms[2] != ':' || hms[5] != ':') return std::nullopt;
  const auto h = fixedDigits(hms.substr(0, 2), 2);
  const auto m = fixedDigits(hms.substr(3, 2), 2);
  const auto s = fixedDigits(hms.substr(6, 2), 2);
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  return *h * 3600 + *m * 60 + *s;
}

std::optional<int> dateNumber(std::string_view ymd) {
  if (ymd.size() != 10 || ymd[4] != '-' || ymd[7] != '-') return std::nullopt;
  const auto y = fixedDigits(ymd.substr(0, 4), 4);
  const auto m = fixedDigits(ymd.substr(5, 2), 2);
  const auto d = fixedDigits(ymd.substr(8, 2), 2);
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  // Month and day take two decimal places each: 2024-03-05 gives 20240000 + 300 + 5 = 20240305.
  return *y * 10000 + *m * 100 + *d;
}

std::optional<TimeAnswer> parseTimeAnswer(std::string_view text) {
  const std::string_view s = trimmed(text);
  const size_t slash = s.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view date = s.substr(0, slash);
  // Only the first slash splits. A second one stays in the time part, which then fails the exact
  // HH:MM:SS check, so the whole answer is refused.
  const std::string_view time = s.substr(slash + 1);
  if (!dateNumber(date) || !secondsOfDay(time)) return std::nullopt;
  return TimeAnswer{std::string(date), std::string(time)};
}

void TimeManager::created() {
  if (TimeManager* other = shared(); other && other != this) {
    engine().destroy(&object());
    return;
  }
  sharedInstance = CompRef<TimeManager>(this);
  if (_url.empty()) _url = net::serviceUrls(engine()).time;
  engine().keepAlive(&object());
}

void TimeManager::start() {
  // A duplicate removed in `created` is still started in the frame it goes.
  if (shared() != this) return;
  engine().log().info("TimeManager script is Ready.");
  startSequence(getTime());
}

void TimeManager::destroyed() {
  // A removed duplicate comes through here too, so only the holder may clear the handle.
  if (shared() == this) sharedInstance = {};
}

TimeManager* TimeManager::shared() {
  // The handle is class-wide and so outlives engines (tests make one per test): only a live
  // TimeManager of the current engine counts.
  return dynamic_cast<TimeManager*>(sharedInstance.handle.get());
}

Sequence TimeManager::getTime() {
  // The object may be destroyed while the request is under way, so a handle is carried across the
  // wait and the members are reached through it afterwards.
  CompRef<TimeManager> self(this);
  Log& log = engine().log();
  log.info("connecting to php");
  const net::WebRequest answer = co_await net::webGet(engine(), _url, net::RequestKind::Time);
  TimeManager* me = self.get();
  if (!me) co_return;
  const std::optional<TimeAnswer> parsed = answer.ok() ? parseTimeAnswer(answer.text()) : std::nullopt;
  if (!parsed) {
    // An answer that is not a date and a time is as good as none: the last good one stays.
    log.info("Error");
    co_return;
  }
  log.info("got the php information");
  // Kept as received, white space included; the date and time below come from the trimmed text.
  me->_timeData = answer.text();
  log.info("The date is : {}", parsed->date);
  log.info("The time is : {}", parsed->time);
  me->_currentDate = parsed->date;
  me->_currentTime = parsed->time;
}

// Before the first answer the text is empty, fails the length check in dateNumber and so gives 0.
int TimeManager::getCurrentDateNow() const { return dateNumber(_currentDate).value_or(0); }

void TimeManager::reflect() {
  Registry::get()
      .type<TimeManager>("TimeManager")
      .field("_url", &TimeManager::_url)
      .field("_timeData", &TimeManager::_timeData)
      .field("_currentTime", &TimeManager::_currentTime)
      .field("_currentDate", &TimeManager::_currentDate)
      .staticField("sharedInstance", &TimeManager::sharedInstance, Lifetime::Run);
}

}  // namespace bolt::shop
