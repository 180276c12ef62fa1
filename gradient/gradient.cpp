#include "gradient/gradient.h"

#include <cmath>
#include <string_view>

#include "gradient/color_blend.h"
#include "platform/base/numerics.h"
#include "platform/ole/late_bound.h"
#include "platform/user/user.h"
#include "typelib/type_library.h"

namespace sf {

namespace {

// System colours 0 to 24 are resolved when they are put; the indices above
// (hot-tracking, the caption gradients, the flat menus) came later and are
// kept as the caller wrote them.
constexpr int32_t kLastResolvedSystemColor = 24;

int32_t ResolveSystemColor(int32_t value) {
  const int32_t index = value & 0x7FFFFFFF;
  if (value < 0 && index <= kLastResolvedSystemColor) return static_cast<int32_t>(GetSysColor(index).value);
  return value;
}

// A handle property of the drawing target, as a 32-bit handle. Handles
// travel as Longs; anything that does not convert to one (an overflowing
// number, text, an object) raises the conversion's error.
template <class Handle>
Handle ReadHandle(DispatchObject* target, std::string_view name) {
  return Handle(static_cast<uint32_t>(GetProperty(target, name).ToLong()));
}

// Holds the system-wide window-update lock for one Draw and releases it on
// every way out, a failure included. The release clears the lock whoever
// holds it, as LockWindowUpdate(NULL) does.
class WindowUpdateLock {
 public:
  WindowUpdateLock() = default;
  ~WindowUpdateLock() { LockWindowUpdate(HWND{}); }
  WindowUpdateLock(const WindowUpdateLock&) = delete;
  WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

  // The result is ignored: a window that cannot be locked is drawn anyway.
  void Lock(HWND hwnd) { LockWindowUpdate(hwnd); }
};

}  // namespace

const DispatchTable<Gradient>& Gradient::DispatchMembers() {
  static const DispatchTable<Gradient> table(
      typelib::GradientInterface().members, Method<&Gradient::Draw>("Draw"), Put<&Gradient::put_Color1>("Color1"),
      Get<&Gradient::get_Color1>("Color1"), Put<&Gradient::put_Color2>("Color2"), Get<&Gradient::get_Color2>("Color2"),
      Put<&Gradient::put_Angle>("Angle"), Get<&Gradient::get_Angle>("Angle"),
      Put<&Gradient::put_Repetitions>("Repetitions"), Get<&Gradient::get_Repetitions>("Repetitions"),
      Put<&Gradient::put_GradientType>("GradientType"), Get<&Gradient::get_GradientType>("GradientType"),
      Put<&Gradient::put_BlendMode>("BlendMode"), Get<&Gradient::get_BlendMode>("BlendMode"),
      Method<&Gradient::HUEtoRGB>("HUEtoRGB"));
  return table;
}

VARIANT_BOOL Gradient::Draw(Ref<DispatchObject>& picObj) {
  WindowUpdateLock lock;
  lock.Lock(ReadHandle<HWND>(picObj.get(), "hWnd"));
  // The window is read again: the target may hand out its handle afresh
  // each time it is asked.
  RECT rc{};
  const BOOL ok = GetClientRect(ReadHandle<HWND>(picObj.get(), "hWnd"), &rc);
  if (ok == 0 || rc.right <= 1 || rc.bottom <= 1) return VARIANT_FALSE;
  const HDC hdc = ReadHandle<HDC>(picObj.get(), "hDc");
  return ToVariantBool(RenderGradient(hdc, rc.right, rc.bottom, fields_) > 0);
}

void Gradient::put_Color1(int32_t New_Color1) { fields_.Color1 = ResolveSystemColor(New_Color1); }
int32_t Gradient::get_Color1() { return fields_.Color1; }
void Gradient::put_Color2(int32_t New_Color2) { fields_.Color2 = ResolveSystemColor(New_Color2); }
int32_t Gradient::get_Color2() { return fields_.Color2; }

void Gradient::put_Angle(double New_Angle) {
  // Rounded first, so that an overflow leaves the stored angle alone.
  fields_.Angle = Rem(RoundHalfEven(New_Angle), 360);
}
double Gradient::get_Angle() { return fields_.Angle; }

void Gradient::put_Repetitions(double New_Repetitions) {
  const double count = std::fabs(New_Repetitions);
  fields_.Repetitions = count == 0 || std::isnan(count) ? 1 : count;
}
double Gradient::get_Repetitions() { return fields_.Repetitions; }

void Gradient::put_GradientType(GradType New_GradientType) { fields_.GradientType = New_GradientType; }
GradType Gradient::get_GradientType() { return static_cast<GradType>(fields_.GradientType); }
void Gradient::put_BlendMode(GradBlendMode New_BlendMode) { fields_.BlendMode = New_BlendMode; }
GradBlendMode Gradient::get_BlendMode() { return static_cast<GradBlendMode>(fields_.BlendMode); }

int32_t Gradient::HUEtoRGB(double& FA, double& FB, double H) { return sf::HUEtoRGB(FA, FB, H); }

}  // namespace sf
