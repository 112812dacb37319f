/*
 * Checks the screen registry by comparing the journal of hook and animation calls, and the current
 * and previous screens, after each operation. Most tests use recording animations, which end only
 * when the test finishes them, so callbacks can be registered or removed while an opening is still
 * under way. One test uses a real scale animation to tie the completion callback to game time, and
 * another has no animation at all. Screens write a line on waking, so the journal is cleared
 * before a sequence is compared.
 */
#include "game/ui/screens/ui_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/time.h"
#include "game/ui/screens/screens_test_support.h"
#include "game/ui/screens/ui_errors.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using testing::AnimationOf;
using testing::Journal;
using testing::MakeScreen;
using testing::TestScreen;

class ScreenRegistryTest : public testsupport::EngineTest {
 protected:
  // Turns a missing screen into "none", so that both references can be compared as plain text.
  std::string Name(const UIBase* ui) const { return ui ? ToString(ui->UIName) : "none"; }
  void ExpectState(const char* current, const char* previous) {
    EXPECT_EQ(Name(UIAnyWhere::currentUIBase()), current);
    EXPECT_EQ(Name(UIAnyWhere::previousUIBase()), previous);
  }
  Journal journal;
};

TEST_F(ScreenRegistryTest, OpenCloseAndBackFollowTheShowingChecksAndSwapTheReferences) {
  TestScreen* home = MakeScreen(EUIName::HOME, &journal);
  TestScreen* garage = MakeScreen(EUIName::GARAGE, &journal);
  TestScreen* setting = MakeScreen(EUIName::SETTING, &journal);
  journal.clear();

  // One operation with the journal lines and references expected after it. The steps share one
  // registry, and each starts from the state the one before it left, so their order matters.
  struct Step {
    const char* name;
    std::function<void()> act;
    Journal calls;
    const char* current;
    const char* previous;
  };
  const Step steps[] = {
      {"open home", [] { UIAnyWhere::OpenPopup(EUIName::HOME); }, {"HOME.OnUIOpen", "HOME.Show"}, "HOME", "none"},
      {"open home again does nothing", [] { UIAnyWhere::OpenPopup(EUIName::HOME); }, {}, "HOME", "none"},
      {"close a closed screen does nothing", [] { UIAnyWhere::ClosePopup(EUIName::GARAGE); }, {}, "HOME", "none"},
      {"close all, open garage",
       [] { UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::GARAGE); },
       {"HOME.OnUIClose", "HOME.Hide", "GARAGE.OnUIOpen", "GARAGE.Show"},
       "GARAGE",
       "HOME"},
      {"back",
       [] { UIAnyWhere::BackToPreviousUIBase(); },
       {"GARAGE.OnUIClose", "GARAGE.Hide", "HOME.OnUIOpen", "HOME.Show"},
       "HOME",
       "GARAGE"},
      {"back again returns",
       [] { UIAnyWhere::BackToPreviousUIBase(); },
       {"HOME.OnUIClose", "HOME.Hide", "GARAGE.OnUIOpen", "GARAGE.Show"},
       "GARAGE",
       "HOME"},
      {"set previous opens nothing", [] { UIAnyWhere::SetPreviousUI(EUIName::SETTING); }, {}, "GARAGE", "SETTING"},
      // The daily-login pattern: back from a screen lands on the one set as previous, open or not.
      {"back to the set previous",
       [] { UIAnyWhere::BackToPreviousUIBase(); },
       {"GARAGE.OnUIClose", "GARAGE.Hide", "SETTING.OnUIOpen", "SETTING.Show"},
       "SETTING",
       "GARAGE"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    journal.clear();
    s.act();
    EXPECT_EQ(journal, s.calls);
    ExpectState(s.current, s.previous);
  }
  // GARAGE was closed by the last step back. SETTING is showing because going back opened it;
  // being set as previous had opened nothing.
  EXPECT_FALSE(home->IsShow);
  EXPECT_FALSE(garage->IsShow);
  EXPECT_TRUE(setting->IsShow);
}

TEST_F(ScreenRegistryTest, BackWithoutACurrentOrPreviousScreenWarnsAndDoesNothing) {
  MakeScreen(EUIName::HOME, &journal);
  journal.clear();
  UIAnyWhere::BackToPreviousUIBase();
  // HOME is now current, but nothing has been closed, so previous is still unset and going back
  // must refuse again.
  UIAnyWhere::OpenPopup(EUIName::HOME);
  journal.clear();
  UIAnyWhere::BackToPreviousUIBase();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log.Contains("[UIAnyWhere] BackToPreviousUIBase needs a current and a previous screen"));
}

TEST_F(ScreenRegistryTest, CloseAllVisitsScreensInRegistrationOrder) {
  // Scene data has HOME and SETTING open; the later-registered one ends as previous.
  MakeScreen(EUIName::SETTING, &journal, true);
  MakeScreen(EUIName::GARAGE, &journal);
  MakeScreen(EUIName::HOME, &journal, true);
  journal.clear();
  // GARAGE is not showing, so the closing pass skips it. SETTING closes first and becomes
  // previous, then HOME closes and replaces it.
  UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::GARAGE);
  EXPECT_EQ(journal, (Journal{"SETTING.OnUIClose", "SETTING.Hide", "HOME.OnUIClose", "HOME.Hide", "GARAGE.OnUIOpen",
                              "GARAGE.Show"}));
  ExpectState("GARAGE", "HOME");

  // The only showing screen named: closed, then opened again; it is both current and previous.
  journal.clear();
  // GARAGE closes, which makes it previous, and then opens, which makes it current.
  UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::GARAGE);
  EXPECT_EQ(journal, (Journal{"GARAGE.OnUIClose", "GARAGE.Hide", "GARAGE.OnUIOpen", "GARAGE.Show"}));
  ExpectState("GARAGE", "GARAGE");
  EXPECT_TRUE(UIAnyWhere::Get(EUIName::GARAGE)->IsShow);
}

TEST_F(ScreenRegistryTest, CompletionCallbacksRunAsTheListStoodWhenTheAnimationStarted) {
  TestScreen* unlock = MakeScreen(EUIName::UNLOCK_CAR, &journal);
  int counted = 0;
  // A lambda cannot be compared with another, so this key is what identifies the callback for
  // removal.
  auto key = engine::HandlerKey::Unique();
  UIAnyWhere::RegisterCallBackUIOpen(EUIName::UNLOCK_CAR, key, [&] { ++counted; });
  UIAnyWhere::RegisterCallBackUIOpen(EUIName::UNLOCK_CAR, key, [&] { ++counted; });
  UIAnyWhere::OpenPopup(EUIName::UNLOCK_CAR);
  // Registered while the opening runs: from the next opening on.
  int late = 0;
  UIAnyWhere::RegisterCallBackUIOpen(EUIName::UNLOCK_CAR, engine::HandlerKey::Unique(), [&] { ++late; });
  // Finishes the opening with the list captured by OpenPopup, which holds two entries; the late
  // one was added to a newer copy.
  ASSERT_TRUE(AnimationOf(unlock)->FinishShow());
  EXPECT_EQ(counted, 2) << "registered twice, runs twice";
  EXPECT_EQ(late, 0);

  // Takes off one of the two entries under this key, not both.
  UIAnyWhere::UnRegisterCallBackUIOpen(EUIName::UNLOCK_CAR, key);
  // Needed because OpenPopup ignores a showing screen. The hide need not be finished, as IsShow
  // turns false within Close.
  UIAnyWhere::ClosePopup(EUIName::UNLOCK_CAR);
  UIAnyWhere::OpenPopup(EUIName::UNLOCK_CAR);
  ASSERT_TRUE(AnimationOf(unlock)->FinishShow());
  // Two calls from the first opening and one from the entry that is left make 3.
  EXPECT_EQ(counted, 3) << "unregistered once, one left";
  EXPECT_EQ(late, 1);

  int closed = 0;
  // Opening and closing have separate lists, so reusing the key here does not touch the entry
  // still registered for opening.
  UIAnyWhere::RegisterCallBackUIClose(EUIName::UNLOCK_CAR, key, [&] { ++closed; });
  UIAnyWhere::ClosePopup(EUIName::UNLOCK_CAR);
  ASSERT_TRUE(AnimationOf(unlock)->FinishHide());
  EXPECT_EQ(closed, 1);
}

// The garage reacts once to the end of an opening: it registers a method, and unregisters it from
// inside the callback; the same object and method built anew is the same callback.
struct GarageProbe {
  int calls = 0;
  void OnUnlockOpened() {
    ++calls;
    // The removal builds a new list while the running snapshot holds the old one, so the loop that
    // is calling this method is not disturbed.
    UIAnyWhere::UnRegisterCallBackUIOpen(EUIName::UNLOCK_CAR, this, &GarageProbe::OnUnlockOpened);
  }
};

TEST_F(ScreenRegistryTest, AMethodCallbackCanUnregisterItselfFromInside) {
  TestScreen* unlock = MakeScreen(EUIName::UNLOCK_CAR, &journal);
  GarageProbe probe;
  UIAnyWhere::RegisterCallBackUIOpen(EUIName::UNLOCK_CAR, &probe, &GarageProbe::OnUnlockOpened);
  UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::UNLOCK_CAR);
  AnimationOf(unlock)->FinishShow();
  // The screen is showing, so this closes it and opens it again; opening it by name alone would do
  // nothing.
  UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::UNLOCK_CAR);
  // The callback list is empty by now, so the animation got no callback and FinishShow returns
  // false; that is why its result is not asserted.
  AnimationOf(unlock)->FinishShow();
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(unlock->OnOpenComplete.empty());
}

TEST_F(ScreenRegistryTest, AnIdentifierNoScreenHoldsRaisesTheMessageAndChangesNothing) {
  TestScreen* home = MakeScreen(EUIName::HOME, &journal);
  // Gives the registry a current screen, so that a failed operation which disturbed the state
  // would show.
  UIAnyWhere::OpenPopup(EUIName::HOME);
  journal.clear();
  const auto key = engine::HandlerKey::Unique();
  // Each operation that takes one identifier and acts on that screen alone, aimed at a screen
  // never created. Each must raise the same message.
  const struct {
    const char* name;
    std::function<void()> act;
  } operations[] = {
      {"OpenPopup", [] { UIAnyWhere::OpenPopup(EUIName::SETTING); }},
      {"ClosePopup", [] { UIAnyWhere::ClosePopup(EUIName::SETTING); }},
      {"SetPreviousUI", [] { UIAnyWhere::SetPreviousUI(EUIName::SETTING); }},
      {"RegisterCallBackUIOpen", [&] { UIAnyWhere::RegisterCallBackUIOpen(EUIName::SETTING, key, [] {}); }},
      {"UnRegisterCallBackUIOpen", [&] { UIAnyWhere::UnRegisterCallBackUIOpen(EUIName::SETTING, key); }},
      {"RegisterCallBackUIClose", [&] { UIAnyWhere::RegisterCallBackUIClose(EUIName::SETTING, key, [] {}); }},
      {"UnRegisterCallBackUIClose", [&] { UIAnyWhere::UnRegisterCallBackUIClose(EUIName::SETTING, key); }},
  };
  for (const auto& op : operations) {
    SCOPED_TRACE(op.name);
    // Caught by hand because the text is compared too; ADD_FAILURE is reached only if nothing was
    // thrown.
    try {
      op.act();
      ADD_FAILURE() << "no error";
    } catch (const NullReferenceException& e) {
      EXPECT_STREQ(e.what(), "Cant find popup SETTING in available popup in games");
    }
    EXPECT_TRUE(journal.empty());
    ExpectState("HOME", "none");
  }
  try {
    // A value without an enumerator appears in the message as its number.
    UIAnyWhere::OpenPopup(static_cast<EUIName>(42));
    ADD_FAILURE() << "no error";
  } catch (const NullReferenceException& e) {
    EXPECT_STREQ(e.what(), "Cant find popup 42 in available popup in games");
  }
  // Closing all happens before the final open fails.
  EXPECT_THROW(UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::SETTING), NullReferenceException);
  // Closing all had already closed HOME and made it previous. Current changes only after a
  // successful open, so it still names HOME as well.
  EXPECT_FALSE(home->IsShow);
  ExpectState("HOME", "HOME");
}

TEST_F(ScreenRegistryTest, ADuplicateStaysOutAndItsDestructionLeavesTheRealScreenRegistered) {
  TestScreen* real = MakeScreen(EUIName::HOME, &journal);
  TestScreen* duplicate = MakeScreen(EUIName::HOME, &journal);
  EXPECT_EQ(journal, (Journal{"HOME.OnUIAwake"})) << "the duplicate's awake hook does not run";
  // MakeScreen returned normally, so the exception from Awake ended up in the log instead of
  // reaching the test.
  EXPECT_TRUE(log.Contains("An item with the same key has already been added. Key: HOME"));
  EXPECT_EQ(UIAnyWhere::Get(EUIName::HOME), real);

  // The duplicate's OnDestroy asks to unregister, but the entry under HOME points to the other
  // screen and stays.
  engine::Object::DestroyImmediate(duplicate->gameObject());
  ASSERT_EQ(UIAnyWhere::Get(EUIName::HOME), real) << "only a screen's own entry is removed";
  journal.clear();
  UIAnyWhere::OpenPopup(EUIName::HOME);
  EXPECT_EQ(journal, (Journal{"HOME.OnUIOpen", "HOME.Show"}));

  // This time the pointers match, so the entry goes and the list is empty.
  engine::Object::DestroyImmediate(real->gameObject());
  EXPECT_EQ(UIAnyWhere::Get(EUIName::HOME), nullptr);
  EXPECT_TRUE(UIAnyWhere::allAvailableUIInGames().empty());
}

TEST_F(ScreenRegistryTest, AFailingOpenHookLeavesTheStateAsItWas) {
  TestScreen* home = MakeScreen(EUIName::HOME, &journal);
  // Makes the hook throw after it has written its line, so that line must be the only one in the
  // journal.
  home->throwOnOpen = true;
  journal.clear();
  EXPECT_THROW(UIAnyWhere::OpenPopup(EUIName::HOME), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"HOME.OnUIOpen"}));
  EXPECT_FALSE(home->IsShow);
  // The exception passes through OpenPopup before it records the screen, so current stays unset.
  ExpectState("none", "none");
}

TEST_F(ScreenRegistryTest, OpensAndClosesReachTheTraceAsLogLines) {
  MakeScreen(EUIName::DAILY_LOGIN, &journal);
  UIAnyWhere::OpenPopup(EUIName::DAILY_LOGIN);
  UIAnyWhere::ClosePopup(EUIName::DAILY_LOGIN);
  EXPECT_TRUE(log.Contains("[UIAnyWhere] Open DAILY_LOGIN"));
  EXPECT_TRUE(log.Contains("[UIAnyWhere] Close DAILY_LOGIN"));
}

// A screen with no animation of its own would otherwise never report its end; it completes at once.
TEST_F(ScreenRegistryTest, AScreenWithoutAnimationCompletesAtOnce) {
  // Built by hand because MakeScreen adds an animation to each screen it makes.
  engine::GameObject* go = engine::GameObject::Create("Bare");
  go->SetActive(false);
  auto* screen = go->AddComponent<TestScreen>();
  screen->journal = &journal;
  screen->UIName = EUIName::VIEW_CAR;
  go->SetActive(true);
  int opened = 0;
  screen->OnOpenComplete.Add(engine::HandlerKey::Unique(), [&] { ++opened; });
  UIAnyWhere::OpenPopup(EUIName::VIEW_CAR);
  // No FinishShow is needed: the callback has already run inside OpenPopup.
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(screen->IsShow);
}

TEST_F(ScreenRegistryTest, WithARealScaleAnimationTheOpenCallbackRunsWhenTheTweenEnds) {
  engine::GameObject* go = engine::GameObject::Create("Screen HOME");
  go->SetActive(false);
  auto* anim = go->AddComponent<Kestrum::TweenAnimation::TweenAnimation>();
  anim->set_animation(Kestrum::TweenAnimation::EAnimation::Scale);
  anim->set_showOn(Kestrum::TweenAnimation::EShow::None);
  auto* screen = go->AddComponent<TestScreen>();
  screen->journal = &journal;
  screen->UIName = EUIName::HOME;
  screen->Animation = anim;
  go->SetActive(true);
  // A negative value marks a callback that has not run yet.
  float openedAt = -1.f;
  screen->OnOpenComplete.Add(engine::HandlerKey::Unique(), [&] { openedAt = engine::Time::time(); });
  const float start = engine::Time::time();
  UIAnyWhere::OpenPopup(EUIName::HOME);
  // 0.15 s is short of the 0.1925 s animation, so the callback must still be waiting; the next 0.1
  // s goes past its end.
  RunFor(0.15);
  EXPECT_LT(openedAt, 0.f);
  RunFor(0.1);
  ASSERT_GE(openedAt, 0.f);
  // One frame at 60 per second is allowed, as the end is noticed only on a frame, plus a little
  // for float rounding.
  EXPECT_NEAR(openedAt - start, 0.1925f, 1.f / 60.f + 1e-4f);
  // Compared exactly: the animation must finish on full scale, not merely close to it.
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3::one());
}

}  // namespace
}  // namespace game
