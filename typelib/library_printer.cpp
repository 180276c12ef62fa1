#include "typelib/library_printer.h"

#include <ostream>
#include <string>

#include "typelib/type_library.h"

namespace sf::typelib {

// ---------------------------------------------------------------------------
// Type names
// ---------------------------------------------------------------------------

std::string BasicTypeName(const TypeRef& t) {
  switch (t.vt) {
    // Empty because Basic has no name for a missing result; BasicSignature tests for Void before
    // it adds a method's As clause.
    case Vt::Void: return "";
    case Vt::Bool: return "Boolean";
    case Vt::I2: return "Integer";
    case Vt::I4: return "Long";
    case Vt::R4: return "Single";
    case Vt::R8: return "Double";
    case Vt::Str: return "String";
    case Vt::OleColor: return "OLE_COLOR";
    case Vt::Object: return "Object";
    case Vt::Picture: return "Picture";
    case Vt::Font: return "Font";
    case Vt::Enum: return std::string(t.name);
    case Vt::DataObject: return "DataObject";
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point here
  // when Vt grows. A value outside the cases prints as a question mark.
  return "?";
}

namespace {

std::string IdlTypeName(const TypeRef& t) {
  switch (t.vt) {
    case Vt::Void: return "void";
    case Vt::Bool: return "VARIANT_BOOL";
    case Vt::I2: return "short";
    case Vt::I4: return "long";
    case Vt::R4: return "float";
    case Vt::R8: return "double";
    case Vt::Str: return "BSTR";
    case Vt::OleColor: return "OLE_COLOR";
    case Vt::Object: return "IDispatch*";
    case Vt::Picture: return "IPictureDisp*";
    case Vt::Font: return "IFontDisp*";
    case Vt::Enum: return "enum " + std::string(t.name);
    // The run time's data object is an automation object of its own.
    case Vt::DataObject: return "IDispatch*";
  }
  return "?";
}

std::string_view KindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::Method: return "method";
    case MemberKind::PropertyGet: return "get";
    case MemberKind::PropertyPut: return "put";
    case MemberKind::PropertyPutRef: return "putref";
  }
  return "?";
}

// A string as an IDL or listing literal.
std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// Drops the first and last character without looking at them: the tables keep ids in braces, while
// IDL's uuid() takes them bare. The text must not be empty, as substr would then throw.
std::string Uuid(std::string_view braced) { return std::string(braced.substr(1, braced.size() - 2)); }

// ---------------------------------------------------------------------------
// The readable listing
// ---------------------------------------------------------------------------

std::string BasicSignature(const MemberInfo& m) {
  std::string s(m.name);
  // A get without parameters reads like a declaration, Caption As String. Its put goes on to the
  // parameter list and gives Caption(ByVal New_Caption As String).
  if (m.kind == MemberKind::PropertyGet && m.params.empty()) return s + " As " + BasicTypeName(m.type);
  s += '(';
  for (size_t i = 0; i < m.params.size(); ++i) {
    const ParamInfo& p = m.params[i];
    if (i) s += ", ";
    s += p.byRef ? "ByRef " : "ByVal ";
    s += std::string(p.name) + " As " + BasicTypeName(p.type);
  }
  s += ')';
  // A put also has its type filled in, but that is the property's type and not a result, so the
  // clause is limited to methods.
  if (m.kind == MemberKind::Method && m.type.vt != Vt::Void) s += " As " + BasicTypeName(m.type);
  return s;
}

void PrintMember(std::ostream& out, const MemberInfo& m) {
  out << "  " << m.id << '\t' << KindName(m.kind) << '\t' << BasicSignature(m);
  if (!m.category.empty()) out << "  [" << m.category << ']';
  if (!m.browsable) out << "  (hidden)";
  out << '\n';
  if (!m.help.empty()) out << "  \t\t" << Quoted(m.help) << '\n';
}

void PrintInterface(std::ostream& out, const InterfaceInfo& itf) {
  out << (itf.source ? "event interface " : "interface ") << itf.name << ' ' << itf.iid << (itf.dual ? "  (dual)" : "")
      << '\n';
  if (!itf.help.empty()) out << "  " << Quoted(itf.help) << '\n';
  for (const MemberInfo& m : itf.members) PrintMember(out, m);
  out << '\n';
}

}  // namespace

void PrintLibrary(std::ostream& out) {
  const LibraryInfo& lib = Library();
  out << "library " << lib.name << ' ' << lib.majorVersion << '.' << lib.minorVersion << ' ' << lib.libid << '\n'
      << "  " << Quoted(lib.help) << "\n\n";
  for (const EnumInfo& e : lib.enums) {
    out << "enum " << e.name << "  " << Quoted(e.help) << '\n';
    for (const EnumMember& m : e.members) out << "  " << m.name << " = " << m.value << '\n';
    out << '\n';
  }
  for (const InterfaceInfo& itf : lib.interfaces) PrintInterface(out, itf);
  for (const CoClassInfo& c : lib.classes) {
    out << "class " << c.name << ' ' << c.clsid << (c.control ? "  (control)" : "")
        << (c.creatable ? "  (creatable)" : "  (not creatable)") << '\n'
        << "  " << Quoted(c.help) << '\n'
        << "  default interface " << c.defaultInterface->name << '\n';
    // The default interface is dereferenced unconditionally, so each class must have one. The
    // event interface may be null, as it is for Gradient.
    if (c.defaultSource) out << "  default events " << c.defaultSource->name << '\n';
    if (c.control) out << "  toolbox bitmap " << kToolboxBitmapWidth << " x " << kToolboxBitmapHeight << ", 24-bit\n";
    out << '\n';
  }
}

// ---------------------------------------------------------------------------
// IDL
// ---------------------------------------------------------------------------

namespace {

// Builds the bracketed list in front of a member. FontBold's get gives [id(7), propget,
// nonbrowsable, helpstring("Returns/sets bold font styles.")].
std::string IdlAttributes(const MemberInfo& m) {
  std::string a = "id(" + std::to_string(m.id) + ")";
  switch (m.kind) {
    case MemberKind::PropertyGet: a += ", propget"; break;
    case MemberKind::PropertyPut: a += ", propput"; break;
    case MemberKind::PropertyPutRef: a += ", propputref"; break;
    case MemberKind::Method: break;
  }
  if (!m.browsable) a += ", nonbrowsable";
  if (!m.help.empty()) a += ", helpstring(" + Quoted(m.help) + ")";
  return "[" + a + "]";
}

// Joins the parameters and, when retval is set, adds the result as a last out parameter. Draw
// gives "[in, out] IDispatch** picObj, [out, retval] VARIANT_BOOL* pResult".
std::string IdlParams(const MemberInfo& m, bool retval) {
  std::string s;
  for (const ParamInfo& p : m.params) {
    if (!s.empty()) s += ", ";
    s += p.byRef ? "[in, out] " + IdlTypeName(p.type) + "* " : "[in] " + IdlTypeName(p.type) + " ";
    s += p.name;
  }
  // Puts are left out although their type is set; they would otherwise gain a retval they do not
  // return.
  const bool hasResult = m.kind == MemberKind::PropertyGet || (m.kind == MemberKind::Method && m.type.vt != Vt::Void);
  if (retval && hasResult) {
    if (!s.empty()) s += ", ";
    s += "[out, retval] " + IdlTypeName(m.type) + "* ";
    s += m.kind == MemberKind::PropertyGet ? "pVal" : "pResult";
  }
  return s;
}

// Event interfaces become a dispinterface and return early; the others become a COM interface
// derived from IDispatch, whose methods return HRESULT and hand their results back through retval.
void PrintIdlInterface(std::ostream& out, const InterfaceInfo& itf) {
  if (itf.source) {
    out << "    [uuid(" << Uuid(itf.iid) << "), helpstring(" << Quoted(itf.help) << ")]\n"
        << "    dispinterface " << itf.name << " {\n        properties:\n        methods:\n";
    // Events are declared void, so IdlParams is told not to add a retval.
    for (const MemberInfo& m : itf.members)
      out << "            " << IdlAttributes(m) << "\n            void " << m.name << '(' << IdlParams(m, false)
          << ");\n";
    out << "    };\n\n";
    return;
  }
  out << "    [odl, uuid(" << Uuid(itf.iid) << "), helpstring(" << Quoted(itf.help) << "), hidden, "
      << (itf.dual ? "dual, " : "") << "nonextensible, oleautomation]\n"
      << "    interface " << itf.name << " : IDispatch {\n";
  for (const MemberInfo& m : itf.members) {
    out << "        " << IdlAttributes(m);
    if (!m.category.empty()) out << "  /* category: " << m.category << " */";
    out << "\n        HRESULT " << m.name << '(' << IdlParams(m, true) << ");\n";
  }
  out << "    };\n\n";
}

void PrintIdlEnum(std::ostream& out, const EnumInfo& e) {
  // Declared by its tag, not through a typedef, so that the type library
  // holds an enumeration of that name rather than an alias of one.
  out << "    [helpstring(" << Quoted(e.help) << ")] enum " << e.name << " {\n";
  for (size_t i = 0; i < e.members.size(); ++i)
    out << "        " << e.members[i].name << " = " << e.members[i].value << (i + 1 < e.members.size() ? "," : "")
        << '\n';
  out << "    };\n\n";
}

}  // namespace

void PrintIdl(std::ostream& out) {
  const LibraryInfo& lib = Library();
  // The automation types (IDispatch, BSTR, VARIANT_BOOL, OLE_COLOR,
  // IFontDisp, IPictureDisp) come from the platform's own IDL files, and
  // the compiled library refers to them in the standard OLE library.
  out << "import \"oaidl.idl\";\nimport \"ocidl.idl\";\n\n"
      << "[\n    uuid(" << Uuid(lib.libid) << "),\n    version(" << lib.majorVersion << '.' << lib.minorVersion
      << "),\n    helpstring(" << Quoted(lib.help) << ")\n]\nlibrary " << lib.name << "\n{\n"
      << "    importlib(\"stdole2.tlb\");\n\n";
  out << "    /* The run time's enumerations that the interfaces name. */\n";
  for (const EnumInfo& e : lib.runTimeEnums) PrintIdlEnum(out, e);
  for (const EnumInfo& e : lib.enums) PrintIdlEnum(out, e);
  for (const InterfaceInfo& itf : lib.interfaces) PrintIdlInterface(out, itf);
  for (const CoClassInfo& c : lib.classes) {
    out << "    [uuid(" << Uuid(c.clsid) << "), helpstring(" << Quoted(c.help) << ")" << (c.control ? ", control" : "")
        << (c.creatable ? "" : ", noncreatable") << "]\n"
        << "    coclass " << c.name << " {\n        [default] interface " << c.defaultInterface->name << ";\n";
    if (c.defaultSource) out << "        [default, source] dispinterface " << c.defaultSource->name << ";\n";
    out << "    };\n\n";
  }
  out << "};\n";
}

}  // namespace sf::typelib
