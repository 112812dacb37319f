#pragma once
// Test support for the car state: a catalogue and the car materials in a scratch asset folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/json/json_tree.h"
#include "engine/json/json_utility.h"
#include "game/save/game_stats.h"
#include "testsupport/engine_fixture.h"

namespace game::testing {

// A catalogue car with the values the formulas and the build read.
inline GameStats::CarProperties TestCar(std::string id, float torque, float topSpeed) {
  GameStats::CarProperties car;
  car.carID = std::move(id);
  car.nameCar = "Test " + car.carID;
  car.stockTorque = torque;
  car.stockTopSpeed = topSpeed;
  car.defaultNitroValue = 50.f;
  car.defaultHandlingValue = 1.f;
  car.requiredLevel = 3;
  car.countStar = 4;
  car.stockCarViewDistance = 6.f;
  car.carType = "Coupe";
  car.fuelType = "Petrol";
  car.weight = 1350.f;
  car.defaultMainColor = 1;
  car.defaultRimColor = 2;
  car.defaultWindowColor = 0;
  car.defaultCaliperColor = 1;
  return car;
}

// The current car "TestCar" first and a stronger car last, with three colours in every palette.
inline GameStats TestCatalogue() {
  GameStats stats;
  stats.defaultCar = "TestCar";
  stats.ListCarProperties = {TestCar("TestCar", 1000.f, 200.f), TestCar("LastCar", 2000.f, 300.f)};
  const std::vector<engine::Color> palette{{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
  stats.ListMainColors = stats.ListRimColors = stats.ListWindowColors = stats.ListCaliperColors = palette;
  stats.ListDecalTextures = {"Decals/A", "Decals/B"};
  return stats;
}

// Engine fixture whose assets come from a scratch folder of the test's own.
class CarStateTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("tarn_state_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Resources::SetAssetRoot(root_);
  }

  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void WriteAsset(const std::string& path, std::string_view type, engine::JsonTree fields) {
    engine::JsonTree document;
    document["$type"] = type;
    for (auto& [key, value] : fields.items()) document[key] = value;
    const std::filesystem::path file = root_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << document.dump(2);
  }

  void WriteCatalogue(const GameStats& stats) {
    WriteAsset(std::string(GameStats::kAssetName), GameStats::kAssetType,
               engine::JsonTree::parse(engine::JsonUtility::ToJson(stats)));
  }

  // Every material the build loads, each with a distinct shader name so tests can tell them apart.
  void WriteMaterials(const std::vector<std::string>& carIds) {
    std::vector<std::string> paths{"CarMaterials/car_body",
                                   "CarMaterials/carpaint_spoiler",
                                   "CarMaterials/caliper",
                                   "CarMaterials/carpaint_windows",
                                   "CarMaterials/carpaint_windows_sideback",
                                   "CarMaterials/rim",
                                   "CarMaterials/tire_side",
                                   "CarMaterials/disk",
                                   "CarMaterials/diskDiffuse",
                                   "CarMaterials/WheelsLOD",
                                   "CarMaterials/carled",
                                   "Misc/SkidMat"};
    for (const std::string& id : carIds) paths.push_back("BrakeLightMaterials/" + id);
    for (const std::string& path : paths) WriteAsset(path, "Material", {{"shader", path}});
  }

  std::filesystem::path root_;
};

}  // namespace game::testing
