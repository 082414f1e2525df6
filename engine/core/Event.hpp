#pragma once
// Multicast events. Handlers may be added or removed while the event is being raised: a handler
// removed during dispatch is not called afterwards, one added during dispatch waits for the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a token for Remove. `owner` (optional) lets RemoveAll(owner) drop every handler it added.
  EventToken Add(Handler handler, const void* owner = nullptr) {
    EventToken token = ++nextToken_;
    slots_->push_back({token, owner, std::make_shared<Entry>(Entry{std::move(handler), true})});
    return token;
  }
  void Remove(EventToken token) {
    for (auto it = slots_->begin(); it != slots_->end(); ++it)
      if (it->token == token) {
        it->entry->alive = false;
        slots_->erase(it);
        return;
      }
  }
  void RemoveAll(const void* owner) {
    std::erase_if(*slots_, [&](Slot& s) {
      if (s.owner != owner) return false;
      s.entry->alive = false;
      return true;
    });
  }
  void Clear() {
    for (auto& s : *slots_) s.entry->alive = false;
    slots_->clear();
  }
  bool Empty() const { return slots_->empty(); }
  size_t Count() const { return slots_->size(); }

  void Invoke(Args... args) const {
    // Dispatch over a copy: a handler removed meanwhile is marked dead and skipped, and its
    // callable stays alive until the copy goes, so a handler may remove itself.
    auto snapshot = *slots_;
    for (auto& s : snapshot)
      if (s.entry->alive) s.entry->fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    Handler fn;
    bool alive;
  };
  struct Slot {
    EventToken token;
    const void* owner;
    std::shared_ptr<Entry> entry;
  };
  std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
  EventToken nextToken_ = 0;
};

}  // namespace engine
