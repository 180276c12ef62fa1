#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command.h"
#include "tests/app/host_test_support.h"

namespace sf::app {
namespace {

// Checks the status and returns standard output alone. Standard error appears only in the failure
// message, so a refused command's wording is not tested through this helper.
std::string RunTypelibCommand(std::vector<std::string_view> args, int expectedStatus = kExitOk) {
  const HostResult r = RunHostCommand(std::vector<std::string>(args.begin(), args.end()));
  EXPECT_EQ(r.status, expectedStatus) << r.err;
  return r.out;
}

// Tabs part the columns of a member's row: id, kind, then signature. Fragments that begin with the
// kind, such as the one for Draw, leave the id unchecked. Spaces and tabs count, because the text
// is compared exactly.
TEST(TypelibCommand, ListsEveryMemberWithItsIdCategoryAndExactDescription) {
  const std::string text = RunTypelibCommand({"typelib"});
  for (std::string_view expected : {
           "library Sheenframe 1.1",
           "enum sfCaptionStyle",
           "  sfcDropShadow = 5",
           "interface _Sheenframe",
           "-552\tmethod\tAbout()",
           "-520\tget\tAppearance As sfAppearance  [Appearance]",
           "put\tAppearance(ByVal New_Appearance As sfAppearance)",
           "putref\tFont(ByVal New_Font As Font)  [Font]",
           "get\tFontBold As Boolean  [Font]  (hidden)",
           // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of the listing, in two literals
           "\"Returns/sets the background color used for the control.  Also sets the transparency color for Style: "
           "Transparent.\"",
           "event interface __Sheenframe",
           "-605\tmethod\tMouseDown(ByRef Button As Integer, ByRef Shift As Integer, ByRef X As Single, ByRef Y As "
           "Single)",
           "method\tDraw(ByRef picObj As Object) As Boolean",
           "method\tHUEtoRGB(ByRef FA As Double, ByRef FB As Double, ByVal H As Double) As Long",
           "class Sheenframe",
           "(control)  (not creatable)",
           "toolbox bitmap 16 x 15, 24-bit",
       })
    EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected;
}

TEST(TypelibCommand, IdlDeclaresTheLibraryInterfacesAndClasses) {
  const std::string idl = RunTypelibCommand({"typelib", "--idl"});
  for (std::string_view expected : {
           "library Sheenframe\n{",
           "[helpstring(\"Border appearance\")] enum sfAppearance {",
           "        sfaBevelInset = 7\n    };",
           "interface _Sheenframe : IDispatch {",
           "[id(-501), propget, helpstring(",
           "HRESULT BackColor([out, retval] OLE_COLOR* pVal);",
           "HRESULT BackColor([in] OLE_COLOR New_BackColor);",
           "[id(12), propput, nonbrowsable,",
           "HRESULT Draw([in, out] IDispatch** picObj, [out, retval] VARIANT_BOOL* pResult);",
           "dispinterface __Sheenframe {",
           "void OLEDragOver([in, out] IDispatch** Data, [in, out] long* Effect,",
           "[in, out] float* X, [in, out] float* Y",
           "HRESULT Font([out, retval] IFontDisp** pVal);",
           "HRESULT Picture([in] IPictureDisp* New_Picture);",
           "import \"oaidl.idl\";\nimport \"ocidl.idl\";",
           "importlib(\"stdole2.tlb\");",
           "enum MousePointerConstants {",
           "        vbCustom = 99\n    };",
           "HRESULT Style([in] enum sfStyle New_Style);",
           ", control, noncreatable]\n    coclass Sheenframe {",
           "[default, source] dispinterface __Sheenframe;",
       })
    EXPECT_NE(idl.find(expected), std::string::npos) << "missing: " << expected;
}

// The returned text is dropped, as the expected status passed to the helper is the whole test.
TEST(TypelibCommand, RefusesUnknownArguments) { RunTypelibCommand({"typelib", "--json"}, kExitUsage); }

}  // namespace
}  // namespace sf::app
