// gdi_reference_tool: the cases of the GDI reference files and their
// packing, for scripts/make-gdi-references (which runs the replay program
// under the reference GDI in between).
//
//   gdi_reference_tool calls DIR      writes DIR/<family>.calls, the replay
//                                     program's input for each family
//   gdi_reference_tool pack DIR OUT   reads DIR/<family>.calls and the
//                                     program's output DIR/<family>.dump,
//                                     writes OUT/<family>.txt.gz, and for
//                                     the gradients OUT/gradients.txt and
//                                     OUT/gradients/<case>.png
//
// The gradients' calls are recorded from sheenframe gradient itself: the
// command runs here with every drawing call it makes written down as it
// makes it, before GDI resolves it, so the reference program draws exactly
// the call sequence of the command.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gdi/gdi_testing.h"
#include "tests/app/host_test_support.h"
#include "tests/platform/gdi/gdi_reference.h"

namespace sf::test {

namespace {

using Calls = std::vector<std::string>;

struct Case {
  std::string name;
  Calls calls;
};

std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
  return text;
}

constexpr char kPaper[] = "FFFFFF";
constexpr char kPen[] = "0000C0";
constexpr char kBrush[] = "40A040";

std::string Canvas(int w, int h) { return "canvas " + std::to_string(w) + " " + std::to_string(h) + " " + kPaper; }

std::string Box(const char* shape, int64_t l, int64_t t, int64_t r, int64_t b) {
  return std::string(shape) + " " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
         std::to_string(b);
}

// The outline and inside a shape case draws with: pen and solid brush,
// pen and null brush, null pen and solid brush.
struct Paint {
  const char* tag;
  const char* pen;
  const char* brush;
};
constexpr Paint kPaints[] = {{"solid", kPen, kBrush}, {"hollow", kPen, "null"}, {"null-pen", "null", kBrush}};

Case Shape(const std::string& name, const Paint& p, int w, int h, const std::string& call) {
  return {name, {Canvas(w, h), std::string("pen ") + p.pen, std::string("brush ") + p.brush, call}};
}

Case Line(const std::string& name, int w, int h, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return {name,
          {Canvas(w, h), "pen 000000", "move " + std::to_string(x0) + " " + std::to_string(y0),
           "line " + std::to_string(x1) + " " + std::to_string(y1)}};
}

// ---------------------------------------------------------------------------
// The families
// ---------------------------------------------------------------------------

// From the centre of a 33 x 33 grid to every other point: every octant, and
// every tie a line this short can have.
std::vector<Case> LineGrid() {
  std::vector<Case> cases;
  for (int x = 0; x < 33; ++x)
    for (int y = 0; y < 33; ++y)
      if (x != 16 || y != 16) cases.push_back(Line(std::to_string(x) + "," + std::to_string(y), 33, 33, 16, 16, x, y));
  return cases;
}

// Longer lines with ties far from their start, from outside the bitmap or
// leaving it, and lines cut by its edges. Their ends stay within 2^26 of it.
std::vector<Case> LinesFar() {
  std::vector<Case> cases;
  std::mt19937 random(26);
  const auto pick = [&](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  // One tie at the middle of a line two pixels high (or wide).
  for (const int64_t n : {3, 10, 1000, 100000, 1000000, 10000000, 60000000}) {
    const int64_t cx = pick(5, 40), cy = pick(5, 32);
    const std::string at = std::to_string(n);
    cases.push_back(Line("middle-tie-right-" + at, 48, 40, cx - n, cy, cx + n, cy + 1));
    cases.push_back(Line("middle-tie-left-" + at, 48, 40, cx + n, cy + 1, cx - n, cy));
    cases.push_back(Line("middle-tie-up-" + at, 48, 40, cx - n, cy + 1, cx + n, cy));
    cases.push_back(Line("middle-tie-down-" + at, 48, 40, cx, cy - n, cx + 1, cy + n));
    cases.push_back(Line("middle-tie-steep-left-" + at, 48, 40, cx + 1, cy - n, cx, cy + n));
  }
  // Directions with many ties (an even major extent, an odd minor one)
  // through the bitmap, started far away.
  for (int k = 0; k < 200; ++k) {
    const int64_t major = 2 * pick(1, 32), minor = 2 * pick(0, major / 2 - 1) + 1;
    const int64_t far = std::vector<int64_t>{1, 3, 100, 10000, 1000000}[static_cast<size_t>(k % 5)];
    const int64_t sx = pick(0, 1) ? 1 : -1, sy = pick(0, 1) ? 1 : -1;
    const bool steep = k % 2 == 1;
    const int64_t ax = steep ? minor : major, ay = steep ? major : minor;
    const int64_t cx = pick(0, 47), cy = pick(0, 39), after = pick(1, 3);
    cases.push_back(Line("ties-" + std::to_string(k), 48, 40, cx - sx * ax * far, cy - sy * ay * far,
                         cx + sx * ax * after, cy + sy * ay * after));
  }
  // Lines cut by the edges.
  for (int k = 0; k < 300; ++k)
    cases.push_back(Line("clipped-" + std::to_string(k), 48, 40, pick(-200, 250), pick(-200, 250), pick(-200, 250),
                         pick(-200, 250)));
  return cases;
}

// Every box from 1 x 1 to 64 x 64, on a bitmap one pixel larger on every side.
std::vector<Case> AllBoxes(const char* shape) {
  std::vector<Case> cases;
  for (const Paint& p : kPaints)
    for (int w = 1; w <= 64; ++w)
      for (int h = 1; h <= 64; ++h)
        cases.push_back(Shape(std::string(p.tag) + "-" + std::to_string(w) + "x" + std::to_string(h), p, 66, 66,
                              Box(shape, 1, 1, 1 + w, 1 + h)));
  return cases;
}

// A spread of larger ellipses up to 2000 x 1200, the whole box on the bitmap.
std::vector<Case> LargeEllipses() {
  static const int sizes[][2] = {{65, 65},     {100, 37},    {37, 100},    {127, 128}, {255, 256},  {300, 200},
                                 {200, 300},   {333, 111},   {640, 480},   {801, 599}, {1000, 999}, {1024, 768},
                                 {1200, 2000}, {1999, 1201}, {2000, 1200}, {7, 1000},  {1000, 7},   {30, 1200},
                                 {1200, 30},   {64, 700},    {700, 64},    {1500, 90}, {90, 1500},  {1001, 1001}};
  std::vector<Case> cases;
  int k = 0;
  for (const auto& s : sizes) {
    const Paint& p = kPaints[k++ % 2];
    cases.push_back(Shape(std::string(p.tag) + "-" + std::to_string(s[0]) + "x" + std::to_string(s[1]), p, s[0] + 2,
                          s[1] + 2, Box("ellipse", 1, 1, 1 + s[0], 1 + s[1])));
  }
  return cases;
}

// Ellipses and rectangles partly and wholly outside a 40 x 30 bitmap,
// some with their corners given in reverse.
std::vector<Case> ClippedShapes() {
  std::vector<Case> cases;
  std::mt19937 random(40);
  const auto pick = [&](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  for (int k = 0; k < 600; ++k) {
    const char* shape = k % 2 ? "rectangle" : "ellipse";
    const int64_t w = pick(3, 250), h = pick(3, 250);
    const int64_t l = pick(-w - 20, 60), t = pick(-h - 20, 50);
    const bool reversed = k % 5 == 0;
    const std::string call = reversed ? Box(shape, l + w, t + h, l, t) : Box(shape, l, t, l + w, t + h);
    cases.push_back(Shape(std::string(shape) + "-" + std::to_string(k), kPaints[k % 3], 40, 30, call));
  }
  return cases;
}

struct Family {
  const char* name;
  std::vector<Case> (*make)();
};

const Family kFamilies[] = {
    {"lines-grid", LineGrid},
    {"lines-far", LinesFar},
    {"ellipses", [] { return AllBoxes("ellipse"); }},
    {"rectangles", [] { return AllBoxes("rectangle"); }},
    {"ellipses-large", LargeEllipses},
    {"shapes-clipped", ClippedShapes},
};

// ---------------------------------------------------------------------------
// Gradients: sheenframe gradient, its calls recorded
// ---------------------------------------------------------------------------

struct GradientCase {
  std::string name;
  std::vector<std::string> options;
};

std::vector<GradientCase> GradientCases() {
  std::vector<GradientCase> cases;
  for (const int angle : {1, 10, 30, 45, 80, 100, 170, 200, 300}) {
    const std::string a = std::to_string(angle);
    cases.push_back(
        {"normal-" + a + "-rgb", {"--size", "200x120", "--angle", a, "--color1", "#0000FF", "--color2", "#FFFF00"}});
    cases.push_back({"normal-" + a + "-hsl-3",
                     {"--size", "200x120", "--angle", a, "--color1", "#FF0000", "--color2", "#0080FF", "--blend", "hsl",
                      "--repetitions", "3"}});
  }
  for (const char* size : {"200x120", "120x200", "64x64", "33x17", "301x151", "17x40"}) {
    cases.push_back({std::string("elliptical-") + size + "-rgb",
                     {"--size", size, "--type", "elliptical", "--color1", "#FFFFFF", "--color2", "#000080"}});
    cases.push_back({std::string("elliptical-") + size + "-hsl-2",
                     {"--size", size, "--type", "elliptical", "--color1", "#00FF00", "--color2", "#FF00FF", "--blend",
                      "hsl", "--repetitions", "2"}});
  }
  cases.push_back({"rectangular-200x120-rgb",
                   {"--size", "200x120", "--type", "rectangular", "--color1", "#000000", "--color2", "#FFFFFF"}});
  cases.push_back({"rectangular-75x75-hsl-2",
                   {"--size", "75x75", "--type", "rectangular", "--color1", "#0000FF", "--color2", "#FF0000", "--blend",
                    "hsl", "--repetitions", "2"}});
  return cases;
}

// Writes every drawing call of the program as the replay program's lines,
// exactly as the program made it (before GDI resolves it: a narrow ellipse
// stays an ellipse, an empty box stays), so that the reference GDI is given
// the same calls and the references hold GDI's own rules to it too. A pen
// or brush line comes only when the DC's pen or brush changes.
class CallRecorder {
 public:
  CallRecorder(Calls* calls, SIZE canvas) : calls_(calls), canvas_(canvas) { gdi::ObserveCalls(&Observe, this); }
  ~CallRecorder() { gdi::ObserveCalls(nullptr, nullptr); }
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;

 private:
  static void Observe(void* self, const gdi::ObservedCall& call, const gdi::ObservedState& state) {
    static_cast<CallRecorder*>(self)->Record(call, state);
  }

  void Use(std::string* current, const std::string& line) {
    if (*current != line) calls_->push_back(*current = line);
  }
  // A colour in the replay's words, RRGGBB.
  static std::string Hex(COLORREF c) {
    return test::Hex(uint32_t{c.Red()} << 16 | uint32_t{c.Green()} << 8 | c.Blue());
  }
  void UsePen(const gdi::ObservedState& state) { Use(&pen_, state.hasPen ? "pen " + Hex(state.pen) : "pen null"); }
  void UseBrush(const gdi::ObservedState& state) {
    Use(&brush_, state.hasBrush ? "brush " + Hex(state.brush) : "brush null");
  }

  void Record(const gdi::ObservedCall& call, const gdi::ObservedState& state) {
    if (!(state.surface == canvas_)) throw std::runtime_error("a call on another bitmap than the canvas");
    if (state.clipped) throw std::runtime_error("a clipped call: the replay cannot clip");
    const int32_t* a = call.args;
    switch (call.kind) {
      case gdi::CallKind::MoveTo:
        calls_->push_back("move " + std::to_string(a[0]) + " " + std::to_string(a[1]));
        return;
      case gdi::CallKind::LineTo:
        UsePen(state);
        calls_->push_back("line " + std::to_string(a[0]) + " " + std::to_string(a[1]));
        return;
      case gdi::CallKind::Rectangle:
      case gdi::CallKind::Ellipse:
        UsePen(state);
        UseBrush(state);
        calls_->push_back(Box(call.kind == gdi::CallKind::Ellipse ? "ellipse" : "rectangle", a[0], a[1], a[2], a[3]));
        return;
      case gdi::CallKind::PatBlt:
        if (call.rop != PATCOPY) break;
        UseBrush(state);
        calls_->push_back("patblt " + std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) +
                          " " + std::to_string(a[3]));
        return;
      case gdi::CallKind::SetPixel: break;
    }
    throw std::runtime_error("a drawing call the replay has no word for");
  }

  Calls* calls_;
  SIZE canvas_;
  std::string pen_, brush_;
};

std::vector<std::string> GradientArguments(const GradientCase& c, const std::string& output) {
  std::vector<std::string> args{"gradient"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.insert(args.end(), {"-o", output});
  return args;
}

Case RecordGradient(const GradientCase& c, const std::filesystem::path& scratch) {
  int w = 0, h = 0;
  for (size_t i = 0; i + 1 < c.options.size(); ++i)
    if (c.options[i] == "--size") std::sscanf(c.options[i + 1].c_str(), "%dx%d", &w, &h);
  Case recorded{c.name, {Canvas(w, h)}};
  {
    const CallRecorder recorder(&recorded.calls, SIZE{w, h});
    const app::HostResult run = app::RunHostCommand(GradientArguments(c, (scratch / (c.name + ".png")).string()));
    if (run.status != 0) throw std::runtime_error("sheenframe gradient failed for " + c.name + ": " + run.err);
  }
  return recorded;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

void WriteCalls(const std::filesystem::path& path, const std::vector<Case>& cases) {
  std::ofstream out(path);
  for (const Case& c : cases) {
    for (const std::string& call : c.calls) out << call << '\n';
    out << "dump " << c.name << '\n';
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The cases of a .calls file, in order.
std::vector<Case> ReadCalls(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<Case> cases;
  Calls calls;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("dump ", 0) == 0) {
      cases.push_back({line.substr(5), std::move(calls)});
      calls.clear();
    } else {
      calls.push_back(line);
    }
  }
  return cases;
}

std::map<std::string, Picture> ReadDump(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return ParseReplayOutput(in);
}

const std::vector<std::string> kHeading = {
    "Pixels of the real platform's GDI, measured by scripts/make-gdi-references: each case's calls",
    "drawn by a small program of our own under Wine, a stand-in for that GDI. Do not edit; regenerate.",
    "The stand-in's own faults show in ellipses narrow and tall enough (reference_test.cpp); in boxes",
    "three or four pixels wide the stray rows it paints outside the box change from run to run."};

void WriteAllCalls(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const Family& f : kFamilies) WriteCalls(dir / (std::string(f.name) + ".calls"), f.make());
  std::vector<Case> gradients;
  for (const GradientCase& c : GradientCases()) gradients.push_back(RecordGradient(c, dir));
  WriteCalls(dir / "gradients.calls", gradients);
}

void Pack(const std::filesystem::path& dir, const std::filesystem::path& out) {
  std::filesystem::create_directories(out / "gradients");
  for (const Family& f : kFamilies) {
    const std::vector<Case> cases = ReadCalls(dir / (std::string(f.name) + ".calls"));
    const std::map<std::string, Picture> pictures = ReadDump(dir / (std::string(f.name) + ".dump"));
    std::vector<ReferenceCase> packed;
    for (const Case& c : cases) {
      const auto found = pictures.find(c.name);
      if (found == pictures.end()) throw std::runtime_error(std::string(f.name) + ": no picture of " + c.name);
      packed.push_back({c.name, c.calls, found->second});
    }
    WriteReferenceFile((out / (std::string(f.name) + ".txt.gz")).string(), kHeading, packed);
    std::cout << f.name << ": " << packed.size() << " cases\n";
  }
  const std::map<std::string, Picture> pictures = ReadDump(dir / "gradients.dump");
  std::ofstream index(out / "gradients.txt");
  index << "# sheenframe gradient, each case's options and the picture gradients/<case>.png the\n"
           "# reference GDI drew from the same calls (scripts/make-gdi-references). Do not edit.\n";
  for (const GradientCase& c : GradientCases()) {
    const auto found = pictures.find(c.name);
    if (found == pictures.end() || !WritePicturePng((out / "gradients" / (c.name + ".png")).string(), found->second))
      throw std::runtime_error("gradients: no picture of " + c.name);
    index << c.name;
    for (const std::string& option : c.options) index << ' ' << option;
    index << '\n';
  }
  std::cout << "gradients: " << GradientCases().size() << " cases\n";
}

}  // namespace

}  // namespace sf::test

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "calls" && argc == 3) {
      sf::test::WriteAllCalls(argv[2]);
    } else if (command == "pack" && argc == 4) {
      sf::test::Pack(argv[2], argv[3]);
    } else {
      std::cerr << "usage: gdi_reference_tool calls DIR | pack DIR OUT\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "gdi_reference_tool: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
