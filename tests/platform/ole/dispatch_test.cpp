// Dispatch through a declarative table: look-up by name without regard to
// case, get, put, put by reference and methods by id, argument conversion
// and write-back of in/out arguments, errors as results at the boundary,
// the start-up check of a table against its description, and the
// late-bound helpers.
#include "platform/ole/dispatch_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/ole/late_bound.h"
#include "tests/support/error_number.h"

namespace sf {
namespace {

using test::ErrorOf;

// Drives the dispatch binding through one class, Sample. Its description array gives names, ids
// and kinds, its table pairs each row with a member function, and the tests send variants through
// Invoke by id and compare the result, the HRESULT and the object's state. A second group builds
// small tables that disagree with their descriptions and looks for the logic_error text. The
// late-bound group works by name instead and expects failures as thrown error numbers. The last
// test follows a reference count through copies, casts and release.
enum class Shade : int32_t { Light = 0, Dark = 1 };

// A class with one member of every shape the binding supports.
class Sample : public Dispatchable<Sample> {
 public:
  int32_t get_Count() const { return count_; }
  void put_Count(int32_t v) { count_ = v; }
  VARIANT_BOOL get_Flag() const { return flag_; }
  void put_Flag(VARIANT_BOOL v) { flag_ = v; }
  std::string get_Title() const { return title_; }
  void put_Title(const std::string& v) { title_ = v; }
  Shade get_Shade() const { return shade_; }
  void put_Shade(Shade v) { shade_ = v; }
  OleColor get_Color() const { return color_; }
  void put_Color(OleColor v) { color_ = v; }
  Ref<Sample> get_Child() const { return child_; }
  // Takes the reference by value and moves it in, so the child stays alive as long as this object
  // holds it, and a null reference lets the old child go.
  void putref_Child(Ref<Sample> v) { child_ = std::move(v); }
  // There is a getter and no setter, so a put to this id finds no member even though the id itself
  // is known.
  int32_t get_ReadOnly() const { return 42; }

  double Twice(double x) { return x * 2; }
  // Reference parameters make both arguments in/out. Each is converted to double before the call
  // and written back as a double afterwards, so 1.5 and the text "2" come back as 2.0 and 1.5.
  void Swap(double& a, double& b) { std::swap(a, b); }
  // A Variant reference lets the method change the type as well as the value: a number goes in and
  // text comes out.
  void Reset(Variant& v) { v = Variant("reset"); }
  // The last parameter may be left out by the caller. It then arrives as a missing variant and
  // gives "a|-", while 5 gives "a|5".
  std::string Join(const std::string& a, const Variant& b) { return b.IsMissing() ? a + "|-" : a + "|" + b.ToString(); }
  // A span parameter takes the whole argument list, so no argument count is refused for this
  // method.
  int32_t CountArgs(std::span<Variant> args) { return static_cast<int32_t>(args.size()); }
  // Throws with number, description and source all set, so a test can follow each of them to the
  // caller.
  void Fail(int32_t number) { throw AutomationError(number, "failing on purpose", "Sample"); }
  // Throws with the number alone, which leaves the description to be filled in from the number.
  void FailPlainly() { throw AutomationError(kErrInvalidPropertyValue); }
  // Takes an object in/out, as a drawing method takes its target.
  VARIANT_BOOL Replace(Ref<Sample>& target) {
    // Read before target is overwritten, because the result reports the state on entry.
    const bool had = target != nullptr;
    // Hands out a counted reference to this object, so the object must already be owned by a Ref.
    // On a stack object, dropping that reference would try to delete it.
    target = had ? nullptr : Ref<Sample>(this);
    return ToVariantBool(had);
  }

  // Only declared here, since the definition needs both the complete class and the description
  // array below it.
  static const DispatchTable<Sample>& DispatchMembers();

 private:
  // RefusedCallsComeBackAsResults relies on this start value: a count other than 0 there means
  // that a refused call got through.
  int32_t count_ = 0;
  VARIANT_BOOL flag_ = VARIANT_FALSE;
  std::string title_;
  Shade shade_ = Shade::Light;
  OleColor color_;
  // An owning reference. An object made its own child, or two made each other's, would keep
  // themselves alive for good.
  Ref<Sample> child_;
};

// The members as a type description lists them.
enum Id : DISPID {
  // The ids run on from 1 to 15 for kReplace, so the 99 used as an unknown id stays outside them.
  // Starting at 1 also keeps clear of 0, which COM reserves for the default member.
  kCount = 1,
  kFlag,
  kTitle,
  kShade,
  kColor,
  kChild,
  kReadOnly,
  kTwice,
  kSwap,
  kReset,
  kJoin,
  kCountArgs,
  kFail,
  kFailPlainly,
  kReplace
};
// One row per name and kind: a property that can be read and written has two rows with the same
// id. Child is listed with PropertyPutRef and not PropertyPut, which is why a plain put to it is
// refused. A new member needs a row here and a binding in DispatchMembers, or building the table
// throws.
constexpr DispatchMember kDescription[] = {
    {"Count", kCount, InvokeKind::PropertyGet},
    {"Count", kCount, InvokeKind::PropertyPut},
    {"Flag", kFlag, InvokeKind::PropertyGet},
    {"Flag", kFlag, InvokeKind::PropertyPut},
    {"Title", kTitle, InvokeKind::PropertyGet},
    {"Title", kTitle, InvokeKind::PropertyPut},
    {"Shade", kShade, InvokeKind::PropertyGet},
    {"Shade", kShade, InvokeKind::PropertyPut},
    {"Color", kColor, InvokeKind::PropertyGet},
    {"Color", kColor, InvokeKind::PropertyPut},
    {"Child", kChild, InvokeKind::PropertyGet},
    {"Child", kChild, InvokeKind::PropertyPutRef},
    {"ReadOnly", kReadOnly, InvokeKind::PropertyGet},
    {"Twice", kTwice, InvokeKind::Method},
    {"Swap", kSwap, InvokeKind::Method},
    {"Reset", kReset, InvokeKind::Method},
    {"Join", kJoin, InvokeKind::Method},
    {"CountArgs", kCountArgs, InvokeKind::Method},
    {"Fail", kFail, InvokeKind::Method},
    {"FailPlainly", kFailPlainly, InvokeKind::Method},
    {"Replace", kReplace, InvokeKind::Method},
};

const DispatchTable<Sample>& Sample::DispatchMembers() {
  using S = Sample;
  // Built once, on the first call. The bindings carry names but no ids, and the ids come from the
  // description row with the same name and kind. If the two sides disagree the constructor throws
  // std::logic_error, the static stays unbuilt, and the next call tries again.
  static const DispatchTable<Sample> table(
      std::span<const DispatchMember>(kDescription), Get<&S::get_Count>("Count"), Put<&S::put_Count>("Count"),
      Get<&S::get_Flag>("Flag"), Put<&S::put_Flag>("Flag"), Get<&S::get_Title>("Title"), Put<&S::put_Title>("Title"),
      Get<&S::get_Shade>("Shade"), Put<&S::put_Shade>("Shade"), Get<&S::get_Color>("Color"),
      Put<&S::put_Color>("Color"), Get<&S::get_Child>("Child"), PutRef<&S::putref_Child>("Child"),
      Get<&S::get_ReadOnly>("ReadOnly"), Method<&S::Twice>("Twice"), Method<&S::Swap>("Swap"),
      Method<&S::Reset>("Reset"), Method<&S::Join>("Join"), Method<&S::CountArgs>("CountArgs"),
      Method<&S::Fail>("Fail"), Method<&S::FailPlainly>("FailPlainly"), Method<&S::Replace>("Replace"));
  return table;
}

HRESULT Call(DispatchObject& o, DISPID id, InvokeKind kind, std::vector<Variant> args, Variant* result = nullptr,
             ExcepInfo* error = nullptr) {
  // args is this function's own copy, which gives Invoke a writable span. Changes to plain values
  // are lost with it, so a test that wants an in/out result must pass Variant::ByRef.
  return o.Invoke(id, kind, args, result, error);
}

TEST(Dispatch, NamesMatchWithoutRegardToCase) {
  Sample s;
  for (const char* name : {"Count", "count", "COUNT", "cOuNt"}) {
    DISPID id = 0;
    EXPECT_EQ(s.GetIDsOfNames(name, &id), S_OK) << name;
    EXPECT_EQ(id, kCount) << name;
  }
  DISPID id = 0;
  // "Count" is the beginning of this name, so the look-up must compare whole names and not
  // prefixes.
  EXPECT_EQ(s.GetIDsOfNames("Counter", &id), DISP_E_UNKNOWNNAME);
  // A failed look-up overwrites the id and does not leave the 0 it was given.
  EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST(Dispatch, PutsConvertAndGetsReturnTypedValues) {
  // The rows fix the less obvious conversions: 2.5 becomes 2 because halves round to even, and
  // true becomes -1 because that is the value of VARIANT_TRUE. A colour reads back as a signed
  // 32-bit number with the same bits, so 4278190080.0, which is 0xFF000000, returns as -16777216.
  static const struct {
    DISPID id;
    Variant put;
    Variant get;  // what the get returns afterwards
  } cases[] = {
      {kCount, 7, 7},
      {kCount, "12", 12},
      {kCount, 2.5, 2},
      {kCount, true, -1},
      {kFlag, 1, VARIANT_TRUE},
      {kFlag, "False", VARIANT_FALSE},
      {kTitle, 8.25, "8.25"},
      {kTitle, "text", "text"},
      {kShade, int16_t{1}, Shade::Dark},
      {kColor, static_cast<int32_t>(0x8000000Fu), static_cast<int32_t>(0x8000000Fu)},
      {kColor, 4278190080.0, static_cast<int32_t>(0xFF000000u)},
  };
  for (const auto& c : cases) {
    // A fresh object for each row, so no row can pass on a value left by the one before.
    Sample s;
    EXPECT_EQ(Call(s, c.id, InvokeKind::PropertyPut, {c.put}), S_OK) << c.put.Describe();
    Variant got;
    EXPECT_EQ(Call(s, c.id, InvokeKind::PropertyGet, {}, &got), S_OK);
    EXPECT_EQ(got, c.get) << "put " << c.put.Describe() << ": expected " << c.get.Describe() << ", got "
                          << got.Describe();
  }
}

TEST(Dispatch, RefusedCallsComeBackAsResults) {
  // Three kinds of refusal: no member for this id and kind, a wrong number of arguments, and an
  // argument that does not convert. 3e9 is a proper number but lies above 2147483647, so it
  // reports overflow and not a type mismatch.
  static const struct {
    const char* what;
    DISPID id;
    InvokeKind kind;
    std::vector<Variant> args;
    HRESULT expected;
  } cases[] = {
      {"unknown id", 99, InvokeKind::PropertyGet, {}, DISP_E_MEMBERNOTFOUND},
      {"put of a read-only property", kReadOnly, InvokeKind::PropertyPut, {1}, DISP_E_MEMBERNOTFOUND},
      {"put of a put-by-reference property", kChild, InvokeKind::PropertyPut, {nullptr}, DISP_E_MEMBERNOTFOUND},
      {"putref of a plain property", kCount, InvokeKind::PropertyPutRef, {1}, DISP_E_MEMBERNOTFOUND},
      {"put without a value", kCount, InvokeKind::PropertyPut, {}, DISP_E_BADPARAMCOUNT},
      {"get with an index", kCount, InvokeKind::PropertyGet, {1}, DISP_E_BADPARAMCOUNT},
      {"method with too many arguments", kTwice, InvokeKind::Method, {1, 2}, DISP_E_BADPARAMCOUNT},
      {"method with too few arguments", kSwap, InvokeKind::Method, {1}, DISP_E_BADPARAMCOUNT},
      {"text for a number", kCount, InvokeKind::PropertyPut, {"abc"}, DISP_E_TYPEMISMATCH},
      {"number too large", kCount, InvokeKind::PropertyPut, {3e9}, DISP_E_OVERFLOW},
      {"number for an object", kChild, InvokeKind::PropertyPutRef, {5}, DISP_E_TYPEMISMATCH},
      {"object for a number", kTwice, InvokeKind::Method, {Variant(MakeRef<Sample>())}, DISP_E_TYPEMISMATCH},
  };
  for (const auto& c : cases) {
    Sample s;
    EXPECT_EQ(Call(s, c.id, c.kind, c.args), c.expected) << c.what;
    // Also covers the rows that aim at other members; for those on Count it shows that a failed
    // conversion never reached the setter.
    EXPECT_EQ(s.get_Count(), 0) << c.what << " must change nothing";
  }
}

// A caller learns which argument did not convert, as puArgErr tells it.
TEST(Dispatch, AnArgumentThatDoesNotConvertIsNamed) {
  const struct {
    std::vector<Variant> args;
    HRESULT expected;
    size_t argument;
  } cases[] = {
      {{"abc", 1.0}, DISP_E_TYPEMISMATCH, 0},
      {{1.0, "abc"}, DISP_E_TYPEMISMATCH, 1},
      {{1.0, Variant(MakeRef<Sample>())}, DISP_E_TYPEMISMATCH, 1},
  };
  for (const auto& c : cases) {
    Sample s;
    std::vector<Variant> variables = c.args;
    std::vector<Variant> args{Variant::ByRef(variables[0]), Variant::ByRef(variables[1])};
    ExcepInfo error;
    error.argument = 99;
    EXPECT_EQ(s.Invoke(kSwap, InvokeKind::Method, args, nullptr, &error), c.expected) << c.argument;
    EXPECT_EQ(error.argument, c.argument);
  }
}

TEST(Dispatch, PutByReferenceStoresTheSameObject) {
  Sample parent;
  const Ref<Sample> child = MakeRef<Sample>();
  ASSERT_EQ(Call(parent, kChild, InvokeKind::PropertyPutRef, {Variant(child)}), S_OK);
  EXPECT_EQ(parent.get_Child(), child);
  Variant got;
  ASSERT_EQ(Call(parent, kChild, InvokeKind::PropertyGet, {}, &got), S_OK);
  // Compares the raw addresses, because ToObject gives a reference of the base type. Equality
  // shows that the child itself came back and not a wrapper or a copy.
  EXPECT_EQ(got.ToObject().get(), child.get());
  // Nothing clears it.
  ASSERT_EQ(Call(parent, kChild, InvokeKind::PropertyPutRef, {nullptr}), S_OK);
  EXPECT_EQ(parent.get_Child(), nullptr);
}

TEST(Dispatch, MethodsTakeArgumentsAndReturnResults) {
  Sample s;
  Variant result;
  // The text is converted to 1.25 before the method runs, and the result comes back as a double.
  ASSERT_EQ(Call(s, kTwice, InvokeKind::Method, {"1.25"}, &result), S_OK);
  EXPECT_EQ(result, Variant(2.5));
  // A get may be answered by a method, as a script host reads obj.Member.
  ASSERT_EQ(Call(s, kCountArgs, InvokeKind::PropertyGet, {}, &result), S_OK);
  // No arguments give an empty span, not an error.
  EXPECT_EQ(result, Variant(0));
  // The empty Variant at the end counts as an argument like the others, hence 4.
  ASSERT_EQ(Call(s, kCountArgs, InvokeKind::Method, {1, "two", 3.0, Variant()}, &result), S_OK);
  EXPECT_EQ(result, Variant(4));
  // A trailing Variant parameter is optional.
  ASSERT_EQ(Call(s, kJoin, InvokeKind::Method, {"a"}, &result), S_OK);
  EXPECT_EQ(result, Variant("a|-"));
  ASSERT_EQ(Call(s, kJoin, InvokeKind::Method, {"a", 5}, &result), S_OK);
  EXPECT_EQ(result, Variant("a|5"));
}

TEST(Dispatch, InOutArgumentsReachTheCallersVariables) {
  Sample s;
  // The two start with different types, so the test can also see which type is written back.
  Variant a = 1.5;
  Variant b = "2";
  ASSERT_EQ(Call(s, kSwap, InvokeKind::Method, {Variant::ByRef(a), Variant::ByRef(b)}), S_OK);
  EXPECT_EQ(a, Variant(2.0));
  // The variable that held text now holds a double, since write-back stores the parameter's type
  // and not the original one.
  EXPECT_EQ(b, Variant(1.5));
  Variant v = 9;
  ASSERT_EQ(Call(s, kReset, InvokeKind::Method, {Variant::ByRef(v)}), S_OK);
  EXPECT_EQ(v, Variant("reset"));
  // An object in/out (on an object with references, as it hands one out).
  const Ref<Sample> owner = MakeRef<Sample>();
  // An object variant that holds nothing, which converts to a null reference. This is not the same
  // as an empty Variant.
  Variant target = nullptr;
  Variant result;
  // With no target on entry the method hands out the owner and returns false. The second call
  // finds that object, clears it and returns true, which also gives back the extra reference.
  ASSERT_EQ(Call(*owner, kReplace, InvokeKind::Method, {Variant::ByRef(target)}, &result), S_OK);
  EXPECT_EQ(result, Variant(false));
  EXPECT_EQ(target.ToObject(), Ref<DispatchObject>(owner));
  ASSERT_EQ(Call(*owner, kReplace, InvokeKind::Method, {Variant::ByRef(target)}, &result), S_OK);
  EXPECT_EQ(result, Variant(true));
  EXPECT_EQ(target, Variant(nullptr));
  // An argument that does not convert leaves both variables as they were.
  Variant text = "abc";
  Variant number = 1.0;
  // The first argument converts and the second does not, so the call must stop before Swap runs
  // and before anything is written back.
  EXPECT_EQ(Call(s, kSwap, InvokeKind::Method, {Variant::ByRef(number), Variant::ByRef(text)}), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(number, Variant(1.0));
  EXPECT_EQ(text, Variant("abc"));
}

TEST(Dispatch, RaisedErrorsBecomeExceptionResults) {
  Sample s;
  ExcepInfo error;
  EXPECT_EQ(Call(s, kFail, InvokeKind::Method, {1234}, nullptr, &error), DISP_E_EXCEPTION);
  EXPECT_EQ(error.number, 1234);
  EXPECT_EQ(error.description, "failing on purpose");
  EXPECT_EQ(error.source, "Sample");
  // Uses the same error structure again, so the values of the first failure must be replaced and
  // not kept.
  EXPECT_EQ(Call(s, kFailPlainly, InvokeKind::Method, {}, nullptr, &error), DISP_E_EXCEPTION);
  EXPECT_EQ(error.number, kErrInvalidPropertyValue);
  // The exception carried no text, so this one was looked up from the number.
  EXPECT_EQ(error.description, "Invalid property value");
  // A null error pointer is allowed.
  EXPECT_EQ(Call(s, kFail, InvokeKind::Method, {5}), DISP_E_EXCEPTION);
}

// ---------------------------------------------------------------------------
// The start-up check
// ---------------------------------------------------------------------------

// The message of the logic_error that building the table throws, or "".
template <class Build>
std::string TableProblem(Build build) {
  try {
    // The table is built inside the callback so that a throwing constructor is caught here.
    // Exceptions of other types pass through and fail the test.
    build();
  } catch (const std::logic_error& e) {
    // Copies the text into the returned string, because the pointer from what() dies with the
    // exception.
    return e.what();
  }
  return {};
}

TEST(DispatchTableCheck, EveryDescribedMemberNeedsAHandlerAndBack) {
  // The bindings stay the same in each row, a get of Count and the method Twice, and only the
  // description varies. The first row spells "count" in lower case to show that names are paired
  // without regard to case.
  static const struct {
    const char* what;
    std::vector<DispatchMember> description;
    const char* problem;  // a part of the message, or "" for none
  } cases[] = {
      {"matching", {{"count", 1, InvokeKind::PropertyGet}, {"Twice", 2, InvokeKind::Method}}, ""},
      {"missing handler",
       {{"Count", 1, InvokeKind::PropertyGet}, {"Count", 1, InvokeKind::PropertyPut}, {"Twice", 2, InvokeKind::Method}},
       "Count (put) has no handler"},
      {"undescribed handler", {{"Count", 1, InvokeKind::PropertyGet}}, "Twice (method) is not described"},
      {"two members on one id",
       {{"Count", 1, InvokeKind::PropertyGet}, {"Twice", 1, InvokeKind::Method}},
       "Twice shares its id with Count"},
  };
  for (const auto& c : cases) {
    const std::string message = TableProblem([&] {
      DispatchTable<Sample> table(std::span<const DispatchMember>(c.description), Get<&Sample::get_Count>("Count"),
                                  Method<&Sample::Twice>("Twice"));
    });
    // An empty string is found in any message, so the rows without a problem need an equality
    // check and not find.
    if (*c.problem == '\0') {
      EXPECT_EQ(message, "") << c.what;
    } else {
      EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(DispatchTableCheck, ExplicitIdsMustBeUniqueAndPresent) {
  // Without a description the ids come from the bindings themselves, so each name must be given
  // one.
  EXPECT_EQ(TableProblem([] { DispatchTable<Sample> t(Get<&Sample::get_Count>("Count", 1)); }), "");
  EXPECT_NE(TableProblem([] { DispatchTable<Sample> t(Get<&Sample::get_Count>("Count")); }).find("has no id"),
            std::string::npos);
  EXPECT_NE(TableProblem([] {
              // Two getters of the same name clash even though their ids differ.
              DispatchTable<Sample> t(Get<&Sample::get_Count>("Count", 1), Get<&Sample::get_Flag>("Count", 2));
            }).find("bound twice"),
            std::string::npos);
  EXPECT_NE(TableProblem([] {
              // The get and the put of one property must share an id; here they carry 1 and 2.
              DispatchTable<Sample> t(Get<&Sample::get_Count>("Count", 1), Put<&Sample::put_Count>("Count", 2));
            }).find("two ids"),
            std::string::npos);
}

// Rows of another description type, such as the type library's, whose kind
// is an enumeration of its own in the same order.
enum class RowKind : uint8_t { Method, Get, Put, PutRef };
// Has the three fields a table needs, name, id and kind, and one more that the table must put up
// with.
struct ForeignRow {
  std::string_view name;
  DISPID id;
  RowKind kind;
  std::string_view help;
};

TEST(DispatchTableCheck, TakesRowsOfAnyDescriptionType) {
  // Static, so that the rows outlive the table whether or not it keeps views of them.
  static constexpr ForeignRow kRows[] = {{"Count", 5, RowKind::Get, "the count"}, {"Count", 5, RowKind::Put, ""}};
  const DispatchTable<Sample> table(std::span<const ForeignRow>(kRows), Get<&Sample::get_Count>("Count"),
                                    Put<&Sample::put_Count>("Count"));
  Sample s;
  std::vector<Variant> args{3};
  // Calls this table directly and not through the object, whose own table knows Count as id 1 and
  // has Color at 5. Only the ids from these rows can make the put reach the count.
  ASSERT_EQ(table.Invoke(s, 5, InvokeKind::PropertyPut, args, nullptr, nullptr), S_OK);
  EXPECT_EQ(s.get_Count(), 3);
  DISPID id = 0;
  EXPECT_EQ(table.GetIDsOfNames("COUNT", &id), S_OK);
  EXPECT_EQ(id, 5);
}

TEST(DispatchTableCheck, TheSampleTableIsWhole) {
  // A mismatch would already have thrown while the table was built. The size shows in addition
  // that gets and puts of one name are kept as separate entries, 21 in all.
  EXPECT_EQ(Sample::DispatchMembers().Members().size(), std::size(kDescription));
}

// ---------------------------------------------------------------------------
// Late binding
// ---------------------------------------------------------------------------

TEST(LateBound, ReadsWritesAndCallsByName) {
  const Ref<Sample> s = MakeRef<Sample>();
  // Both the case of the name and the type of the value differ from the member's, so the look-up
  // and the conversion are tested together.
  PutProperty(s.get(), "count", "41");
  EXPECT_EQ(GetProperty(s.get(), "COUNT"), Variant(41));
  PutPropertyRef(s.get(), "Child", Variant(MakeRef<Sample>()));
  EXPECT_NE(GetProperty(s.get(), "Child").ToObject(), nullptr);
  PutPropertyRef(s.get(), "Child", nullptr);
  EXPECT_EQ(CallMethod(s.get(), "Twice", 4), Variant(8.0));
  EXPECT_EQ(CallMethod(s.get(), "CountArgs"), Variant(0));
  double a = 1;
  Variant va = a;
  // An integer on purpose: after the swap it holds a double, as the parameters of Swap are
  // doubles.
  Variant vb = 2;
  CallMethod(s.get(), "Swap", Variant::ByRef(va), Variant::ByRef(vb));
  EXPECT_EQ(va, Variant(2.0));
  EXPECT_EQ(vb, Variant(1.0));
}

TEST(LateBound, FailuresRaiseTheirErrorNumbers) {
  const Ref<Sample> s = MakeRef<Sample>();
  // The helpers have no HRESULT to return, so each refusal from Invoke must turn into the matching
  // error number. The callee's own 1001 must come through unchanged and not as a general failure.
  static const struct {
    const char* what;
    std::function<void(DispatchObject*)> call;
    // The calls cannot see the object made above, so this flag tells the loop to pass null in its
    // place.
    bool nullObject;
    int32_t expected;
  } cases[] = {
      {"null object", [](DispatchObject* o) { GetProperty(o, "Count"); }, true, kErrObjectNotSet},
      {"unknown name", [](DispatchObject* o) { GetProperty(o, "Nope"); }, false, kErrMemberNotFound},
      {"read-only", [](DispatchObject* o) { PutProperty(o, "ReadOnly", 1); }, false, kErrMemberNotFound},
      {"mismatch", [](DispatchObject* o) { PutProperty(o, "Count", "x"); }, false, kErrTypeMismatch},
      {"overflow", [](DispatchObject* o) { PutProperty(o, "Count", 1e10); }, false, kErrOverflow},
      {"argument count", [](DispatchObject* o) { CallMethod(o, "Twice"); }, false, kErrWrongArgumentCount},
      {"callee's own", [](DispatchObject* o) { CallMethod(o, "Fail", 1001); }, false, 1001},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { c.call(c.nullObject ? nullptr : s.get()); }), c.expected) << c.what;
  // The table above compares numbers only. Its last row shows that this call throws; here the
  // description and the source are checked as well.
  try {
    CallMethod(s.get(), "Fail", 1001);
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Description(), "failing on purpose");
    EXPECT_EQ(e.Source(), "Sample");
  }
}

// ---------------------------------------------------------------------------
// Reference counting
// ---------------------------------------------------------------------------

class Counted final : public DispatchObject {
 public:
  // Counts live objects in the caller's variable, which can still be read after the object is
  // gone.
  explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
  ~Counted() override { --*alive_; }
  // Refuses every name and every call: the class exists only to be counted, but the base needs
  // both overrides.
  HRESULT GetIDsOfNames(std::string_view, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, InvokeKind, std::span<Variant>, Variant*, ExcepInfo*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Not owned; the counter must outlive the object, because the destructor writes to it.
  int* alive_;
};

TEST(Ref, TheLastReferenceDeletesTheObject) {
  int alive = 0;
  {
    Ref<Counted> a = MakeRef<Counted>(&alive);
    // Converting to the base type shares the same count, which makes it 2.
    Ref<DispatchObject> b = a;
    EXPECT_EQ(a->RefCount(), 2u);
    a.reset();
    // One reference is left, held through the base type, and that is enough to keep the object.
    EXPECT_EQ(alive, 1);
    // The cast result holds a reference of its own, so b and back make 2 again.
    Ref<Counted> back = RefCast<Counted>(b);
    EXPECT_EQ(back->RefCount(), 2u);
    EXPECT_EQ(RefCast<Sample>(b), nullptr);
  }
  // Leaving the block drops back and b. The last one deletes through the base type, so the derived
  // destructor must run for the counter to fall.
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace sf
