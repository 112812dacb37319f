/*
 * Implements small on-screen aids and scene tools for development. The two read-outs rebuild their
 * text in each OnGUI call and share one style, with SpeedDisplay placed just below the line
 * FPSDisplay draws. SpeedDisplay gathers its values through the car held by TheManager, while
 * FPSDisplay depends on its own Update having smoothed the frame time. The menu turns operation
 * names into currency changes, and DebugText reaches its label through a static weak reference set
 * in Awake. Absent scene references are skipped, so a partly wired aid does less instead of
 * failing.
 */
#include "game/garage/developer_overlays.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/drive/vehicle_controller.h"
#include "game/drive/vehicle_wheel.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// Both read-outs: red, upper left, sized by the screen's height.
engine::GUIStyle ReadOutStyle(int height) {
  // Multiplying before the integer division keeps the precision: a height of 1080 gives 2160 / 75
  // = 28, where 2 / 75 alone would be 0.
  return {engine::TextAnchor::UpperLeft, height * 2 / 75, {1.f, 0.f, 0.f, 1.f}};
}

// A missing wheel or a wheel without a collider reads as 0, so the telemetry keeps its layout.
float Torque(const engine::WeakRef<VehicleWheel>& wheel, bool brake) {
  const VehicleWheel* w = wheel.get();
  const engine::WheelCollider* collider = w ? w->wheelCollider() : nullptr;
  if (!collider) return 0.f;
  return brake ? collider->brakeTorque : collider->motorTorque;
}

}  // namespace

// ---- DebugMenu ----

void DebugMenu::Awake() {
  if (engine::GameObject* menu = _debugMenu.get()) menu->SetActive(false);
  if (engine::Button* button = _enableDebugMenu.get())
    toggle_ = button->onClick().Subscribe([this] { CallBackToggleDebugMenu(); });
}

void DebugMenu::CallBackToggleDebugMenu() {
  // Flips the menu's own active flag, so it works the same whether or not a parent is active.
  if (engine::GameObject* menu = _debugMenu.get()) menu->SetActive(!menu->activeSelf());
}

void DebugMenu::AddCash() { UserInventory::ChangeCurrency(CurrencyType::Cash, kCash, true, false); }
void DebugMenu::AddDiamond() { UserInventory::ChangeCurrency(CurrencyType::Diamond, kDiamonds, true, false); }

// The result tells whether the name was recognised, not whether anything changed: ToggleAds has an
// empty body and still yields true.
bool DebugMenu::Invoke(std::string_view operation) {
  if (operation == "AddCash")
    AddCash();
  else if (operation == "AddDiamond")
    AddDiamond();
  else if (operation == "ToggleAds")
    ToggleAds();
  else if (operation == "CallBackToggleDebugMenu")
    CallBackToggleDebugMenu();
  else
    return false;
  return true;
}

// ---- DebugToggle ----

void DebugToggle::Awake() {
  // Destroys the whole object, not just this component, so its children go too.
  if (!engine::Application::isDebugBuild()) engine::Object::Destroy(gameObject());
}

// ---- DetectedObjectDelete ----

void DetectedObjectDelete::Delete() {
  // Listed first: destroying changes the hierarchy being walked.
  std::vector<engine::WeakRef<engine::GameObject>> objects;
  // The argument true brings in inactive objects as well.
  for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true)) objects.emplace_back(t->gameObject());
  // Destroying one object also takes its descendants, which may come later in the list; their weak
  // references then read null and are skipped.
  for (const auto& ref : objects) {
    engine::GameObject* go = ref.get();
    // A match at position 0 means the name begins with Name: with "LOD", "LOD_1" matches and
    // "Old_LOD" does not.
    if (!go || go->name().rfind(Name, 0) != 0) continue;
    engine::Debug::Log([go] { return "Delete Object: " + go->name(); });
    engine::GameObject* doomed = go;
    // A matching object without a parent is destroyed itself.
    if (DeleteParent)
      if (engine::Transform* parent = go->transform()->parent()) doomed = parent->gameObject();
    engine::Object::DestroyImmediate(doomed);
  }
}

// ---- FPSDisplay ----

void FPSDisplay::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::OnGUI() {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  // deltaTime starts at 0, so the rate reads 0 until the first Update instead of dividing by zero.
  const float fps = deltaTime > 0.f ? 1.f / deltaTime : 0.f;
  engine::GUI::Label({0.f, 0.f, static_cast<float>(w), static_cast<float>(h * 2 / 100)},
                     engine::text::Format("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.f, fps), ReadOutStyle(h));
}

// ---- SpeedDisplay ----

std::string SpeedDisplay::Telemetry() {
  // Without a current car the text is empty.
  const VehicleController* car = TheManager::vehicle_controller.get();
  if (!car) return {};
  using engine::text::Format;
  const engine::Rigidbody* body = car->rigid.get();
  const float velocity = body ? body->velocity().magnitude() : 0.f;
  std::string text = "Car " + TheManager::currentCarID() + " ";
  // The fraction is dropped, so a speed of 87.9 shows as 87.
  text += Format("\n({0} Speed) ", engine::text::SaturateToInt(car->speed));
  text += "\n(" + engine::text::ToString(velocity, "0.0") + " Velocity)";
  text += Format("\n({0} RL)", Torque(car->RearLeftWheelCollider, false));
  text += Format(" ({0} FL)", Torque(car->FrontLeftWheelCollider, false));
  text += Format(" ({0} FR)", Torque(car->FrontRightWheelCollider, false));
  text += Format(" ({0} RR)", Torque(car->RearRightWheelCollider, false));
  text += Format("\n({0} GInput)", car->gasInput);
  text += Format("\n({0} BInput)", car->brakeInput);
  text += Format("\n({0} RLEFT)", Torque(car->RearLeftWheelCollider, true));
  text += Format(" ({0} FLEFT)", Torque(car->FrontLeftWheelCollider, true));
  text += Format(" ({0} FRIGHT)", Torque(car->FrontRightWheelCollider, true));
  text += Format(" ({0} RRIGHT)", Torque(car->RearRightWheelCollider, true));
  text += Format("\n({0} BInput)", car->boostInput);
  text += Format("\n({0} brake Input)", car->_brakeInput());
  text += Format("\n({0} Steer Input)", car->steerInput);
  text += Format("\n{0} Direction", car->direction);
  return text;
}

void SpeedDisplay::OnGUI() {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  // The top edge is computed in floating point, 28.8 at a height of 1080, while the label's height
  // is an integer division giving 21.
  engine::GUI::Label({0.f, static_cast<float>(h) * 2.f / 75.f, static_cast<float>(w), static_cast<float>(h * 2 / 100)},
                     Telemetry(), ReadOutStyle(h));
}

// ---- DebugText ----

void DebugText::Awake() { d_ = this; }

void DebugText::SetST(std::string text) {
  // Without a live instance or a label the text is dropped.
  if (DebugText* instance = d_.get())
    if (engine::Text* label = instance->t.get()) label->set_text(std::move(text));
}

}  // namespace game
