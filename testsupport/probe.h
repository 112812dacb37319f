#pragma once
// A behaviour that writes each life-cycle callback it receives into a shared journal as
// "Callback:ObjectName", so tests can assert the whole sequence.

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/physics/collider.h"

namespace testsupport {

class Journal {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& entries() const { return entries_; }
  // Entries recorded since the last Take, and the journal emptied.
  std::vector<std::string> Take() {
    auto out = std::move(entries_);
    entries_.clear();
    return out;
  }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

class Probe : public engine::MonoBehaviour {
 public:
  Journal* journal = nullptr;
  bool recordFrames = true;  // Update, FixedUpdate and LateUpdate lines
  int order = 0;

  int ExecutionOrder() const override { return order; }

 protected:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override {
    if (recordFrames) Log("FixedUpdate");
  }
  void Update() override {
    if (recordFrames) Log("Update");
  }
  void LateUpdate() override {
    if (recordFrames) Log("LateUpdate");
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Log(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Log("Quit"); }
  // Contacts name the other side: "TriggerEnter(Gate):Car".
  void OnTriggerEnter(engine::Collider* other) override { LogWith("TriggerEnter", other); }
  void OnTriggerStay(engine::Collider* other) override { LogWith("TriggerStay", other); }
  void OnTriggerExit(engine::Collider* other) override { LogWith("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& c) override { LogWith("CollisionEnter", c.collider); }
  void OnCollisionStay(const engine::Collision& c) override { LogWith("CollisionStay", c.collider); }
  void OnCollisionExit(const engine::Collision& c) override { LogWith("CollisionExit", c.collider); }

  void Log(const char* what) {
    if (journal) journal->Add(std::string(what) + ":" + name());
  }
  void LogWith(const char* what, const engine::Collider* other) {
    if (journal) journal->Add(std::string(what) + "(" + (other ? other->name() : "null") + "):" + name());
  }
};

}  // namespace testsupport
