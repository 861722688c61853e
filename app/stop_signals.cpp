#include "app/stop_signals.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <streambuf>

namespace bolt::app {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

void onStop(int signal) {
  // A reader that went away makes every later write raise SIGPIPE again; only the others insist.
  if (stopSignal != 0 && signal != SIGPIPE) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  if (stopSignal == 0) stopSignal = signal;
}

// How often a wait for input looks at the flag: a signal taken by another thread does not
// interrupt the main thread's wait, so the wait never trusts one to.
constexpr int kPollMs = 100;

}  // namespace

class StopSignals::Buffer final : public std::streambuf {
 protected:
  int_type underflow() override {
    while (stopSignal == 0) {
      pollfd fd{0, POLLIN, 0};
      const int ready = ::poll(&fd, 1, kPollMs);
      if (ready < 0 && errno != EINTR) return traits_type::eof();
      if (ready <= 0) continue;
      const ssize_t n = ::read(0, buffer_, sizeof buffer_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(buffer_[0]);
    }
    return traits_type::eof();
  }

 private:
  char buffer_[4096];
};

struct StopSignals::Input {
  Buffer buffer;
  std::istream stream{&buffer};
  struct sigaction previous[std::size(kStopSignals)] = {};
};

StopSignals::StopSignals() : input_(std::make_unique<Input>()) {
  stopSignal = 0;
  struct sigaction action = {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocking call returns, and its caller looks at the flag
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &action, &input_->previous[i]);
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &input_->previous[i], nullptr);
}

int StopSignals::received() const { return stopSignal; }

std::istream& StopSignals::input() { return input_->stream; }

}  // namespace bolt::app
