/*
 * Checks that a trigger runs just the entries of the event's kind, in order, and that its entry
 * list may change during a run. The tests call the trigger directly, with no tap sent through the
 * scene.
 */
#include "engine/ui/event_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/engine_fixture.h"

namespace {

using engine::BaseEventData;
using engine::EventTrigger;
using engine::EventTriggerType;

class EventTriggerTest : public testsupport::EngineTest {};

// Returns the entry it shares with the trigger, so the caller can attach a callback after the
// entry is in the list.
std::shared_ptr<EventTrigger::Entry> AddEntry(EventTrigger* t, EventTriggerType type) {
  auto e = std::make_shared<EventTrigger::Entry>();
  e->eventID = type;
  t->triggers().push_back(e);
  return e;
}

TEST_F(EventTriggerTest, ATapRunsEveryClickEntryInOrderAndNothingElse) {
  auto* trigger = engine::GameObject::Create("Button")->AddComponent<EventTrigger>();
  std::vector<std::string> calls;
  AddEntry(trigger, EventTriggerType::PointerClick)->callback.Add([&](const BaseEventData& d) {
    calls.push_back("click1@" + std::to_string(static_cast<int>(d.pointer.position.x)));
  });
  AddEntry(trigger, EventTriggerType::PointerDown)->callback.Add([&](const BaseEventData&) { calls.push_back("down"); });
  AddEntry(trigger, EventTriggerType::PointerClick)->callback.Add([&](const BaseEventData& d) {
    calls.push_back(d.eventType == EventTriggerType::PointerClick ? "click2" : "?");
  });

  engine::PointerEventData tap;
  // The x of 12 comes back in "click1@12", which shows that the pointer data reaches the callback.
  tap.position = {12, 34};
  trigger->OnPointerClick(tap);
  EXPECT_EQ(calls, (std::vector<std::string>{"click1@12", "click2"}));
}

TEST_F(EventTriggerTest, ACallbackMayDropEntriesWhileTheEventRuns) {
  auto* trigger = engine::GameObject::Create("Button")->AddComponent<EventTrigger>();
  int second = 0;
  // Clearing the list drops its reference to the very entry whose callback is running; the
  // snapshot held by Execute keeps that entry alive until the event is done.
  AddEntry(trigger, EventTriggerType::Submit)->callback.Add([&](const BaseEventData&) { trigger->triggers().clear(); });
  AddEntry(trigger, EventTriggerType::Submit)->callback.Add([&](const BaseEventData&) { ++second; });
  trigger->Execute({EventTriggerType::Submit, {}});
  EXPECT_EQ(second, 1);  // this event had already chosen its entries
  trigger->Execute({EventTriggerType::Submit, {}});
  EXPECT_EQ(second, 1);
}

}  // namespace
