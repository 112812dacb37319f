// Physics costs: one fixed step of a four-wheel car driving on a flat road among static walls, ramps
// and triggers, and an hour of such driving (180,000 steps of 0.02 s).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Wheels 0 and 1 are the front pair (z = 1.3) and 2 and 3 the rear pair (z = -1.3); DriveInput
// picks the steered and the driven wheels by that order.
struct Car {
  engine::Rigidbody* body = nullptr;
  std::array<engine::WheelCollider*, 4> wheels{};
};

// A road 4 km square, a ring of walls, a few ramps, kerb stones and checkpoint triggers.
Car BuildWorld() {
  engine::Statics::ResetAll();
  GameObject* road = GameObject::Create("Road");
  // Half of the 1 m thickness below zero, so the road's top surface lies at y = 0.
  road->transform()->set_position({0.f, -0.5f, 0.f});
  road->AddComponent<engine::BoxCollider>()->size = {4000.f, 1.f, 4000.f};
  for (int i = 0; i < 8; ++i) {
    GameObject* wall = GameObject::Create("Wall" + std::to_string(i));
    // Walls 0 to 3 stand at x = -60 and 4 to 7 at x = 60, with z running -300, -150, 0, 150 on
    // each side; wall 5 is at (60, 1, -150).
    wall->transform()->set_position({i < 4 ? -60.f : 60.f, 1.f, -300.f + 150.f * static_cast<float>(i % 4)});
    wall->AddComponent<engine::BoxCollider>()->size = {1.f, 2.f, 100.f};
  }
  auto ramp = std::make_shared<engine::Mesh>();
  ramp->vertices = {{-4.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, {4.f, 1.5f, 8.f}, {-4.f, 1.5f, 8.f}};
  // Both triangles are wound so that (b - a) x (c - a) gives (0, 64, -12), which points up and
  // back towards the ramp's foot.
  ramp->triangles = {0, 2, 1, 0, 3, 2};
  for (int i = 0; i < 4; ++i) {
    GameObject* r = GameObject::Create("Ramp" + std::to_string(i));
    r->transform()->set_position({-40.f + 25.f * static_cast<float>(i), 0.f, 200.f});
    r->AddComponent<engine::MeshCollider>()->sharedMesh = ramp;
  }
  for (int i = 0; i < 12; ++i) {
    GameObject* kerb = GameObject::Create("Kerb" + std::to_string(i));
    kerb->transform()->set_position({8.f, 0.1f, -110.f + 20.f * static_cast<float>(i)});
    kerb->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.2f, 2.f};
  }
  for (int i = 0; i < 6; ++i) {
    GameObject* gate = GameObject::Create("Checkpoint" + std::to_string(i));
    gate->transform()->set_position({0.f, 2.f, -250.f + 100.f * static_cast<float>(i)});
    auto* box = gate->AddComponent<engine::BoxCollider>();
    box->size = {20.f, 4.f, 1.f};
    box->isTrigger = true;
  }

  Car car;
  GameObject* root = GameObject::Create("Car");
  // The wheel mounts start at 0.8 - 0.2 = 0.6 m, just inside the 0.35 + 0.3 = 0.65 m of radius
  // plus suspension travel, so the car is not dropped from a height.
  root->transform()->set_position({0.f, 0.8f, 0.f});
  car.body = root->AddComponent<engine::Rigidbody>();
  car.body->mass = 1350.f;
  car.body->centerOfMass = {0.f, -0.1f, 0.f};
  root->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.5f, 4.f};
  // A child of the car, so the trigger volume travels with it.
  GameObject* sensor = GameObject::Create("Sensor", root->transform());
  auto* sensorBox = sensor->AddComponent<engine::BoxCollider>();
  sensorBox->size = {2.f, 1.f, 4.4f};
  sensorBox->isTrigger = true;
  const std::array<Vector3, 4> at{Vector3{-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f},
                                  {0.8f, -0.2f, -1.3f}};
  for (std::size_t i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create("Wheel" + std::to_string(i), root->transform());
    w->transform()->set_localPosition(at[i]);
    car.wheels[i] = w->AddComponent<engine::WheelCollider>();
    car.wheels[i]->radius = 0.35f;
    car.wheels[i]->suspensionDistance = 0.3f;
  }
  // Fifty steps are one second of virtual time; BM_DriveStep spends it before its timed loop,
  // BM_DriveHour inside it.
  for (int i = 0; i < 50; ++i) engine::Physics::Simulate(0.02f);  // settled on its springs
  return car;
}

// Gas held, steering weaving left and right, a light brake now and then.
void DriveInput(Car& car, long step) {
  // Integer division flips the angle every 250 steps, or 5 s: steps 0 to 249 steer by 12, steps
  // 250 to 499 by -12.
  const float steer = (step / 250) % 2 == 0 ? 12.f : -12.f;
  // True for the remainders 1401 to 1499, so about 2 s of braking in every 30 s.
  const bool braking = step % 1500 > 1400;
  for (std::size_t i = 0; i < 4; ++i) {
    car.wheels[i]->motorTorque = i >= 2 && !braking ? 450.f : 0.f;
    car.wheels[i]->brakeTorque = braking ? 800.f : 0.f;
    car.wheels[i]->steerAngle = i < 2 ? steer : 0.f;
  }
}

// One world serves the whole timed loop, so the car's motion and the input pattern carry on from
// one iteration to the next.
void BM_DriveStep(benchmark::State& state) {
  Car car = BuildWorld();
  long step = 0;
  for (auto _ : state) {
    DriveInput(car, step++);
    engine::Physics::Simulate(0.02f);
  }
  engine::Statics::ResetAll();
}
BENCHMARK(BM_DriveStep);

void BM_DriveHour(benchmark::State& state) {
  for (auto _ : state) {
    Car car = BuildWorld();
    for (long step = 0; step < 180000; ++step) {
      DriveInput(car, step);
      engine::Physics::Simulate(0.02f);
    }
    benchmark::DoNotOptimize(car.body->position());
  }
  engine::Statics::ResetAll();
}
// The count is fixed at one; otherwise the library would choose it.
BENCHMARK(BM_DriveHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
