#pragma once
// Sequences: timed behaviour written as C++20 coroutines.
//
//   Sequence Bomb::countdown() {
//     co_await wait(3.0f);              // scaled game time
//     co_await waitUntil([&] { return defused; });
//     explode();
//   }
//   startSequence(countdown());
//
// A started sequence runs at once up to its first wait. Waiting sequences sit in the
// scheduler's queues and cost nothing per frame until due; due ones resume in start order.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace bolt {

class Scheduler;

/// Identifies one started sequence; reads as not running once it ended or was stopped.
struct SequenceHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool operator==(const SequenceHandle&) const = default;
};

/// The coroutine type of a sequence. Move-only; owns its frame until it is started
/// (then the scheduler owns it) or awaited by another sequence (then the awaiting one does).
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Scheduler* scheduler = nullptr;
    SequenceHandle token;                 // the top-level sequence this frame runs under
    std::coroutine_handle<> continuation;  // the awaiting sequence, when run as a child

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept;
  ~Sequence();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a sequence runs it as a child; the parent resumes when the child ends.
  bool await_ready() const noexcept { return !h_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Suspends for `seconds` of scaled game time (frozen while the time scale is 0).
struct WaitScaled {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
/// Suspends for `seconds` of real (unscaled) time.
struct WaitReal {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
/// Suspends until the predicate is true, checked once per frame after the update pass.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};
/// Suspends to the next frame's sequence pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
/// Suspends to just after the next fixed (physics) step.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitScaled wait(float seconds) { return {seconds}; }
inline WaitReal waitReal(float seconds) { return {seconds}; }
inline WaitUntil waitUntil(std::function<bool()> p) { return {std::move(p)}; }
inline NextFrame nextFrame() { return {}; }
inline NextFixedStep nextFixedStep() { return {}; }

/// Runs sequences: owns started frames, keeps the waiting ones in queues and resumes the due
/// ones. One per engine; sequences only ever run on the main loop.
class Scheduler {
 public:
  /// Who a sequence belongs to, so that deactivation, removal or a scene change can end it.
  struct Owner {
    uint32_t objectIndex = 0;      // slot of the owning object, 0 for scene-owned
    uint32_t componentSerial = 0;  // the starting component, 0 when none
    const void* scene = nullptr;   // the scene whose change ends the sequence
  };

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  /// Takes the sequence, runs it up to its first wait and returns its handle
  /// (already not running when it finished without waiting).
  SequenceHandle start(Sequence s, Owner owner);
  /// Ends the sequence now (its locals are destroyed). Safe from inside the sequence itself:
  /// then it ends when it next suspends.
  void stop(SequenceHandle h);
  bool running(SequenceHandle h) const;
  const Owner* owner(SequenceHandle h) const;

  /// Ends every sequence matching the predicate on its owner.
  void stopWhere(const std::function<bool(const Owner&)>& pred);
  void stopAll();

  /// Resumes sequences due at the given clocks: timed waits, conditions and next-frame waits.
  void resumeFrame(double scaledTime, double realTime);
  /// Resumes sequences waiting for a fixed step.
  void resumeFixedStep();

  size_t runningCount() const { return live_; }

  // Used by the awaiters.
  void atScaled(double due, std::coroutine_handle<> h, SequenceHandle t);
  void atReal(double due, std::coroutine_handle<> h, SequenceHandle t);
  void whenTrue(std::function<bool()> p, std::coroutine_handle<> h, SequenceHandle t);
  void atNextFrame(std::coroutine_handle<> h, SequenceHandle t);
  void atNextFixedStep(std::coroutine_handle<> h, SequenceHandle t);
  /// The frame loop sets the clocks at the start of each frame, so waits count from "now";
  /// next-frame waits made before this call are the ones this frame's pass resumes.
  void setClocks(double scaled, double real);
  double scaledNow() const { return scaledNow_; }
  double realNow() const { return realNow_; }
  void finished(SequenceHandle t);

 private:
  struct Slot {
    std::coroutine_handle<> root;
    uint32_t generation = 1;
    uint64_t order = 0;  // start order; due sequences resume in this order
    Owner owner;
    bool live = false;
    bool stopRequested = false;
  };
  struct Waiter {
    std::coroutine_handle<> h;
    SequenceHandle token;
    uint64_t order;
  };
  struct Timed {
    double due;
    uint64_t frame;  // frames begun when the wait was made: a wait never ends in the frame it began
    uint64_t seq;    // insertion order, breaks ties between equal due times
    Waiter w;
    bool operator>(const Timed& o) const {
      if (due != o.due) return due > o.due;
      return seq > o.seq;
    }
  };
  struct Conditional {
    std::function<bool()> predicate;
    Waiter w;
  };
  using TimerQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<>>;

  Waiter waiter(std::coroutine_handle<> h, SequenceHandle t) const;
  bool current(const Waiter& w) const;
  void resumeInOrder(std::vector<Waiter>& due);
  void destroySlot(uint32_t index);
  void popDue(TimerQueue& q, double now, std::vector<Waiter>& out);
  bool executing(uint32_t slot) const;

  std::vector<Slot> slots_{1};  // slot 0 is never used, so a zero handle is null
  std::vector<uint32_t> free_;
  TimerQueue scaled_, real_;
  std::vector<Conditional> conditions_, conditionsScratch_;
  std::vector<Waiter> nextFrame_, nextFixed_, fixedDue_;
  std::vector<Waiter> thisFrame_;  // next-frame waits made before the current frame began
  std::vector<Waiter> due_;  // this pass's due sequences; nothing else touches it while they resume
  uint64_t nextOrder_ = 1, nextSeq_ = 1;
  uint64_t framesBegun_ = 0;
  std::vector<Timed> notYet_;  // due timers made during the current frame, held for the next
  size_t live_ = 0;
  std::vector<uint32_t> runningStack_;  // slots executing now, innermost last
  double scaledNow_ = 0, realNow_ = 0;
};

}  // namespace bolt
