// The property catalog's checks held to the puts themselves. For every
// property of every class, the values at the edges of the property's type
// and of each of its checks go through the real put (the panel's and the
// Gradient's through dispatch, the container's own controls' and the
// form's through theirs), and what the put does with each (stores it,
// refuses it, raises an error) is what the catalog predicts. A table of the
// cases people meet holds both to answers written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/forms/container_controls.h"
#include "app/forms/property_catalog.h"
#include "host/server_library.h"
#include "platform/base/automation_error.h"
#include "platform/ole/font_object.h"
#include "platform/ole/late_bound.h"
#include "platform/ole/picture.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/user_control.h"

namespace sf::app {

void PrintTo(const PutResult& o, std::ostream* out) {
  constexpr const char* kKinds[] = {"stored", "refused", "raised"};
  *out << kKinds[static_cast<int>(o.kind)];
  if (o.kind == PutResult::Kind::Raised) *out << ' ' << o.error;
}

namespace {

using Kind = PutResult::Kind;
constexpr PutResult kStored{};
constexpr PutResult kRefused{Kind::Refused};
constexpr PutResult Raised(int32_t error) { return {Kind::Raised, error}; }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Variant Color(uint32_t bits) { return Variant(static_cast<int32_t>(bits)); }

// ---------------------------------------------------------------------------
// The real puts
// ---------------------------------------------------------------------------

// A new control of the class on a form of its own for each property, and
// its put of a value: stored when the control says the property changed (or,
// for the controls that say nothing, when the put returns), refused when it
// returns without a word, raised with the error's number.
class Puts {
 public:
  Puts() {
    setenv("SHEENFRAME_SERVER", SHEEN_SERVER_PATH, 1);
    server_ = std::make_unique<ServerLibrary>();
  }

  PutResult Put(std::string_view className, const PropertyFacts& p, const Variant& value) {
    try {
      return PutOne(className, p, value);
    } catch (const AutomationError& e) {
      return Raised(e.Number());
    }
  }

 private:
  PutResult PutOne(std::string_view className, const PropertyFacts& p, const Variant& value) {
    const Ref<runtime::ContainerForm> form = runtime::ContainerForm::Create(200, 100);
    struct Unload {
      runtime::ContainerForm& form;
      ~Unload() { form.Unload(); }
    } unload{*form};
    const bool byReference = p.putType == panel::ValueType::Font || p.putType == panel::ValueType::Picture;
    if (className == "Sheenframe") {
      const Ref<DispatchObject> panel = server_->CreateInstance("Sheenframe");
      runtime::UserControl& surface = *form->PlaceNew(panel, "P", {0, 0}).Surface();
      bool changed = false;
      const uint32_t cookie = surface.AddPropertyChangedObserver([&](std::string_view) { changed = true; });
      try {
        (byReference ? PutPropertyRef : PutProperty)(panel.get(), p.name, value);
      } catch (...) {
        surface.RemovePropertyChangedObserver(cookie);
        throw;
      }
      surface.RemovePropertyChangedObserver(cookie);
      return changed ? kStored : kRefused;
    }
    if (className == "Gradient") {
      PutProperty(server_->CreateInstance("Gradient").get(), p.name, value);
    } else if (className == "Label" || className == "Box") {
      runtime::ControlSite& site = className == "Label" ? form->AddLabel("L", {}, {0, 0, 20, 10})
                                                        : form->AddBox("B", OleColor(0xFF), {0, 0, 20, 10});
      PutContainerControlProperty(site, p.name, value);
    } else if (p.name == "ScaleMode") {
      form->put_ScaleMode(value.ToInteger());
    } else {
      form->put_BackColor(value.ToOleColor());
    }
    return kStored;
  }

  std::unique_ptr<ServerLibrary> server_;
};

// ---------------------------------------------------------------------------
// The values at the edges
// ---------------------------------------------------------------------------

std::vector<Variant> Numbers(std::initializer_list<double> numbers) {
  std::vector<Variant> values;
  for (const double n : numbers) values.emplace_back(n);
  return values;
}

// The edges of the property's type and a few ordinary values.
std::vector<Variant> TypeEdges(panel::ValueType type) {
  using panel::ValueType;
  constexpr double kLongMin = std::numeric_limits<int32_t>::min();
  constexpr double kLongMax = std::numeric_limits<int32_t>::max();
  switch (type) {
    case ValueType::Boolean: return {Variant(VARIANT_TRUE), Variant(VARIANT_FALSE), Variant(int32_t{5})};
    case ValueType::Integer: return Numbers({-32769, -32768, -1, 0, 1, 2.5, 32767, 32768});
    case ValueType::Long: return Numbers({kLongMin - 1, kLongMin, -1, 0, 1, 2.5, kLongMax, kLongMax + 1});
    case ValueType::Single:
    case ValueType::Double: return Numbers({kNaN, -kInf, -1e300, -1e10, -1, 0, 0.5, 1, 1e10, 1e300, kInf});
    case ValueType::String: return {Variant(std::string()), Variant(std::string("x")), Variant(std::string("Arial"))};
    case ValueType::Color: {
      std::vector<Variant> values;
      for (const uint32_t bits :
           {0x00000000u, 0x00FFFFFFu, 0x01000000u, 0x0100FFFFu, 0x01FFFFFFu, 0x02000000u, 0x02FFFFFFu, 0x03000000u,
            0x7FFFFFFFu, 0x80000000u, 0x8000001Eu, 0x8000001Fu, 0x80FFFFFFu, 0xFFFFFFFFu})
        values.push_back(Color(bits));
      values.emplace_back(4294967296.0);  // beyond every colour
      return values;
    }
    case ValueType::Font: return {Variant(nullptr), Variant(Ref<DispatchObject>(MakeRef<FontObject>()))};
    case ValueType::Picture: return {Variant(nullptr), Variant(Ref<DispatchObject>(LoadPicture()))};
  }
  return {};
}

// Each range of each check at and just beyond its ends.
std::vector<Variant> CheckEdges(const PropertyFacts& p) {
  std::vector<Variant> values;
  for (const PutCheck& check : p.checks) {
    const double step = check.measure == Measure::Currency ? 0.0001 : 1;
    for (const ValueRange& r : check.takes) {
      for (const double end : {r.low - step, r.low, r.high, r.high + step}) {
        if (std::isinf(end)) continue;
        if (check.measure == Measure::TextLength) {
          if (end >= 0 && end < 1000) values.emplace_back(std::string(static_cast<size_t>(end), 'a'));
        } else if (check.measure == Measure::Color) {
          if (end >= 0 && end <= 0xFFFFFFFF) values.push_back(Color(static_cast<uint32_t>(end)));
        } else if (check.measure != Measure::Reference) {
          values.emplace_back(end);
        }
      }
    }
  }
  return values;
}

TEST(PutChecks, EveryPutDoesWithTheValuesAtItsEdgesWhatTheCatalogSays) {
  Puts puts;
  int compared = 0;
  for (const ClassFacts& c : Classes()) {
    for (const PropertyFacts& p : c.properties) {
      if (p.readOnly) continue;
      std::vector<Variant> values = TypeEdges(p.putType);
      for (Variant& v : CheckEdges(p)) values.push_back(std::move(v));
      for (const Variant& v : values) {
        EXPECT_EQ(puts.Put(c.name, p, v), PredictPut(p, v)) << c.name << '.' << p.name << " = " << v.Describe();
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 400);
}

// ---------------------------------------------------------------------------
// The cases people meet
// ---------------------------------------------------------------------------

struct KnownCase {
  const char* className;
  const char* property;
  Variant value;
  PutResult outcome;
};

TEST(PutChecks, TheCasesPeopleMeetGoAsWrittenHereAndAsTheCatalogSays) {
  const KnownCase cases[] = {
      // The run time's colour translation takes RGB, palette-relative RGB
      // and the 31 system colours, and raises 380 for the rest.
      {"Sheenframe", "BackColor", Color(0x01000000), Raised(380)},
      {"Sheenframe", "BackColor", Color(0x02FFFFFF), kStored},
      {"Sheenframe", "BackColor", Color(0x03000000), Raised(380)},
      {"Sheenframe", "BackColor", Color(0x7F000000), Raised(380)},
      {"Sheenframe", "BackColor", Color(0x8000001E), kStored},
      {"Sheenframe", "BackColor", Color(0x8000001F), Raised(380)},
      {"Sheenframe", "BackColor", Color(0xFFFFFFFF), Raised(380)},
      {"Sheenframe", "ForeColor", Color(0x01000000), Raised(380)},
      // The panel keeps its border and gradient colours as they are given.
      {"Sheenframe", "BorderColor", Color(0x01000000), kStored},
      {"Sheenframe", "GradientColor1", Color(0xFFFFFFFF), kStored},
      {"Sheenframe", "OLEDropMode", Variant(1.0), kStored},
      {"Sheenframe", "OLEDropMode", Variant(2.0), Raised(380)},
      {"Sheenframe", "MousePointer", Variant(15.0), kStored},
      {"Sheenframe", "MousePointer", Variant(16.0), Raised(380)},
      {"Sheenframe", "MousePointer", Variant(99.0), kStored},
      {"Sheenframe", "MousePointer", Variant(100.0), Raised(380)},
      {"Sheenframe", "MousePointer", Variant(-1.0), Raised(380)},
      {"Sheenframe", "MousePointer", Variant(32767.0), Raised(380)},
      {"Sheenframe", "MousePointer", Variant(32768.0), Raised(6)},
      {"Sheenframe", "CaptionStyle", Variant(5.0), kStored},
      {"Sheenframe", "CaptionStyle", Variant(6.0), kRefused},
      {"Sheenframe", "Appearance", Variant(100.0), kStored},
      {"Sheenframe", "GradientRepetitions", Variant(45.0), kStored},
      {"Sheenframe", "GradientRepetitions", Variant(45.5), kRefused},
      {"Sheenframe", "GradientRepetitions", Variant(kNaN), kRefused},
      {"Sheenframe", "AlignmentCushion", Variant(-1.0), kRefused},
      {"Sheenframe", "FontName", Variant(std::string()), Raised(380)},
      {"Sheenframe", "FontSize", Variant(0.0), Raised(380)},
      {"Sheenframe", "FontSize", Variant(0.0001), kStored},
      {"Sheenframe", "FontSize", Variant(1e10), Raised(6)},
      {"Sheenframe", "Font", Variant(nullptr), Raised(380)},
      {"Sheenframe", "Picture", Variant(nullptr), kStored},
      {"Gradient", "Angle", Variant(2147483647.0), kStored},
      {"Gradient", "Angle", Variant(3e9), Raised(6)},
      {"Label", "ForeColor", Color(0x01000000), Raised(380)},
      {"Box", "FillColor", Color(0x8000001F), Raised(380)},
      {"Form", "ScaleMode", Variant(7.0), kStored},
      {"Form", "ScaleMode", Variant(8.0), Raised(380)},
      {"Form", "BackColor", Color(0x01000000), Raised(380)},
  };
  Puts puts;
  for (const KnownCase& c : cases) {
    const PropertyFacts* p = FindProperty(*FindClass(c.className), c.property);
    ASSERT_NE(p, nullptr) << c.property;
    const std::string what = std::string(c.className) + '.' + c.property + " = " + c.value.Describe();
    EXPECT_EQ(puts.Put(c.className, *p, c.value), c.outcome) << what;
    EXPECT_EQ(PredictPut(*p, c.value), c.outcome) << what;
  }
}

TEST(PutChecks, AControlReadingItsPropertiesKeepsWhatThePanelWouldRefuseButNotWhatTheRunTimeRaisesFor) {
  const ClassFacts& panel = *FindClass("Sheenframe");
  EXPECT_EQ(PredictPut(*FindProperty(panel, "CaptionStyle"), Variant(6.0), true), kStored);
  EXPECT_EQ(PredictPut(*FindProperty(panel, "BackColor"), Color(0x01000000), true), Raised(380));
}

}  // namespace
}  // namespace sf::app
