/*
 * Keeps a shared list of the open windows, dropping entries whose component is gone before it is
 * changed or tested for emptiness.
 */
#include "game/core/UI/OpenWindows.hpp"

#include <algorithm>

namespace game {

void OpenWindows::DropRemoved() {
  std::erase_if(open_, [](const engine::Ref<engine::Component>& w) { return !w; });
}

void OpenWindows::SetOpen(engine::Component& window, bool open) {
  DropRemoved();
  auto it = std::ranges::find_if(open_, [&](const engine::Ref<engine::Component>& w) { return w.Get() == &window; });
  // Repeated reports change nothing: a window opened twice has one entry, so one close removes it.
  if (open && it == open_.end())
    open_.emplace_back(&window);
  else if (!open && it != open_.end())
    open_.erase(it);
}

bool OpenWindows::IsOpen(const engine::Component& window) {
  return std::ranges::any_of(open_, [&](const engine::Ref<engine::Component>& w) { return w.Get() == &window; });
}

bool OpenWindows::AnyOpen() {
  DropRemoved();
  return !open_.empty();
}

}  // namespace game
