// `sheenframe panel`: its values read and printed by the member's type, its
// refusals of bad command lines, and whole runs through RunHost with the
// server loaded in this process, as the host program loads it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command.h"
#include "app/cli/panel_values.h"
#include "app/forms/form_file.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "tests/app/bmp_file.h"
#include "tests/app/host_test_support.h"
#include "typelib/type_library.h"

namespace sf::app {
namespace {

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

HostResult RunPanelCommand(std::vector<std::string> args) {
  // The command's name goes in front, so callers give only what follows `panel`. args is this
  // function's own copy, so it can be changed here and then moved on.
  args.insert(args.begin(), "panel");
  return RunHostCommand(std::move(args));
}

// Each test passes names no other test uses, so the files it writes, and its checks that a file
// does not exist, do not meet another test's.
std::filesystem::path Folder(const std::string& name) { return TestFolder("panel", name); }

// A 24-bit BMP file of width x height pixels of one colour (0x00RRGGBB).
void WriteBmp(const std::filesystem::path& path, int32_t width, int32_t height, uint32_t rgb) {
  // The colour does not depend on the position, so the lambda ignores x and y. Its value is
  // 0x00RRGGBB: 0xFF0000 is red here, while GradientColor1=0xFF0000 on a command line is an OLE
  // colour (0x00BBGGRR) and means blue.
  WriteBmp24(path, width, height, [rgb](int32_t, int32_t) { return rgb; });
}

// Finds a member by its name and kind in the panel's interface. A name that is not there throws
// with that name in the message, so a misspelt table row is reported instead of a null pointer
// being followed.
const typelib::MemberInfo& Member(std::string_view name, typelib::MemberKind kind) {
  const typelib::MemberInfo* m = typelib::FindMember(typelib::SheenframeInterface(), name, kind);
  if (!m) throw std::logic_error("no member " + std::string(name));
  return *m;
}

// The member that takes a value for this property, whose type decides how ParseMemberValue reads
// the text. The plain put is looked for first. A property without one is looked for again as a put
// by reference, and Member throws if that is missing too.
const typelib::MemberInfo& Put(std::string_view name) {
  const typelib::MemberInfo* m =
      typelib::FindMember(typelib::SheenframeInterface(), name, typelib::MemberKind::PropertyPut);
  return m ? *m : Member(name, typelib::MemberKind::PropertyPutRef);
}

// Equality for the tables below. It differs from == in one case: two doubles that are both NaN
// count as the same, though NaN compares unequal to itself.
bool SameValue(const Variant& a, const Variant& b) {
  // The types must match before the values are looked at. The next line follows b.Get<double>()
  // without a null check, which holds only because b has the same type as a.
  if (a.Type() != b.Type()) return false;
  if (const double* x = a.Get<double>()) return std::isnan(*x) ? std::isnan(*b.Get<double>()) : *x == *b.Get<double>();
  return a == b;
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

TEST(PanelValues, AreReadByTheMembersType) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The expected Variants fix the type as well as the value. Hexadecimal text is an OLE colour as
  // it stands, kept in a signed 32-bit number: 0x8000000F is 2147483663, and less 2^32 that is
  // -2147483633. Text with # is RRGGBB, so #FF8000 has its red and blue swapped and gives
  // 0x000080FF. A Caption keeps its spaces and any further '='.
  static const struct {
    const char* member;
    const char* text;
    Variant expected;
  } cases[] = {
      {"Alignment", "5", Variant(int32_t{5})},
      {"Alignment", "-1", Variant(int32_t{-1})},
      {"Alignment", "sfaLeftTop", Variant(int32_t{0})},
      {"Alignment", "SFACENTERBOTTOM", Variant(int32_t{8})},
      {"Style", "sfsGradient", Variant(int32_t{1})},
      {"GradientType", "gtRectangular", Variant(int32_t{2})},
      {"MousePointer", "99", Variant(int32_t{99})},
      {"AlignmentCushion", "-2147483648", Variant(int32_t{INT32_MIN})},
      {"GradientColor1", "0xFF0000", Variant(int32_t{0x00FF0000})},
      {"GradientColor1", "0X8000000f", Variant(int32_t{-2147483633})},
      {"GradientColor1", "#FF8000", Variant(int32_t{0x000080FF})},
      {"UseClassicBorders", "True", Variant(true)},
      {"UseClassicBorders", "false", Variant(false)},
      {"GradientAngle", "45", Variant(45.0)},
      {"GradientAngle", "-1.5e2", Variant(-150.0)},
      {"GradientAngle", "NaN", Variant(std::numeric_limits<double>::quiet_NaN())},
      {"GradientAngle", "Inf", Variant(kInf)},
      {"GradientAngle", "-inf", Variant(-kInf)},
      {"FontSize", "8.25", Variant(8.25f)},
      {"Caption", "", Variant("")},
      {"Caption", " a=b ", Variant(" a=b ")},
      {"Picture", "Nothing", Variant(nullptr)},
  };
  // The check goes through SameValue, not EXPECT_EQ, because the NaN row would never be equal to
  // itself. Describe puts both values in the failure message.
  for (const auto& c : cases) {
    const Variant v = ParseMemberValue(Put(c.member), c.text);
    EXPECT_TRUE(SameValue(v, c.expected))
        << c.member << "=" << c.text << ": expected " << c.expected.Describe() << ", got " << v.Describe();
  }
}

TEST(PanelValues, MakesPicturesAndFonts) {
  // The word `empty` makes a real picture object that holds no image. That is not the same as
  // `Nothing` in the test above, which gives a null object.
  const Ref<Picture> empty = ParseMemberValue(Put("Picture"), "empty").ToObjectOf<Picture>();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Type(), PICTYPE_NONE);

  // Three pixels make 9 bytes a row, which WriteBmp24 pads to 12, so the file also has padding for
  // the loader to step over.
  const std::filesystem::path bmp = Folder("values") / "red.bmp";
  WriteBmp(bmp, 3, 2, 0xFF0000);
  const Ref<Picture> picture = ParseMemberValue(Put("MouseIcon"), bmp.string()).ToObjectOf<Picture>();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Type(), PICTYPE_BITMAP);
  EXPECT_EQ(picture->PixelWidth(), 3);

  // The fields are split at commas: the space before the size is dropped, and the style words are
  // taken in either case. The name keeps its own inner space.
  const Ref<FontObject> font =
      ParseMemberValue(Put("Font"), "DejaVu Sans, 12.5,bold,STRIKETHROUGH").ToObjectOf<FontObject>();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->get_Name(), "DejaVu Sans");
  // Currency counts ten-thousandths, so a size of 12.5 is 125000.
  EXPECT_EQ(font->get_Size(), Currency{125000});
  EXPECT_TRUE(IsTrue(font->get_Bold()));
  // Styles that the text does not name must come out as off, not merely be left unchecked.
  EXPECT_FALSE(IsTrue(font->get_Italic()));
  EXPECT_FALSE(IsTrue(font->get_Underline()));
  EXPECT_TRUE(IsTrue(font->get_Strikethrough()));
}

TEST(PanelValues, ArePrintedByTheMembersType) {
  const Ref<FontObject> font = MakeRef<FontObject>();
  const Ref<FontObject> styled = MakeRef<FontObject>();
  styled->put_Name("Say \"hi\"");
  styled->put_Size(Currency{120000});
  styled->put_Bold(VARIANT_TRUE);
  styled->put_Underline(VARIANT_TRUE);
  styled->put_Strikethrough(VARIANT_TRUE);
  const Ref<Picture> bitmap = CreatePictureFromBitmap(CreateBitmap(32, 20, 1, 32, nullptr), true);
  const typelib::TypeRef kColor{typelib::Vt::OleColor}, kLong{typelib::Vt::I4}, kAny{typelib::Vt::Object};
  static const struct {
    typelib::TypeRef type;
    Variant value;
    const char* text;
  } cases[] = {
      {kLong, Variant(int32_t{45}), "45"},
      {kLong, Variant(int16_t{-1}), "-1"},
      {kAny, Variant(1.5), "1.5"},
      {kAny, Variant(45.0), "45"},
      {kAny, Variant(-1.0), "-1"},
      {kAny, Variant(0.1), "0.1"},
      {kAny, Variant(1e21), "1e+21"},
      {kAny, Variant(8.25f), "8.25"},
      {kAny, Variant(150.0f), "150"},
      {kAny, Variant(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {kAny, Variant(-std::numeric_limits<double>::infinity()), "-Inf"},
      {kAny, Variant(Currency{82500}), "8.25"},
      {kColor, Variant(int32_t{-2147483633}), "system:ButtonFace"},
      {kColor, Variant(int32_t{255}), "#FF0000"},
      {kColor, Variant(int32_t{0x01000000}), "0x01000000"},
      {kAny, Variant(true), "True"},
      {kAny, Variant(false), "False"},
      {kAny, Variant("Sheenframe1"), "\"Sheenframe1\""},
      {kAny, Variant("a\"b"), "\"a\"\"b\""},
      {kAny, Variant(nullptr), "Nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatMemberValue(c.type, c.value), c.text) << c.value.Describe();
  EXPECT_EQ(FormatMemberValue(kAny, Variant(font)), "MS Sans Serif,8.25");
  EXPECT_EQ(FormatMemberValue(kAny, Variant(styled)), "Say \"hi\",12,bold,underline,strikethrough");
  EXPECT_EQ(FormatMemberValue(kAny, Variant(bitmap)), "Picture(bitmap, 32x20)");
  EXPECT_EQ(FormatMemberValue(kAny, Variant(LoadPicture())), "empty");
  EXPECT_EQ(FormatMemberValue(kAny, Variant(CreateMetafilePicture(PICTYPE_ENHMETAFILE, 7, 9))),
            "Picture(enhmetafile, 7x9)");
}

TEST(PanelValues, EventsAreDescribedWithTheirArgumentsNamedAndTyped) {
  // The sink's function does nothing, because no event is sent to it. It only serves as some
  // object to pass as an argument, and it prints as plain Object.
  const Ref<DispatchObject> data = MakeRef<FunctionSink>([](DISPID, std::span<Variant>) {});
  // The arguments stand in the order the event declares them, and their names come from the
  // event's id. The negative ids are the standard ones of OLE controls, such as -600 for Click. An
  // id without a known event, 42 here, prints as its number.
  static const struct {
    DISPID id;
    std::vector<Variant> args;
    const char* text;
  } cases[] = {
      {-605,
       {Variant(int16_t{1}), Variant(int16_t{0}), Variant(150.0f), Variant(60.0f)},
       "Event MouseDown Button=1 Shift=0 X=150 Y=60"},
      {2,
       {Variant(int16_t{2}), Variant(int16_t{1}), Variant(0.5f), Variant(-3.0f)},
       "Event MouseUp Button=2 Shift=1 X=0.5 Y=-3"},
      {9, {}, "Event Resize"},
      {-600, {}, "Event Click"},
      {5, {Variant(int32_t{1}), Variant(true)}, "Event OLEGiveFeedback Effect=1 DefaultCursors=True"},
      {8, {Variant(int32_t{0})}, "Event OLECompleteDrag Effect=0"},
      {42, {}, "Event 42"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeEvent(c.id, c.args), c.text);
  // An argument passed by reference prints as what it refers to.
  Variant allowed(int32_t{3});
  // The object sits in a named Variant because byRef only refers to it: object and allowed must
  // both live until DescribeEvent has returned.
  Variant object(data);
  const std::vector<Variant> byRef = {Variant::ByRef(object), Variant::ByRef(allowed)};
  EXPECT_EQ(DescribeEvent(3, byRef), "Event OLEStartDrag Data=Object AllowedEffects=3");
}

// ---------------------------------------------------------------------------
// Bad command lines
// ---------------------------------------------------------------------------

TEST(PanelCommand, BadArgumentsExitWithTwoAndWriteNothing) {
  const std::filesystem::path folder = Folder("bad_arguments");
  const std::string saved = (folder / "saved.json").string();
  const std::string png = (folder / "panel.png").string();
  const std::filesystem::path bmp = folder / "fine.bmp";
  WriteBmp(bmp, 2, 2, 0x0000FF);
  static const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--set", "Nope=1"}, "--set: the panel has no member 'Nope'"},
      {{"--get", "Nope"}, "--get: the panel has no member 'Nope'"},
      {{"--call", "Nope"}, "--call: the panel has no member 'Nope'"},
      {{"--set", "hWnd=5"}, "--set: hWnd is read-only"},
      {{"--set", "Refresh=1"}, "--set: Refresh is a method; run it with --call"},
      {{"--get", "About"}, "--get: About is a method"},
      {{"--call", "Caption"}, "--call: Caption is a property; use --get or --set"},
      {{"--set", "Caption"}, "--set takes Name=Value, not 'Caption'"},
      {{"--set", "=5"}, "--set takes Name=Value"},
      {{"--set", "Alignment=middle"},
       "Alignment: 'middle' is not an sfAlignment member (sfaLeftTop, sfaLeftMiddle, sfaLeftBottom, sfaRightTop, "
       "sfaRightMiddle, sfaRightBottom, sfaCenterTop, sfaCenterMiddle, sfaCenterBottom) or a whole number"},
      {{"--set", "Appearance=sfaBevelInsett"},
       "Appearance: 'sfaBevelInsett' is not an sfAppearance member (did you mean sfaBevelInset?)"},
      {{"--set", "Style=gtNormal"}, "Style: 'gtNormal' is not an sfStyle member"},
      {{"--set", "BevelWidth=1.5"}, "BevelWidth: '1.5' is not a whole number from -2147483648 to 2147483647"},
      {{"--set", "BevelWidth=99999999999"}, "BevelWidth: '99999999999' is not a whole number"},
      {{"--set", "MousePointer=pointy"}, "MousePointer: 'pointy' is not a MousePointerConstants member (vbDefault,"},
      {{"--set", "GradientColor1=reddish"},
       "GradientColor1: 'reddish' is not a colour (#RRGGBB, #RGB, a CSS colour name, system:Name, rgb(R, G, B), or "
       "the OLE_COLOR as 0x00BBGGRR or &H00BBGGRR&)"},
      {{"--set", "GradientColor1=0x123456789"}, "GradientColor1: '0x123456789' is not a colour"},
      {{"--set", "GradientColor1=#12345"}, "GradientColor1: '#12345' is not a colour"},
      {{"--set", "BackColor=system:ButtonFac"},
       "BackColor: 'system:ButtonFac' is not a colour (#RRGGBB, #RGB, a CSS colour name, system:Name, rgb(R, G, B), "
       "or the OLE_COLOR as 0x00BBGGRR or &H00BBGGRR&) (did you mean system:ButtonFace?)"},
      {{"--set", "UseClassicBorders=yes"}, "UseClassicBorders: 'yes' is not True or False"},
      {{"--set", "GradientAngle=ten"}, "GradientAngle: 'ten' is not a number (or NaN, Inf, -Inf)"},
      {{"--set", "FontSize=1e39"}, "FontSize: '1e39' is not a number"},
      {{"--set", "Font=Arial"}, "Font: 'Arial' is not a font (Name,Size[,bold]"},
      {{"--set", "Font=Arial,0"}, "Font: 'Arial,0' is not a font"},
      {{"--set", "Font=,8"}, "Font: ',8' is not a font"},
      {{"--set", "Font=Arial,8,heavy"}, "Font: 'Arial,8,heavy' is not a font"},
      {{"--set", "Picture="}, "Picture: '' is not a BMP or ICO file, empty or Nothing"},
      {{"--set", "Picture=" + (folder / "none.bmp").string()}, "Picture: cannot load the picture"},
      {{"--set", "Picture=" + saved}, "Picture: cannot load the picture"},
      {{"--size", "10"}, "--size takes WxH"},
      {{"--size", "0x5"}, "--size takes WxH"},
      {{"--size", "20000x10"}, "--size takes WxH"},
      {{"--size", "10x-1"}, "--size takes WxH"},
      {{"--container-scalemode", "8"}, "--container-scalemode takes a scale mode from 0 to 7 or none"},
      {{"--container-scalemode", "twips"}, "--container-scalemode takes"},
      {{"--size", "5x5", "--size", "6x6"}, "--size is given twice"},
      {{"--props", "--props"}, "--props is given twice"},
      {{"--set"}, "--set needs a value"},
      {{"--get", ""}, "--get needs a value"},
      {{"-o", "panel.bmp"}, "must end in .png"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--sise", "5x5"}, "unknown option '--sise' (did you mean --size?)"},
      {{"--set", "Captoin=x"}, "--set: the panel has no member 'Captoin' (did you mean Caption?)"},
  };
  for (const auto& c : cases) {
    // Valid actions before the bad argument must not run either, and the
    // picture made for one of them is released.
    std::vector<std::string> args = {"--set",  "Caption=first", "--set", "Picture=" + bmp.string(),
                                     "--save", saved,           "--get", "Caption"};
    if (c.args.front() != "-o") args.insert(args.end(), {"-o", png});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const HostResult r = RunPanelCommand(args);
    EXPECT_EQ(r.status, kExitUsage) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n" << r.err;
    EXPECT_NE(r.err.find("Run 'sheenframe panel --help' for its usage."), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_FALSE(std::filesystem::exists(saved)) << c.message;
    EXPECT_FALSE(std::filesystem::exists(png)) << c.message;
  }
}

// ---------------------------------------------------------------------------
// Runs
// ---------------------------------------------------------------------------

TEST(PanelCommand, GradientStyleGivesTheGradientCommandsPixels) {
  const std::filesystem::path folder = Folder("gradient");
  const std::string panelPng = (folder / "panel.png").string();
  const std::string gradientPng = (folder / "gradient.png").string();
  // Appearance=0 and an empty Caption leave no border or text over the gradient. Without them the
  // panel's picture could not equal the gradient command's in every pixel.
  const HostResult panel =
      RunPanelCommand({"--size", "60x40", "--set", "Appearance=0", "--set", "Caption=", "--set", "Style=sfsGradient",
                       "--set", "GradientColor1=0xFF0000", "--set", "GradientColor2=0x0000FF", "-o", panelPng});
  ASSERT_EQ(panel.status, kExitOk) << panel.err;
  std::ostringstream out, err;
  // This run calls RunHost directly, because RunPanelCommand would put `panel` in front. The views
  // refer to gradientPng and to literals, all of which outlive the call.
  const std::vector<std::string_view> gradientArgs = {"gradient", "--size",   "60x40", "--color1", "0xFF0000",
                                                      "--color2", "0x0000FF", "-o",    gradientPng};
  ASSERT_EQ(RunHost(gradientArgs, out, err), kExitOk) << err.str();

  const std::optional<PngPixels> a = ReadPng(panelPng);
  const std::optional<PngPixels> b = ReadPng(gradientPng);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width, 60u);
  ASSERT_EQ(a->height, 40u);
  ASSERT_EQ(b->width, 60u);
  ASSERT_EQ(b->height, 40u);
  // Every differing pixel is counted, but only the first five are described: ++differences is
  // reached only when the pixels differ. Pictures that differ throughout would otherwise print
  // 2400 failures.
  int differences = 0;
  for (uint32_t y = 0; y < 40; ++y)
    for (uint32_t x = 0; x < 60; ++x)
      if (a->RgbaAt(x, y) != b->RgbaAt(x, y) && ++differences <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << std::hex << b->RgbaAt(x, y) << ", got "
                      << a->RgbaAt(x, y);
  EXPECT_EQ(differences, 0);
  // A gradient from blue (0xFF0000 is 0x00BBGGRR) to red, all opaque.
  EXPECT_NE(a->RgbaAt(0, 20), a->RgbaAt(59, 20));
  // RgbaAt has red in its highest byte and alpha in its lowest, so the mask keeps green and alpha.
  // A result of 0xFF means no green and full alpha, which holds all the way from pure blue to pure
  // red. Comparing the two pictures alone would also pass if both were blank.
  for (const uint32_t x : {0u, 30u, 59u})
    EXPECT_EQ(a->RgbaAt(x, 20) & 0x00FF00FFu, 0xFFu) << std::hex << a->RgbaAt(x, 20);
}

TEST(PanelCommand, SaveThenLoadGivesTheSameProperties) {
  const std::filesystem::path folder = Folder("save_load");
  const std::string form = (folder / "form.json").string();
  const std::filesystem::path picture = folder / "picture.bmp";
  WriteBmp(picture, 5, 4, 0x00FF00);
  const std::vector<std::string> settings = {"--size", "90x50",
                                             "--set",  "Style=sfsPicture",
                                             "--set",  "Picture=" + picture.string(),
                                             "--set",  "Font=DejaVu Sans,12,bold,italic",
                                             "--set",  "Caption=Saved \"here\"",
                                             "--set",  "GradientAngle=NaN",
                                             "--set",  "GradientColor2=#102030",
                                             "--set",  "UseClassicBorders=True",
                                             "--set",  "MousePointer=3",
                                             "--set",  "Enabled=False"};
  std::vector<std::string> save = settings;
  save.insert(save.end(), {"--props", "--save", form});
  const HostResult first = RunPanelCommand(save);
  ASSERT_EQ(first.status, kExitOk) << first.err;
  EXPECT_NE(first.out.find("Picture = Picture(bitmap, 5x4)"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("Font = DejaVu Sans,12,bold,italic"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("GradientAngle = NaN"), std::string::npos) << first.out;

  const HostResult second = RunPanelCommand({"--load", form, "--props"});
  ASSERT_EQ(second.status, kExitOk) << second.err;
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(WithoutHandles(second.out), WithoutHandles(first.out));

  // Saving the loaded form again writes the same file.
  const std::string again = (folder / "again.json").string();
  ASSERT_EQ(RunPanelCommand({"--load", form, "--save", again}).status, kExitOk);
  std::ifstream a(form), b(again);
  std::stringstream x, y;
  x << a.rdbuf();
  y << b.rdbuf();
  EXPECT_EQ(x.str(), y.str());
  EXPECT_NE(x.str().find("\"width\": 90"), std::string::npos) << x.str();
}

constexpr const char* kFormWithMore = R"({
  "format": "sheenframe-form", "version": 1,
  "form": {"name": "Main", "width": 200, "height": 100, "scaleMode": 3, "backColor": 255},
  "controls": [
    {"class": "CommandButton", "name": "Command1", "left": 0, "top": 0, "width": 9, "height": 9},
    {"class": "Sheenframe", "name": "Outer", "left": 10, "top": 20, "width": 90, "height": 40,
     "properties": {"Alignment": "left", "BevelWidth": 9, "Colour": 5, "Caption": "Loaded"},
     "controls": [{"class": "Sheenframe", "name": "Inner", "left": 2, "top": 3, "width": 20, "height": 10,
                   "properties": {"Caption": "Inside"}}]}
  ]
})";

TEST(PanelCommand, LoadingPlacesTheFirstPanelAndKeepsTheRestOfTheForm) {
  const std::filesystem::path folder = Folder("load_more");
  const std::string form = (folder / "form.json").string();
  const std::string saved = (folder / "saved.json").string();
  const std::string png = (folder / "outer.png").string();
  std::ofstream(form) << kFormWithMore;
  const HostResult r = RunPanelCommand(
      {"--load", form, "--get", "Caption", "--get", "Alignment", "--get", "BevelWidth", "--save", saved, "-o", png});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  // A name that is no member of the property's enumeration is left out with
  // a warning: the panel reads the Alignment that a file without it means.
  EXPECT_EQ(r.out, "Caption = \"Loaded\"\nAlignment = sfaCenterMiddle (7)\nBevelWidth = 9\n" + png + "\n");
  // Loaded for a save, the warnings say that the save keeps what is left out.
  EXPECT_NE(r.err.find(":7:34: warning: control 'Outer': Alignment: 'left' is not an sfAlignment member"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("left out (a save keeps it as it is)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("unknown control class 'CommandButton'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("class Sheenframe has no property 'Colour'"), std::string::npos) << r.err;
  const std::optional<PngPixels> p = ReadPng(png);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 90u);
  EXPECT_EQ(p->height, 40u);

  std::ostringstream warnings;
  const FormFile back = LoadForm(saved, warnings);
  EXPECT_EQ(back.name, "Main");
  EXPECT_EQ(back.scaleMode, std::optional<int16_t>(3));
  EXPECT_EQ(back.backColor, OleColor(255));
  // The control of an unknown class comes back as it was.
  ASSERT_EQ(back.controls.size(), 2u);
  EXPECT_EQ(back.controls[0].className, "CommandButton");
  const FormControl& outer = back.controls[1];
  EXPECT_EQ(outer.name, "Outer");
  EXPECT_EQ((std::vector<int32_t>{outer.left, outer.top, outer.width, outer.height}),
            (std::vector<int32_t>{10, 20, 90, 40}));
  EXPECT_EQ(outer.properties.ReadProperty("Caption"), Variant("Loaded"));
  EXPECT_EQ(outer.properties.ReadProperty("BevelWidth"), Variant(int32_t{9}));
  // The panel wrote no Alignment of its own (it has the default), so the
  // save kept the file's, which is left out again.
  EXPECT_FALSE(outer.properties.Contains("Alignment"));
  EXPECT_EQ(outer.keptProperties,
            (std::vector<std::pair<std::string, std::string>>{{"Alignment", "\"left\""}, {"Colour", "5"}}));
  ASSERT_EQ(outer.controls.size(), 1u);
  EXPECT_EQ(outer.controls[0].properties.ReadProperty("Caption"), Variant("Inside"));
}

TEST(PanelCommand, RefusedPutsAreSilent) {
  const HostResult r =
      RunPanelCommand({"--set", "AlignmentCushion=-1", "--set", "CaptionStyle=6", "--set", "GradientRepetitions=46",
                       "--get", "AlignmentCushion", "--get", "CaptionStyle", "--get", "GradientRepetitions"});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "AlignmentCushion = 3\nCaptionStyle = sfcStandard (0)\nGradientRepetitions = 1\n");
}

TEST(PanelCommand, AutomationErrorsArePrintedAndTheRunGoesOnWithStatusOne) {
  const HostResult r = RunPanelCommand({"--set", "MousePointer=50", "--set", "OLEDropMode=100000", "--set",
                                        "Caption=after", "--get", "MousePointer", "--get", "Caption"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.err,
            "sheenframe panel: error: --set MousePointer: error 380: Invalid property value\n"
            "sheenframe panel: error: --set OLEDropMode: error 6: Overflow\n");
  EXPECT_EQ(r.out, "MousePointer = vbDefault (0)\nCaption = \"after\"\n");
}

TEST(PanelCommand, EventsArePrintedAsTheyHappen) {
  const HostResult r = RunPanelCommand({"--events", "--size", "40x30", "--set", "Caption=Hi", "--get", "Caption",
                                        "--set", "FontBold=True", "--set", "AutoSize=0"});
  EXPECT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // The resizes of initialisation, the extent and the two size puts come
  // first.
  const std::vector<std::string> tail(lines.end() - std::min<size_t>(lines.size(), 6), lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Event Resize", "PropertyChanged Caption", "Caption = \"Hi\"",
                                            "PropertyChanged FontBold", "PropertyChanged AutoSize", "Event Resize"}))
      << r.out;
  // Two of the six are in the tail: its first line, the last resize of the start-up, and its last
  // line, which follows the AutoSize put. The other four come before it.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Event Resize"), 6) << r.out;
}

// Runs the same transparent panel twice, the second time with --design. The low byte of RgbaAt is
// the alpha, so 0 in the middle means see-through and 0xFF means filled.
TEST(PanelCommand, TransparentStyleIsSeeThroughInTheRunningProgramOnly) {
  const std::filesystem::path folder = Folder("transparent");
  for (const bool design : {false, true}) {
    const std::string png = (folder / (design ? "design.png" : "run.png")).string();
    std::vector<std::string> args = {"--size", "30x20",    "--set", "Style=sfsTransparent",
                                     "--set",  "Caption=", "-o",    png};
    if (design) args.push_back("--design");
    const HostResult r = RunPanelCommand(args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::optional<PngPixels> p = ReadPng(png);
    ASSERT_TRUE(p);
    // The middle has the BackColor; the etched border does not.
    EXPECT_EQ(p->RgbaAt(15, 10) & 0xFF, design ? 0xFFu : 0u) << std::hex << p->RgbaAt(15, 10);
    // The corner belongs to the border and must be opaque in both runs. It also shows that the run
    // without --design did not simply produce an empty picture.
    EXPECT_EQ(p->RgbaAt(0, 0) & 0xFF, 0xFFu) << std::hex << p->RgbaAt(0, 0);
  }
}

// --size is in pixels, while the size is put in the container's unit. Whatever that unit is, or
// with none, converting there and back must lose nothing: a pixel lost in rounding would give a
// picture 69 wide instead of 70.
TEST(PanelCommand, TheContainersScaleModeDecidesHowSizesArePut) {
  for (const char* mode : {"0", "1", "3", "5", "7", "none"}) {
    const HostResult r = RunPanelCommand({"--container-scalemode", mode, "--size", "70x25", "--get", "hWnd"});
    EXPECT_EQ(r.status, kExitOk) << mode << ": " << r.err;
    // Each mode has its own folder, so a picture left by an earlier mode cannot stand in for one
    // that this mode failed to write.
    const std::filesystem::path png = Folder(std::string("scale_") + mode) / "p.png";
    ASSERT_EQ(RunPanelCommand({"--container-scalemode", mode, "--size", "70x25", "-o", png.string()}).status, kExitOk);
    const std::optional<PngPixels> p = ReadPng(png);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 70u) << mode;
    EXPECT_EQ(p->height, 25u) << mode;
  }
}

TEST(PanelCommand, ALoadedFormKeepsItsScaleModeUnlessTheCommandLineSaysOtherwise) {
  const std::filesystem::path folder = Folder("scale_saved");
  const std::string none = (folder / "none.json").string();
  ASSERT_EQ(RunPanelCommand({"--container-scalemode", "none", "--save", none}).status, kExitOk);
  const std::string again = (folder / "again.json").string();
  ASSERT_EQ(RunPanelCommand({"--load", none, "--save", again}).status, kExitOk);
  const std::string pixels = (folder / "pixels.json").string();
  ASSERT_EQ(RunPanelCommand({"--load", none, "--container-scalemode", "3", "--save", pixels}).status, kExitOk);
  for (const auto& [path, expected] : {std::pair{none, "\"ScaleMode\": null"},
                                       {again, "\"ScaleMode\": null"},
                                       {pixels, "\"ScaleMode\": \"vbPixels\""}}) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(expected), std::string::npos) << path << ":\n" << text.str();
  }
}

TEST(PanelCommand, AFormFileThatDoesNotLoadEndsTheRunWithStatusOne) {
  const std::filesystem::path folder = Folder("bad_form");
  const std::string broken = (folder / "broken.json").string();
  std::ofstream(broken) << "{\n  \"format\": \"sheenframe-form\",\n  oops\n}\n";
  const HostResult r = RunPanelCommand({"--load", broken, "--props"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find(broken + ":3:3: error: "), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace sf::app
