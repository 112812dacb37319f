/*
 * Checks the pool against live engine objects: copies are made on demand, kept in the order they
 * came back and dropped once destroyed. The fixture builds an inactive template from a registered
 * prefab, plus two parents, so that a test can move an object away and see it return.
 */
#include "framework/common/object_pool.h"

#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using tarn::ObjectPool;

class ObjectPoolTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    const engine::Prefab* coin = engine::Prefab::Register("Coin", [](GameObject* root) {
      GameObject::Create("Shine", root->transform());
    });
    templateObject = engine::Instantiate(coin);
    templateObject->SetActive(false);
    spawner = GameObject::Create("Spawner")->transform();
    elsewhere = GameObject::Create("Elsewhere")->transform();
  }
  GameObject* templateObject = nullptr;
  engine::Transform* spawner = nullptr;
  engine::Transform* elsewhere = nullptr;
};

TEST_F(ObjectPoolTest, CopiesAreMadeOnDemandHandedOutAndReused) {
  ObjectPool pool(templateObject, spawner);
  std::vector<GameObject*> removed;
  pool.OnObjRemoved = [&](GameObject* g) { removed.push_back(g); };

  GameObject* a = pool.GetObjInPool();
  GameObject* b = pool.GetObjInPool();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), spawner);
  EXPECT_NE(a->transform()->Find("Shine"), nullptr);
  EXPECT_EQ(pool.ListCurrent(), (std::vector<GameObject*>{a, b}));

  a->transform()->SetParent(elsewhere);
  a->SetActive(false);
  pool.RemoveObj(a);
  EXPECT_EQ(a->transform()->parent(), spawner);
  EXPECT_EQ(removed, std::vector<GameObject*>{a});
  EXPECT_EQ(pool.ListAvailable(), std::vector<GameObject*>{a});
  EXPECT_EQ(pool.GetObjInPool(), a);  // reused, no new copy
  EXPECT_FALSE(a->activeSelf());      // the pool leaves active states to the caller

  pool.RemoveObj(templateObject);  // never handed out
  pool.RemoveObj(a);
  pool.RemoveObj(a);  // already back
  // Two entries, from the two times a was really given back; the template and the repeated call
  // add none.
  EXPECT_EQ(removed.size(), 2u);

  pool.RemoveAllCurrentObj();
  EXPECT_TRUE(pool.ListCurrent().empty());
  // a was given back before RemoveAllCurrentObj returned b, which fixes this order.
  EXPECT_EQ(pool.ListAvailable(), (std::vector<GameObject*>{a, b}));
  pool.DestroyListAvailable();
  // A frame runs before the spawner's children are counted, as Destroy need not take effect at
  // once.
  Step();
  EXPECT_TRUE(pool.ListAvailable().empty());
  EXPECT_EQ(spawner->childCount(), 0);
}

TEST_F(ObjectPoolTest, DestroyedObjectsDropOutAndAnUncopyableTemplateGivesNothing) {
  ObjectPool pool(templateObject, spawner);
  GameObject* a = pool.GetObjInPool();
  GameObject* b = pool.GetObjInPool();
  // Leaves a dead entry at the front of the current list, ahead of b.
  engine::Object::DestroyImmediate(a);
  pool.RemoveAllCurrentObj();  // must not spin on the object that is gone
  EXPECT_EQ(pool.ListAvailable(), std::vector<GameObject*>{b});

  // Created directly instead of from a registered prefab, so there is nothing to copy from and the
  // pool logs its error.
  ObjectPool plain(GameObject::Create("NotATemplate"), spawner);
  EXPECT_EQ(plain.GetObjInPool(), nullptr);
  EXPECT_TRUE(log.Contains("[ObjectPool]"));
}

}  // namespace
