#include "game/drive/scene_markers.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "game/drive/menu_controller.h"
#include "game/events/game_event_base.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

// A turn about the vertical axis by the transform's heading.
engine::Quaternion Heading(const engine::Transform* t) {
  return engine::Quaternion::Euler(0.f, t->eulerAngles().y, 0.f);
}

void ShowPanel(engine::GameObject* panel) {
  if (!panel) return;
  engine::Transform* first = panel->transform()->childCount() > 0 ? panel->transform()->GetChild(0) : nullptr;
  if (first) first->set_localScale({0.1f, 0.1f, 0.1f});
  panel->SetActive(true);
  if (first) {
    TheManager::AlphaTweener(first->gameObject());
    TheManager::ScaleTweener(first->gameObject());
  }
}

bool Collected(const std::string& key) { return engine::PlayerPrefs::GetInt(key, 0) == 1; }

}  // namespace

void EventIconKeeper::Start() {
  engine::Transform* parent = transform()->parent();
  EventProperties* properties = parent ? parent->GetComponent<EventProperties>() : nullptr;
  if (!properties || properties->eventType != "SpeedCamera") return;
  auto* camera = parent->GetComponent<SpeedCameraKeeper>();
  const float required = camera ? camera->requiredSpeed : 0.f;
  if (engine::Text* purpose = eventPurposeLabel.get())
    purpose->set_text(std::to_string(engine::text::CeilToInt(required * TheManager::mileMultiplier)) + " " +
                      TheManager::currentSpeedUnit);
  if (engine::Text* cash = eventCashLabel.get())
    cash->set_text("<sprite=0>" + engine::text::ToString(properties->cashReward, "n0"));
}

void EventIconRotator::Update() {
  if (engine::Transform* camera = ct.get()) transform()->set_rotation(Heading(camera));
}

void EventIconSpawner::Awake() {
  const engine::Prefab* icon = engine::Prefab::Find("Events/Icons/" + iconNameToSpawn);
  if (!icon) {
    engine::Debug::LogWarning([&] { return "[EventIconSpawner] No icon \"" + iconNameToSpawn + "\""; });
    return;
  }
  engine::GameObject* copy = engine::Instantiate(icon, transform());
  copy->transform()->SetPositionAndRotation(transform()->position(), engine::Quaternion::identity());
}

void SpeedCameraKeeper::Start() {
  auto* properties = GetComponent<EventProperties>();
  const std::string key = std::to_string(engine::PlayerPrefs::GetInt("CurrentEventLevel", 0)) + "SpeedCamera" +
                          (properties ? properties->eventNo : std::string()) + "LowerSpeed";
  requiredSpeed -= 10.f * static_cast<float>(engine::PlayerPrefs::GetInt(key, 0));
}

void TimerObject::Update() {
  MenuController* controller = mc.get();
  engine::Text* label = controller ? controller->timerLabel.get() : nullptr;
  if (time > 0.f) {
    time -= engine::Time::deltaTime();
    const float t = std::max(time, 0.f);
    if (label) label->set_text(GameEventBase::TimeLabel(t));
    return;
  }
  if (label) label->set_text("00:00:00");
  engine::Debug::Log("[TimerObject] The challenge time ran out");
  gameObject()->SetActive(false);
  if (controller) controller->FailedEvent();
}

void ItemProperties::Awake() {
  if (Collected(itemType + itemID)) engine::Object::Destroy(gameObject());
}

void DiamondProperties::Awake() {
  if (Collected("DiamondCollected" + diamondID)) engine::Object::Destroy(gameObject());
}

void ChallengeMapInfoButton::OnClick() {
  engine::Transform* parent = transform()->parent();
  CursorProperties* cursor = parent ? parent->GetComponent<CursorProperties>() : nullptr;
  engine::GameObject* panel = TheManager::mapChallengeInfoParent.get();
  if (!cursor || !panel) return;
  panel->transform()->set_localPosition(parent->localPosition());
  ShowPanel(panel);
  EventProperties* properties = cursor->eventProperties.get();
  if (engine::Text* bet = TheManager::mapChallengeBetLabel.get(); bet && properties)
    bet->set_text(engine::text::ToString(properties->winCash, "n0"));
  if (engine::Text* name = TheManager::mapChallengeNameLabel.get()) name->set_text(cursor->cursorEventName);
}

void ShopMapInfoButton::OnClick() { ShowPanel(infoParent.get()); }

void QuestionMarkButton::OnClick() {
  if (engine::GameObject* panel = questionParent.get()) {
    panel->SetActive(true);
    TheManager::AlphaTweener(panel);
  }
  if (engine::Text* label = questionLabel.get()) label->set_text(explanation);
}

void CheckPointKeeper::AddCheckPoint() {
  const engine::Prefab* collider = engine::Prefab::Find("Events/CheckpointCollider");
  if (!collider) {
    engine::Debug::LogWarning("[CheckPointKeeper] No template \"Events/CheckpointCollider\"");
    return;
  }
  for (const auto& checkpoint : checkpoints)
    if (engine::GameObject* go = checkpoint.get()) {
      engine::GameObject* copy = engine::Instantiate(collider, go->transform());
      copy->transform()->set_localPosition(engine::Vector3::zero());
    }
}

void CheckPointKeeper::DestroyCheckPoint() {
  for (const auto& checkpoint : checkpoints)
    if (engine::GameObject* go = checkpoint.get(); go && go->transform()->childCount() > 0)
      engine::Object::DestroyImmediate(go->transform()->GetChild(0)->gameObject());
}

void CheckpointRotator::Start() {
  if (engine::Camera* camera = TheManager::mainGamePlayCam.get()) ct = camera->transform();
}

void CheckpointRotator::Update() {
  if (engine::Transform* camera = ct.get()) transform()->set_rotation(Heading(camera));
}

}  // namespace game
