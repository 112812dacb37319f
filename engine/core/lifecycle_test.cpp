/*
 * Steps a simulated engine frame by frame and checks which callbacks behaviours receive, and in
 * what order. Probes write one line per callback into a journal; a test builds objects, clears or
 * takes the lines of the setup, steps, and compares the whole list, so an extra or misplaced
 * callback fails as surely as a missing one. Expected lists depend on how many frames have run,
 * because the 0.02 s fixed step does not fall due in the first 60 Hz frame. Further tests cover
 * scenes, templates, lookups and world rotation, and small behaviours with chosen overrides show
 * which phases a type takes part in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "testsupport/engine_fixture.h"
#include "testsupport/probe.h"

using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::SceneManager;
using engine::WeakRef;
using testsupport::Journal;
using testsupport::Probe;
using Lines = std::vector<std::string>;

namespace {

// Owns the journal and passes it to new probes through a static pointer, since AddComponent takes
// no constructor arguments here.
class LifecycleTest : public testsupport::EngineTest {
 protected:
  // With frames set to false the probe leaves out its fixed, normal and late update lines, so a
  // list holds only lifecycle events.
  Probe* Make(const std::string& name, engine::Transform* parent = nullptr, bool frames = true) {
    GameObject* go = GameObject::Create(name, parent);
    return Attach(go, frames);
  }
  Probe* Attach(GameObject* go, bool frames = true) {
    // The journal is handed over through a template-free path: the probe logs from Awake on.
    pendingJournal_ = &journal;
    // On an active object Awake and OnEnable run inside this call, so the pointer must be set
    // before it. The recordFrames flag can wait until afterwards, because no frame runs in
    // between.
    auto* p = go->AddComponent<JournalProbe>();
    p->recordFrames = frames;
    return p;
  }
  // A probe that knows its journal before Awake runs.
  class JournalProbe : public Probe {
   public:
    JournalProbe() { journal = pendingJournal_; }
  };
  // Read by the JournalProbe constructor. It keeps its last value, so code that adds such a probe
  // without going through Attach must point it at the current test's journal first.
  static inline Journal* pendingJournal_ = nullptr;
  Journal journal;
};

TEST_F(LifecycleTest, CallbacksRunInOrderAcrossObjects) {
  Make("Car");
  Make("Road");
  // Each object finishes waking inside its own Make call, so Car's three lines all come before
  // Road's. No frame has run yet.
  EXPECT_EQ(journal.Take(), (Lines{"Awake:Car", "OnEnable:Car", "Pause(false):Car", "Awake:Road", "OnEnable:Road",
                                   "Pause(false):Road"}));
  Step();
  // Phases run across objects: both Starts, then both Updates, then both LateUpdates. One frame is
  // 0.0167 s, less than a fixed step, so there is no FixedUpdate line.
  EXPECT_EQ(journal.Take(), (Lines{"Start:Car", "Start:Road", "Update:Car", "Update:Road", "LateUpdate:Car",
                                   "LateUpdate:Road"}));
  // At 60 frames a second the 0.02 s fixed step first falls due in the second frame.
  Step();
  // Two frames make 0.0333 s, which holds one step of 0.02 s and leaves 0.0133 s over. The fixed
  // step runs ahead of Update, and Start does not return.
  EXPECT_EQ(journal.Take(), (Lines{"FixedUpdate:Car", "FixedUpdate:Road", "Update:Car", "Update:Road",
                                   "LateUpdate:Car", "LateUpdate:Road"}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsEarlierValuesFirst) {
  struct Early : JournalProbe {
    // Lower than the order value of the plain probe, so Early should overtake Late although it is
    // created second.
    int ExecutionOrder() const override { return -1000; }
  };
  Make("Late");
  // Attach can add only a JournalProbe, so this test hands over the journal itself.
  pendingJournal_ = &journal;
  GameObject::Create("Early")->AddComponent<Early>();
  journal.Clear();
  Step();
  EXPECT_EQ(journal.Take(), (Lines{"Start:Late", "Start:Early", "Update:Early", "Update:Late", "LateUpdate:Early",
                                   "LateUpdate:Late"}))
      << "Start keeps the order in which behaviours were enabled; every frame phase follows the order value";
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrame) {
  Probe* car = Make("Car");
  Make("Road");
  Step();
  journal.Clear();
  // The weak reference can be asked about the object after it is gone; the raw car pointer must
  // not be used past the next step.
  WeakRef<GameObject> ref(car->gameObject());
  Object::Destroy(car->gameObject());
  // Destroy only marks the object: it is still alive, but already reports that it is pending.
  EXPECT_TRUE(ref.alive());
  EXPECT_TRUE(ref->destroyPending());
  Step();
  EXPECT_FALSE(ref.alive());
  // The marked object still takes part in every phase of this frame. Its OnDisable and OnDestroy
  // follow the last LateUpdate.
  EXPECT_EQ(journal.Take(), (Lines{"FixedUpdate:Car", "FixedUpdate:Road", "Update:Car", "Update:Road",
                                   "LateUpdate:Car", "LateUpdate:Road", "OnDisable:Car", "OnDestroy:Car"}));
  Step();
  EXPECT_EQ(journal.Take(), (Lines{"FixedUpdate:Road", "Update:Road", "LateUpdate:Road"}));
}

TEST_F(LifecycleTest, DestroyImmediateAndChildrenGoTogether) {
  Probe* parent = Make("Parent", nullptr, false);
  Make("Child", parent->transform(), false);
  journal.Clear();
  // Taken before the destruction, while the child can still be reached through its parent.
  WeakRef<Probe> child(parent->transform()->GetChild(0)->GetComponent<Probe>());
  Object::DestroyImmediate(parent->gameObject());
  EXPECT_FALSE(child.alive());
  // No step is needed here. The whole tree is disabled first and only then destroyed, the parent
  // ahead of the child in both passes.
  EXPECT_EQ(journal.Take(), (Lines{"OnDisable:Parent", "OnDisable:Child", "OnDestroy:Parent", "OnDestroy:Child"}));
}

TEST_F(LifecycleTest, ABehaviourDestroyingItselfWhileItsObjectGoesLeavesTheOthersTheirCallbacks) {
  struct SelfDestroying : engine::MonoBehaviour {
    // Removes a component from the object while that object is itself being torn down, so the
    // engine's walk over the components has to survive the change.
    void OnDestroy() override { Object::DestroyImmediate(this); }
  };
  GameObject* car = GameObject::Create("Car");
  // Added before the probe on purpose: if the self-removal made the walk skip an entry, the probe
  // behind it would lose its OnDestroy line.
  car->AddComponent<SelfDestroying>();
  Attach(car, false);
  journal.Clear();
  Object::DestroyImmediate(car);
  EXPECT_EQ(journal.Take(), (Lines{"OnDisable:Car", "OnDestroy:Car"})) << "the probe after it still hears its end";
}

TEST_F(LifecycleTest, ActivationWakesLateAndDisablesWithoutDestroying) {
  GameObject* go = GameObject::Create("Panel");
  // Must come before Attach, or the probe would wake inside AddComponent.
  go->SetActive(false);
  Attach(go, false);
  EXPECT_TRUE(journal.Take().empty()) << "an inactive object does not wake its behaviours";
  go->SetActive(true);
  EXPECT_EQ(journal.Take(), (Lines{"Awake:Panel", "OnEnable:Panel", "Pause(false):Panel"}));
  Step();
  EXPECT_EQ(journal.Take(), (Lines{"Start:Panel"}));
  go->SetActive(false);
  go->SetActive(true);
  // A second activation brings OnEnable alone; Awake and Pause(false) belong to the first waking.
  EXPECT_EQ(journal.Take(), (Lines{"OnDisable:Panel", "OnEnable:Panel"}));
  Step();
  EXPECT_TRUE(journal.Take().empty()) << "Start runs once";
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButDoesNotStart) {
  GameObject* go = GameObject::Create("Car");
  go->SetActive(false);
  Probe* p = Attach(go);
  // Switched off before the object is first activated, which separates Awake, tied to the object
  // being active, from OnEnable and Start, which also need the behaviour enabled.
  p->set_enabled(false);
  go->SetActive(true);
  Step();
  EXPECT_EQ(journal.Take(), (Lines{"Awake:Car"}));
  p->set_enabled(true);
  Step();
  // Start was held back until now and runs ahead of this frame's fixed step. The step is due
  // because this is the second frame, even though the behaviour missed the first.
  EXPECT_EQ(journal.Take(), (Lines{"OnEnable:Car", "Start:Car", "FixedUpdate:Car", "Update:Car", "LateUpdate:Car"}));
}

TEST_F(LifecycleTest, ScenesReplaceObjectsButKeepSurvivors) {
  // The scene builders run later, from inside the engine, so they capture a copy of this pointer.
  Journal* j = &journal;
  SceneManager::RegisterScene("Garage", [j] {
    pendingJournal_ = j;
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<JournalProbe>()->recordFrames = false;
    // Moves the keeper out of Garage into a scene of its own, named DontDestroyOnLoad, as the last
    // check shows.
    Object::DontDestroyOnLoad(keeper);
    GameObject::Create("Car")->AddComponent<JournalProbe>()->recordFrames = false;
  });
  SceneManager::RegisterScene("Drive", [j] {
    pendingJournal_ = j;
    GameObject::Create("Road")->AddComponent<JournalProbe>()->recordFrames = false;
  });
  Lines loaded;
  // Writes the load event into the same journal as the callbacks, so their relative order is
  // checked too.
  auto sub = SceneManager::sceneLoaded().Subscribe(
      [&](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.name()); j->Add("Loaded:" + s.name()); });
  Engine::Boot("Garage");
  // Boot loads the scene without a step, and the event is raised only after the objects of the
  // builder have woken.
  EXPECT_EQ(journal.Take(), (Lines{"Awake:Keeper", "OnEnable:Keeper", "Pause(false):Keeper", "Awake:Car", "OnEnable:Car",
                                   "Pause(false):Car", "Loaded:Garage"}));
  Step();
  journal.Clear();
  SceneManager::LoadScene("Drive");
  Step();
  // The old scene's objects go before the new ones wake, and Road starts within the same step.
  // Keeper adds no line: it is neither destroyed nor woken again.
  EXPECT_EQ(journal.Take(), (Lines{"OnDisable:Car", "OnDestroy:Car", "Awake:Road", "OnEnable:Road", "Pause(false):Road",
                                   "Loaded:Drive", "Start:Road"}));
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("Car"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Drive");
  EXPECT_EQ(GameObject::Find("Keeper")->scene().name(), "DontDestroyOnLoad");
}

TEST_F(LifecycleTest, UnknownSceneLogsAndKeepsCurrent) {
  SceneManager::RegisterScene("Garage", [] { GameObject::Create("Car"); });
  Engine::Boot("Garage");
  SceneManager::LoadScene("Nowhere");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Garage");
  // A failed load shows up only as a log line; the call does not throw and Garage stays active.
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));
}

TEST_F(LifecycleTest, AsyncLoadWaitsForActivation) {
  SceneManager::RegisterScene("A", [] {});
  SceneManager::RegisterScene("B", [] { GameObject::Create("InB"); });
  Engine::Boot("A");
  SceneManager::SetAsyncLoadFrames(3);
  auto op = SceneManager::LoadSceneAsync("B");
  op->set_allowSceneActivation(false);
  // Five steps are more than the three frames set for the load, so only the withheld activation
  // can still be holding it back.
  Step(5);
  // Progress stops at 0.9 while activation is withheld, and reaches 1 only once the scene has been
  // switched.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  op->set_allowSceneActivation(true);
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_NE(GameObject::Find("InB"), nullptr);
}

TEST_F(LifecycleTest, TemplateCopiesWakeWhenComplete) {
  // A sibling component added later in the build is visible to Awake of the first.
  struct NeedsSibling : engine::MonoBehaviour {
    bool sawSibling = false;
    // Looks once, at waking time, so the flag records whether the sibling existed at that moment.
    void Awake() override { sawSibling = GetComponent<Probe>() != nullptr; }
  };
  engine::Prefab::Register("Car", [](GameObject* root) {
    // Comes before the Probe deliberately. If the copy woke during the build, Awake would run here
    // and find no sibling.
    root->AddComponent<NeedsSibling>();
    root->AddComponent<Probe>();
    GameObject::Create("Wheel", root->transform());
  });
  GameObject* copy = engine::Instantiate(engine::Prefab::Find("Car"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Car(Clone)");
  EXPECT_TRUE(copy->GetComponent<NeedsSibling>()->sawSibling);
  EXPECT_NE(copy->transform()->Find("Wheel"), nullptr);
  // A copy can serve as the source of another copy, and the suffix is added to the name it already
  // has.
  GameObject* second = engine::Instantiate(copy);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name(), "Car(Clone)(Clone)");
  // An object that did not come from a template cannot be copied this way; the result is null.
  EXPECT_EQ(engine::Instantiate(GameObject::Create("Plain")), nullptr);

  engine::Prefab::Register("icons/b", [](GameObject*) {});
  engine::Prefab::Register("icons/a", [](GameObject*) {});
  engine::Prefab::Register("icons/deeper/c", [](GameObject*) {});
  std::vector<std::string> names;
  // Registered as b, then a, so the sorted result does not come from registration order. The
  // template in the deeper folder is left out.
  for (const auto* p : engine::Prefab::FindAll("icons")) names.push_back(p->name());
  EXPECT_EQ(names, (Lines{"icons/a", "icons/b"})) << "a folder's own templates, in name order";
}

TEST_F(LifecycleTest, PauseAndQuitReachBehaviours) {
  Make("Car", nullptr, false);
  Step();
  journal.Clear();
  Engine::SetPaused(true);
  int frame = engine::Time::frameCount();
  Step(3);
  // The three steps made while paused leave the frame counter where it was.
  EXPECT_EQ(engine::Time::frameCount(), frame) << "no frames run while paused";
  Engine::SetPaused(false);
  EXPECT_EQ(journal.Take(), (Lines{"Pause(true):Car", "Pause(false):Car"}));
  Engine::RequestQuit();
  Step();
  EXPECT_TRUE(Engine::hasQuit());
  // The request is carried out by the step: behaviours hear Quit first, then are disabled and
  // destroyed like any others.
  EXPECT_EQ(journal.Take(), (Lines{"Quit:Car", "OnDisable:Car", "OnDestroy:Car"}));
}

TEST_F(LifecycleTest, CallbackExceptionsAreLoggedAndTheFrameGoesOn) {
  struct Throws : engine::MonoBehaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Created before Good, so its exception comes first in the Update phase and Good's lines prove
  // that the phase went on.
  GameObject::Create("Bad")->AddComponent<Throws>();
  Make("Good", nullptr, true);
  journal.Clear();
  Step();
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(journal.Take(), (Lines{"Start:Good", "Update:Good", "LateUpdate:Good"}));
}

TEST_F(LifecycleTest, FindByNamePathTagAndType) {
  Probe* car = Make("Car", nullptr, false);
  GameObject* wheel = GameObject::Create("Wheel", car->transform());
  wheel->set_tag("Player");
  GameObject* hidden = GameObject::Create("Hidden", car->transform());
  hidden->SetActive(false);
  EXPECT_EQ(GameObject::Find("Car/Wheel"), wheel);
  // Find passes over inactive objects, while FindByPath returns them.
  EXPECT_EQ(GameObject::Find("Car/Hidden"), nullptr);
  EXPECT_EQ(GameObject::FindByPath("Car/Hidden"), hidden);
  EXPECT_EQ(GameObject::FindWithTag("Player"), wheel);
  EXPECT_EQ(wheel->path(), "Car/Wheel");
  EXPECT_EQ(engine::FindObjectOfType<Probe>(), car);
  // The search begins at the object itself, so its own component counts.
  EXPECT_EQ(car->GetComponentInChildren<Probe>(), car);
}

}  // namespace

namespace {

// A behaviour with a body for the fixed step only; its update and late update are the empty ones.
class FixedOnly : public engine::MonoBehaviour {
 public:
  // Set by the test after AddComponent. That is early enough, as the class uses it only in
  // FixedUpdate, but it must be set before the first step.
  Journal* journal = nullptr;

 protected:
  void FixedUpdate() override { journal->Add("FixedUpdate:" + name()); }
};

// Overrides that call the engine's empty bodies, straight or through a base with none of its own, and
// one inherited from a base: each runs in every frame, as a type with a body of its own does.
class CallsTheBase : public engine::MonoBehaviour {
 public:
  Journal* journal = nullptr;

 protected:
  void Update() override {
    MonoBehaviour::Update();
    journal->Add("Update:" + name());
  }
  void LateUpdate() override {
    MonoBehaviour::LateUpdate();
    journal->Add("LateUpdate:" + name());
  }
};
// Overrides no callback. It serves as the silent case in the test and as a base whose qualified
// calls resolve to the engine's empty bodies.
class NoBodies : public engine::MonoBehaviour {
 public:
  Journal* journal = nullptr;
};
class CallsThroughABaseWithout : public NoBodies {
 private:
  void FixedUpdate() override {
    NoBodies::FixedUpdate();
    journal->Add("FixedUpdate:" + name());
  }
  void Update() override {
    NoBodies::Update();
    journal->Add("Update:" + name());
  }
};
// Declares no override of its own, so the engine must also count bodies inherited from a base
// between this type and MonoBehaviour.
class InheritsItsBasesBodies : public CallsTheBase {};

// Two plain components to look up by type.
class Motor : public engine::MonoBehaviour {};
// Derived from Motor, so a lookup for Motor must find it, while a plain Motor must not answer a
// lookup for TurboMotor.
class TurboMotor : public Motor {};

TEST_F(LifecycleTest, LookupsByTypeFollowEveryChangeOfTheComponents) {
  GameObject* car = GameObject::Create("Car");
  // Asking before anything is added matters: a remembered "none" would make the next lookup fail.
  EXPECT_EQ(car->GetComponent<Motor>(), nullptr);
  auto* first = car->AddComponent<TurboMotor>();
  EXPECT_EQ(car->GetComponent<Motor>(), first) << "added after a lookup that found none";
  EXPECT_EQ(car->GetComponent<TurboMotor>(), first);
  auto* second = car->AddComponent<Motor>();
  EXPECT_EQ(car->GetComponent<Motor>(), first) << "the first match stays the answer";
  Object::Destroy(first);
  EXPECT_EQ(car->GetComponent<Motor>(), second) << "one going at the end of the frame is passed over at once";
  EXPECT_EQ(car->GetComponent<TurboMotor>(), nullptr);
  Step();
  EXPECT_EQ(car->GetComponent<Motor>(), second);
  Object::DestroyImmediate(second);
  EXPECT_EQ(car->GetComponent<Motor>(), nullptr);
  GameObject* wheel = GameObject::Create("Wheel", car->transform());
  auto* third = car->AddComponent<Motor>();
  // The component sits on the parent, so this answer depends on the hierarchy as well as on the
  // components, and must change when the wheel is detached.
  EXPECT_EQ(wheel->GetComponentInParent<Motor>(), third);
  wheel->transform()->SetParent(nullptr);
  EXPECT_EQ(wheel->GetComponentInParent<Motor>(), nullptr) << "taken from its parent";
}

TEST_F(LifecycleTest, WorldAnglesFollowEveryTurnHereOrAbove) {
  GameObject* car = GameObject::Create("Car");
  GameObject* wheel = GameObject::Create("Wheel", car->transform());
  wheel->transform()->set_localEulerAngles({0.f, 30.f, 0.f});
  EXPECT_NEAR(wheel->transform()->eulerAngles().y, 30.f, 1e-3f);
  // Turned after the wheel's world angle has been read, so a stale value would still give 30. The
  // right answer is 30 + 40 = 70.
  car->transform()->set_rotation(engine::Quaternion::Euler(0.f, 40.f, 0.f));
  EXPECT_NEAR(wheel->transform()->eulerAngles().y, 70.f, 1e-3f);
  wheel->transform()->set_localRotation(engine::Quaternion::identity());
  EXPECT_NEAR(wheel->transform()->eulerAngles().y, 40.f, 1e-3f);
  wheel->transform()->SetParent(nullptr);
  EXPECT_NEAR(wheel->transform()->eulerAngles().y, 40.f, 1e-3f) << "the world turn is kept";
  // The former parent turns back to zero; the detached wheel must stay at 40.
  car->transform()->set_rotation(engine::Quaternion::identity());
  EXPECT_NEAR(wheel->transform()->eulerAngles().y, 40.f, 1e-3f);
}

TEST_F(LifecycleTest, EachPhaseRunsTheBehavioursWithABodyForIt) {
  Make("Car");
  // Placed between Car and Road so that its position among the fixed-step lines can be seen.
  auto* fixed = GameObject::Create("Timer")->AddComponent<FixedOnly>();
  fixed->journal = &journal;
  Make("Road");
  journal.Take();
  Step();
  Step();
  EXPECT_EQ(journal.Take(), (Lines{"Start:Car", "Start:Road", "Update:Car", "Update:Road", "LateUpdate:Car",
                                   "LateUpdate:Road", "FixedUpdate:Car", "FixedUpdate:Timer", "FixedUpdate:Road",
                                   "Update:Car", "Update:Road", "LateUpdate:Car", "LateUpdate:Road"}));
  // Switched off and on again between frames, it keeps its place in the fixed step.
  fixed->set_enabled(false);
  Step();
  Step();
  fixed->set_enabled(true);
  journal.Take();
  // Frames five to ten bring the fixed steps from three to eight, so five rounds of three lines
  // are expected.
  for (int i = 0; i < 6; ++i) Step();
  Lines fixedLines;
  for (const std::string& line : journal.Take())
    if (line.starts_with("FixedUpdate")) fixedLines.push_back(line);
  ASSERT_FALSE(fixedLines.empty());
  // Also keeps the indexing by threes below within bounds.
  ASSERT_EQ(fixedLines.size() % 3, 0u);
  for (std::size_t i = 0; i < fixedLines.size(); i += 3)
    EXPECT_EQ((Lines{fixedLines[i], fixedLines[i + 1], fixedLines[i + 2]}),
              (Lines{"FixedUpdate:Car", "FixedUpdate:Timer", "FixedUpdate:Road"}));
}

TEST_F(LifecycleTest, AnOverrideThatCallsTheEmptyBodyOrIsInheritedRunsEveryFrame) {
  // A generic lambda, because the journal fields belong to two classes without a common base that
  // declares one.
  auto add = [&](auto* behaviour) { behaviour->journal = &journal; };
  add(GameObject::Create("Direct")->AddComponent<CallsTheBase>());
  add(GameObject::Create("Through")->AddComponent<CallsThroughABaseWithout>());
  add(GameObject::Create("Inherited")->AddComponent<InheritsItsBasesBodies>());
  // Must leave no entry at all: the whole map is compared, so a single line from it would fail the
  // test.
  add(GameObject::Create("None")->AddComponent<NoBodies>());
  Step(10);
  std::map<std::string, int> calls;
  for (const std::string& line : journal.Take()) ++calls[line];
  // Ten frames at 60 a second hold eight fixed steps of 0.02 s.
  EXPECT_EQ(calls, (std::map<std::string, int>{{"Update:Direct", 10},
                                               {"LateUpdate:Direct", 10},
                                               {"FixedUpdate:Through", 8},
                                               {"Update:Through", 10},
                                               {"Update:Inherited", 10},
                                               {"LateUpdate:Inherited", 10}}));
}

// A behaviour that changes others from its Update: the change holds from that moment of the frame.
class Switcher : public engine::MonoBehaviour {
 public:
  std::function<void()> change;

 protected:
  void Update() override {
    // Empties the field before calling, so the change happens once and later frames do nothing.
    if (change) std::exchange(change, nullptr)();
  }
};

TEST_F(LifecycleTest, ABehaviourChangedByAnotherDuringUpdateRunsFromThatMomentOn) {
  struct Case {
    const char* name;
    // The state the probe is put into one full frame before the change.
    bool behindStartsEnabled;
    std::function<void(Probe* behind)> change;
    Lines frame;  // the frame in which the switcher makes the change, after its Start
  };
  const Case cases[] = {
      {"one behind it switched on", false, [](Probe* behind) { behind->set_enabled(true); },
       {"OnEnable:Behind", "Update:Behind", "LateUpdate:Behind"}},
      {"one behind it switched off", true, [](Probe* behind) { behind->set_enabled(false); }, {"OnDisable:Behind"}},
      {"one behind it switched off and on again", true,
       [](Probe* behind) {
         behind->set_enabled(false);
         behind->set_enabled(true);
       },
       {"OnDisable:Behind", "OnEnable:Behind", "Update:Behind", "LateUpdate:Behind"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created first, so its Update runs before that of the probe behind it and the change can
    // still affect the probe's Update in the same frame.
    auto* switcher = GameObject::Create("Switcher")->AddComponent<Switcher>();
    Probe* behind = Make("Behind");
    Step();  // both started
    // Done only after the first step, so Start is already over and cannot appear in the measured
    // frame.
    behind->set_enabled(c.behindStartsEnabled);
    Step();
    journal.Take();
    // Captures by reference, which holds because the change runs in the next step, within this
    // pass of the loop.
    switcher->change = [&] { c.change(behind); };
    Step();
    // The frame's fixed steps came before the change.
    Lines frame;
    for (const std::string& line : journal.Take())
      if (!line.starts_with("FixedUpdate")) frame.push_back(line);
    EXPECT_EQ(frame, c.frame);
    // Immediate destruction leaves the next case with only its own pair. The lines it writes are
    // discarded by that case's Take before its measured frame.
    Object::DestroyImmediate(switcher->gameObject());
    Object::DestroyImmediate(behind->gameObject());
  }
}

}  // namespace
