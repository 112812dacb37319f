/*
 * Holds the process-wide debug set-up state and applies the settings asset's preset. Awake makes
 * the object persistent, registers it and runs the refresh, which starts the panel, reloads the
 * flow log, runs the tracking hook and sets the engine log, in that order. All state sits in one
 * SetupState, so a statics reset clears registration, flags and hooks together.
 */
#include "framework/common/tarn_setup.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"

namespace tarn {

namespace {

// The set-up object's process-wide state and the seams the later layers plug into.
struct SetupState {
  engine::WeakRef<TARN_SETUP> ins;
  bool debugPanelInitialized = false;
  EOAAction openAdAction = EOAAction::NONE;
  std::function<void()> trackingRoutingHook;
  int panelInitializeCount = 0;
  std::function<void()> panelInitializer;
};

// The reset handler assigns into the same object, which is never deleted, so a reference taken
// earlier stays valid across a reset.
SetupState& State() {
  static SetupState* state = [] {
    auto* s = new SetupState();
    engine::Statics::OnReset("tarn.setup", [] { State() = SetupState{}; });
    return s;
  }();
  return *state;
}

// A hook from another layer must not stop the refresh half way.
void RunHook(const std::function<void()>& hook, const char* what) {
  if (!hook) return;
  try {
    hook();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[TARN_SETUP] ") + what + " failed: " + e.what());
  } catch (...) {
    engine::Debug::LogError(std::string("[TARN_SETUP] ") + what + " failed");
  }
}

}  // namespace

void DebugPanel::Initialize() {
  SetupState& s = State();
  // Counted before the initialiser runs, so a start that throws is counted too.
  ++s.panelInitializeCount;
  RunHook(s.panelInitializer, "Debug panel start");
}

int DebugPanel::initializeCount() { return State().panelInitializeCount; }

void DebugPanel::SetInitializer(std::function<void()> initializer) { State().panelInitializer = std::move(initializer); }

TARN_SETUP* TARN_SETUP::Ins() {
  SetupState& s = State();
  // A destroyed object makes the weak reference false, which starts a new search.
  if (!s.ins) s.ins = engine::FindObjectOfType<TARN_SETUP>();
  return s.ins.get();
}

void TARN_SETUP::set_Ins(TARN_SETUP* setup) { State().ins = setup; }

bool TARN_SETUP::debugPanelInitialized() { return State().debugPanelInitialized; }
EOAAction TARN_SETUP::OpenAdAction() { return State().openAdAction; }
void TARN_SETUP::set_OpenAdAction(EOAAction action) { State().openAdAction = action; }

void TARN_SETUP::SetTrackingRoutingHook(std::function<void()> hook) { State().trackingRoutingHook = std::move(hook); }

void TARN_SETUP::RefreshRuntimeDebugState() {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  if (!settings) return;
  const bool enabled = NetFlowDebugSystem::IsEnabledForPreset(settings->Debug_Preset());
  SetupState& s = State();
  // The flag outlasts a switch back to Off, so the panel is started at most once until the state
  // is reset.
  if (enabled && !s.debugPanelInitialized) {
    DebugPanel::Initialize();
    s.debugPanelInitialized = true;
  }
  NetFlowDebugSystem::ReloadFromConfig();
  RunHook(s.trackingRoutingHook, "Tracking routing refresh");
  // Set last, so an error logged by a failing hook still goes out under the previous setting.
  engine::Logger::Instance().set_logEnabled(enabled);
}

void TARN_SETUP::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  // The latest object to wake replaces an earlier registration.
  set_Ins(this);
  RefreshRuntimeDebugState();
}

}  // namespace tarn
