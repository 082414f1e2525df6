#pragma once
// Timed routines: C++20 coroutines that run on the main thread and resume between frames.
//
//   engine::Routine Blink() {
//     RestoreGuard guard{...};                 // runs also when the routine is stopped early
//     co_await engine::WaitSeconds{0.5f};      // scaled time
//     co_await engine::NextFrame{};
//     co_await engine::WaitUntil{[&] { return ready; }};
//     co_await OtherRoutine();                 // runs a child routine to its end
//   }
//   auto handle = StartRoutine(Blink());       // on a component; runs at once up to the first wait
//
// Stopping a routine destroys its frames, so destructors of its locals run: that is the cleanup.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class RoutineScheduler;
struct RoutineTask;

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle GetHandle() const { return handle_; }

  // Awaiting a routine inside another runs it as a child until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  Handle handle_ = nullptr;
};

// What a suspended routine waits for.
enum class WaitKind { NextFrame, ScaledTime, RealTime, Condition, OtherRoutine };

// A started routine as its owner sees it. Stays valid (and reads as not running) after the routine ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineTask> task) : task_(std::move(task)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  bool operator==(const RoutineHandle& o) const { return task_.lock() == o.task_.lock(); }
  std::shared_ptr<RoutineTask> Task() const { return task_.lock(); }

 private:
  std::weak_ptr<RoutineTask> task_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds of scaled game time.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds of real time (not affected by the time scale).
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Awaiters that hold something with a destructor declare a constructor: g++ 12 destroys an
// aggregate temporary in a co_await expression twice.

// Checked once per frame after the frame steps; resumes when the condition holds.
struct WaitUntil {
  template <class F>
  explicit WaitUntil(F fn) : condition(std::move(fn)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  template <class F>
  explicit WaitWhile(F fn) : condition(std::move(fn)) {}
  std::function<bool()> condition;
  bool await_ready() const { return !condition || !condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits for a routine started elsewhere to finish (or be stopped).
struct WaitRoutine {
  explicit WaitRoutine(RoutineHandle h) : other(std::move(h)) {}
  RoutineHandle other;
  bool await_ready() const { return !other.IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
