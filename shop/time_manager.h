#pragma once
// TimeManager: the run's one clock service, asking the web time service for today's date and time.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace bolt::shop {

/// A time-service answer taken apart: "YYYY-MM-DD/HH:MM:SS".
struct TimeAnswer {
  std::string date;  ///< "YYYY-MM-DD"
  std::string time;  ///< "HH:MM:SS"
};

/// The answer when `text` is one well-formed date and time of day (surrounding white space
/// allowed); anything else, extra parts included, is no answer at all.
std::optional<TimeAnswer> parseTimeAnswer(std::string_view text);
/// Seconds since midnight of "HH:MM:SS" (hours 0-23, minutes and seconds 0-59, two digits each).
std::optional<int> secondsOfDay(std::string_view hms);
/// YYYYMMDD of "YYYY-MM-DD", so that a later day is always a larger number.
std::optional<int> dateNumber(std::string_view ymd);

/// The clock service. The first one created becomes `sharedInstance` and is kept across scene
/// loads; a later one (the menu's copy when the menu is opened again) removes its own object.
class TimeManager : public Component {
 public:
  std::string _url;  ///< empty in the scene: the run's time-service address
  std::string _timeData;
  std::string _currentTime;
  std::string _currentDate;
  static inline CompRef<TimeManager> sharedInstance;

  void created() override;
  void start() override;
  void destroyed() override;

  /// Asks the service once; completes when the answer (or the failure) has come. A failed or
  /// unreadable answer keeps the previous one.
  Sequence getTime();
  const std::string& getCurrentTimeNow() const { return _currentTime; }
  /// The date number of the last answer; 0 before the first.
  int getCurrentDateNow() const;
  /// Whether any answer came in this run.
  bool hasAnswer() const { return !_currentTime.empty(); }

  /// The shared instance of the live engine, or null.
  static TimeManager* shared();

  static void reflect();
};

}  // namespace bolt::shop
