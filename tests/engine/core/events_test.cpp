/*
 * Checks how an event treats handlers that are added or removed while it is being raised, and that
 * handlers sharing an owner can be removed together.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.hpp"

using engine::Event;

TEST(EventTest, AddAndRemoveDuringDispatch) {
  Event<int> evt;
  std::vector<std::string> calls;
  // Both tokens are declared before the handler that captures them by reference, since they get
  // their values only when Add returns.
  engine::EventToken second = 0;
  engine::EventToken self = 0;
  self = evt.Add([&](int v) {
    calls.push_back("first" + std::to_string(v));
    evt.Remove(self);    // removes itself while running
    evt.Remove(second);  // a later handler removed during dispatch is not called
    evt.Add([&](int) { calls.push_back("late"); });  // waits for the next raise
  });
  second = evt.Add([&](int) { calls.push_back("second"); });
  evt(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
  evt(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "late"}));
}

TEST(EventTest, RemoveAllByOwner) {
  Event<> evt;
  int a = 0, b = 0;
  int ownerA, ownerB;
  evt.Add([&] { ++a; }, &ownerA);
  evt.Add([&] { ++a; }, &ownerA);
  evt.Add([&] { ++b; }, &ownerB);
  evt.RemoveAll(&ownerA);
  evt();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(evt.Count(), 1u);
}
