// The hosts' C++ API, through <sheenframe/sheenframe.h> alone: forms loaded
// and made, controls found and changed by name with typed values and with
// text, their errors, the pictures they draw (the same pixels the program
// renders) and the files they save.
#include <sheenframe/sheenframe.h>

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sheenframe {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = SHEEN_EXAMPLES_DIR;

fs::path Folder(const std::string& name) {
  const char* root = std::getenv("SHEEN_TEST_OUTPUT");
  fs::path folder = fs::path(root ? root : "/tmp") / "host" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// The PNG file's pixels as an Image.
Image ReadPng(const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Image image;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int32_t>(png.width);
  image.height = static_cast<int32_t>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) image = Image{};
  return image;
}

template <class Call>
Error ErrorOf(Call&& call) {
  try {
    call();
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "no sheenframe::Error was raised";
  return Error(-1, "none");
}

TEST(HostApi, ColoursAreMadeFromChannelsTextAndNames) {
  static_assert(Color::FromRgb(255, 128, 0).OleColor() == 0x000080FF);  // blue-green-red
  EXPECT_EQ(Color::FromHex("#FF8000"), Color::FromRgb(255, 128, 0));
  EXPECT_EQ(Color::FromHex("#f80"), Color::FromRgb(0xFF, 0x88, 0x00));
  EXPECT_EQ(Color::Parse("orange"), Color::FromRgb(255, 165, 0));
  EXPECT_EQ(Color::Parse("rgb(0, 128, 255)"), Color::FromRgb(0, 128, 255));
  EXPECT_EQ(Color::Parse("&H8000000F&"), Color::System("ButtonFace"));
  EXPECT_TRUE(Color::System("buttonface").IsSystem());
  EXPECT_EQ(Color::FromRgb(255, 128, 0).ToString(), "#FF8000");
  EXPECT_EQ(Color::System("ButtonFace").ToString(), "system:ButtonFace");
  EXPECT_EQ(ErrorOf([] { Color::FromHex("orange"); }).Number(), 0);
  EXPECT_NE(std::string(ErrorOf([] { Color::Parse("oragne"); }).what()).find("(did you mean orange?)"),
            std::string::npos);
  EXPECT_THROW(Color::System("Chartreuse"), Error);
}

TEST(HostApi, ALoadedFormsControlsAreFoundAndReadByName) {
  const Form form = Form::Load(kExamples / "toolbar.json");
  EXPECT_EQ(form.Name(), "Toolbar");
  EXPECT_TRUE(form.Warnings().empty());
  const Control save = form.Find("sheenframe3");  // any case
  EXPECT_EQ(save.Name(), "Sheenframe3");
  EXPECT_EQ(save.ClassName(), "Sheenframe");
  EXPECT_EQ((std::vector<int32_t>{save.Left(), save.Top(), save.Width(), save.Height()}),
            (std::vector<int32_t>{120, 3, 56, 26}));
  EXPECT_EQ(std::get<std::string>(save.Get("Caption")), "Save");
  EXPECT_EQ(std::get<int32_t>(save.Get("Appearance")), sfaBevelInset);
  EXPECT_EQ(save.Text("Appearance"), "sfaBevelInset");
  EXPECT_EQ(save.Text("Style"), "sfsStandard");
  EXPECT_EQ(std::get<Color>(save.Get("BackColor")), Color::System("ButtonFace"));
  EXPECT_EQ(std::get<Font>(save.Get("Font")), (Font{"MS Sans Serif", 8.25, true}));
  EXPECT_EQ(std::get<bool>(save.Get("UseClassicBorders")), false);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(save.Get("Picture")));
  EXPECT_FALSE(form.FindIf("Nobody"));
  EXPECT_EQ(ErrorOf([&] { form.Find("Nobody"); }).Number(), 0);
  // The tree: the toolbar holds its buttons.
  std::vector<std::string> inside;
  for (const Control& c : form.Find("Toolbar").Controls()) inside.push_back(c.Name());
  EXPECT_NE(std::find(inside.begin(), inside.end(), "Sheenframe3"), inside.end());
  EXPECT_EQ(form.Find("Toolbar").PropertyNames().size(), 33u);
}

TEST(HostApi, PropertiesAreSetTypedOrAsTextAndWhatTheControlRaisesIsAnError) {
  Form form = Form::New(60, 30);
  Control panel = form.Add("Sheenframe", "P", 0, 0, 60, 30);
  panel.Set("Style", sfsGradient);
  panel.Set("GradientType", "elliptical");
  panel.Set("GradientColor1", Color::FromRgb(255, 0, 0));
  panel.Set("GradientColor2", "ButtonFace");
  panel.Set("GradientAngle", 45.0);
  panel.Set("Caption", "Hi");
  panel.Set("Font", Font{"DejaVu Sans", 10, true});
  EXPECT_EQ(panel.Text("GradientType"), "gtElliptical");
  EXPECT_EQ(panel.Text("GradientColor2"), "system:ButtonFace");
  EXPECT_EQ(std::get<double>(panel.Get("GradientAngle")), 45.0);
  EXPECT_EQ(panel.Text("Font"), "DejaVu Sans,10,bold");
  // A value the put refuses changes nothing; one it raises for is its error.
  panel.Set("CaptionStyle", 6);
  EXPECT_EQ(panel.Text("CaptionStyle"), "sfcStandard");
  const Error raised = ErrorOf([&] { panel.Set("BackColor", "0x01000000"); });
  EXPECT_EQ(raised.Number(), 380);
  EXPECT_EQ(raised.Description(), "Invalid property value");
  EXPECT_EQ(ErrorOf([&] { panel.Set("Colour", 1); }).Number(), 438);
  EXPECT_EQ(ErrorOf([&] { panel.Set("hWnd", 1); }).Number(), 438);
  const Error misspelt = ErrorOf([&] { panel.Set("Appearance", "sfaBevelInsett"); });
  EXPECT_EQ(misspelt.Number(), 0);
  EXPECT_NE(misspelt.Description().find("(did you mean sfaBevelInset?)"), std::string::npos);
  EXPECT_THROW(form.Add("Sheenframe", "p", 0, 0), Error);  // the name is taken
  EXPECT_THROW(form.Add("Panel", "Q", 0, 0), Error);
}

TEST(HostApi, AFormDrawsItsControlsIntoPixels) {
  Form form = Form::New(40, 20);
  Control panel = form.Add("Sheenframe", "P", 0, 0, 40, 20);
  panel.Set("BackColor", "#FF0000");
  panel.Set("Caption", "");
  panel.Set("Appearance", sfaNone);
  Control label = form.Add("Label", "L", panel, 4, 4, 8, 8);
  label.Set("BackColor", Color::FromRgb(0, 0, 255));
  label.Set("Caption", "");
  const Image picture = form.Render();
  ASSERT_EQ(picture.width, 40);
  ASSERT_EQ(picture.height, 20);
  EXPECT_EQ(picture.At(30, 10), 0xFF0000FFu);  // the panel, opaque red
  EXPECT_EQ(picture.At(6, 6), 0x0000FFFFu);    // the label inside it
  // A see-through panel alone: alpha 0 where it shows what is beneath.
  panel.Set("Style", sfsTransparent);
  const Image alone = panel.Render();
  EXPECT_EQ(alone.At(30, 10) & 0xFF, 0u);
  EXPECT_EQ(alone.At(6, 6), 0x0000FFFFu);
}

TEST(HostApi, TheGalleryDrawsTheSamePixelsAsTheProgramRendersIt) {
  const fs::path folder = Folder("gallery");
  const fs::path rendered = folder / "render.png";
  const std::string command = std::string(SHEEN_PROGRAM_PATH) + " render " + (kExamples / "gallery.json").string() +
                              " -o " + rendered.string() + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Image expected = ReadPng(rendered);
  const Image drawn = Form::Load(kExamples / "gallery.json").Render();
  ASSERT_EQ(drawn.width, expected.width);
  ASSERT_EQ(drawn.height, expected.height);
  EXPECT_TRUE(drawn.rgba == expected.rgba) << "the API draws other pixels than render";
  WritePng(folder / "api.png", drawn);
  EXPECT_TRUE(ReadPng(folder / "api.png").rgba == expected.rgba);
}

TEST(HostApi, SavesAreReadableByDefaultAndTypedOnRequestAndBothLoadBack) {
  const fs::path folder = Folder("save");
  Form form = Form::Load(kExamples / "toolbar.json");
  form.Find("Sheenframe3").Set("Caption", "Keep");
  form.Find("Sheenframe3").Set("GradientColor2", "teal");
  form.Save(folder / "readable.json");
  form.Save(folder / "typed.json", Spelling::Typed);
  std::stringstream readable;
  readable << std::ifstream(folder / "readable.json").rdbuf();
  EXPECT_NE(readable.str().find("\"GradientColor2\": \"#008080\""), std::string::npos) << readable.str();
  EXPECT_EQ(readable.str(), form.ToJson());
  for (const char* file : {"readable.json", "typed.json"}) {
    const Form back = Form::Load(folder / file);
    EXPECT_EQ(back.Find("Sheenframe3").Text("Caption"), "Keep") << file;
    EXPECT_EQ(back.Find("Sheenframe3").Text("GradientColor2"), "#008080") << file;
    EXPECT_EQ(back.ToJson(), form.ToJson()) << file;
  }
}

TEST(HostApi, AFormFileThatDoesNotReadSaysEveryErrorAtItsPlace) {
  const fs::path folder = Folder("broken");
  std::ofstream(folder / "broken.json") << R"({"format": "sheenframe-form", "version": 2,
 "form": {"width": 10, "height": 10},
 "controls": [{"class": "Sheenframe", "left": 0, "top": 0, "widht": 5, "height": 5,
               "properties": {"Style": "gradiant"}}]})";
  const Error e = ErrorOf([&] { Form::Load(folder / "broken.json"); });
  EXPECT_EQ(e.Number(), 0);
  const std::string path = (folder / "broken.json").string();
  EXPECT_EQ(e.Description(), path +
                                 ":3:60: error: control '[0]': \"width\" is missing: unknown key 'widht' (did you mean "
                                 "width?)\n" +
                                 path +
                                 ":4:40: warning: control '[0]': Style: 'gradiant' is not an sfStyle member (did you "
                                 "mean sfsGradient?): left out (a save keeps it as it is)\n" +
                                 path + ": 1 error, 1 warning");
}

}  // namespace
}  // namespace sheenframe
