/*
 * Connects coroutine suspension to a RoutineTask, which records the innermost suspended coroutine
 * and what it waits for. Awaiting a nested routine makes it current on the same task, and
 * finishing it hands control back to its parent. The wait types only write down their condition;
 * nothing here resumes a coroutine when a wait is over.
 */
#include "engine/core/Routine.hpp"

#include "engine/core/World.hpp"

namespace engine {

namespace {
void Suspend(Routine::Handle h, WaitKind kind) {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  task->current = h;
  task->wait = kind;
  task->suspendedFrame = task->world ? task->world->time().frameCount : 0;
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // Resumes the awaiting parent directly by returning its handle. An outermost routine has none,
  // so the no-op handle returns control to whoever resumed it.
  auto parent = h.promise().continuation;
  if (parent) {
    if (RoutineTask* task = h.promise().task) task->current = parent;
    return parent;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  // The child must have its task before it starts, or waits inside it would find none and record
  // nothing.
  handle_.promise().task = parent.promise().task;
  handle_.promise().continuation = parent;
  if (RoutineTask* task = parent.promise().task) task->current = handle_;
  return handle_;
}

bool RoutineHandle::IsRunning() const {
  auto t = task_.lock();
  return t && !t->finished;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, WaitKind::NextFrame); }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  Suspend(h, WaitKind::ScaledTime);
  // Stores an absolute deadline: waiting 2.5 seconds at time 10 sets 12.5.
  if (RoutineTask* t = h.promise().task; t && t->world) t->until = t->world->time().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  Suspend(h, WaitKind::RealTime);
  if (RoutineTask* t = h.promise().task; t && t->world) t->until = t->world->time().unscaledTime + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Condition);
  if (RoutineTask* t = h.promise().task) {
    t->condition = condition;
    // Written on each wait because WaitUntil and WaitWhile share these fields, and a task may use
    // both in turn.
    t->conditionNegated = false;
  }
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Condition);
  if (RoutineTask* t = h.promise().task) {
    t->condition = condition;
    t->conditionNegated = true;
  }
}

void WaitRoutine::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::OtherRoutine);
  if (RoutineTask* t = h.promise().task) t->other = other;
}

}  // namespace engine
