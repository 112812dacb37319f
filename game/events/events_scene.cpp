/*
 * Tells the scene loader how to fill the event components from authored data. Each registration
 * pairs a kind name with a component type and, for most kinds, a reader that copies the record's
 * fields into the component. Plain values go through Read, links to other scene objects through
 * Ref and Refs, and small helpers cover shapes that several kinds share: layer masks, event
 * settings and UI panels. RegisterEventComponents is the one entry point, and it registers the
 * component kinds before it hands over the template folders. A field added to a component stays at
 * its default until its reader here names it.
 */
#include "game/events/events_scene.h"

#include <string>
#include <vector>

#include "engine/core/scene_file.h"
#include "engine/json/json_fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/drive/video_camera_manager.h"
#include "game/events/check_point_trigger.h"
#include "game/events/event_popup.h"
#include "game/events/finish_event_gameplay.h"
#include "game/events/game_event_manager.h"
#include "game/events/jump_challenger_event.h"
#include "game/events/time_trial_event.h"
#include "game/save/money.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace game {

namespace {

using engine::SceneComponents;
using engine::SceneFields;

// A layer mask written as the names of its layers.
void ReadLayers(const SceneFields& f, std::string_view name, int& mask) {
  // A missing field keeps the mask the component already has, while a field that is present but
  // lists no layers clears it to 0.
  if (!f.Has(name)) return;
  std::vector<std::string> layers;
  f.Read(name, layers);
  mask = 0;
  // Each name sets the bit at its layer index, so layers at 3 and 5 give 8 | 32 = 40. A name with
  // no layer yields a negative index and is skipped, because shifting by a negative count is
  // undefined.
  for (const std::string& layer : layers)
    if (const int index = engine::LayerMask::NameToLayer(layer); index >= 0) mask |= 1 << index;
}

// Takes the base class, so the time trial and the jump challenge share one set of field names.
// LoseCash and WinCash are the amounts FinishEventGameplay later turns into the reward.
void ReadEvent(GameEventBase& c, const SceneFields& f) {
  f.Read("EventIcon", c.EventIcon);
  f.Read("EventDisplayName", c.EventDisplayName);
  money::Read(f, "LoseCash", c.LoseCash);
  money::Read(f, "WinCash", c.WinCash);
  f.Read("Time", c.Time);
}

// A panel record: {"Parent": path, "TimeText": path, "CheckPointText": path, "AllObjectDeActivate": [paths]}.
struct PanelRecord {
  // Holds the links as path text only; ReadPanel resolves them into references afterwards.
  std::string Parent, TimeText, CheckPointText;
  std::vector<std::string> AllObjectDeActivate;
  TARN_JSON_FIELDS(Parent, TimeText, CheckPointText, AllObjectDeActivate)
};

// Works in two passes: the whole record is read as text, then each path is resolved under the
// panel's field name. An absent panel leaves the component's panel untouched, and an empty single
// path leaves that one reference as it was.
void ReadPanel(const SceneFields& f, std::string_view name, EventPanelUI& panel) {
  if (!f.Has(name)) return;
  PanelRecord record;
  f.Read(name, record);
  if (!record.Parent.empty()) f.RefAt(name, record.Parent, panel.Parent);
  if (!record.TimeText.empty()) f.RefAt(name, record.TimeText, panel.TimeText);
  if (!record.CheckPointText.empty()) f.RefAt(name, record.CheckPointText, panel.CheckPointText);
  // Replaces earlier entries with empty references and fixes the size before the loop, so slot i
  // belongs to path i and no slot handed to RefAt moves while the list is being filled.
  panel.AllObjectDeActivate.assign(record.AllObjectDeActivate.size(), {});
  for (std::size_t i = 0; i < record.AllObjectDeActivate.size(); ++i)
    f.RefAt(name, record.AllObjectDeActivate[i], panel.AllObjectDeActivate[i]);
}

// UI and effect kinds the events' screens use, when no other scene has named them yet.
void RegisterSharedKinds() {
  // The first registration wins. If a kind is already known, the reader given here is not
  // installed, so a field added to the CanvasGroup or TweenAnimation reader below has no effect in
  // that case.
  if (!SceneComponents::Has("Button")) SceneComponents::Register<engine::Button>("Button");
  if (!SceneComponents::Has("ParticleSystem")) SceneComponents::Register<engine::ParticleSystem>("ParticleSystem");
  if (!SceneComponents::Has("MeshRenderer")) SceneComponents::Register<engine::MeshRenderer>("MeshRenderer");
  if (!SceneComponents::Has("CanvasGroup"))
    SceneComponents::Register<engine::CanvasGroup>("CanvasGroup", [](engine::CanvasGroup& c, const SceneFields& f) {
      // Starts from the group's current alpha, so set_alpha puts the same value back if the read
      // leaves the variable alone.
      float alpha = c.alpha();
      f.Read("alpha", alpha);
      c.set_alpha(alpha);
    });
  if (!SceneComponents::Has("TweenAnimation")) {
    using Kestrum::TweenAnimation::TweenAnimation;
    SceneComponents::Register<TweenAnimation>("TweenAnimation", [](TweenAnimation& c, const SceneFields& f) {
      // The scene data stores the animation as the enumerator's number, so reordering EAnimation
      // would change what existing data selects.
      int animation = static_cast<int>(c.Animation());
      f.Read("animation", animation);
      c.set_animation(static_cast<Kestrum::TweenAnimation::EAnimation>(animation));
      // This is a copy of the options. Only the duration is changed in it before the whole set is
      // written back, which keeps the other options as they were.
      auto options = c.BaseOptions();
      f.Read("duration", options.Duration);
      c.set_baseOptions(options);
    });
  }
}

// Unlike the shared kinds, these are registered without asking whether the name is taken, so this
// function is meant to be their only source.
void RegisterManager() {
  SceneComponents::Register<GameEventManager>("GameEventManager", [](GameEventManager& c, const SceneFields& f) {
    f.Ref("_gamePlayParent", c._gamePlayParent);
    f.Ref("_wayPointParent", c._wayPointParent);
    f.Ref("_finishEventGameplay", c._finishEventGameplay);
    f.Ref("_wrongWayParent", c._wrongWayParent);
    f.Ref("_goldParent", c._goldParent);
    // Layers are authored by name rather than as a number, so the data does not depend on which
    // index a layer has.
    ReadLayers(f, "_startEventTargetLayers", c._startEventTargetLayers);
    f.Ref("_videoCameraManager", c._videoCameraManager);
    f.Ref("_infoTweenAnimation", c._infoTweenAnimation);
    f.Ref("_eventNameTxt", c._eventNameTxt);
    f.Ref("_eventDescriptionTxt", c._eventDescriptionTxt);
    f.Ref("_goAnimation", c._goAnimation);
    f.Refs("_cooldowns", c._cooldowns);
    f.Read("tips", c.tips);
  });
  SceneComponents::Register<EventPopup>("EventPopup", [](EventPopup& c, const SceneFields& f) {
    f.Ref("topParent", c.topParent);
    f.Ref("_eventPopupAnim", c._eventPopupAnim);
    f.Ref("event_TitleLabel", c.event_TitleLabel);
    f.Ref("event_CountDownText", c.event_CountDownText);
    f.Ref("event_RewardText", c.event_RewardText);
    f.Ref("event_Icon", c.event_Icon);
    f.Ref("event_GiveUpBtn", c.event_GiveUpBtn);
    f.Ref("event_AcceptBtn", c.event_AcceptBtn);
    f.Read("autoEventTime", c.autoEventTime);
    f.Read("timeDisable", c.timeDisable);
    f.Read("_startEventId", c._startEventId);
  });
  // Both panels have the same record shape and are read independently, so a scene may author just
  // one of them.
  SceneComponents::Register<EventUIManager>("EventUIManager", [](EventUIManager& c, const SceneFields& f) {
    ReadPanel(f, "EventTimeTrialUI", c.EventTimeTrialUI);
    ReadPanel(f, "EventJumpUI", c.EventJumpUI);
  });
  // The authored order of the labels matters, because SetValue matches them to values by index:
  // mission reward, bonus, total, then the amount for the last choice.
  SceneComponents::Register<FinishRewardUI>(
      "FinishRewardUI", [](FinishRewardUI& c, const SceneFields& f) { f.Refs("_rewardTexts", c._rewardTexts); });
  // The four button references must be resolved before the component's Awake runs: it binds the
  // clicks there once, and a button that is still unset gets no handler.
  SceneComponents::Register<FinishEventGameplay>("FinishEventGameplay", [](FinishEventGameplay& c, const SceneFields& f) {
    f.Ref("gameEventManager", c.gameEventManager);
    f.Ref("finishedParent", c.finishedParent);
    f.Ref("successParent", c.successParent);
    f.Ref("failParent", c.failParent);
    f.Ref("mrecPos", c.mrecPos);
    f.Ref("uiCamera", c.uiCamera);
    f.Ref("x3Button", c.x3Button);
    f.Ref("claimButton", c.claimButton);
    f.Ref("retryButton", c.retryButton);
    f.Ref("exitButton", c.exitButton);
  });
}

void RegisterCourses() {
  SceneComponents::Register<CheckPointTrigger>("CheckPointTrigger", [](CheckPointTrigger& c, const SceneFields& f) {
    ReadLayers(f, "_targetLayerMask", c._targetLayerMask);
    f.Refs("_particles", c._particles);
    f.Read("IsEnable", c.IsEnable);
  });
  SceneComponents::Register<CheckPointCollision>("CheckPointCollision", [](CheckPointCollision& c, const SceneFields& f) {
    ReadLayers(f, "_targetLayerMask", c._targetLayerMask);
  });
  // Neither event kind reads fields of its own; everything authored for them sits in the base
  // class and comes from ReadEvent.
  SceneComponents::Register<TimeTrialEvent>("TimeTrialEvent", [](TimeTrialEvent& c, const SceneFields& f) { ReadEvent(c, f); });
  SceneComponents::Register<JumpChallengerEvent>("JumpChallengerEvent",
                                                 [](JumpChallengerEvent& c, const SceneFields& f) { ReadEvent(c, f); });
  SceneComponents::Register<TimeTrialEventBuilder>("TimeTrialEventBuilder", [](TimeTrialEventBuilder& c, const SceneFields& f) {
    // The templates are read as values, while the checkpoints and their colliders are references
    // to objects.
    f.Read("CheckPointSessionTemplate", c.CheckPointSessionTemplate);
    f.Read("CheckPointEndTemplate", c.CheckPointEndTemplate);
    f.Read("CheckPointCount", c.CheckPointCount);
    f.Refs("Checkpoints", c.Checkpoints);
    f.Refs("CheckPointColliders", c.CheckPointColliders);
  });
  SceneComponents::Register<JumpChallengerObject>("JumpChallengerObject", [](JumpChallengerObject& c, const SceneFields& f) {
    f.Read("Color", c.Color);
    f.Read("Id", c.Id);
    f.Ref("Trigger", c.Trigger);
    f.Ref("IdTxt", c.IdTxt);
    f.Refs("Renderers", c.Renderers);
    f.Refs("Obstacles", c.Obstacles);
  });
  SceneComponents::Register<JumpChallengerEventBuilder>(
      "JumpChallengerEventBuilder", [](JumpChallengerEventBuilder& c, const SceneFields& f) {
        // The gradient is authored as a list of colors that Spread turns into a gradient. The
        // check keeps the component's own gradient when the field is absent, instead of replacing
        // it with one built from an empty list.
        if (f.Has("RbgColor")) {
          std::vector<engine::Color> colors;
          f.Read("RbgColor", colors);
          c.RbgColor = engine::Gradient::Spread(colors);
        }
        f.Ref("StartPoint", c.StartPoint);
        f.Ref("JumpParent", c.JumpParent);
        f.Ref("JumpPoint", c.JumpPoint);
        f.Read("JumpChallengerObjectTemplate", c.JumpChallengerObjectTemplate);
        f.Read("CheckPointEnd", c.CheckPointEnd);
        f.Ref("EndCollider", c.EndCollider);
        f.Read("JumpCount", c.JumpCount);
        f.Read("JumpSpacing", c.JumpSpacing);
        f.Ref("WinCheckPoint", c.WinCheckPoint);
        f.Refs("AllJumpObject", c.AllJumpObject);
        f.Refs("AllTrigger", c.AllTrigger);
      });
}

}  // namespace

void RegisterEventComponents() {
  RegisterSharedKinds();
  RegisterManager();
  RegisterCourses();
  // The folders come last, so the kinds their templates use are already registered whenever a
  // template is built.
  for (const char* folder : {"gameevents/events", "gameevents/builderevents", "gameevents/icons"})
    engine::SceneFile::RegisterTemplates(folder);
}

}  // namespace game
