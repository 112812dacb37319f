/*
 * Checks the popup registry through a journal in which hooks and animations write their calls in
 * order. Each test builds popups, clears the lines written on waking, acts through PopupAnyWhere
 * and compares the exact sequence.
 */
#include "game/ui/screens/popup_base.h"

#include <gtest/gtest.h>

#include "game/ui/screens/screens_test_support.h"
#include "game/ui/screens/ui_errors.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using testing::Journal;
using testing::MakePopup;

class PopupRegistryTest : public testsupport::EngineTest {
 protected:
  Journal journal;
};

TEST_F(PopupRegistryTest, EveryOpenAndCloseGoesThroughShownOrNot) {
  MakePopup(EPopupName::RATE, &journal);
  // The value 2 has no enumerator, so this second popup appears as "2" in the journal and the log.
  MakePopup(static_cast<EPopupName>(2), &journal);
  journal.clear();
  PopupAnyWhere::OpenPopup(EPopupName::RATE);
  // Popups keep no open state, so the second open repeats both calls.
  PopupAnyWhere::OpenPopup(EPopupName::RATE);
  EXPECT_EQ(journal, (Journal{"RATE.OnPopupOpen", "RATE.Show", "RATE.OnPopupOpen", "RATE.Show"}));

  journal.clear();
  // RATE was registered first, so it closes first, then 2, and RATE opens again at the end.
  PopupAnyWhere::OpenPopupAndCloseAllPopup(EPopupName::RATE);
  EXPECT_EQ(journal,
            (Journal{"RATE.OnPopupClose", "RATE.Hide", "2.OnPopupClose", "2.Hide", "RATE.OnPopupOpen", "RATE.Show"}));
  EXPECT_TRUE(log.Contains("[PopupAnyWhere] Open RATE"));
  EXPECT_TRUE(log.Contains("[PopupAnyWhere] Close 2"));
}

TEST_F(PopupRegistryTest, AnUnregisteredRateRaisesTheMessageAfterClosingTheOthers) {
  try {
    PopupAnyWhere::OpenPopup(EPopupName::RATE);
    ADD_FAILURE() << "no error";
  } catch (const NullReferenceException& e) {
    EXPECT_STREQ(e.what(), "Cant find popup RATE in available popup in games");
  }
  EXPECT_THROW(PopupAnyWhere::ClosePopup(EPopupName::RATE), NullReferenceException);
  MakePopup(static_cast<EPopupName>(2), &journal);
  journal.clear();
  // The closes run before RATE is looked up, so popup 2 is already closed when the error is
  // thrown.
  EXPECT_THROW(PopupAnyWhere::OpenPopupAndCloseAllPopup(EPopupName::RATE), NullReferenceException);
  EXPECT_EQ(journal, (Journal{"2.OnPopupClose", "2.Hide"}));
}

TEST_F(PopupRegistryTest, ADuplicateStaysOutAndItsDestructionLeavesTheRealPopupRegistered) {
  auto* real = MakePopup(EPopupName::RATE, &journal);
  auto* duplicate = MakePopup(EPopupName::RATE, &journal);
  // One line only: the duplicate's registration throws before its awake hook is reached.
  EXPECT_EQ(journal, (Journal{"RATE.OnPopupAwake"}));
  EXPECT_EQ(PopupAnyWhere::Get(EPopupName::RATE), real);
  // Unregistering compares popup pointers, not identifiers, so the duplicate matches no entry and
  // the real popup stays.
  engine::Object::DestroyImmediate(duplicate->gameObject());
  EXPECT_EQ(PopupAnyWhere::Get(EPopupName::RATE), real);
  engine::Object::DestroyImmediate(real->gameObject());
  EXPECT_EQ(PopupAnyWhere::Get(EPopupName::RATE), nullptr);
  EXPECT_EQ(journal.back(), "RATE.OnPopupDestroy");
}

}  // namespace
}  // namespace game
