/*
 * Checks the library's type tables through their public accessors: member order, the pairing of
 * gets and puts, dispatch ids, help texts, and the sizes and flags of the smaller tables. The
 * expected values are written out by hand, not derived from the tables, so a deliberate change to
 * a checked name, id or count has to be made here too. Most lookups go through FindMember, which
 * returns null when the name does not exist with that kind.
 */
#include "typelib/type_library.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace sf::typelib {
namespace {

TEST(TypeLibrary, PanelInterfaceListsItsMembersInOrderWithEachGetBeforeItsPut) {
  const InterfaceInfo& itf = SheenframeInterface();
  // Neighbouring members with the same name collapse into one entry, so a get and its put count
  // once. A name that came back further down the list would appear twice and fail the comparison.
  std::vector<std::string> names;
  for (const MemberInfo& m : itf.members)
    if (names.empty() || names.back() != m.name) names.emplace_back(m.name);
  // clang-format off
  const std::vector<std::string> expected = {
      "About",          "Alignment",         "AlignmentCushion", "Appearance",     "AutoSize",
      "BackColor",      "BevelIntensity",    "BevelWidth",       "BorderColor",    "Caption",
      "CaptionStyle",   "Enabled",           "Font",             "FontBold",       "FontItalic",
      "FontName",       "FontSize",          "FontStrikethrough", "FontUnderline", "ForeColor",
      "GradientAngle",  "GradientBlendMode", "GradientColor1",   "GradientColor2", "GradientRepetitions",
      "GradientType",   "hDc",               "hWnd",             "MouseIcon",      "MousePointer",
      "OLEDropMode",    "OLEDrag",           "Picture",          "Refresh",        "Style",
      "UseClassicBorders"};
  // clang-format on
  EXPECT_EQ(names, expected);
  // Every put or putref must directly follow the get of the same name. The ASSERT on the parameter
  // count protects the params[0] access after it.
  for (size_t i = 1; i < itf.members.size(); ++i) {
    const MemberInfo& prev = itf.members[i - 1];
    const MemberInfo& m = itf.members[i];
    if (m.kind == MemberKind::PropertyPut || m.kind == MemberKind::PropertyPutRef) {
      EXPECT_EQ(prev.name, m.name);
      EXPECT_EQ(prev.kind, MemberKind::PropertyGet);
      ASSERT_EQ(m.params.size(), 1u);
      EXPECT_EQ(m.params[0].name, "New_" + std::string(m.name));
    }
  }
}

TEST(TypeLibrary, PanelMembersCarryStandardIdsAndExactDescriptions) {
  const InterfaceInfo& itf = SheenframeInterface();
  static const struct {
    const char* name;
    DISPID id;
  } standard[] = {{"About", -552},       {"Refresh", -550}, {"Appearance", -520}, {"BackColor", -501},
                  {"BorderColor", -503}, {"Caption", -518}, {"Enabled", -514},    {"Font", -512},
                  {"ForeColor", -513},   {"hWnd", -515}};
  for (const auto& s : standard) {
    const MemberInfo* m = FindMember(itf, s.name, MemberKind::PropertyGet);
    // About and Refresh are methods, so the get lookup finds nothing for them and this second one
    // does.
    if (!m) m = FindMember(itf, s.name, MemberKind::Method);
    ASSERT_NE(m, nullptr) << s.name;
    EXPECT_EQ(m->id, s.id) << s.name;
  }
  // The lower-case spelling also proves that the lookup ignores case.
  const MemberInfo* appearance = FindMember(itf, "appearance", MemberKind::PropertyGet);
  ASSERT_NE(appearance, nullptr);
  EXPECT_EQ(appearance->help,
            "Returns/sets the border appearance of the pane.  (None / Flat Raised / Flat Inset / 3D Raised / 3D "
            "Inset / Etched / Bevel Raised / Bevel Inset)");
  EXPECT_EQ(appearance->category, "Appearance");
  // Ids are unique per member name.
  std::map<std::string, DISPID> ids;
  std::set<DISPID> seen;
  for (const MemberInfo& m : itf.members) {
    // A name met for the first time must bring an id not seen before; a name met again, as a put
    // after its get, must repeat the id stored for it.
    auto [it, fresh] = ids.emplace(m.name, m.id);
    if (fresh)
      EXPECT_TRUE(seen.insert(m.id).second) << m.name;
    else
      EXPECT_EQ(it->second, m.id) << m.name;
  }
}

TEST(TypeLibrary, FontAttributesAreHiddenAndObjectsArePutByReference) {
  const InterfaceInfo& itf = SheenframeInterface();
  for (const char* name : {"FontBold", "FontItalic", "FontName", "FontSize", "FontStrikethrough", "FontUnderline"})
    EXPECT_FALSE(FindMember(itf, name, MemberKind::PropertyGet)->browsable) << name;
  // Object properties must offer a putref and no plain put, so both kinds are looked up.
  for (const char* name : {"Font", "Picture", "MouseIcon"}) {
    EXPECT_NE(FindMember(itf, name, MemberKind::PropertyPutRef), nullptr) << name;
    EXPECT_EQ(FindMember(itf, name, MemberKind::PropertyPut), nullptr) << name;
  }
  for (const char* name : {"hDc", "hWnd"}) EXPECT_EQ(FindMember(itf, name, MemberKind::PropertyPut), nullptr);
}

TEST(TypeLibrary, EventsEnumerationsAndClasses) {
  EXPECT_EQ(SheenframeEvents().members.size(), 12u);
  EXPECT_TRUE(SheenframeEvents().source);
  EXPECT_EQ(FindMember(SheenframeEvents(), "Resize", MemberKind::Method)->id, 9);
  EXPECT_EQ(FindMember(SheenframeEvents(), "OLEDragOver", MemberKind::Method)->params.size(), 7u);
  EXPECT_EQ(Library().enums.size(), 7u);
  EXPECT_EQ(FindEnum("sfAppearance")->members[7].name, "sfaBevelInset");
  EXPECT_EQ(FindEnum("gradblendmode")->members[1].value, 1);
  EXPECT_TRUE(SheenframeClass().control);
  EXPECT_FALSE(SheenframeClass().creatable);
  EXPECT_TRUE(GradientClass().creatable);
  EXPECT_EQ(GradientInterface().members.size(), 14u);
  EXPECT_EQ(GradientInterface().members[1].kind, MemberKind::PropertyPut);  // Color1 put before get
  // One entry per pixel: 16 across by 15 down, 240 in all.
  EXPECT_EQ(ToolboxBitmap().size(), 16u * 15u);
}

}  // namespace
}  // namespace sf::typelib
