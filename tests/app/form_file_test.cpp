#include "app/forms/form_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/form_json_values.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "tests/app/bmp_file.h"
#include "tests/support/text_case.h"

namespace sf::app {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives a test its own empty folder, below SHEEN_TEST_OUTPUT when that is set and below the
// system's temporary folder otherwise. Each test needs a name of its own, because asking for a
// name again wipes what is there.
std::filesystem::path TestFolder(const std::string& name) {
  const char* root = std::getenv("SHEEN_TEST_OUTPUT");
  std::filesystem::path folder =
      std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) / "app" / "forms" / name;
  // Leftovers of an earlier run must go, since some tests count the entries of the folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The message of the FormFileError the call raises; a failure, and no
// message, when it raises none.
template <class Call>
std::string FormFileErrorOf(Call&& call) {
  try {
    call();
  } catch (const FormFileError& e) {
    return e.Report();
  }
  ADD_FAILURE() << "no FormFileError was raised";
  return {};
}

// Reads in binary mode, so that line ends are not translated and two reads can be compared byte
// for byte. A file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A 2 x 2, 24-bit BMP file: blue, green over red, white.
Bytes TinyBmp() {
  // The colours are written 0xRRGGBB and the table is indexed row first: kPixels[0][1] is the
  // green pixel at x = 1, y = 0.
  static constexpr uint32_t kPixels[2][2] = {{0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF}};
  return Bmp24(2, 2, [](int32_t x, int32_t y) { return kPixels[y][x]; });
}

// An icon file with one 2 x 2, 32-bit image.
Bytes TinyIco() {
  Bytes b;
  // The icon directory: a reserved word, type 1 for icons and one image. The entry that follows
  // takes 16 bytes.
  for (const uint32_t v : {0u, 1u, 1u}) PutLe(b, v, 2);
  b.insert(b.end(), {2, 2, 0, 0});
  PutLe(b, 1, 2);
  PutLe(b, 32, 2);
  // The size of the image data: a 40-byte header, 16 bytes for four 32-bit pixels and 8 bytes of
  // mask. It must match what the lines below append.
  PutLe(b, 40 + 16 + 8, 4);
  // The image data starts right after the 6-byte directory and its one 16-byte entry, at offset
  // 22.
  PutLe(b, 6 + 16, 4);
  // The height in an icon's bitmap header counts the colour rows and the mask rows together, so an
  // image 2 pixels high says 4.
  for (const uint32_t v : {40u, 2u, 4u}) PutLe(b, v, 4);
  PutLe(b, 1, 2);
  PutLe(b, 32, 2);
  // The remaining six header fields stay zero; 12 + 4 + 24 bytes make up the 40 of the header.
  for (int i = 0; i < 6; ++i) PutLe(b, 0, 4);
  for (int i = 0; i < 4; ++i) PutLe(b, 0xFF102030u, 4);
  // The mask has one bit per pixel and each row is padded to 4 bytes, so two rows take the 8 bytes
  // counted above.
  for (int i = 0; i < 2; ++i) PutLe(b, 0, 4);
  return b;
}

// Builds a 200 x 100 form holding one control with the given properties. The class name is not set
// here: the tests rely on its default being "Sheenframe". The numbers are checked again in
// FormFieldsAndNestedControlsRoundTrip, so a change here has to be made there too.
FormFile OneControlForm(runtime::PropertyBag bag) {
  FormFile form;
  form.width = 200;
  form.height = 100;
  FormControl control;
  control.name = "Sheenframe1";
  control.left = 4;
  control.top = 5;
  control.width = 82;
  control.height = 34;
  control.properties = std::move(bag);
  form.controls.push_back(std::move(control));
  return form;
}

// The form written and read back, with no warnings on the way.
FormFile RoundTrip(const FormFile& form) {
  // "memory" stands where a file's path would, as the source name. A warning fails the test but
  // does not stop it, so the form that was read still reaches the caller's own checks.
  std::ostringstream warnings;
  FormFile back = FormFromJson(FormToJson(form), "memory", warnings);
  EXPECT_EQ(warnings.str(), "");
  return back;
}

// Equality for variants that also takes two NaNs as the same, which == does not. The types are
// compared first, so an int32_t 3 and a double 3.0 differ, and b is known to hold the type that
// the lines below fetch from it.
bool SameValue(const Variant& a, const Variant& b) {
  if (a.Type() != b.Type()) return false;
  if (const double* x = a.Get<double>()) return std::isnan(*x) ? std::isnan(*b.Get<double>()) : *x == *b.Get<double>();
  if (const float* x = a.Get<float>()) return std::isnan(*x) ? std::isnan(*b.Get<float>()) : *x == *b.Get<float>();
  return a == b;
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

TEST(FormFileValues, EveryScalarTypeKeepsItsTypeAndValueAndIsSpelledAsDocumented) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  static const struct {
    Variant value;
    const char* json;
  } cases[] = {
      {Variant(int32_t{7}), "7"},
      {Variant(int32_t{-2147483633}), "-2147483633"},
      {Variant(int32_t{INT32_MAX}), "2147483647"},
      {Variant(int16_t{-3}), R"({"type":"integer","value":-3})"},
      {Variant(0.5f), R"({"type":"single","value":0.5})"},
      {Variant(0.1f), R"({"type":"single","value":0.10000000149011612})"},
      {Variant(std::numeric_limits<float>::quiet_NaN()), R"({"type":"single","value":"NaN"})"},
      {Variant(0.0), "0.0"},
      {Variant(45.0), "45.0"},
      {Variant(2.5), "2.5"},
      {Variant(-1e300), "-1e+300"},
      {Variant(kNaN), R"({"type":"double","value":"NaN"})"},
      {Variant(kInf), R"({"type":"double","value":"Inf"})"},
      {Variant(-kInf), R"({"type":"double","value":"-Inf"})"},
      {Variant(Currency{82500}), R"({"type":"currency","value":"8.25"})"},
      {Variant(Currency{INT64_MIN + 1}), R"({"type":"currency","value":"-922337203685477.5807"})"},
      {Variant(true), "true"},
      {Variant(false), "false"},
      {Variant(""), R"("")"},
      {Variant("Gr\xC3\xBC\xC3\x9F"
               "e \"q\"\n"),
       R"("Grüße \"q\"\n")"},
      {Variant(), R"({"type":"empty"})"},
      {Variant(nullptr), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(form_json::TypedJson(c.value).dump(), c.json) << c.value.Describe();
    runtime::PropertyBag bag;
    bag.Store("Caption", c.value);
    const FormFile back = RoundTrip(OneControlForm(bag));
    const Variant read = back.controls.at(0).properties.ReadProperty("Caption");
    EXPECT_TRUE(SameValue(read, c.value)) << "expected " << c.value.Describe() << ", got " << read.Describe();
  }
}

TEST(FormFileValues, TaggedSpellingsOfThePlainFormsAndWholeNumbersBeyondLongAreRead) {
  static const struct {
    const char* json;
    Variant expected;
  } cases[] = {
      {R"({"type":"long","value":-5})", Variant(int32_t{-5})},
      {R"({"type":"double","value":3})", Variant(3.0)},
      {R"({"type":"boolean","value":true})", Variant(true)},
      {R"({"type":"string","value":"x"})", Variant("x")},
      {R"({"type":"currency","value":-1.5})", Variant(Currency{-15000})},
      {R"({"type":"currency","value":"12"})", Variant(Currency{120000})},
      {"2147483648", Variant(2147483648.0)},
      {"-2147483649", Variant(-2147483649.0)},
      {"1e3", Variant(1000.0)},
  };
  for (const auto& c : cases) {
    const Variant v = form_json::FromTypedJson(form_json::Json::parse(c.json));
    EXPECT_TRUE(SameValue(v, c.expected))
        << c.json << ": expected " << c.expected.Describe() << ", got " << v.Describe();
  }
}

TEST(FormFileValues, ValuesThatCannotBeMadeAreProblems) {
  static const char* const cases[] = {
      "[1, 2]",
      R"({"value": 1})",
      R"({"type": "colour", "value": 1})",
      R"({"type": "long"})",
      R"({"type": "long", "value": 2147483648})",
      R"({"type": "integer", "value": 32768})",
      R"({"type": "integer", "value": 1.5})",
      R"({"type": "single", "value": 1e39})",
      R"({"type": "double", "value": "nan"})",
      R"({"type": "currency", "value": "1.23456"})",
      R"({"type": "currency", "value": "1,5"})",
      R"({"type": "boolean", "value": 1})",
      R"({"type": "font", "size": 8})",
      R"({"type": "font", "name": "Arial", "size": 0})",
      R"({"type": "font", "name": "Arial", "size": 8, "bold": "yes"})",
      R"({"type": "font", "name": "Arial", "size": 8, "weight": 1001})",
      R"({"type": "picture", "format": "gif", "data": ""})",
      R"({"type": "picture", "format": "bmp", "data": "Qk0*"})",
      R"({"type": "picture", "format": "bmp", "data": "AAAA"})",
  };
  for (const char* json : cases)
    EXPECT_THROW(form_json::FromTypedJson(form_json::Json::parse(json)), form_json::ValueProblem) << json;
}

TEST(FormFileValues, FontsKeepEveryAttribute) {
  const Ref<FontObject> font = MakeRef<FontObject>();
  font->put_Name("DejaVu Sans");
  font->put_Size(Currency{123456});
  font->put_Italic(VARIANT_TRUE);
  font->put_Strikethrough(VARIANT_TRUE);
  font->put_Weight(500);
  font->put_Charset(2);
  const Ref<FontObject> plain = MakeRef<FontObject>();
  plain->put_Bold(VARIANT_TRUE);
  plain->put_Underline(VARIANT_TRUE);
  runtime::PropertyBag bag;
  bag.Store("Font", Variant(font));
  bag.Store("Caption", Variant(plain));

  const form_json::Json plainJson = form_json::TypedJson(Variant(plain));
  EXPECT_EQ(plainJson.dump(), R"({"type":"font","name":"MS Sans Serif","size":8.25,"bold":true,"italic":false,)"
                              R"("underline":true,"strikethrough":false})");
  const FormFile back = RoundTrip(OneControlForm(bag));
  for (const auto& [key, expected] : {std::pair{"Font", font}, std::pair{"Caption", plain}}) {
    const Ref<FontObject> read = back.controls.at(0).properties.ReadProperty(key).ToObjectOf<FontObject>();
    ASSERT_TRUE(read) << key;
    EXPECT_TRUE(read->SameAttributes(*expected)) << key << ": " << form_json::TypedJson(Variant(read)).dump();
  }
}

// A picture is stored as the bytes of the file it was loaded from, in base64, and not as decoded
// pixels. That is why the test can look for the encoded icon in the text and later compare
// FileData with the original bytes.
TEST(FormFileValues, PicturesAreEmbeddedAsTheirFilesAndComeBackTheSame) {
  const Bytes bmp = TinyBmp();
  const Bytes ico = TinyIco();
  runtime::PropertyBag bag;
  bag.Store("Picture", Variant(LoadPicture(bmp)));
  bag.Store("MouseIcon", Variant(LoadPicture(ico)));
  // LoadPicture without arguments gives a picture with no image. It is written with an "empty"
  // mark and must come back as a picture object of type PICTYPE_NONE, not as a missing property.
  bag.Store("Caption", Variant(LoadPicture()));
  const std::string json = FormToJson(OneControlForm(bag));
  EXPECT_NE(json.find(R"("format": "bmp")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("data": ")" + form_json::EncodeBase64(ico) + '"'), std::string::npos) << json;
  EXPECT_NE(json.find(R"("empty": true)"), std::string::npos) << json;

  const FormFile back = RoundTrip(OneControlForm(bag));
  static const struct {
    const char* key;
    int16_t type;
    int32_t size;
    const Bytes* file;
  } cases[] = {{"Picture", PICTYPE_BITMAP, 2, &bmp}, {"MouseIcon", PICTYPE_ICON, 2, &ico}};
  for (const auto& c : cases) {
    const Ref<Picture> p = back.controls.at(0).properties.ReadProperty(c.key).ToObjectOf<Picture>();
    ASSERT_TRUE(p) << c.key;
    EXPECT_EQ(p->Type(), c.type) << c.key;
    EXPECT_EQ(p->PixelWidth(), c.size) << c.key;
    // This form of std::equal takes both ends, so a difference in length counts as a difference
    // too.
    EXPECT_TRUE(std::equal(p->FileData().begin(), p->FileData().end(), c.file->begin(), c.file->end())) << c.key;
  }
  const Ref<Picture> empty = back.controls.at(0).properties.ReadProperty("Caption").ToObjectOf<Picture>();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Type(), PICTYPE_NONE);
}

// A picture built from a bitmap handle has no file bytes to embed, so saving must fail instead of
// dropping it. The message has to lead to the place: the control by its index, then the property.
TEST(FormFileValues, APictureMadeInMemoryCannotBeSaved) {
  runtime::PropertyBag bag;
  bag.Store("Picture", Variant(CreatePictureFromBitmap(CreateBitmap(2, 2, 1, 32, nullptr), true)));
  const std::string message = FormFileErrorOf([&] { FormToJson(OneControlForm(bag)); });
  EXPECT_NE(message.find("controls[0]: property 'Picture': the picture was made in memory"), std::string::npos)
      << message;
}

// Three bytes become four characters. A last group of one byte gives two characters and "==", a
// group of two gives three and "=", as "f" and "fo" show.
TEST(FormFileValues, Base64MatchesTheStandardVectorsAndRefusesOtherText) {
  static const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    const std::string_view plain = c.plain;
    const Bytes bytes(plain.begin(), plain.end());
    EXPECT_EQ(form_json::EncodeBase64(bytes), c.encoded);
    EXPECT_EQ(form_json::DecodeBase64(c.encoded), bytes) << c.encoded;
  }
  // White space between or after the characters is skipped, so encoded data may be broken into
  // lines.
  EXPECT_EQ(form_json::DecodeBase64("Zm9v\nYmFy "), Bytes({'f', 'o', 'o', 'b', 'a', 'r'}));
  // In order: padding cut short, a character after padding, a single character (6 bits, less than
  // a byte), a character outside the alphabet, and a second group after the padding has ended the
  // data.
  for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "Zg==Zg=="})
    EXPECT_FALSE(form_json::DecodeBase64(bad)) << bad;
}

// ---------------------------------------------------------------------------
// Forms
// ---------------------------------------------------------------------------

TEST(FormFile, FormFieldsAndNestedControlsRoundTrip) {
  // Runs once with a scale mode and once without, so that an absent value is seen to stay absent
  // and not turn into a default.
  for (const std::optional<int16_t> scaleMode : {std::optional<int16_t>(3), std::optional<int16_t>()}) {
    runtime::PropertyBag outer, inner;
    outer.Store("Style", Variant(int32_t{1}));
    inner.Store("Caption", Variant("inside"));
    FormFile form = OneControlForm(outer);
    form.name = "Main";
    form.scaleMode = scaleMode;
    form.backColor = OleColor(0x00FF8040);
    FormControl child;
    child.name = "Sheenframe2";
    child.left = -3;
    child.top = 2;
    child.width = 10;
    child.height = 11;
    child.properties = inner;
    // Puts a copy of the child into its own list. With the push into the form's control below,
    // this makes three levels of nesting, which shows that reading and writing go deeper than one
    // step.
    child.controls.push_back(child);
    form.controls.at(0).controls.push_back(child);

    const FormFile back = RoundTrip(form);
    EXPECT_EQ(back.name, "Main");
    EXPECT_EQ(back.width, 200);
    EXPECT_EQ(back.height, 100);
    EXPECT_EQ(back.scaleMode, scaleMode);
    EXPECT_EQ(back.backColor, OleColor(0x00FF8040));
    ASSERT_EQ(back.controls.size(), 1u);
    const FormControl& c = back.controls[0];
    EXPECT_EQ(c.className, "Sheenframe");
    EXPECT_EQ(c.name, "Sheenframe1");
    // Comparing the four numbers as one vector makes a failure print them all. The child's left of
    // -3 below shows that a position, unlike a size, may be negative.
    EXPECT_EQ((std::vector<int32_t>{c.left, c.top, c.width, c.height}), (std::vector<int32_t>{4, 5, 82, 34}));
    EXPECT_EQ(c.properties.ReadProperty("Style"), Variant(int32_t{1}));
    ASSERT_EQ(c.controls.size(), 1u);
    const FormControl& k = c.controls[0];
    EXPECT_EQ((std::vector<int32_t>{k.left, k.top, k.width, k.height}), (std::vector<int32_t>{-3, 2, 10, 11}));
    EXPECT_EQ(k.properties.ReadProperty("Caption"), Variant("inside"));
    ASSERT_EQ(k.controls.size(), 1u);
    EXPECT_EQ(k.controls[0].name, "Sheenframe2");
  }
}

// The keys are deliberately not in alphabetical order. A reader or writer that went through a
// sorted map would give Alignment, BackColor, Caption, Style and fail here.
TEST(FormFile, PropertiesKeepTheOrderInWhichTheyWereWritten) {
  runtime::PropertyBag bag;
  for (const char* key : {"Style", "Alignment", "Caption", "BackColor"}) bag.Store(key, Variant(int32_t{1}));
  const FormFile back = RoundTrip(OneControlForm(bag));
  std::vector<std::string> keys;
  for (const auto& e : back.controls.at(0).properties.Entries()) keys.push_back(e.name);
  EXPECT_EQ(keys, (std::vector<std::string>{"Style", "Alignment", "Caption", "BackColor"}));
}

TEST(FormFile, MalformedJsonIsRefusedWithItsLineAndColumn) {
  // Each row: the text, the place its message names.
  static const test::TextCase cases[] = {
      {"", "1:1"},
      {"{\n  \"format\": x\n}", "2:13"},
      {"{\n  \"a\": 1,\n}", "3:1"},
      {"{\"a\": [1, 2}", "1:12"},
      {"{\n\n  \"a\": \"unterminated\n", "3:21"},
      {"{}\n  extra", "2:3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    std::ostringstream warnings;
    const std::string message = FormFileErrorOf([&] { FormFromJson(c.given, "broken.json", warnings); });
    // As the reader's other errors are written, with the count after them.
    const std::string expected = std::string("broken.json:") + c.expected + ": error: ";
    EXPECT_EQ(message.rfind(expected, 0), 0u) << "expected \"" << expected << "\", got " << message;
    EXPECT_TRUE(message.ends_with("\nbroken.json: 1 error")) << message;
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
  }
}

TEST(FormFile, WhatIsNotAFormIsRefusedSayingWhy) {
  // Each row: the text, what its message says.
  static const test::TextCase cases[] = {
      {"[]", "f.json:1:1: error: the file is not a JSON object"},
      {R"({"format": "other", "version": 1})", "f.json:1:12: error: the file is not a Sheenframe form"},
      {R"({"format": "sheenframe-form", "version": 3, "form": {}})",
       "f.json:1:42: error: the file has version 3, newer than"},
      {R"({"format": "sheenframe-form", "version": 1})", "f.json:1:1: error: \"form\" is missing"},
      {R"({"format": "sheenframe-form", "version": 1, "form": {"height": 5}})",
       "f.json:1:53: error: the form: \"width\" is missing"},
      {R"({"format": "sheenframe-form", "version": 1, "form": {"width": -1, "height": 5}})",
       "f.json:1:63: error: the form: \"width\" is '-1', not a whole number from 0 to 2147483647"},
      {R"({"format": "sheenframe-form", "version": 1, "form": {"width": 1, "height": 1}, "controls": {}})",
       "f.json:1:92: error: \"controls\" is not a list"},
      {R"({"format": "sheenframe-form", "version": 1, "form": {"width": 1, "height": 1},
          "controls": [{"class": "Sheenframe", "name": "a", "left": 0, "top": 0, "width": 1.5, "height": 1}]})",
       "f.json:2:91: error: control 'a': \"width\" is '1.5', not a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    std::ostringstream warnings;
    const std::string message = FormFileErrorOf([&] { FormFromJson(c.given, "f.json", warnings); });
    EXPECT_NE(message.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << message;
  }
}

constexpr const char* kMixedForm = R"({
  "format": "sheenframe-form", "version": 1,
  "form": {"name": "F", "width": 100, "height": 50, "scaleMode": 3, "backColor": 2147483663},
  "controls": [
    {"class": "CommandButton", "name": "Button1", "left": 0, "top": 0, "width": 9, "height": 9,
     "controls": [{"class": "Sheenframe", "name": "Hidden", "left": 0, "top": 0, "width": 1, "height": 1}]},
    {"class": "Sheenframe", "name": "Sheenframe1", "left": 1, "top": 2, "width": 30, "height": 20,
     "properties": {
       "Alignment": "not a number",
       "Font": 5,
       "Picture": {"type": "picture", "format": "bmp", "data": "####"},
       "Colour": 255,
       "BevelWidth": 9,
       "GradientAngle": {"type": "double", "value": "Inf"},
       "Style": {"type": "shade"},
       "Caption": "kept"
     }}
  ]
})";

TEST(FormFile, WrongTypesAreKeptAndWhatDoesNotFitIsLeftOutWithAWarningAtItsPlace) {
  std::ostringstream warnings;
  const FormFile form = FormFromJson(kMixedForm, "mixed.json", warnings);
  EXPECT_EQ(form.scaleMode, std::optional<int16_t>(3));
  EXPECT_EQ(form.backColor, OleColor(0x8000000F));
  // The unknown control is kept for a save, unmade.
  ASSERT_EQ(form.controls.size(), 2u);
  EXPECT_EQ(form.controls[0].className, "CommandButton");
  EXPECT_FALSE(form.controls[0].kept.empty());
  const runtime::PropertyBag& bag = form.controls[1].properties;
  EXPECT_EQ(bag.ReadProperty("Font"), Variant(int32_t{5}));
  EXPECT_EQ(bag.ReadProperty("BevelWidth"), Variant(int32_t{9}));
  EXPECT_EQ(bag.ReadProperty("GradientAngle"), Variant(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(bag.ReadProperty("Caption"), Variant("kept"));
  // A string that names no member of the property's enumeration is left
  // out as well; a save keeps it.
  for (const char* absent : {"Alignment", "Picture", "Colour", "Style"}) EXPECT_FALSE(bag.Contains(absent)) << absent;
  EXPECT_EQ(form.controls[1].keptProperties.size(), 4u);

  const std::string w = warnings.str();
  for (const char* expected : {
           "mixed.json:5:15: warning: control 'Button1': unknown control class 'CommandButton' (the classes are "
           "Sheenframe, Label, Box): left out, with any controls inside it\n",
           "mixed.json:9:21: warning: control 'Sheenframe1': Alignment: 'not a number' is not an sfAlignment member "
           "(sfaLeftTop,",
           "mixed.json:11:19: warning: control 'Sheenframe1': Picture: the picture's \"data\" is not base64: left "
           "out\n",
           "mixed.json:12:8: warning: control 'Sheenframe1': class Sheenframe has no property 'Colour': left out\n",
           "mixed.json:15:17: warning: control 'Sheenframe1': Style: unknown value type \"shade\": left out\n",
       })
    EXPECT_NE(w.find(expected), std::string::npos) << "expected \"" << expected << "\" in:\n" << w;
  EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 5) << w;
}

TEST(FormFile, FindsTheFirstControlOfAClassAtTheTopLevel) {
  FormFile form = OneControlForm({});
  // A control of another class goes in front, so the search has to pass over one that does not
  // match.
  form.controls.insert(form.controls.begin(), FormControl{"Other", "X", 0, 0, 1, 1, {}, {}, {}, {}});
  ASSERT_NE(FindFirstControl(form, "Sheenframe"), nullptr);
  EXPECT_EQ(FindFirstControl(form, "Sheenframe")->name, "Sheenframe1");
  // Goes through the const overload, and shows that a class without any control gives a null
  // pointer.
  EXPECT_EQ(FindFirstControl(std::as_const(form), "Gradient"), nullptr);
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

TEST(FormFileSave, SavesAndLoadsAndMakesNoFolders) {
  const std::filesystem::path folder = TestFolder("save_load");
  const std::string path = (folder / "form.json").string();
  runtime::PropertyBag bag;
  bag.Store("Caption", Variant("saved"));
  SaveForm(path, OneControlForm(bag));
  std::ostringstream warnings;
  const FormFile back = LoadForm(path, warnings);
  EXPECT_EQ(back.controls.at(0).properties.ReadProperty("Caption"), Variant("saved"));
  // A saved file ends with a line break.
  EXPECT_EQ(ReadText(path).back(), '\n');
  // Nothing but the form is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  // A folder that is not there is an error, and it is not made.
  const std::filesystem::path deeper = folder / "deeper" / "form.json";
  // The whole message is compared: it names both the file that was asked for and the folder that
  // is absent.
  EXPECT_EQ(
      FormFileErrorOf([&] { SaveForm(deeper.string(), OneControlForm(bag)); }),
      "cannot save the form as '" + deeper.string() + "': there is no folder '" + deeper.parent_path().string() + "'");
  EXPECT_FALSE(std::filesystem::exists(folder / "deeper"));
}

// Covers two points of failure: one while the form is turned into text, the other when the
// finished file is moved to its name. After both, the earlier file must have the same bytes as
// before.
TEST(FormFileSave, AFailedSaveLeavesThePreviousFileAsItWas) {
  const std::filesystem::path folder = TestFolder("atomic");
  const std::string path = (folder / "form.json").string();
  SaveForm(path, OneControlForm({}));
  const std::string before = ReadText(path);

  runtime::PropertyBag unsaveable;
  // The byte 0xFF occurs nowhere in valid UTF-8, so this caption cannot be written as JSON text.
  unsaveable.Store("Caption", Variant("\xFF not UTF-8"));
  EXPECT_THROW(SaveForm(path, OneControlForm(unsaveable)), FormFileError);
  EXPECT_EQ(ReadText(path), before);

  // A save whose rename fails (a folder is in the way) leaves the folder
  // and no temporary file.
  const std::filesystem::path inTheWay = folder / "folder.json";
  // The inner folder gives the test something to look for afterwards, as proof that the folder in
  // the way was not emptied or replaced.
  std::filesystem::create_directories(inTheWay / "content");
  const std::string message = FormFileErrorOf([&] { SaveForm(inTheWay.string(), OneControlForm({})); });
  EXPECT_NE(message.find("cannot save the form as '" + inTheWay.string() + "'"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::is_directory(inTheWay / "content"));
  EXPECT_EQ(ReadText(path), before);
  // The two entries are form.json and folder.json; a temporary file left behind would be a third.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

TEST(FormFileSave, LoadingWhatIsNotThereSaysSo) {
  const std::filesystem::path folder = TestFolder("missing");
  std::ostringstream warnings;
  // A folder gets its own case because on some systems it can be opened like a file and fails only
  // when it is read.
  for (const std::filesystem::path& p : {folder / "none.json", folder}) {
    SCOPED_TRACE(p.string());
    const std::string message = FormFileErrorOf([&] { LoadForm(p.string(), warnings); });
    EXPECT_NE(message.find(p.string()), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace sf::app
