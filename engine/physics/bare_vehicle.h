#pragma once
// The yardstick of the drive's figures: the physics engine's own raycast vehicle, one car on a static
// plane stepped by 0.02 s with the gas held and the steering weaving, and nothing else around it. It
// lives here so that the benchmarks read it without seeing the physics library.

#include <memory>

namespace engine {

// The physics library's own vehicle stepped alone, for benchmarks to measure the drive against.
class BareVehicle {
 public:
  static constexpr float kStep = 0.02f;
  // Half a minute down the road, then back to the start, as the drive benchmarks do.
  static constexpr long kStepsPerRun = 1500;

  BareVehicle();
  ~BareVehicle();
  BareVehicle(const BareVehicle&) = delete;
  BareVehicle& operator=(const BareVehicle&) = delete;

  // One step with the gas held and the steering weaving left and right.
  void Step();
  // How far the car is from where it starts each run.
  float metresFromStart() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Wall seconds of that many steps of a fresh bare vehicle: the anchor a drive figure is read against
// within the same run.
double BareVehicleSeconds(long steps);

}  // namespace engine
