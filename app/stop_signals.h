#pragma once
// Ending a headless run cleanly when it is told to stop from outside: SIGTERM, SIGINT, SIGHUP,
// or a reader that went away (SIGPIPE on a closed standard output). The run finishes the
// frame or command it is in, and the runner saves what it wrote before the process ends.
#include <istream>
#include <memory>

namespace bolt::app {

/// While alive, the stop signals set a flag instead of ending the process. A second SIGTERM,
/// SIGINT or SIGHUP ends it at once, for a run that does not come to a stop. The flag is the
/// one process-wide state here: a signal handler has nowhere else to put it.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// The signal that asked for the stop, 0 while none has.
  int received() const;
  bool requested() const { return received() != 0; }
  /// Standard input as a stream that reads as ended once a stop is asked for, even while it
  /// waits for a line.
  std::istream& input();

 private:
  class Buffer;
  struct Input;
  std::unique_ptr<Input> input_;
};

}  // namespace bolt::app
