// Render data the scene files author: cameras drawing into pictures of their own, reverb zones, and a
// renderer's own copy of its material.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_reverb_zone.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

// Scenes here are written as JSON text and go through the scene file builder, so the tests cover
// how authored fields reach the components as well as the components themselves.
class SceneRenderDataTest : public testsupport::EngineTest {
 protected:
  // Component types named in the JSON have to be registered before a scene is built from it.
  void SetUp() override { SceneComponents::RegisterEngineTypes(); }
  void Load(const char* text) {
    JsonTree doc = JsonTree::parse(text);
    // The builder holds its own copy of the parsed tree, so it does not depend on the local once
    // Load returns. An ASSERT inside the lambda leaves only the lambda: a failed build is recorded
    // with its error text, but Load itself goes on.
    SceneManager::RegisterScene("Data", [doc] {
      std::string error;
      ASSERT_TRUE(SceneFile::Build(doc, error)) << error;
    });
    SceneManager::LoadScene("Data");
    Step();
  }
};

TEST_F(SceneRenderDataTest, ACameraWithATargetSizeDrawsIntoItsOwnPictureAndABadSizeGivesNone) {
  Load(R"({"objects": [
    {"name": "Map", "components": [{"type": "Camera", "targetTexture": [256, 128], "backgroundColor": [0, 1, 0, 1]}]},
    {"name": "Zero", "components": [{"type": "Camera", "targetTexture": [0, 128]}]},
    {"name": "Huge", "components": [{"type": "Camera", "targetTexture": [100000, 100000]}]},
    {"name": "Screen", "components": [{"type": "Camera"}]}]})");
  Camera* map = GameObject::Find("Map")->GetComponent<Camera>();
  ASSERT_NE(map->targetTexture, nullptr);
  EXPECT_EQ(map->targetTexture->width(), 256);
  EXPECT_EQ(map->targetTexture->height(), 128);
  map->Render();
  EXPECT_EQ(map->targetTexture->GetPixel(10, 10), (Color{0.f, 1.f, 0.f, 1.f}));
  // The first two names have an unusable size, a zero side or 10 billion pixels. The third authors
  // no target at all, and null is also what marks a camera as drawing to the screen.
  for (const char* name : {"Zero", "Huge", "Screen"})
    EXPECT_EQ(GameObject::Find(name)->GetComponent<Camera>()->targetTexture, nullptr) << name;
}

TEST_F(SceneRenderDataTest, AReverbZoneIsFullInsideFadesToItsEdgeAndIsSilentWhenOff) {
  Load(R"({"objects": [{"name": "Tunnel", "position": [0, 0, 100],
    "components": [{"type": "AudioReverbZone", "minDistance": 10, "maxDistance": 30, "reverbPreset": 4}]}]})");
  AudioReverbZone* zone = GameObject::Find("Tunnel")->GetComponent<AudioReverbZone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->reverbPreset, AudioReverbPreset::Cave);
  // The zone sits at z = 100, so this point is 5 away, within the minimum distance of 10.
  EXPECT_FLOAT_EQ(zone->Amount({0.f, 0.f, 95.f}), 1.f);
  // 20 away lies halfway between 10 and 30: (30 - 20) / (30 - 10) = 0.5.
  EXPECT_FLOAT_EQ(zone->Amount({0.f, 0.f, 120.f}), 0.5f);
  EXPECT_FLOAT_EQ(zone->Amount({0.f, 0.f, 131.f}), 0.f);
  // Measured at the very centre, where an active zone would be full, so only the inactive object
  // can explain the zero.
  zone->gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(zone->Amount({0.f, 0.f, 100.f}), 0.f);
}

TEST_F(SceneRenderDataTest, ARenderersOwnMaterialIsACopyThatLeavesTheSharedOneAndOtherRenderersAlone) {
  Material shared;
  shared.SetColor("_Color", Color::white());
  shared.set_mainTextureScale({1.f, 4.f});
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* first = a->AddComponent<MeshRenderer>();
  auto* second = b->AddComponent<MeshRenderer>();
  first->sharedMaterial = second->sharedMaterial = &shared;
  EXPECT_FALSE(first->hasOwnMaterial());

  // The first call copies the shared material and puts the copy in its place. The second call must
  // find that copy rather than make another.
  Material* own = first->material();
  EXPECT_EQ(first->material(), own) << "one copy per renderer";
  EXPECT_TRUE(first->hasOwnMaterial());
  EXPECT_EQ(first->sharedMaterial, own);
  EXPECT_EQ(own->mainTextureScale(), (Vector2{1.f, 4.f}));
  // Changed only after copying, so the checks on the shared material would show any state the two
  // still had in common.
  own->set_mainTextureScale({2.f, 8.f});
  own->SetColor("_Color", Color::black());
  EXPECT_EQ(shared.mainTextureScale(), (Vector2{1.f, 4.f}));
  EXPECT_EQ(shared.GetColor("_Color"), Color::white());
  EXPECT_EQ(second->sharedMaterial, &shared);

  // A new shared material later gets a copy of its own; the pointer handed out before stays valid.
  Material other;
  // Ownership is judged by comparing the shared material with the latest copy, so assigning
  // another material ends it without discarding the earlier copy.
  first->sharedMaterial = &other;
  EXPECT_FALSE(first->hasOwnMaterial());
  EXPECT_NE(first->material(), own);
  EXPECT_EQ(own->mainTextureScale(), (Vector2{2.f, 8.f}));
  EXPECT_EQ(GameObject::Create("C")->AddComponent<MeshRenderer>()->material()->mainTextureScale(), (Vector2{1.f, 1.f}))
      << "a renderer without a material gets a blank one";
}

}  // namespace
}  // namespace engine
