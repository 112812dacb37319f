// The developers' aids as a scene would place them: the cheat menu, the release-build switch, the
// name-prefix delete, the frame-time and telemetry read-outs (read from the immediate-mode labels of
// the frame) and the debug text line.
#include "game/garage/developer_overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/selectable.h"
#include "game/drive/drive_test_support.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Boots the engine and fixes the screen at 1920 by 1080 before each test; the pixel sizes expected
// below follow from that height.
class DeveloperAidsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Engine::Boot();
    engine::Screen::Configure(1920, 1080, 420.f);
  }
  // The only label of the frame's pass.
  static const engine::GUILabel& OnlyLabel() {
    const auto& labels = engine::GUI::labels();
    EXPECT_EQ(labels.size(), 1u);
    // Static, because the function returns a reference that must outlive the call even when no
    // label was drawn.
    static const engine::GUILabel none{};
    return labels.empty() ? none : labels.front();
  }
};

TEST_F(DeveloperAidsTest, TheCheatMenuStartsHiddenTogglesAndAddsCurrency) {
  GameObject* root = GameObject::Create("Debug");
  // The root stays inactive while the references are wired, since Awake reads them once to hide
  // the menu and subscribe to the button. Activating the root earlier would run Awake with both
  // still empty.
  root->SetActive(false);
  auto* menu = root->AddComponent<DebugMenu>();
  auto* enable = GameObject::Create("Enable", root->transform())->AddComponent<engine::Button>();
  GameObject* items = GameObject::Create("Menu", root->transform());
  menu->_enableDebugMenu = enable;
  menu->_debugMenu = items;
  root->SetActive(true);
  // Hidden by Awake, although the object was created active.
  EXPECT_FALSE(items->activeSelf());
  enable->OnPointerClick({});
  EXPECT_TRUE(items->activeSelf());
  enable->OnPointerClick({});
  EXPECT_FALSE(items->activeSelf());

  // Collects the amount of each currency change, so the test checks the notifications as well as
  // the balances.
  std::vector<int> changes;
  const auto listen = UserInventory::CurrencyChangedHandler().Subscribe(
      [&](CurrencyType, int, int amount) { changes.push_back(amount); });
  EXPECT_TRUE(menu->Invoke("AddCash"));
  EXPECT_TRUE(menu->Invoke("AddDiamond"));
  // Accepted as a known name although it does nothing; the list of changes below confirms that it
  // adds no entry.
  EXPECT_TRUE(menu->Invoke("ToggleAds"));
  EXPECT_FALSE(menu->Invoke("Nothing"));
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), 1000000);
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Diamond), 10000);
  EXPECT_EQ(changes, (std::vector<int>{1000000, 10000}));
}

TEST_F(DeveloperAidsTest, AReleaseBuildDropsWhatIsUnderADebugToggle) {
  // The same tree is built under both build kinds: it must vanish in a release build and survive
  // in a development build.
  for (const bool debugBuild : {false, true}) {
    SCOPED_TRACE(debugBuild ? "development build" : "release build");
    engine::Application::set_isDebugBuild(debugBuild);
    GameObject* aid = GameObject::Create("Aid");
    GameObject* child = GameObject::Create("Readout", aid->transform());
    aid->AddComponent<DebugToggle>();
    // Weak references can still be tested after the objects are gone, where the raw pointers would
    // dangle.
    const engine::WeakRef<GameObject> aidRef(aid), childRef(child);
    Step();
    EXPECT_EQ(static_cast<bool>(aidRef), debugBuild);
    EXPECT_EQ(static_cast<bool>(childRef), debugBuild);
    // Only the development pass leaves the object alive, so it is removed here to keep the scene
    // empty for what follows.
    if (aidRef) GameObject::Destroy(aid);
    Step();
  }
}

TEST_F(DeveloperAidsTest, DeleteRemovesTheObjectsWhoseNamesStartWithThePrefixOrTheirParents) {
  for (const bool parents : {false, true}) {
    SCOPED_TRACE(parents ? "parents" : "objects");
    // The messages are compared as a whole list, so those of the previous pass must go first.
    log.Clear();
    GameObject* root = GameObject::Create("Tools");
    // Tools holds Group and Other, and Group holds Keep and LOD_1. Only LOD_1 matches the prefix,
    // and Keep shows what happens to a sibling.
    GameObject* group = GameObject::Create("Group", root->transform());
    GameObject* keep = GameObject::Create("Keep", group->transform());
    GameObject* lod = GameObject::Create("LOD_1", group->transform());
    GameObject* other = GameObject::Create("Other", root->transform());
    auto* tool = root->AddComponent<DetectedObjectDelete>();
    tool->Name = "LOD";
    tool->DeleteParent = parents;
    const engine::WeakRef<GameObject> groupRef(group), keepRef(keep), lodRef(lod), otherRef(other);
    // No step follows before the checks, because Delete destroys immediately.
    tool->Delete();
    EXPECT_FALSE(lodRef);
    // In the parents pass Group is destroyed in place of LOD_1 and takes both children with it, so
    // Keep disappears without matching the prefix.
    EXPECT_EQ(static_cast<bool>(groupRef), !parents);
    EXPECT_EQ(static_cast<bool>(keepRef), !parents);
    EXPECT_TRUE(otherRef);
    // The message names the matching object in both passes, even when its parent is the one
    // destroyed.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Delete Object: LOD_1"}));
    GameObject::Destroy(root);
    Step();
  }
}

TEST_F(DeveloperAidsTest, TheFrameTimeSettlesAtItsFrameRateInARedLineAtTheTop) {
  GameObject::Create("Fps")->AddComponent<FPSDisplay>();
  RunFor(3.0);  // 180 frames of 1/60 s: the smoothing has settled
  const engine::GUILabel& label = OnlyLabel();
  // One frame lasts 1000 / 60 = 16.67 ms. The average starts at 0 and closes a tenth of the gap
  // per frame, so after 180 frames the remaining error, 0.9 to the power 180, is far below the
  // printed digits.
  EXPECT_EQ(label.text, "16.7 ms (60 fps)");
  EXPECT_FLOAT_EQ(label.position.x, 0.f);
  EXPECT_FLOAT_EQ(label.position.y, 0.f);
  EXPECT_FLOAT_EQ(label.position.width, 1920.f);
  // Integer arithmetic: 1080 * 2 / 100 = 21, not 21.6.
  EXPECT_FLOAT_EQ(label.position.height, 21.f);
  EXPECT_EQ(label.style.fontSize, 28);
  EXPECT_EQ(label.style.alignment, engine::TextAnchor::UpperLeft);
  EXPECT_EQ(label.style.textColor, (engine::Color{1.f, 0.f, 0.f, 1.f}));
}

TEST_F(DeveloperAidsTest, TheDebugTextLineIsSetThroughTheInstance) {
  DebugText::SetST("nobody listens");  // no instance yet: nothing happens
  GameObject* root = GameObject::Create("DebugText");
  root->SetActive(false);
  auto* line = root->AddComponent<DebugText>();
  line->t = root->AddComponent<engine::Text>();
  // Activation runs Awake, which registers this component as the instance that SetST writes to.
  root->SetActive(true);
  DebugText::SetST("speed 42");
  EXPECT_EQ(DebugText::d(), line);
  EXPECT_EQ(line->t->text(), "speed 42");
}

// The telemetry read-out over the drive's car.
class SpeedDisplayTest : public testing::DriveTest {};

TEST_F(SpeedDisplayTest, TheTelemetryListsTheCarsSpeedTorquesAndInputsUnderTheFrameTime) {
  engine::Screen::Configure(1920, 1080, 420.f);
  LoadDrive();
  GameObject::Create("Telemetry")->AddComponent<SpeedDisplay>();
  Step();
  VehicleController* vehicle = car();
  // Set after the step and read without another one, so the simulation cannot overwrite the
  // values. The label drawn during the step is used only for its position and style.
  vehicle->speed = 87.9f;
  vehicle->gasInput = 0.5f;
  vehicle->steerInput = -0.25f;
  vehicle->direction = -1;
  const std::string text = SpeedDisplay::Telemetry();
  ASSERT_EQ(engine::GUI::labels().size(), 1u);
  const engine::GUILabel& label = engine::GUI::labels().front();
  // 1080 * 2 / 75 in floating point, whereas the font size comes from the same ratio in integers
  // and is 28.
  EXPECT_FLOAT_EQ(label.position.y, 28.8f);
  EXPECT_FLOAT_EQ(label.position.height, 21.f);
  EXPECT_EQ(label.style.fontSize, 28);

  const std::string car = "Car " + TheManager::currentCarID() + " \n(87 Speed) \n(";
  // Finding the string at position 0 means the text starts with it; 87.9 has become 87.
  EXPECT_EQ(text.rfind(car, 0), 0u) << text;
  // The pieces leave out velocity and torques, whose values depend on the simulation, and pin only
  // the labels, line breaks and the inputs set above.
  for (const char* part : {" Velocity)\n(", " RL) (", " FL) (", " FR) (", " RR)\n(0.5 GInput)\n(", " BInput)\n(",
                           " RLEFT) (", " FLEFT) (", " FRIGHT) (", " RRIGHT)\n(", " brake Input)\n(-0.25 Steer Input)\n-1 Direction"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  // The last 12 characters are exactly the length of the expected ending, so nothing may follow
  // the direction.
  EXPECT_EQ(text.substr(text.size() - 12), "-1 Direction");
}

}  // namespace
}  // namespace game
