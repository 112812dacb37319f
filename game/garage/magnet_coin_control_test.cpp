// The coin fly effect on its own: emission rate on real time, the two legs of each icon, the pool,
// and the callbacks of both forms of a burst.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "game/garage/garage_scene.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/magnet_coin_demo.h"
#include "game/garage/reward_scene_types.h"
#include "testsupport/engine_fixture.h"
#include "testsupport/probe.h"

namespace game {
namespace {

class MagnetCoinControlTest : public testsupport::EngineTest {
 protected:
  // Sets a layout with simple numbers: the wallet is 500 units away in x and y, well beyond the
  // arrival radius of 100. With flat curves of 1, the explode leg covers 100 units in 0.2 s and
  // the magnet leg about 1000 units a second.
  void SetUp() override {
    RegisterDriveRewardComponents();  // the coin icon template
    engine::GameObject* root = engine::GameObject::Create("Effect");
    root->transform()->set_position({0.f, 0.f, 5.f});
    effect = root->AddComponent<MagnetCoinControl>();
    effect->templates = engine::Instantiate(engine::Prefab::Find("Misc/CoinIcon"), root->transform());
    // The template is the effect's first child and stays inactive; Copies() subtracts it.
    effect->templates->SetActive(false);
    target = engine::GameObject::Create("Wallet");
    target->transform()->set_position({300.f, 400.f, 0.f});
    effect->magnetTrans = target->transform();
    effect->explodeSession = {0.2f, 1.f, engine::AnimationCurve::Constant(0.f, 1.f, 1.f)};
    effect->magnetSession = {0.5f, 2.f, engine::AnimationCurve::Constant(0.f, 1.f, 1.f)};
    effect->totalEmission = 10;
    effect->emissionsPerSecond = 20.f;
  }

  // The icons under the effect other than the template.
  int Copies() const { return effect->transform()->childCount() - 1; }

  MagnetCoinControl* effect = nullptr;
  engine::GameObject* target = nullptr;
  testsupport::Journal journal;
};

TEST_F(MagnetCoinControlTest, ABurstRunsOnRealTimeAndEveryIconReachesTheWallet) {
  // A stopped time scale would hold back any step that used scaled time, so finishing at all shows
  // the burst does not.
  engine::Time::set_timeScale(0.f);
  std::vector<float> spawned;
  int finished = 0, completed = 0;
  effect->Play([&](engine::GameObject* icon) {
    spawned.push_back(engine::Time::realtimeSinceStartup());
    EXPECT_EQ(icon->transform()->position(), effect->transform()->position()) << "icons start at the effect";
  },
               [&](engine::GameObject*) { ++finished; }, [&] {
                 ++completed;
                 // Holds because onUnitFinish runs before the icon is added to the burst's count.
                 EXPECT_EQ(finished, 10) << "the burst completes after its last icon";
               });
  RunFor(0.2);
  ASSERT_FALSE(spawned.empty());
  RunFor(5.0);
  ASSERT_EQ(spawned.size(), 10u);
  // Ten icons at twenty a second: the last one 0.45 s after the first, to the frame.
  EXPECT_NEAR(spawned.back() - spawned.front(), 0.45f, 1.5f / 60.f);
  EXPECT_EQ(finished, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(effect->pooledCount(), 10);
  // No icon is reused within this burst. Even one flung straight at the wallet needs 0.2 s to
  // explode and about 0.3 s more to come within 100 units, and the last icon spawns at 0.45 s.
  EXPECT_EQ(Copies(), 10);
  // Starts at 1 to skip the template.
  for (int i = 1; i < effect->transform()->childCount(); ++i) {
    engine::Transform* icon = effect->transform()->GetChild(i);
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    const engine::Vector3 gap = target->transform()->position() - icon->position();
    // No canvas is set, so the scale is 1 and the radius is minDistance times 100.
    EXPECT_LE(std::hypot(gap.x, gap.y), effect->minDistance * 100.f);
  }
}

// Both bursts run at once on one effect; a shared count would make one of them complete at the
// wrong icon or not at all.
TEST_F(MagnetCoinControlTest, TwoBurstsShareThePoolAndCountTheirOwnIcons) {
  int firstDone = 0, secondDone = 0;
  effect->Play({}, {}, [&] { ++firstDone; });
  effect->Play({}, {}, [&] { ++secondDone; });
  RunFor(5.0);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
  // Every copy made is back in the pool once both bursts have ended.
  EXPECT_EQ(effect->pooledCount(), Copies());
  const int copies = Copies();
  // Twenty is only the upper limit, as a late icon may take one that has already returned.
  EXPECT_LE(copies, 20);
  // A later burst takes its icons from the pool instead of copying the template again.
  effect->Play();
  RunFor(5.0);
  EXPECT_EQ(Copies(), copies);
  EXPECT_EQ(effect->pooledCount(), copies);
}

TEST_F(MagnetCoinControlTest, AnIconAlreadyAtTheWalletFinishesRightAfterItsExplodeLeg) {
  target->transform()->set_position(effect->transform()->position());
  // With no explode time and no distance to cover, neither leg waits for a frame, so spawn and
  // finish fall in the same one.
  effect->explodeSession.time = 0.f;
  effect->totalEmission = 1;
  int spawnFrame = -1, finishFrame = -1;
  effect->Play([&](engine::GameObject*) { spawnFrame = engine::Time::frameCount(); },
               [&](engine::GameObject*) { finishFrame = engine::Time::frameCount(); });
  Step(2);
  // The counter starts at -1, so this shows that the spawn callback ran and the equality below is
  // not just -1 against -1.
  EXPECT_GE(spawnFrame, 0);
  EXPECT_EQ(finishFrame, spawnFrame);
  EXPECT_EQ(effect->pooledCount(), 1);
}

TEST_F(MagnetCoinControlTest, TheStartPositionFormStartsThereAndReportsAsTheExplodeLegsEnd) {
  engine::GameObject* start = engine::GameObject::Create("Start");
  // The z of 99 differs from the effect's 5, so the check on spawning shows which one is used.
  start->transform()->set_position({-50.f, 80.f, 99.f});
  effect->totalEmission = 3;
  // Three icons a millisecond apart are all out long before the first 0.2 s explode leg ends,
  // which puts the spawns ahead of every report.
  effect->emissionsPerSecond = 1000.f;
  // At 0.01 the magnet leg covers about 5 units a second, only a few of the hundreds to the wallet
  // within the test's one second.
  effect->magnetSession.speed = 0.01f;  // the icons are still on their way when the burst reports
  effect->Play(
      *start->transform(),
      [&](engine::GameObject* icon) {
        EXPECT_EQ(icon->transform()->position(), engine::Vector3(-50.f, 80.f, 5.f));
        journal.Add("spawn");
      },
      [&] { journal.Add("unit"); }, [&] { journal.Add("complete"); });
  RunFor(1.0);
  // The third icon reports complete in place of unit, hence two units for three spawns.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"spawn", "spawn", "spawn", "unit", "unit", "complete"}));
  EXPECT_EQ(effect->pooledCount(), 0) << "no icon has reached the wallet yet";
}

TEST_F(MagnetCoinControlTest, TheFirstEffectStaysTheInstanceUntilItIsGone) {
  EXPECT_EQ(MagnetCoinControl::Ins(), effect);
  MagnetCoinControl* second = engine::GameObject::Create("Second")->AddComponent<MagnetCoinControl>();
  EXPECT_EQ(MagnetCoinControl::Ins(), effect);
  engine::Object::DestroyImmediate(effect->gameObject());
  // The second effect does not move up: it tried to register only when it woke, while the first
  // was still there.
  EXPECT_EQ(MagnetCoinControl::Ins(), nullptr);
  (void)second;
}

TEST_F(MagnetCoinControlTest, TheDemoPlaysABurstWhenSpaceGoesDown) {
  auto* demo = engine::GameObject::Create("Demo")->AddComponent<Tarn_Library::MagnetCoin::ManagerDemo>();
  demo->magnetCoin = effect;
  Step(2);
  // Two frames without the key show that the demo does not start a burst by itself.
  EXPECT_EQ(Copies(), 0);
  engine::Input::SimulateKey(engine::KeyCode::Space, true);
  Step();
  // Released after a single frame; the run that follows would show extra copies if more bursts had
  // started.
  engine::Input::SimulateKey(engine::KeyCode::Space, false);
  RunFor(3.0);
  EXPECT_EQ(Copies(), 10) << "one burst for one key press";
  EXPECT_EQ(effect->pooledCount(), 10);
}

// The effect as the garage scene's file places it, flying to its wallet.
class GarageCoinFlyTest : public testsupport::EngineTest {};

TEST_F(GarageCoinFlyTest, TheGarageSceneHasTheEffectAndItsCoinsReachTheWallet) {
  RegisterGarageScene();
  engine::SceneManager::LoadScene(kGarageScene);
  Step();
  // The scene load alone must have registered the effect, as the test creates none.
  MagnetCoinControl* effect = MagnetCoinControl::Ins();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->gameObject()->path(), "Rewards/MagnetCoinControl");
  ASSERT_NE(effect->MagnetTrans(), nullptr);
  ASSERT_NE(effect->ParentCanvas(), nullptr);
  int done = 0;
  effect->Play({}, {}, [&] { ++done; });
  RunFor(4.0);
  EXPECT_EQ(done, 1);
  // Equal only if each icon was a fresh copy that came back; one reused during the burst would
  // leave fewer in the pool.
  EXPECT_EQ(effect->pooledCount(), effect->totalEmission);
  EXPECT_FALSE(log.Contains("[SceneFile]")) << "every kind and path of the root is known";
}

}  // namespace
}  // namespace game
