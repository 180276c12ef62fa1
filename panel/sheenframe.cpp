#include "panel/sheenframe.h"

#include <algorithm>
#include <cctype>

#include "about/about_box.h"
#include "platform/ole/late_bound.h"
#include "typelib/type_library.h"

namespace sf {

Sheenframe::Sheenframe() : surface(*this), picDrawArea(surface.hWnd()) {}

Sheenframe::~Sheenframe() = default;

// ---------------------------------------------------------------------------
// The automation binding, in the interface's order
// ---------------------------------------------------------------------------

const DispatchTable<Sheenframe>& Sheenframe::DispatchMembers() {
  using S = Sheenframe;
  // One line per property, its get beside its put.
  // clang-format off
  static const DispatchTable<Sheenframe> table(
      typelib::SheenframeInterface().members, Method<&S::About>("About"),
      Get<&S::get_Alignment>("Alignment"), Put<&S::put_Alignment>("Alignment"),
      Get<&S::get_AlignmentCushion>("AlignmentCushion"), Put<&S::put_AlignmentCushion>("AlignmentCushion"),
      Get<&S::get_Appearance>("Appearance"), Put<&S::put_Appearance>("Appearance"),
      Get<&S::get_AutoSize>("AutoSize"), Put<&S::put_AutoSize>("AutoSize"),
      Get<&S::get_BackColor>("BackColor"), Put<&S::put_BackColor>("BackColor"),
      Get<&S::get_BevelIntensity>("BevelIntensity"), Put<&S::put_BevelIntensity>("BevelIntensity"),
      Get<&S::get_BevelWidth>("BevelWidth"), Put<&S::put_BevelWidth>("BevelWidth"),
      Get<&S::get_BorderColor>("BorderColor"), Put<&S::put_BorderColor>("BorderColor"),
      Get<&S::get_Caption>("Caption"), Put<&S::put_Caption>("Caption"),
      Get<&S::get_CaptionStyle>("CaptionStyle"), Put<&S::put_CaptionStyle>("CaptionStyle"),
      Get<&S::get_Enabled>("Enabled"), Put<&S::put_Enabled>("Enabled"),
      Get<&S::get_Font>("Font"), PutRef<&S::putref_Font>("Font"),
      Get<&S::get_FontBold>("FontBold"), Put<&S::put_FontBold>("FontBold"),
      Get<&S::get_FontItalic>("FontItalic"), Put<&S::put_FontItalic>("FontItalic"),
      Get<&S::get_FontName>("FontName"), Put<&S::put_FontName>("FontName"),
      Get<&S::get_FontSize>("FontSize"), Put<&S::put_FontSize>("FontSize"),
      Get<&S::get_FontStrikethrough>("FontStrikethrough"), Put<&S::put_FontStrikethrough>("FontStrikethrough"),
      Get<&S::get_FontUnderline>("FontUnderline"), Put<&S::put_FontUnderline>("FontUnderline"),
      Get<&S::get_ForeColor>("ForeColor"), Put<&S::put_ForeColor>("ForeColor"),
      Get<&S::get_GradientAngle>("GradientAngle"), Put<&S::put_GradientAngle>("GradientAngle"),
      Get<&S::get_GradientBlendMode>("GradientBlendMode"), Put<&S::put_GradientBlendMode>("GradientBlendMode"),
      Get<&S::get_GradientColor1>("GradientColor1"), Put<&S::put_GradientColor1>("GradientColor1"),
      Get<&S::get_GradientColor2>("GradientColor2"), Put<&S::put_GradientColor2>("GradientColor2"),
      Get<&S::get_GradientRepetitions>("GradientRepetitions"),
      Put<&S::put_GradientRepetitions>("GradientRepetitions"),
      Get<&S::get_GradientType>("GradientType"), Put<&S::put_GradientType>("GradientType"),
      Get<&S::get_hDc>("hDc"), Get<&S::get_hWnd>("hWnd"),
      Get<&S::get_MouseIcon>("MouseIcon"), PutRef<&S::putref_MouseIcon>("MouseIcon"),
      Get<&S::get_MousePointer>("MousePointer"), Put<&S::put_MousePointer>("MousePointer"),
      Get<&S::get_OLEDropMode>("OLEDropMode"), Put<&S::put_OLEDropMode>("OLEDropMode"),
      Method<&S::OLEDrag>("OLEDrag"),
      Get<&S::get_Picture>("Picture"), PutRef<&S::putref_Picture>("Picture"),
      Method<&S::Refresh>("Refresh"),
      Get<&S::get_Style>("Style"), Put<&S::put_Style>("Style"),
      Get<&S::get_UseClassicBorders>("UseClassicBorders"), Put<&S::put_UseClassicBorders>("UseClassicBorders"));
  // clang-format on
  return table;
}

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------

void Sheenframe::Initialize() { objGradient = MakeRef<Gradient>(); }

void Sheenframe::Terminate() { objGradient = nullptr; }

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

namespace {

// Interface identifiers match without regard to case, with or without
// their braces.
std::string_view WithoutBraces(std::string_view guid) {
  if (guid.size() >= 2 && guid.front() == '{' && guid.back() == '}') return guid.substr(1, guid.size() - 2);
  return guid;
}

bool SameGuid(std::string_view a, std::string_view b) {
  a = WithoutBraces(a);
  b = WithoutBraces(b);
  return !a.empty() && std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

ConnectionPoint* Sheenframe::FindConnectionPoint(std::string_view iid) {
  return SameGuid(iid, typelib::SheenframeEvents().iid) ? &surface.EventConnection() : nullptr;
}

// ---------------------------------------------------------------------------
// Methods
// ---------------------------------------------------------------------------

// The dialog's logo is the draw area's MouseIcon, which has no other use.
void Sheenframe::About() { ShowAboutDialog(picDrawArea.get_MouseIcon()); }

void Sheenframe::OLEDrag() { surface.OLEDrag(); }

void Sheenframe::Refresh() { RedrawAll(); }

// ---------------------------------------------------------------------------
// The container's scale
// ---------------------------------------------------------------------------

// Decides whether event coordinates are reported in the container's units.
// A container's user-defined scale (0) leaves the flag as it was; no
// container, or one without a ScaleMode, clears it.
void Sheenframe::ProbeParentScaleMode() {
  try {
    const Variant scaleMode = GetProperty(surface.Parent().get(), "ScaleMode");
    if (scaleMode.ToDouble() != 0) {
      blnParentScale = true;
      return;
    }
  } catch (const AutomationError&) {
    blnParentScale = false;
  }
}

}  // namespace sf
