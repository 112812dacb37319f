#pragma once
// Test fixture for the physics world: steps whole physics steps through the frame loop and gathers
// the contact lines that recording probes write.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "testsupport/engine_fixture.h"
#include "testsupport/probe.h"

namespace engine {

class PhysicsFixture : public testsupport::EngineTest {
 protected:
  using Entries = std::vector<std::string>;

  // Runs frames until n more physics steps (0.02 s each) have passed; 60 frames a second give a step
  // in most frames.
  void Steps(int n) {
    const float target = Time::fixedTime() + (static_cast<float>(n) - 0.5f) * Time::fixedDeltaTime();
    while (Time::fixedTime() < target) Step();
  }
  // A probe on the object that records its contacts, not its frames.
  testsupport::Probe* Listen(GameObject* go) {
    auto* probe = go->AddComponent<testsupport::Probe>();
    probe->journal = &journal;
    probe->recordFrames = false;
    return probe;
  }
  // The contact lines recorded since the last call; life-cycle lines are left out.
  Entries Contacts() {
    Entries out;
    for (std::string& e : journal.Take())
      if (e.starts_with("Trigger") || e.starts_with("Collision")) out.push_back(std::move(e));
    return out;
  }

  testsupport::Journal journal;
};

}  // namespace engine
