// Declarative dispatch: a class lists its members once, as bindings of a
// name and kind to one of its member functions, and the table does the
// rest: the name look-up, the argument count, the conversion of each
// argument from its Variant to the parameter's C++ type, the write-back of
// in/out arguments, the conversion of the result, and the translation of
// errors into results at the dispatch boundary.
//
//   static const DispatchTable<Gradient> table(
//       typelib::GradientInterface().members,          // names and ids
//       Get<&Gradient::get_Angle>("Angle"),
//       Put<&Gradient::put_Angle>("Angle"),
//       Method<&Gradient::HUEtoRGB>("HUEtoRGB"));
//
// Parameter and result types: int16_t (Integer), int32_t (Long), float,
// double, Currency, bool and VARIANT_BOOL (Boolean), std::string, OleColor,
// enumerations (Long), Ref<T> of a dispatch class (Object; a put of another
// kind of object is a type mismatch), and Variant itself (unconverted; a
// trailing Variant parameter is optional and receives Variant::Missing()).
// A non-const reference parameter (double&, Ref<T>&, Variant&) is in/out:
// its final value goes back through the caller's ByRef argument. A method
// taking std::span<Variant> receives the arguments as they came, in any
// number.
//
// Errors: an argument that does not convert gives DISP_E_TYPEMISMATCH
// (13) or DISP_E_OVERFLOW (6), and other conversion errors and every
// automation error the member raises give DISP_E_EXCEPTION with the error
// in ExcepInfo. Nothing is thrown out of Invoke.
//
// Names and ids come either with each binding (Get<...>("Handle", 0)) or
// from a description, a span of rows with name, id and kind fields whose
// kind converts to InvokeKind (the type library's members). Built from a
// description, the table checks that every row has a handler and every
// handler a row, and throws std::logic_error listing every mismatch, so a
// wrong table fails at start-up (and in its test), not at the first call.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/ole/dispatch_object.h"
#include "platform/ole/ole_api.h"
#include "platform/ole/variant.h"

namespace sf {

// A member as a type description lists it.
struct DispatchMember {
  std::string_view name;
  DISPID id;
  InvokeKind kind;
};

// The id of a binding whose id the description gives.
inline constexpr DISPID kDispidFromDescription = std::numeric_limits<DISPID>::min();

namespace dispatch_detail {

using Thunk = void (*)(DispatchObject& self, std::span<Variant> args, Variant* result);

inline constexpr uint16_t kAnyCount = std::numeric_limits<uint16_t>::max();

struct Handler {
  std::string_view name;
  InvokeKind kind;
  DISPID id;
  Thunk thunk;
  uint16_t minArgs;
  uint16_t maxArgs;
};

// An argument that did not convert to its parameter's type.
class SF_OLE_API ArgumentError : public AutomationError {
 public:
  ArgumentError(const AutomationError& cause, size_t index) : AutomationError(cause), index_(index) {}
  size_t Index() const { return index_; }

 private:
  size_t index_;
};

template <class... P>
struct TypeList {};

template <class F>
struct MemberFunction;
template <class C, class R, class... P>
struct MemberFunction<R (C::*)(P...)> {
  using Class = C;
  using Result = R;
  using Params = TypeList<P...>;
  static constexpr size_t kArity = sizeof...(P);
};
template <class C, class R, class... P>
struct MemberFunction<R (C::*)(P...) const> : MemberFunction<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MemberFunction<R (C::*)(P...) noexcept> : MemberFunction<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MemberFunction<R (C::*)(P...) const noexcept> : MemberFunction<R (C::*)(P...)> {};

template <class P>
constexpr bool kIsInOut = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
// A Variant taken by value or const reference may be left out.
template <class P>
constexpr bool kIsOptional = std::is_same_v<std::remove_cvref_t<P>, Variant> && !kIsInOut<P>;

template <class... P>
constexpr uint16_t RequiredCount() {
  constexpr bool optional[] = {kIsOptional<P>..., false};
  uint16_t n = sizeof...(P);
  while (n > 0 && optional[n - 1]) --n;
  return n;
}

template <class V>
V Convert(std::span<Variant> args, size_t i) {
  if (i >= args.size()) {
    if constexpr (std::is_same_v<V, Variant>) return Variant::Missing();
    // The count check lets no required argument be missing.
    throw ArgumentError(AutomationError(kErrArgumentNotOptional), i);
  }
  try {
    return args[i].To<V>();
  } catch (const ArgumentError&) {
    throw;
  } catch (const AutomationError& e) {
    throw ArgumentError(e, i);
  }
}

// One argument on its way into a parameter of type P: converted in
// advance, and written back afterwards when P is an in/out reference.
template <class P>
class Arg {
 public:
  using Value = std::remove_cvref_t<P>;
  Arg(std::span<Variant> args, size_t i) : value_(Convert<Value>(args, i)) {}
  decltype(auto) Get() {
    if constexpr (std::is_reference_v<P>) {
      return static_cast<const Value&>(value_);
    } else {
      return std::move(value_);
    }
  }
  void WriteBack() {}

 private:
  Value value_;
};

template <class U>
requires(!std::is_const_v<U>) class Arg<U&> {
 public:
  Arg(std::span<Variant> args, size_t i) : target_(&args[i].Target()), value_(Convert<U>(args, i)) {}
  U& Get() { return value_; }
  void WriteBack() { *target_ = Variant(value_); }

 private:
  Variant* target_;
  U value_;
};

// A Variant& parameter is the caller's variable itself.
template <>
class Arg<Variant&> {
 public:
  Arg(std::span<Variant> args, size_t i) : target_(&args[i].Target()) {}
  Variant& Get() { return *target_; }
  void WriteBack() {}

 private:
  Variant* target_;
};

template <class R>
Variant ToResult(R&& r) {
  static_assert(std::is_constructible_v<Variant, R>, "no automation type for this result");
  return Variant(std::forward<R>(r));
}

template <auto Fn, class C, class R, class... P, size_t... I>
void CallUnpacked(C& self, [[maybe_unused]] std::span<Variant> args, Variant* result, TypeList<P...>,
                  std::index_sequence<I...>) {
  // Braced initialisation converts the arguments left to right.
  std::tuple<Arg<P>...> slots{Arg<P>(args, I)...};
  if constexpr (std::is_void_v<R>) {
    (self.*Fn)(std::get<I>(slots).Get()...);
    (std::get<I>(slots).WriteBack(), ...);
  } else {
    Variant value = ToResult((self.*Fn)(std::get<I>(slots).Get()...));
    (std::get<I>(slots).WriteBack(), ...);
    if (result) *result = std::move(value);
  }
}

template <auto Fn>
void Call(DispatchObject& self, std::span<Variant> args, Variant* result) {
  using Traits = MemberFunction<decltype(Fn)>;
  using C = typename Traits::Class;
  using R = typename Traits::Result;
  if constexpr (std::is_same_v<typename Traits::Params, TypeList<std::span<Variant>>>) {
    if constexpr (std::is_void_v<R>) {
      (static_cast<C&>(self).*Fn)(args);
    } else {
      Variant value = ToResult((static_cast<C&>(self).*Fn)(args));
      if (result) *result = std::move(value);
    }
  } else {
    CallUnpacked<Fn, C, R>(static_cast<C&>(self), args, result, typename Traits::Params{},
                           std::make_index_sequence<Traits::kArity>{});
  }
}

template <class... P>
constexpr std::pair<uint16_t, uint16_t> ArgCounts(TypeList<P...>) {
  if constexpr (std::is_same_v<TypeList<P...>, TypeList<std::span<Variant>>>) {
    return {0, kAnyCount};
  } else {
    return {RequiredCount<P...>(), static_cast<uint16_t>(sizeof...(P))};
  }
}

template <auto Fn>
constexpr Handler MakeHandler(std::string_view name, InvokeKind kind, DISPID id) {
  using Traits = MemberFunction<decltype(Fn)>;
  static_assert(std::is_base_of_v<DispatchObject, typename Traits::Class>, "bind members of dispatch classes");
  const auto [minArgs, maxArgs] = ArgCounts(typename Traits::Params{});
  return Handler{name, kind, id, &Call<Fn>, minArgs, maxArgs};
}

}  // namespace dispatch_detail

// One member of class C bound to a name and kind (and maybe an id).
template <class C>
struct Binding {
  dispatch_detail::Handler handler;
};

template <auto Fn>
using BoundClass = typename dispatch_detail::MemberFunction<decltype(Fn)>::Class;

// A property get: no parameters, returns the value.
template <auto Fn>
constexpr Binding<BoundClass<Fn>> Get(std::string_view name, DISPID id = kDispidFromDescription) {
  using Traits = dispatch_detail::MemberFunction<decltype(Fn)>;
  static_assert(Traits::kArity == 0 && !std::is_void_v<typename Traits::Result>,
                "a get takes nothing, returns a value");
  return {dispatch_detail::MakeHandler<Fn>(name, InvokeKind::PropertyGet, id)};
}

// A property put: the new value is the one parameter.
template <auto Fn>
constexpr Binding<BoundClass<Fn>> Put(std::string_view name, DISPID id = kDispidFromDescription) {
  static_assert(dispatch_detail::MemberFunction<decltype(Fn)>::kArity == 1, "a put takes the new value");
  return {dispatch_detail::MakeHandler<Fn>(name, InvokeKind::PropertyPut, id)};
}

// A put by reference (Set obj.Font = f): the object is the one parameter.
template <auto Fn>
constexpr Binding<BoundClass<Fn>> PutRef(std::string_view name, DISPID id = kDispidFromDescription) {
  static_assert(dispatch_detail::MemberFunction<decltype(Fn)>::kArity == 1, "a put by reference takes the object");
  return {dispatch_detail::MakeHandler<Fn>(name, InvokeKind::PropertyPutRef, id)};
}

template <auto Fn>
constexpr Binding<BoundClass<Fn>> Method(std::string_view name, DISPID id = kDispidFromDescription) {
  return {dispatch_detail::MakeHandler<Fn>(name, InvokeKind::Method, id)};
}

// The part of a table that does not depend on the class.
class SF_OLE_API DispatchTableCore {
 public:
  HRESULT GetIDsOfNames(std::string_view name, DISPID* id) const;
  // A get may be answered by a method and a method call by a get, as a
  // script host asks for either when it reads obj.Member.
  HRESULT Invoke(DispatchObject& self, DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result,
                 ExcepInfo* error) const;

  // The bound members, ordered by id and kind.
  std::span<const dispatch_detail::Handler> Members() const { return handlers_; }

 protected:
  // Ids from the bindings; duplicates are start-up errors.
  explicit DispatchTableCore(std::vector<dispatch_detail::Handler> handlers);
  // Ids from the description, which must match the bindings one to one.
  DispatchTableCore(std::span<const DispatchMember> description, std::vector<dispatch_detail::Handler> handlers);

 private:
  const dispatch_detail::Handler* Find(DISPID id, InvokeKind kind) const;
  void Seal(const std::vector<std::string>& problems);

  std::vector<dispatch_detail::Handler> handlers_;
};

template <class T>
class DispatchTable : public DispatchTableCore {
 public:
  template <class... C>
  requires(std::is_base_of_v<C, T>&&...) explicit DispatchTable(const Binding<C>&... bindings)
      : DispatchTableCore(Handlers(bindings...)) {}

  template <class D, class... C>
  requires(std::is_base_of_v<C, T>&&...) explicit DispatchTable(std::span<const D> description,
                                                                const Binding<C>&... bindings)
      : DispatchTableCore(Rows(description), Handlers(bindings...)) {}

  HRESULT Invoke(T& self, DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result,
                 ExcepInfo* error) const {
    return DispatchTableCore::Invoke(self, id, kind, args, result, error);
  }

 private:
  template <class... C>
  static std::vector<dispatch_detail::Handler> Handlers(const Binding<C>&... bindings) {
    return {bindings.handler...};
  }
  template <class D, size_t Extent>
  static std::vector<DispatchMember> Rows(std::span<const D, Extent> description) {
    std::vector<DispatchMember> rows;
    rows.reserve(description.size());
    for (const D& d : description) rows.push_back({d.name, d.id, static_cast<InvokeKind>(d.kind)});
    return rows;
  }
};

// The base of a dispatch class T whose static T::DispatchMembers() returns
// its table: GetIDsOfNames and Invoke come from the table.
template <class T>
class Dispatchable : public DispatchObject {
 public:
  HRESULT GetIDsOfNames(std::string_view name, DISPID* id) override {
    try {
      return T::DispatchMembers().GetIDsOfNames(name, id);
    } catch (...) {
      return E_UNEXPECTED;  // a table that failed its start-up check
    }
  }
  HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result, ExcepInfo* error) override {
    try {
      return T::DispatchMembers().Invoke(static_cast<T&>(*this), id, kind, args, result, error);
    } catch (...) {
      return E_UNEXPECTED;
    }
  }
};

}  // namespace sf
