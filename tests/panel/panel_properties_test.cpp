// The panel's property table as a host reads it, without the control: its
// join with the type library, the start-up check that ties the two one to
// one, and what the query API reports of a property (bag entry, new value,
// the values a put accepts, the type library's description).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "panel/panel_properties.h"

namespace sf::test {
namespace {

using panel::PropertyRow;
using typelib::MemberInfo;
using typelib::MemberKind;
using Rows = std::vector<PropertyRow>;
using Members = std::vector<MemberInfo>;

TEST(PanelPropertiesTest, EveryRowIsJoinedInTheTablesOrder) {
  // Properties() makes the join and throws when the table and the type library disagree. Asserting
  // here ends the test with that message before the loop uses the result.
  ASSERT_NO_THROW(panel::Properties());
  ASSERT_EQ(panel::Properties().size(), panel::kPropertyCount);
  for (size_t i = 0; i < panel::kPropertyCount; ++i) {
    const panel::Property& p = panel::Properties()[i];
    // Compares addresses, not contents: a joined property refers to its row in the table, at the
    // same index, and is not a copy of it.
    EXPECT_EQ(&p.Row(), &panel::kPropertyRows[i]);
    EXPECT_EQ(p.Member().name, p.Name());
    // The member joined to a row is the get, which read-only properties have too. The put, if
    // there is one, is reached through PutMember().
    EXPECT_EQ(p.Member().kind, MemberKind::PropertyGet);
  }
}

// ---------------------------------------------------------------------------
// The start-up check, on a small interface of its own
// ---------------------------------------------------------------------------

using V = panel::StoredValues;
constexpr typelib::TypeRef kLong{typelib::Vt::I4};
constexpr typelib::TypeRef kPicture{typelib::Vt::Picture};
// The type library defines this enumeration, so its members are there to give a range.
// MousePointerConstants below is only named by it, which is why the Pointer row has the value type
// Integer and no check.
constexpr typelib::TypeRef kShade{typelib::Vt::Enum, "sfCaptionStyle"};
constexpr typelib::TypeRef kPointer{typelib::Vt::Enum, "MousePointerConstants"};

// Count (long), Shade (a library enumeration), Pointer (one of the run
// time's), Icon (a picture put by reference) and the read-only Handle.
Members SampleMembers() {
  // The cases below change entries by index, so the order counts: Count is 0 and 1, Shade 2 and 3,
  // Pointer 4 and 5, Icon 6 and 7, Handle 8, Refresh 9. Icon's put, at 7, is the one that a case
  // turns into a put by value.
  return {
      {"Count", 1, MemberKind::PropertyGet, kLong},      {"Count", 1, MemberKind::PropertyPut, kLong},
      {"Shade", 2, MemberKind::PropertyGet, kShade},     {"Shade", 2, MemberKind::PropertyPut, kShade},
      {"Pointer", 3, MemberKind::PropertyGet, kPointer}, {"Pointer", 3, MemberKind::PropertyPut, kPointer},
      {"Icon", 4, MemberKind::PropertyGet, kPicture},    {"Icon", 4, MemberKind::PropertyPutRef, kPicture},
      {"Handle", 5, MemberKind::PropertyGet, kLong},     {"Refresh", 6, MemberKind::Method, {}},
  };
}

Rows SampleRows() {
  using enum panel::ValueType;
  using panel::Place;
  // Matches SampleMembers() entry for entry and in its order, with Refresh left out because
  // methods have no row. The storage column also decides whether a row is writable: Stored() makes
  // it so, while the window handle's place is read-only. The fields named are borrowed from the
  // panel, and no value passes through them here.
  return {
      {"Count", Long, panel::Stored(&V::BevelWidth), panel::Bag(Long, 3), panel::NewValue::BagDefault,
       panel::AtLeast(0), panel::kFrame},
      {"Shade", Long, panel::Stored(&V::CaptionStyle), panel::kNotPersisted, panel::NewValue::BagDefault,
       panel::kEnumRange, panel::kFrame},
      {"Pointer", Integer, panel::At(Place::SurfaceMousePointer), panel::kNotPersisted,
       panel::NewValue::PlatformDefault, panel::kNoCheck, panel::kNoRepaint},
      {"Icon", Picture, panel::At(Place::SurfaceMouseIcon), panel::kNotPersisted, panel::NewValue::PlatformDefault,
       panel::kNoCheck, panel::kNoRepaint},
      {"Handle", Long, panel::At(Place::SurfaceHWnd), panel::kNotPersisted, panel::NewValue::None, panel::kNoCheck,
       panel::kNoRepaint},
  };
}

// The message of the join's logic_error, or "" when it holds.
std::string JoinProblem(const Rows& rows, const Members& members) {
  // The name given here is the one that the messages quote. The joined result is dropped, since
  // only whether the join throws matters.
  const typelib::InterfaceInfo itf{"_Sample", "{}", "", true, false, members};
  try {
    panel::JoinWithTypeLibrary(rows, itf);
  } catch (const std::logic_error& e) {
    // The text is copied into the returned string before the exception is destroyed. Exceptions of
    // other types are not caught and fail the test that called.
    return e.what();
  }
  return {};
}

TEST(PropertyJoinCheck, ReportsEveryDisagreementWithTheInterface) {
  // Each case starts from the matching sample and breaks one thing in the rows or the members.
  // Rows are indexed 0 Count, 1 Shade, 2 Pointer, 3 Icon, 4 Handle, so erasing begin() + 1 takes
  // Shade away and r[4] gives the read-only Handle a writable store.
  static const struct {
    const char* what;
    std::function<void(Rows&, Members&)> change;
    const char* problem;  // a part of the message, or "" for none
  } cases[] = {
      {"matching", [](Rows&, Members&) {}, ""},
      {"row left out", [](Rows& r, Members&) { r.erase(r.begin() + 1); }, "Shade has no row"},
      {"unknown member", [](Rows& r, Members&) { r[0].name = "Amount"; }, "Amount is not a property of _Sample"},
      {"spelling", [](Rows& r, Members&) { r[0].name = "count"; }, "count is spelled Count in the interface"},
      {"two rows", [](Rows& r, Members&) { r.push_back(r[0]); }, "Count has two rows"},
      {"order", [](Rows& r, Members&) { std::swap(r[0], r[1]); }, "Count comes before Shade in the interface"},
      {"value type", [](Rows& r, Members&) { r[0].type = panel::ValueType::Double; },
       "Count has another value type than its member"},
      {"run-time enumeration as a long", [](Rows& r, Members&) { r[2].type = panel::ValueType::Long; },
       "Pointer has another value type than its member"},
      {"read-only row with a put", [](Rows& r, Members&) { r[0].storage = panel::At(panel::Place::SurfaceHDC); },
       "Count is read-only in the table but put by value in the interface"},
      {"writable row without a put", [](Rows& r, Members&) { r[4].storage = panel::Stored(&V::BevelIntensity); },
       "Handle is put by value in the table but read-only in the interface"},
      {"object put by value", [](Rows&, Members& m) { m[7].kind = MemberKind::PropertyPut; },
       "Icon is put by reference in the table but put by value in the interface"},
      {"enumeration check without an enumeration", [](Rows& r, Members&) { r[0].check = panel::kEnumRange; },
       "Count is checked against an enumeration it does not have"},
  };
  for (const auto& c : cases) {
    // Fresh copies for every case, because the change edits them in place and would otherwise
    // carry over into the next case.
    Rows rows = SampleRows();
    Members members = SampleMembers();
    c.change(rows, members);
    const std::string message = JoinProblem(rows, members);
    // The matching case needs an exact comparison: find("") returns 0 for whatever message there
    // is, so the search below would accept a failed join.
    if (*c.problem == '\0') {
      EXPECT_EQ(message, "") << c.what;
    } else {
      // A search and not a comparison, as the message begins with a heading and one change can
      // cause more than one problem. Renaming Count to Amount, for example, also leaves Count
      // without a row.
      EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(PropertyJoinCheck, ListsEveryProblemAtOnce) {
  Rows rows = SampleRows();
  // Two independent faults, one in the first row and one from removing the last row, Handle. The
  // join must go on after the first and report both.
  rows[0].type = panel::ValueType::String;
  rows.pop_back();
  const std::string message = JoinProblem(rows, SampleMembers());
  // The whole text is fixed here: one heading, then each problem on a line of its own indented by
  // two spaces, with no line break at the end. The fault in a row comes before the row that is
  // absent.
  EXPECT_EQ(message,
            "property table does not match _Sample:\n"
            "  Count has another value type than its member\n"
            "  Handle has no row");
}

// ---------------------------------------------------------------------------
// What the query API reports
// ---------------------------------------------------------------------------

const panel::Property& Find(std::string_view name) {
  const panel::Property* p = panel::FindProperty(name);
  // An unknown name throws, so a misspelt property fails its test with the name in the message and
  // the callers can use the reference without a null check.
  if (!p) throw std::logic_error("no property " + std::string(name));
  return *p;
}

TEST(PanelPropertiesTest, FindsPropertiesByNameWithoutRegardToCase) {
  // The name handed back has the table's spelling, not the caller's: asking for HDC gives hDc.
  EXPECT_EQ(Find("gradienttype").Name(), "GradientType");
  EXPECT_EQ(Find("HDC").Name(), "hDc");
  EXPECT_EQ(panel::FindProperty("Refresh"), nullptr);  // a method
  EXPECT_EQ(panel::FindProperty("Shape"), nullptr);
}

TEST(PanelPropertiesTest, ChecksComeFromTheTableOrTheTypeLibrarysEnumerations) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The bounds are part of what is reported even where nothing is checked: None spans both
  // infinities, and a lower limit alone leaves the upper one infinite. For EnumRange they come
  // from the enumeration's members, so the six caption styles give 0 to 5.
  static const struct {
    const char* property;
    panel::CheckKind kind;
    double low, high;
    const char* enumeration;  // "" for none
  } checks[] = {
      {"AlignmentCushion", panel::CheckKind::Range, 0, kInf, ""},
      {"CaptionStyle", panel::CheckKind::EnumRange, 0, 5, "sfCaptionStyle"},
      {"GradientBlendMode", panel::CheckKind::EnumRange, 0, 1, "GradBlendMode"},
      {"GradientType", panel::CheckKind::EnumRange, 0, 2, "GradType"},
      {"GradientRepetitions", panel::CheckKind::Range, 1, 45, ""},
      // Enumerations that take any value, and a run-time enumeration that
      // the library only names.
      {"Alignment", panel::CheckKind::None, -kInf, kInf, "sfAlignment"},
      {"Style", panel::CheckKind::None, -kInf, kInf, "sfStyle"},
      {"MousePointer", panel::CheckKind::None, -kInf, kInf, ""},
  };
  for (const auto& c : checks) {
    const panel::Property& p = Find(c.property);
    EXPECT_EQ(p.Accepted().kind, c.kind) << c.property;
    EXPECT_EQ(p.Accepted().low, c.low) << c.property;
    EXPECT_EQ(p.Accepted().high, c.high) << c.property;
    // A property can have an enumeration without being checked against it, as Alignment and Style
    // do. MousePointer reports none at all, so the null pointer is turned into the empty name of
    // its row.
    EXPECT_EQ(p.Enumeration() ? p.Enumeration()->name : "", c.enumeration) << c.property;
  }
  // Every ordered comparison with NaN is false, so a check that only looked for values below 1 or
  // above 45 would let it in. It must be refused explicitly or by asking whether the value lies
  // inside.
  EXPECT_FALSE(Find("GradientRepetitions").Accepts(kNaN));
  // The range holds for fractions too: 44.5 lies between 1 and 45 and is taken without having to
  // be whole. Below, 6 is one past the last caption style, while Alignment takes 100 because it
  // has no check.
  EXPECT_TRUE(Find("GradientRepetitions").Accepts(44.5));
  EXPECT_FALSE(Find("CaptionStyle").Accepts(int32_t{6}));
  EXPECT_TRUE(Find("Alignment").Accepts(int32_t{100}));
}

TEST(PanelPropertiesTest, DescribesBagEntriesNewValuesAndTheTypeLibrarysText) {
  const panel::Property& backColor = Find("BackColor");
  EXPECT_TRUE(backColor.Persisted());
  EXPECT_EQ(backColor.BagKey(), "BackColor");
  EXPECT_EQ(backColor.BagType(), panel::ValueType::Long);
  // The bag holds colours as signed 32-bit longs, so this system colour, with its high bit set, is
  // the negative number -2147483633 there. The property's own type stays OleColor, as checked
  // below.
  EXPECT_EQ(backColor.BagDefault(), Variant(OleColor{0x8000000F}.AsLong()));
  EXPECT_EQ(backColor.New(), panel::NewValue::PlatformDefault);
  EXPECT_EQ(backColor.Category(), "Appearance");
  EXPECT_EQ(backColor.Type().vt, typelib::Vt::OleColor);

  const panel::Property& caption = Find("Caption");
  EXPECT_EQ(caption.BagDefault(), Variant(""));
  // The new value and the bag default are separate: a newly placed panel takes the name that the
  // container gives it, whereas a load from a bag without a Caption entry gives an empty caption.
  EXPECT_EQ(caption.New(), panel::NewValue::AmbientDisplayName);
  EXPECT_EQ(caption.Description(), "Returns/sets the text for the caption.");

  EXPECT_EQ(Find("MousePointer").BagDefault(), Variant(int16_t{0}));
  EXPECT_EQ(Find("Enabled").BagDefault(), Variant(VARIANT_TRUE));
  EXPECT_EQ(Find("GradientRepetitions").BagDefault(), Variant(1.0));
  // No picture is still a value, an empty object reference. That differs from Font below, whose
  // default is absent altogether and has to be asked of the host when the panel loads.
  EXPECT_EQ(Find("Picture").BagDefault(), Variant(nullptr));
  // The font's default is the host's ambient font.
  EXPECT_FALSE(Find("Font").BagDefault().has_value());
  EXPECT_EQ(Find("Font").PutMember()->kind, MemberKind::PropertyPutRef);

  const panel::Property& bold = Find("FontBold");
  // FontBold stays reachable by name, yet it is neither saved nor shown in a property browser, and
  // a new panel gives it no value of its own.
  EXPECT_FALSE(bold.Persisted());
  EXPECT_FALSE(bold.Browsable());
  EXPECT_EQ(bold.New(), panel::NewValue::None);
  // A null put member is how a host can tell that a property is read-only.
  EXPECT_EQ(Find("hWnd").PutMember(), nullptr);

  const auto persisted = std::count_if(panel::Properties().begin(), panel::Properties().end(),
                                       [](const panel::Property& p) { return p.Persisted(); });
  // Pins the number of properties that are saved. Adding or dropping a persisted row changes what
  // a saved form contains, so this number has to be changed along with it.
  EXPECT_EQ(persisted, 25);
}

}  // namespace
}  // namespace sf::test
