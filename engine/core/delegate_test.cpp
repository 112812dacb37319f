/*
 * Pins down the event's contract: call order, which registration a removal takes, what a handler
 * may change during a raise, and what happens on an exception. Handlers write lines into a list,
 * so one comparison checks both who was called and in what order. The subscription test also
 * covers the case where the event is destroyed first.
 */
#include "engine/core/delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;
using Lines = std::vector<std::string>;

namespace {

struct Listener {
  Lines* out;
  std::string tag;
  void OnValue(int v) { out->push_back(tag + std::to_string(v)); }
};

// A plain function cannot capture a local list, so its lines go to this global, which the test
// clears before use.
Lines g_free;
void FreeHandler(int v) { g_free.push_back("free" + std::to_string(v)); }

TEST(Delegate, AddTwiceCallsTwiceAndRemoveTakesTheLast) {
  Lines out;
  Listener a{&out, "a"}, b{&out, "b"};
  Event<int> ev;
  ev.Add(&a, &Listener::OnValue);
  ev.Add(&b, &Listener::OnValue);
  ev.Add(&a, &Listener::OnValue);
  ev.Invoke(1);
  EXPECT_EQ(out, (Lines{"a1", "b1", "a1"}));
  out.clear();
  EXPECT_TRUE(ev.Remove(&a, &Listener::OnValue));
  ev.Invoke(2);
  // The later of a's two registrations went, so a still comes before b; taking the first would
  // have given b2, a2.
  EXPECT_EQ(out, (Lines{"a2", "b2"}));
  EXPECT_TRUE(ev.Remove(&a, &Listener::OnValue));
  EXPECT_FALSE(ev.Remove(&a, &Listener::OnValue)) << "nothing left to remove";
  out.clear();
  ev.Invoke(3);
  EXPECT_EQ(out, (Lines{"b3"}));
}

TEST(Delegate, IdentityIsObjectAndFunction) {
  Lines out;
  Listener a{&out, "a"}, b{&out, "b"};
  Event<int> ev;
  ev.Add(&a, &Listener::OnValue);
  EXPECT_FALSE(ev.Remove(&b, &Listener::OnValue)) << "same function, other object";
  g_free.clear();
  ev.Add(&FreeHandler);
  ev.Invoke(4);
  EXPECT_TRUE(ev.Remove(&FreeHandler));
  ev.Invoke(5);
  EXPECT_EQ(g_free, (Lines{"free4"}));
  auto key = ev.Add([&](int v) { out.push_back("lambda" + std::to_string(v)); });
  ev.Invoke(6);
  EXPECT_TRUE(ev.Remove(key));
  ev.Invoke(7);
  // The failed removal through b left a in place, so a receives all four values, while the lambda
  // was registered only for 6.
  EXPECT_EQ(out, (Lines{"a4", "a5", "a6", "lambda6", "a7"}));
}

TEST(Delegate, RaiseWorksOnASnapshot) {
  Lines out;
  Event<> ev;
  // Declared ahead of the first handler, which captures it by reference, and filled in before the
  // raise reads it.
  engine::HandlerKey second;
  ev.Add([&] {
    out.push_back("first");
    ev.Remove(second);                                 // still called in this raise
    ev.Add([&] { out.push_back("added"); });           // not called in this raise
  });
  second = ev.Add([&] { out.push_back("second"); });
  ev.Invoke();
  EXPECT_EQ(out, (Lines{"first", "second"}));
  out.clear();
  ev.Invoke();
  // The second raise calls the handler added by the first one and adds another, which would be
  // called only in a third.
  EXPECT_EQ(out, (Lines{"first", "added"}));
}

TEST(Delegate, SubscriptionsDisconnectWhenDropped) {
  int calls = 0;
  Event<> ev;
  {
    auto sub = ev.Subscribe([&] { ++calls; });
    ev.Invoke();
    EXPECT_EQ(ev.Count(), 1u);
  }
  ev.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ev.HasListeners());
  // A subscription may outlive its event.
  auto* dying = new Event<>();
  // Allocated by hand so that the event can be destroyed while its subscription lives on.
  auto late = dying->Subscribe([] {});
  EXPECT_TRUE(late.connected());
  delete dying;
  EXPECT_FALSE(late.connected()) << "the event it was made on is gone";
  // The disconnect finds its weak reference expired and returns without touching the deleted
  // event.
  late.Disconnect();
  engine::Subscription plain([] {});
  EXPECT_TRUE(plain.connected()) << "a subscription to no event stays connected until it disconnects";
}

TEST(Delegate, AHandlerErrorStopsTheRaiseAndReachesTheCaller) {
  Lines out;
  Event<> ev;
  ev.Add([&] { out.push_back("before"); });
  ev.Add([] { throw std::runtime_error("handler failed"); });
  ev.Add([&] { out.push_back("after"); });
  EXPECT_THROW(ev.Invoke(), std::runtime_error);
  EXPECT_EQ(out, (Lines{"before"}));
}

}  // namespace
