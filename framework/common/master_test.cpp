/*
 * Checks the static helpers against the simulated engine and Android runtime, mostly with tables
 * of inputs and expected texts placed around the limits where a result changes form. The object
 * tests build small hierarchies and compare what the lookups return or what state is left behind.
 * Screen, platform and runtime settings are global, so tests set them before each check, and where
 * one case could affect the next they reset or restore them in between.
 */
#include "framework/common/master.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/prefab.h"
#include "engine/core/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/load_source.h"
#include "platform/android/sim_android_runtime.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using tarn::Master;

class MasterTest : public testsupport::EngineTest {};

TEST_F(MasterTest, TimeTexts) {
  struct Case {
    int value;
    const char* second;
    const char* withPara;
    const char* second2;
  };
  // The rows sit on both sides of 60, 3600 and 86400, where the texts gain a part. 90061 is one
  // day, one hour, one minute and one second, so every field shows up; the last column drops whole
  // hours, so 3661 reads "01:01" there.
  const Case cases[] = {
      {0, "00", "0s", "00:00"},           {45, "45", "45s", "00:45"},
      {59, "59", "59s", "00:59"},         {60, "01:00", "01m 00s", "01:00"},
      {307, "05:07", "05m 07s", "05:07"}, {3599, "59:59", "59m 59s", "59:59"},
      {3600, "01:00:00", "01h 00m 00s", "00:00"}, {3661, "01:01:01", "01h 01m 01s", "01:01"},
      {86399, "23:59:59", "23h 59m 59s", "59:59"}, {86400, "1d 00:00:00", "> 2 days", "00:00"},
      {90061, "1d 01:01:01", "> 2 days", "01:01"}, {200000, "2d 07:33:20", "> 2 days", "33:20"},
  };
  for (const auto& c : cases) {
    // Names the input in any failure message, since the three checks below are shared by all rows.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Master::ConvertSecond(c.value), c.second);
    EXPECT_EQ(Master::ConvertSecondWithPara(c.value), c.withPara);
    EXPECT_EQ(Master::ConvertSecond2(c.value), c.second2);
  }
  // Zero parts must vanish: 1441 has no hour part and gives "1d 1m", while 4380 is 3 * 1440 + 60
  // and gives "3d 1h".
  const std::pair<int, const char*> minutes[] = {{0, "0m"},     {59, "59m"},    {60, "1h"},       {61, "1h 1m"},
                                                 {120, "2h"},   {1439, "23h 59m"}, {1440, "1d"},  {1441, "1d 1m"},
                                                 {1500, "1d 1h"}, {1501, "1d 1h 1m"}, {4380, "3d 1h"}};
  for (const auto& [value, text] : minutes) EXPECT_EQ(Master::ConvertMinute(value), text) << value;
  EXPECT_EQ(Master::ColorRichText("Win", "FF0000"), "<color=#FF0000>Win</color>");
}

TEST_F(MasterTest, ConvertStringCleansNamesForAnalytics) {
  // Each accented letter is two UTF-8 bytes and both are dropped, so "Ünïcode" becomes "ncode".
  // The last name is cut at exactly 30 characters, which leaves a trailing underscore.
  const std::pair<const char*, const char*> cases[] = {
      {" 9 Lives!", "_9_lives"},
      {"2nd Ad Network", "nd_ad_network"},
      {"123", "23"},
      {"", ""},
      {"Google AdMob (Mediation)", "google_admob_mediation"},
      {"Ünïcode Nëtwork", "ncode_ntwork"},
      {"a very long network name that goes on and on", "a_very_long_network_name_that_"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Master::ConvertString(in), out) << in;
}

TEST_F(MasterTest, ScreenDensityComesFromTheAndroidBridgeAndIsZeroOnAnyFailure) {
  engine::Screen::Configure(1080, 2400, 420);
  // 420 dpi over the 160 dpi baseline is 2.625.
  EXPECT_FLOAT_EQ(Master::GetScreenDensity(), 2.625f);
  // Makes one step inside the simulated bridge fail, so the zero comes from the failure path and
  // not from the platform check.
  platform::AndroidRuntime::Simulated().Configure({{"displayMetrics", {{"failAt", "getDefaultDisplay"}}}});
  EXPECT_EQ(Master::GetScreenDensity(), 0.f);
  // Clears the simulated failure so that it can't be the cause of the zeros expected below.
  platform::AndroidRuntime::Simulated().Reset();

  // Throws an ordinary C++ exception, which shows that the helper catches more than failures of
  // the Java side. The other overrides exist only because the interface requires them.
  struct Throwing : platform::IAndroidRuntime {
    float CurrentActivityDisplayDensity() override { throw std::logic_error("not a Java failure"); }
    std::string SecureAndroidId() override { return {}; }
    std::string SimCountryIso() override { return {}; }
    std::string NetworkCountryIso() override { return {}; }
  } throwing;
  {
    auto use = platform::AndroidRuntime::Use(throwing);
    EXPECT_EQ(Master::GetScreenDensity(), 0.f);
  }
  // Off Android the platform check answers 0 before the bridge is asked.
  engine::Application::set_platform(engine::RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Master::GetScreenDensity(), 0.f);
  EXPECT_FALSE(Master::IsAndroid());
  engine::Application::set_platform(engine::RuntimePlatform::WindowsEditor);
  EXPECT_TRUE(Master::IsAndroid());
}

TEST_F(MasterTest, OrientationTextFollowsTheScreenShapeThenItsOrientation) {
  struct Case {
    int w, h;
    engine::ScreenOrientation o;
    const char* text;
  };
  // The first two rows pair a shape with the opposite orientation to show that shape wins. The
  // square rows differ only in orientation, so there it must decide.
  const Case cases[] = {
      {2400, 1080, engine::ScreenOrientation::Portrait, "landscape"},
      {1080, 2400, engine::ScreenOrientation::LandscapeLeft, "portrait"},
      {1000, 1000, engine::ScreenOrientation::PortraitUpsideDown, "portrait"},
      {1000, 1000, engine::ScreenOrientation::Portrait, "portrait"},
      {1000, 1000, engine::ScreenOrientation::LandscapeLeft, "landscape"},
  };
  for (const auto& c : cases) {
    engine::Screen::Configure(c.w, c.h, 420);
    engine::Screen::set_orientation(c.o);
    EXPECT_EQ(Master::GetOrientationString(), c.text) << c.w << "x" << c.h;
  }
  engine::Screen::Configure(1000, 1000, 420);
  // IsPortrait compares strictly and ignores the orientation, so a square screen is not portrait
  // here.
  EXPECT_FALSE(Master::IsPortrait());
}

TEST_F(MasterTest, LookupsWalkHierarchiesInactiveObjectsIncluded) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* hidden = GameObject::Create("Target", a->transform());
  GameObject::Create("Target", root->transform());
  // Switching off A also hides its child, so finding that child below proves that inactive
  // branches are searched.
  a->SetActive(false);
  // Two objects are named Target. The one under A is deeper but comes first, because A's branch is
  // walked before Root's second child.
  EXPECT_EQ(Master::GetChildByName(root, "Target"), hidden);  // depth first
  EXPECT_EQ(Master::GetChildByName(root, "Root"), root);
  EXPECT_EQ(Master::GetChildByName(root, "Nope"), nullptr);
  EXPECT_EQ(Master::GetChildByName(nullptr, "Root"), nullptr);

  auto* i1 = hidden->AddComponent<engine::Image>();
  auto* i2 = GameObject::Create("Second")->AddComponent<engine::Image>();
  // The order matters: Root was created before Second, so its image is listed first even though it
  // sits in an inactive branch.
  EXPECT_EQ(Master::FindAllObjectsOfType<engine::Image>(), (std::vector<engine::Image*>{i1, i2}));

  std::vector<std::string> names;
  tarn::Extensions::ForEach(std::vector<std::string>{"x", "y"}, [&](const std::string& s) { names.push_back(s); });
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
  // Root, A, two Targets and Second make five, so the lookups created nothing.
  EXPECT_EQ(engine::detail::AllGameObjects().size(), 5u);
}

// Templates are copied only while authoring: in the editor before play. A running app gets nothing.
TEST_F(MasterTest, TemplatesAreCopiedOnlyWhileAuthoring) {
  struct Case {
    const char* name;
    engine::RuntimePlatform platform;
    bool playing;
    bool copied;
  };
  const Case cases[] = {
      {"editor, authoring", engine::RuntimePlatform::WindowsEditor, false, true},
      {"editor, playing", engine::RuntimePlatform::WindowsEditor, true, false},
      {"device", engine::RuntimePlatform::Android, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Platform, play state and objects are global; without the reset, a booted case would leave
    // the next one playing.
    engine::Statics::ResetAll();
    engine::Application::set_platform(c.platform);
    // Booting the engine is what puts the editor case into play; the platform stays the same as in
    // the first row.
    if (c.playing) engine::Engine::Boot();
    // Registered again for each case, after the reset, with a child whose name shows later that
    // the content was copied too.
    const engine::Prefab* marker = engine::Prefab::Register("Authoring/Marker", [](GameObject* root) {
      GameObject::Create("Beam", root->transform());
    });
    GameObject* parent = GameObject::Create("Parent");
    GameObject* copy = tarn::TemplateUtility::InstantiateTemplate(marker, parent->transform());
    EXPECT_EQ(copy != nullptr, c.copied);
    EXPECT_EQ(parent->transform()->childCount(), c.copied ? 1 : 0);
    if (copy) {
      EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "Beam");
    }
    // A null template gives nullptr even in the authoring case, where a real one is copied.
    EXPECT_EQ(tarn::TemplateUtility::InstantiateTemplate(nullptr, parent->transform()), nullptr);
  }
}

TEST_F(MasterTest, SmallChecksAndAlpha) {
  EXPECT_FALSE(Master::IsValidStringArray({}));
  const std::vector<std::string> good = {"a", "b"}, bad = {"a", ""};
  EXPECT_TRUE(Master::IsValidStringArray(good));
  EXPECT_FALSE(Master::IsValidStringArray(bad));

  auto* go = GameObject::Create("Label");
  auto* text = go->AddComponent<engine::Text>();
  text->set_color({0.1f, 0.2f, 0.3f, 1});
  Master::ChangeAlpha(text, 0.25f);
  EXPECT_EQ(text->color(), engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
  auto* image = go->AddComponent<engine::Image>();
  Master::ChangeAlpha(image, 0);
  // The image's colour was never set, so this also relies on its starting red, green and blue of
  // 1.
  EXPECT_EQ(image->color(), engine::Color(1, 1, 1, 0));
  auto* sprite = GameObject::Create("Badge")->AddComponent<engine::SpriteRenderer>();
  sprite->color = engine::Color(0.2f, 0.4f, 0.6f, 1);
  Master::ChangeAlpha(sprite, 0.5f);
  EXPECT_EQ(sprite->color, engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
  // The casts pick an overload; a bare nullptr would fit both and not compile.
  Master::ChangeAlpha(static_cast<engine::Graphic*>(nullptr), 1);
  Master::ChangeAlpha(static_cast<engine::SpriteRenderer*>(nullptr), 1);

  EXPECT_FALSE(Master::HasTouchScreen());
  engine::Input::SimulateMouse(0, true, {5, 5});
  // The simulated press is read after a step. No touch is simulated, so the mouse button gives the
  // answer.
  Step();
  EXPECT_TRUE(Master::HasTouchScreen());

  EXPECT_EQ(tarn::LoadSource::LoadAssetAtPath<engine::ScriptableObject>("Assets/x"), nullptr);
  EXPECT_EQ(tarn::LoadSource::NumberItem("Assets", "png"), 0);
  EXPECT_EQ(tarn::LoadSource::LoadSpriteSheet("Sheets/ui"), nullptr);
}

TEST_F(MasterTest, CanvasesAreFoundOnTheObjectAndItsAncestors) {
  // Two nested canvases above one image make the outermost and the nearest lookups give different
  // answers.
  auto* rootGo = GameObject::CreateWith<engine::RectTransform>("Root");
  auto* root = rootGo->AddComponent<engine::Canvas>();
  auto* panel = GameObject::CreateWith<engine::RectTransform>("Panel", rootGo->transform());
  auto* inner = panel->AddComponent<engine::Canvas>();
  auto* button = GameObject::CreateWith<engine::RectTransform>("Button", panel->transform());
  auto* image = button->AddComponent<engine::Image>();
  EXPECT_EQ(Master::GetTopmostCanvas(image), root);
  EXPECT_EQ(Master::GetNearestCanvas(image), inner);
  // The search starts on the component's own object, so a canvas is its own nearest one.
  EXPECT_EQ(Master::GetNearestCanvas(inner), inner);
  auto* loose = GameObject::Create("Loose")->AddComponent<engine::Image>();
  EXPECT_EQ(Master::GetTopmostCanvas(loose), nullptr);
  EXPECT_EQ(Master::GetNearestCanvas(nullptr), nullptr);
}

TEST_F(MasterTest, SetPivotKeepsTheRectangleWhereItIs) {
  engine::Screen::Configure(1080, 1920, 420);
  auto* canvasGo = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  // The cast holds because the object was created with a RectTransform as its transform.
  auto* rt = static_cast<engine::RectTransform*>(
      GameObject::CreateWith<engine::RectTransform>("Card", canvasGo->transform())->transform());
  rt->set_sizeDelta({200, 100});
  rt->set_anchoredPosition({50, -30});
  // Unequal scales on the two axes expose a shift that leaves out the scale or swaps the axes.
  rt->set_localScale({1.5f, 2, 1});
  // At 0 degrees a shift that isn't rotated would still pass; 30 degrees catches it.
  for (float degrees : {0.f, 30.f}) {
    rt->set_localEulerAngles({0, 0, degrees});
    auto before = rt->GetWorldCorners();
    Master::SetPivot(rt, {0, 1});
    EXPECT_EQ(rt->pivot(), engine::Vector2(0, 1));
    auto after = rt->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(after[i].x, before[i].x, 1e-2f) << degrees << " corner " << i;
      EXPECT_NEAR(after[i].y, before[i].y, 1e-2f) << degrees << " corner " << i;
    }
    // Back to the centre, so the next pass really changes the pivot. Otherwise it would go from
    // (0, 1) to (0, 1), with a zero shift and nothing tested.
    Master::SetPivot(rt, {0.5f, 0.5f});
  }

  // Under a turned parent too: the shift is turned by the card's own rotation only.
  auto* panel = GameObject::CreateWith<engine::RectTransform>("Panel", canvasGo->transform())->transform();
  panel->set_localEulerAngles({0, 0, 40});
  rt->SetParent(panel, false);
  // Measured after the change of parent, so only the effect of SetPivot is compared.
  auto before = rt->GetWorldCorners();
  Master::SetPivot(rt, {1, 0});
  auto after = rt->GetWorldCorners();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 1e-2f) << "turned parent, corner " << i;
    EXPECT_NEAR(after[i].y, before[i].y, 1e-2f) << "turned parent, corner " << i;
  }
}

TEST_F(MasterTest, EventTriggerListenersAreAddedRemovedAndClearedByKind) {
  auto* trigger = GameObject::Create("Button")->AddComponent<engine::EventTrigger>();
  using engine::EventTriggerType;
  std::vector<std::string> calls;
  // The returned key is kept for this callback only, so that it can be removed later while "b"
  // stays.
  auto a = Master::AddEventTriggerListener(trigger, EventTriggerType::PointerClick,
                                           [&](const engine::BaseEventData&) { calls.push_back("a"); });
  Master::AddEventTriggerListener(trigger, EventTriggerType::PointerClick,
                                  [&](const engine::BaseEventData&) { calls.push_back("b"); });
  Master::AddEventTriggerListener(trigger, EventTriggerType::PointerDown,
                                  [&](const engine::BaseEventData&) { calls.push_back("down"); });
  EXPECT_EQ(trigger->triggers().size(), 2u);  // one entry per kind, callbacks gathered in it
  trigger->OnPointerClick({});
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

  Master::RemoveEventTriggerListener(trigger, EventTriggerType::PointerClick, a);
  Master::RemoveEventTriggerListener(trigger, EventTriggerType::Drag, a);  // no such entry: nothing
  calls.clear();
  trigger->OnPointerClick({});
  EXPECT_EQ(calls, std::vector<std::string>{"b"});

  // Built by hand, because the helper would reuse the existing click entry and never make a second
  // one.
  auto extra = std::make_shared<engine::EventTrigger::Entry>();
  extra->eventID = EventTriggerType::PointerClick;
  trigger->triggers().push_back(extra);
  Master::RemoveAllEventTriggerListener(trigger, EventTriggerType::PointerClick);
  // Both click entries are gone, the original and the added one, and the entry of the other kind
  // is untouched.
  ASSERT_EQ(trigger->triggers().size(), 1u);
  EXPECT_EQ(trigger->triggers()[0]->eventID, EventTriggerType::PointerDown);
  // A null trigger must be ignored; the test passes by not crashing.
  Master::AddEventTriggerListener(nullptr, EventTriggerType::PointerClick, [](const engine::BaseEventData&) {});
}

}  // namespace
