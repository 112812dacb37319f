#pragma once
// Test support for the customisation shop: the garage file's "Customize" and "Purchase" roots (the
// shop and the cash offer it opens) on their own, over a showroom stand-in with four wheel anchors, the app's items and catalogue, and the drive test's ad
// stand-in (interstitials refused, rewarded ads handed to the test).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/json/json_tree.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/material.h"
#include "game/drive/drive_test_support.h"
#include "game/garage/customize_car_manager.h"
#include "game/garage/customize_element.h"
#include "game/garage/customize_stats.h"
#include "game/garage/customize_tab_manager.h"
#include "game/garage/customize_update.h"
#include "game/garage/garage_scene.h"
#include "game/state/car_parts.h"
#include "game/state/the_manager.h"

namespace game::testing {

class CustomizeTest : public DriveTest {
 protected:
  static constexpr const char* kPanel = "Customize/TabManager/Panel";

  void SetUp() override {
    DriveTest::SetUp();
    RegisterGarageScene();
    ShowCar("Car01");
    engine::JsonTree garage;
    std::ifstream(engine::Resources::AssetRoot() / "Scenes/Garage.json") >> garage;
    engine::JsonTree doc;
    doc["objects"] = engine::JsonTree::array();
    for (const engine::JsonTree& root : garage["objects"])
      if (root["name"] == "Customize" || root["name"] == "Purchase") doc["objects"].push_back(root);
    engine::SceneManager::RegisterScene("CustomizeTest", [doc] {
      std::string error;
      ASSERT_TRUE(engine::SceneFile::Build(doc, error)) << error;
      // The showroom car as the shop sees it: a part keeper with four wheel anchors.
      engine::GameObject* car = engine::GameObject::Create("ShowroomCar");
      auto* keeper = car->AddComponent<PartKeeperSimple>();
      for (int i = 0; i < 4; ++i) {
        engine::GameObject* anchor = engine::GameObject::Create("Wheel" + std::to_string(i), car->transform());
        anchor->transform()->set_localPosition({i % 2 == 0 ? -0.8f : 0.8f, 0.35f, i < 2 ? 1.3f : -1.3f});
        keeper->wheelPositions.emplace_back(anchor);
      }
    });
    engine::SceneManager::LoadScene("CustomizeTest");
    Step();
    ASSERT_NE(shop(), nullptr);
    ASSERT_NE(applier(), nullptr);
    // What the garage does when it shows a car.
    applier()->UpdateCarCustomize(keeper());
  }

  // The garage's current car.
  static void ShowCar(const std::string& carId) {
    TheManager::set_currentCarID(carId);
    engine::PlayerPrefs::SetString("CurrentCarID", carId);
  }

  static CustomizeTabManager* shop() { return Component<CustomizeTabManager>("Customize/TabManager"); }
  static CustomizeUpdate* applier() { return Component<CustomizeUpdate>("Customize"); }
  static PartKeeperSimple* keeper() { return Component<PartKeeperSimple>("ShowroomCar"); }
  static CustomizeCarManager* tab(const std::string& type) {
    return Component<CustomizeCarManager>(std::string(kPanel) + "/" + type + "Tab");
  }
  static engine::GameObject* row(const std::string& type, const std::string& id) {
    return At(std::string(kPanel) + "/" + type + "Tab/Content/" + id);
  }
  static bool Shows(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  static bool RowShows(const std::string& type, const std::string& id, const char* view) {
    return Shows(std::string(kPanel) + "/" + type + "Tab/Content/" + id + "/" + view);
  }

  // A tap as the player makes it: every tap handler on the object at that path.
  static void Tap(const std::string& path) {
    engine::GameObject* go = At(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path;
    int handled = 0;
    for (const auto& c : go->components()) {
      if (auto* handler = dynamic_cast<engine::IPointerClickHandler*>(c.get())) {
        handler->OnPointerClick({});
        ++handled;
      }
    }
    ASSERT_GT(handled, 0) << path << " takes no taps";
  }
  static void TapRow(const std::string& type, const std::string& id) {
    Tap(std::string(kPanel) + "/" + type + "Tab/Content/" + id + "/Select");
  }
  static void TapTab(const std::string& type) { Tap(std::string(kPanel) + "/Tabs/" + type); }
  static void TapBuy(int option) { Tap(std::string(kPanel) + (option == 1 ? "/BuyOptionOne" : "/BuyOptionTwo")); }
  static std::string BuyLabel(int option) {
    const std::string button = std::string(kPanel) + (option == 1 ? "/BuyOptionOne" : "/BuyOptionTwo");
    if (!Shows(button)) return "(hidden)";
    for (const char* look : {"/Cash", "/Ads"})
      if (Shows(button + look)) return Component<engine::Text>(button + look + "/Price")->text();
    return "(empty)";
  }

  static CustomizeStats* Item(EOptionType type, const std::string& id) { return CustomizeUpdate::GetStats(type, id); }
  static engine::Material* Material(const char* path) { return engine::Resources::Load<engine::Material>(path); }
  static engine::Color BodyColor() { return Material("CarMaterials/car_body")->GetColor(CustomizeUpdate::MainColor1); }

  template <class T>
  static T* Component(const std::string& path) {
    engine::GameObject* go = At(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

}  // namespace game::testing
