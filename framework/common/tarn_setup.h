#pragma once
// The persistent set-up object of the first scene: keeps its object across scenes and brings the
// runtime debug state (debug panel, flow log, tracking routing, engine log) into line with the settings.

#include <functional>

#include "engine/core/mono_behaviour.h"

namespace tarn {

// An outside action in progress that the resume app-open ad may want to know about.
enum class EOAAction : std::int32_t { NONE = 0, RATE = 1, ATT = 2, NOTIFICATION = 3 };

// The in-app debug panel as the set-up object starts it: records its one-time start and hands over to
// the console's own initialiser once one is installed.
class DebugPanel {
 public:
  static void Initialize();
  static int initializeCount();
  // The debug console's start-up; runs inside Initialize. Cleared with the process-wide state.
  static void SetInitializer(std::function<void()> initializer);
};

class TARN_SETUP : public engine::MonoBehaviour {
 public:
  // The registered set-up object; when none is (or it was destroyed), the first one found in the
  // loaded scenes is registered. May be nullptr.
  static TARN_SETUP* Ins();
  static void set_Ins(TARN_SETUP* setup);

  // Applies the settings asset's debug preset to the panel, the flow log, the tracking routing and
  // the engine log; does nothing when the asset is missing.
  static void RefreshRuntimeDebugState();

  static bool debugPanelInitialized();
  static EOAAction OpenAdAction();
  static void set_OpenAdAction(EOAAction action);

  // Re-routes the tracking sinks from the settings asset; installed by the tracking routing and run
  // on every refresh. Cleared with the process-wide state.
  static void SetTrackingRoutingHook(std::function<void()> hook);

 protected:
  void Awake() override;
};

}  // namespace tarn
