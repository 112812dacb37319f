#include "framework/common/ddol.h"

#include "engine/core/game_object.h"
#include "engine/core/statics.h"

namespace tarn {

namespace {

engine::WeakRef<DDOL>& Registered() {
  static engine::WeakRef<DDOL>* instance = [] {
    auto* r = new engine::WeakRef<DDOL>();
    engine::Statics::OnReset("tarn.ddol", [] { Registered().reset(); });
    return r;
  }();
  return *instance;
}

}  // namespace

DDOL* DDOL::Instance() {
  Setup();
  return Registered().get();
}

void DDOL::Setup() {
  if (Registered()) return;
  engine::GameObject* host = engine::GameObject::Create("DDOL");
  DDOL* ddol = host->AddComponent<DDOL>();
  Registered() = ddol;
  engine::Object::DontDestroyOnLoad(host);
}

void DDOL::Awake() {
  if (Registered()) return;  // a second host placed in a scene stays unregistered
  Registered() = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void DDOL::Update() {
  if (OnEveryFrame.HasListeners()) OnEveryFrame.Invoke();
}

void DDOL::OnApplicationPause(bool pause) {
  engine::Event<>* handler = nullptr;
  if (pause) {
    state_ = AppState::PauseApp;
    handler = &OnAppPause;
  } else if (state_ == AppState::OpenApp) {
    handler = &OnBackToTheGame;
  } else {
    state_ = AppState::ResumeApp;
    handler = &OnAppResume;
  }
  if (handler->HasListeners()) handler->Invoke();
  if (OnAppPauseChanged.HasListeners()) OnAppPauseChanged.Invoke(pause);
}

void DDOL::OnApplicationQuit() {
  if (OnAppQuit.HasListeners()) OnAppQuit.Invoke();
}

}  // namespace tarn
