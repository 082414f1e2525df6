#pragma once
// The listeners of a widget event (a button's click, a slider's value change). Listeners are added
// at run time; copying a widget (UiClone) gives the copy an empty list, so a copy never calls the
// original's handlers by accident.
#include <functional>

#include "engine/core/Event.hpp"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  EventToken AddListener(std::function<void(Args...)> listener) { return event_.Add(std::move(listener)); }
  void RemoveListener(EventToken token) { event_.Remove(token); }
  void RemoveAllListeners() { event_.Clear(); }
  size_t ListenerCount() const { return event_.Count(); }
  void Invoke(Args... args) const { event_.Invoke(args...); }

 private:
  Event<Args...> event_;
};

}  // namespace engine
