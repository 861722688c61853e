/*
 * Coroutine frames suspend by queueing themselves with the scheduler, which later resumes those
 * that are due. An awaiter files the handle of the innermost frame under the token of its
 * top-level sequence, so one slot covers a whole chain of nested children. In each frame setClocks
 * has to come before resumeFrame: it picks the next-frame waits this pass resumes and advances the
 * count that timers are checked against. Queue entries of an ended sequence stay where they are
 * and are dropped when their token no longer matches.
 */
#include "platform/core/sequence.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace bolt {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    // This object owns the frame it holds, so overwriting the handle without destroying it would
    // leak the frame.
    if (h_) h_.destroy();
    h_ = std::exchange(o.h_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (h_) h_.destroy();
}

// The child takes over the parent's token, so a wait at any depth is filed under the top-level
// slot, and stopping that slot stops the whole chain.
std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  promise_type& child = h_.promise();
  child.scheduler = parent.promise().scheduler;
  child.token = parent.promise().token;
  child.continuation = parent;
  return h_;  // run the child now; it hands control back to the parent when it ends
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A child's frame is not destroyed here: the Sequence object being awaited still owns it.
  if (p.continuation) return p.continuation;
  if (p.scheduler) p.scheduler->finished(p.token);  // destroys this frame
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  // Game code reports errors by logging, never by throwing; a throw ends the sequence.
  try {
    // Rethrowing is how the type of the exception in flight is found. Afterwards the coroutine
    // goes on to its final suspend, so a failed child still resumes its parent.
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sequence ended by an exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "sequence ended by an exception\n");
  }
}

void WaitScaled::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  // The wait becomes an absolute time: three seconds asked for at 10.0 are due at 13.0.
  p.scheduler->atScaled(p.scheduler->scaledNow() + static_cast<double>(seconds), h, p.token);
}
void WaitReal::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.scheduler->atReal(p.scheduler->realNow() + static_cast<double>(seconds), h, p.token);
}
void WaitUntil::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  p.scheduler->whenTrue(std::move(predicate), h, p.token);
}
void NextFrame::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.scheduler->atNextFrame(h, p.token);
}
void NextFixedStep::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.scheduler->atNextFixedStep(h, p.token);
}

Scheduler::~Scheduler() { stopAll(); }

SequenceHandle Scheduler::start(Sequence s, Owner owner) {
  if (!s.valid()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  Sequence::Handle h = s.release();
  const SequenceHandle token{index, slot.generation};
  h.promise().scheduler = this;
  h.promise().token = token;
  slot.root = h;
  slot.order = nextOrder_++;
  slot.owner = owner;
  slot.live = true;
  slot.stopRequested = false;
  ++live_;

  // From here game code runs and may call start() again, which can grow slots_ and leave `slot`
  // dangling. The list is a local one because this call may itself come from a sequence resumed
  // out of due_.
  std::vector<Waiter> first{Waiter{h, token, slot.order}};
  resumeInOrder(first);
  return token;
}

bool Scheduler::running(SequenceHandle h) const {
  // When a slot ends at generation 1 it is reused at generation 2, so old handles to it stop
  // matching.
  return h.slot != 0 && h.slot < slots_.size() && slots_[h.slot].live && slots_[h.slot].generation == h.generation;
}

const Scheduler::Owner* Scheduler::owner(SequenceHandle h) const {
  // The pointer leads into slots_, so it must not be kept across a start().
  return running(h) ? &slots_[h.slot].owner : nullptr;
}

void Scheduler::stop(SequenceHandle h) {
  if (!running(h)) return;
  // A sequence also counts as executing while another one it started runs inside it. resumeInOrder
  // acts on the flag once the resume returns.
  if (executing(h.slot)) {
    slots_[h.slot].stopRequested = true;  // cannot destroy a frame that is executing
    return;
  }
  destroySlot(h.slot);
}

void Scheduler::stopWhere(const std::function<bool(const Owner&)>& pred) {
  for (uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].live && pred(slots_[i].owner)) stop({i, slots_[i].generation});
}

void Scheduler::stopAll() {
  stopWhere([](const Owner&) { return true; });
}

void Scheduler::finished(SequenceHandle t) {
  // The frame is at its final suspend point, so it may be destroyed although its slot is still on
  // runningStack_.
  if (running(t)) destroySlot(t.slot);
}

void Scheduler::destroySlot(uint32_t index) {
  Slot& slot = slots_[index];
  // The slot is cleared and freed before the frame goes, since destroying it runs the destructors
  // of its locals; if these ask about the sequence, it already reads as ended.
  std::coroutine_handle<> root = slot.root;
  slot.root = {};
  slot.live = false;
  slot.stopRequested = false;
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(index);
  --live_;
  root.destroy();
}

Scheduler::Waiter Scheduler::waiter(std::coroutine_handle<> h, SequenceHandle t) const {
  return Waiter{h, t, running(t) ? slots_[t.slot].order : 0};
}

bool Scheduler::current(const Waiter& w) const { return running(w.token) && !slots_[w.token.slot].stopRequested; }

void Scheduler::atScaled(double due, std::coroutine_handle<> h, SequenceHandle t) {
  scaled_.push(Timed{due, framesBegun_, nextSeq_++, waiter(h, t)});
}
void Scheduler::atReal(double due, std::coroutine_handle<> h, SequenceHandle t) {
  real_.push(Timed{due, framesBegun_, nextSeq_++, waiter(h, t)});
}
void Scheduler::whenTrue(std::function<bool()> p, std::coroutine_handle<> h, SequenceHandle t) {
  conditions_.push_back(Conditional{std::move(p), waiter(h, t)});
}
void Scheduler::atNextFrame(std::coroutine_handle<> h, SequenceHandle t) { nextFrame_.push_back(waiter(h, t)); }
void Scheduler::atNextFixedStep(std::coroutine_handle<> h, SequenceHandle t) { nextFixed_.push_back(waiter(h, t)); }

void Scheduler::setClocks(double scaled, double real) {
  scaledNow_ = scaled;
  realNow_ = real;
  ++framesBegun_;
  // A next-frame wait made during this frame (its update pass, say) belongs to the next one.
  thisFrame_.insert(thisFrame_.end(), nextFrame_.begin(), nextFrame_.end());
  nextFrame_.clear();
}

bool Scheduler::executing(uint32_t slot) const {
  return std::find(runningStack_.begin(), runningStack_.end(), slot) != runningStack_.end();
}

void Scheduler::popDue(TimerQueue& q, double now, std::vector<Waiter>& out) {
  // A wait made during this frame (wait(0) in an update, say) ends at the earliest next frame,
  // as a next-frame wait does.
  while (!q.empty() && q.top().due <= now) {
    const Timed& top = q.top();
    // A wait(0) made in frame 7 carries 7 and is held back while framesBegun_ is 7; in frame 8 it
    // is resumed. Pushing it straight back would make it the top again and loop forever.
    if (top.frame >= framesBegun_) notYet_.push_back(top);
    else if (current(top.w)) out.push_back(top.w);
    q.pop();
  }
  for (Timed& t : notYet_) q.push(std::move(t));
  notYet_.clear();
}

void Scheduler::resumeFrame(double scaledTime, double realTime) {
  scaledNow_ = scaledTime;
  realNow_ = realTime;
  due_.clear();
  for (const Waiter& w : thisFrame_)
    if (current(w)) due_.push_back(w);
  thisFrame_.clear();
  popDue(scaled_, scaledTime, due_);
  popDue(real_, realTime, due_);
  if (!conditions_.empty()) {
    // Swapping two buffers keeps their capacity, so a steady frame allocates nothing.
    conditionsScratch_.swap(conditions_);
    for (Conditional& c : conditionsScratch_) {
      if (!current(c.w)) continue;
      // A true condition only marks its sequence as due; resuming waits until timers and
      // conditions are all gathered, so that start order holds across them.
      if (c.predicate()) due_.push_back(c.w);
      else conditions_.push_back(std::move(c));
    }
    conditionsScratch_.clear();
  }
  resumeInOrder(due_);
  due_.clear();
}

void Scheduler::resumeFixedStep() {
  // A sequence that waits for a fixed step again lands in the emptied nextFixed_, and so resumes
  // at the next step, not in this pass.
  fixedDue_.swap(nextFixed_);
  resumeInOrder(fixedDue_);
  fixedDue_.clear();
}

void Scheduler::resumeInOrder(std::vector<Waiter>& due) {
  // One sequence waits for one thing at a time, so start orders are distinct and a plain
  // sort (which, unlike a stable one, allocates nothing) gives the one reproducible order.
  if (due.size() > 1)
    std::sort(due.begin(), due.end(), [](const Waiter& a, const Waiter& b) { return a.order < b.order; });
  for (const Waiter& w : due) {
    if (!current(w)) continue;  // stopped by something that resumed earlier this pass
    runningStack_.push_back(w.token.slot);
    w.h.resume();
    runningStack_.pop_back();
    // The token no longer matches if the sequence ended by itself; otherwise it is suspended now
    // and a stop requested while it ran can be carried out.
    if (running(w.token) && slots_[w.token.slot].stopRequested) destroySlot(w.token.slot);
  }
}

}  // namespace bolt
