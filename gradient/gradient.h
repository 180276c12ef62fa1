// The Gradient class: a creatable, non-visual renderer behind the _Gradient
// interface. It holds two colours, an angle, a repetition count, a type and
// a blend mode, normalises each as it is put, and fills the whole client
// area of any object exposing hWnd and hDc when Draw is called.
//
// The members carry the interface's names. Automation reaches them through
// the dispatch table built from the type library's _Gradient description
// (DispatchMembers), so the two can never drift apart: a member without a
// row, or a row without a member, fails the table's construction.
#pragma once

#include <cstdint>

#include "gradient/rasterizer.h"
#include "platform/ole/dispatch_table.h"
#include "platform/ole/ref.h"
#include "platform/ole/variant.h"
#include "typelib/enumerations.h"

namespace sf {

class Gradient : public Dispatchable<Gradient> {
 public:
  // The automation binding. Throws std::logic_error on first use if the
  // bound members and the type library's _Gradient rows disagree.
  static const DispatchTable<Gradient>& DispatchMembers();

  // Fills the client area of picObj's window (read from its hWnd and hDc
  // properties) with the gradient while holding the window-update lock on
  // it. True when a gradient was drawn; False for a client area less than
  // two pixels wide or high, or a type outside GradType. Errors in reading
  // picObj (91 for Nothing, 438 for a missing member, 6 or 13 for a value
  // that is not a 32-bit handle) come back to the caller after the lock is
  // released.
  VARIANT_BOOL Draw(Ref<DispatchObject>& picObj);

  // A negative colour naming system colour 0 to 24 is stored as the RGB
  // value that colour has now; any other value is stored as it comes.
  void put_Color1(int32_t New_Color1);
  int32_t get_Color1();
  void put_Color2(int32_t New_Color2);
  int32_t get_Color2();
  // Stores rnd(value) rem 360. Overflow error 6, and Angle unchanged, when
  // the rounding does not fit 32 bits (also for infinities and NaN).
  void put_Angle(double New_Angle);
  double get_Angle();
  // Stores |value|; 0 and NaN become 1.
  void put_Repetitions(double New_Repetitions);
  double get_Repetitions();
  // Stored without a test.
  void put_GradientType(GradType New_GradientType);
  GradType get_GradientType();
  void put_BlendMode(GradBlendMode New_BlendMode);
  GradBlendMode get_BlendMode();

  // One channel of an HSL to RGB conversion; FA and FB are left as they are.
  int32_t HUEtoRGB(double& FA, double& FB, double H);

  // The six fields as the renderer reads them.
  const GradientFields& Fields() const { return fields_; }

 private:
  GradientFields fields_;
};

}  // namespace sf
