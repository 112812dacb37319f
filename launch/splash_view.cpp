/*
 * Runs the splash's video, label and music, three components that share no state. The video goes
 * from prepare to display to play by way of a callback. The label's text is set at start, and its
 * rectangle is worked out anew each frame from the target, the screen and the margin.
 */
#include "launch/splash_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/video_player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/audio_channel_so.h"
#include "framework/audio/audio_player.h"
#include "framework/remoteconfig/android_device_id_utils.h"
#include "framework/remoteconfig/net_configs_so.h"

namespace launch {

// --- VideoLoader ---

void VideoLoader::Awake() {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) return;
  // Subscribed before Prepare, so a completion cannot slip by unheard however quickly it comes;
  // prepared_ keeps the subscription alive.
  prepared_ = player->prepareCompleted.Subscribe([this](engine::VideoPlayer*) { OnPrepared(); });
  player->Prepare();
}

void VideoLoader::OnPrepared() {
  if (engine::GameObject* display = videoRenderer.get()) display->SetActive(true);
  if (engine::VideoPlayer* player = videoPlayer.get()) player->Play();
}

// --- AppIdViewer ---

namespace {
// The device id is for testers: only a build with the flow log's debug preset on shows it.
bool DebugPresetOn() {
  const tarn::NetConfigsSO* settings = tarn::NetConfigsSO::Ins();
  // Without settings the preset counts as off, so the device id stays hidden.
  return settings && settings->Debug_Preset() != tarn::DebugPreset::Off;
}
}  // namespace

void AppIdViewer::Show(std::string text, engine::RectTransform* target) {
  _text = std::move(text);
  if (target) _target = target;
}

void AppIdViewer::Start() {
  // A negative bottom margin enlarges the label: LabelRect subtracts it, so a target 80 high gives
  // a label 137 high with its top unmoved.
  _margin = engine::RectOffset{0, 0, 0, -57};
  std::string label = "v" + engine::Application::version();
  if (DebugPresetOn()) {
    // Shown on screen only; the id never reaches the log.
    label += "-" + tarn::AndroidDeviceIdUtils::GetAndroidId();
  }
  Show(std::move(label), _target.get());
}

engine::Rect AppIdViewer::TargetRect() const {
  const float screenWidth = static_cast<float>(engine::Screen::width());
  const float screenHeight = static_cast<float>(engine::Screen::height());
  engine::RectTransform* target = _target.get();
  // With no target, a band 80 pixels high centred on the screen: at a height of 1920 it runs from
  // 920 to 1000.
  if (!target) return {0.f, screenHeight * 0.5f - 40.f, screenWidth, 80.f};
  const auto corners = target->GetWorldCorners();
  // Stays null for an overlay canvas or for none, and the corners are then taken as screen pixels
  // as they are.
  const engine::Camera* camera = nullptr;
  if (const engine::Canvas* canvas = target->GetComponentInParent<engine::Canvas>(true);
      canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay)
    camera = canvas->worldCamera.get();
  auto toScreen = [camera](engine::Vector3 world) {
    if (!camera) return engine::Vector2{world.x, world.y};
    const engine::Vector3 point = camera->WorldToScreenPoint(world);
    return engine::Vector2{point.x, point.y};
  };
  const engine::Vector2 low = toScreen(corners[0]);
  const engine::Vector2 high = toScreen(corners[2]);
  // Corners 0 and 2 are diagonal opposites with y growing upwards, while the result grows
  // downwards. On a screen 1000 high, corners at y 100 and 300 give a top of 700 and a height of
  // 200. Min, max and fabs keep the size positive even if the target is mirrored.
  return {std::min(low.x, high.x), screenHeight - std::max(low.y, high.y), std::fabs(high.x - low.x),
          std::fabs(high.y - low.y)};
}

engine::Rect AppIdViewer::LabelRect() const {
  engine::Rect rect = TargetRect();
  rect.x += static_cast<float>(_margin.left);
  rect.y += static_cast<float>(_margin.top);
  // Margins wider than the target leave an empty rectangle, never a negative size.
  rect.width = std::max(0.f, rect.width - static_cast<float>(_margin.left + _margin.right));
  rect.height = std::max(0.f, rect.height - static_cast<float>(_margin.top + _margin.bottom));
  return rect;
}

void AppIdViewer::LateUpdate() {
  if (_text.empty()) {
    lastDrawn_.reset();
    return;
  }
  if (!_style) _style = LabelStyle{};
  // The style object is made once but refilled each frame, so changed label fields show in the
  // next draw.
  _style->fontSize = _fontSize;
  _style->textColor = _color;
  _style->alignment = _alignment;
  _style->wordWrap = true;
  lastDrawn_ = DrawnLabel{_text, LabelRect(), *_style};
}

// --- Splash ---

void Splash::Start() {
  tarn::AudioPlayer* player = tarn::AudioPlayer::Ins();
  // The stored volume is applied before Play, so the music does not begin at another loudness; a
  // player who has stored none gets 0.75.
  player->ChangeMusicVolume(engine::PlayerPrefs::GetFloat(kMusicVolumeKey, kDefaultVolume));
  if (bgMusic) bgMusic->Play();
  player->ChangeFXVolume(engine::PlayerPrefs::GetFloat(kSoundFxVolumeKey, kDefaultVolume));
}

}  // namespace launch
