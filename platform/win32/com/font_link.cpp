#include "platform/win32/com/font_link.h"

#include <unordered_map>

#include "platform/win32/com/wide_text.h"

namespace sf::win32 {

namespace {

class FontLink;

// Every link alive, by the system's font, so that a font passed twice is
// the same FontObject twice.
std::unordered_map<IFont*, FontLink*>& Links() {
  static std::unordered_map<IFont*, FontLink*> links;
  return links;
}

// The link itself: the FontObject's platform object. It holds the system's
// font and its notification sink, and borrows the FontObject, which owns it.
class FontLink final : public DispatchObject {
 public:
  FontLink(IFont* font, FontObject& copy) : font_(font), copy_(copy), sink_(*this) {
    font_->AddRef();
    Links()[font_] = this;
    CopyAll();
    observer_ = copy_.AddObserver([this](std::string_view name) { Pushed(name); });
    Advise();
  }
  ~FontLink() override {
    Links().erase(font_);
    if (point_) {
      point_->Unadvise(cookie_);
      point_->Release();
    }
    font_->Release();
  }
  FontLink(const FontLink&) = delete;
  FontLink& operator=(const FontLink&) = delete;

  IDispatch* Dispatch() const {
    IDispatch* dispatch = nullptr;
    font_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
  }
  FontObject& Copy() const { return copy_; }

  // ---- DispatchObject: the link is nothing to call ----
  sf::HRESULT GetIDsOfNames(std::string_view, sf::DISPID* id) override {
    if (id) *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  sf::HRESULT Invoke(sf::DISPID, InvokeKind, std::span<Variant>, Variant*, ExcepInfo*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // What the system's font tells of its changes. Its count is the link's:
  // the font holds it only while the link is advised.
  class Sink final : public IPropertyNotifySink {
   public:
    explicit Sink(FontLink& link) : link_(link) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
      if (!ppv) return E_POINTER;
      *ppv = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyNotifySink) ? this : nullptr;
      return *ppv ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnChanged(DISPID /*id*/) override {
      if (!link_.pushing_) link_.Pulled();
      return S_OK;
    }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

   private:
    FontLink& link_;
  };

  void Advise() {
    IConnectionPointContainer* points = nullptr;
    if (FAILED(font_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) return;
    if (SUCCEEDED(points->FindConnectionPoint(IID_IPropertyNotifySink, &point_)) &&
        FAILED(point_->Advise(&sink_, &cookie_))) {
      point_->Release();
      point_ = nullptr;
    }
    points->Release();
  }

  // The system's font changed: the copy takes every attribute that differs,
  // each telling the copy's observers.
  void Pulled() {
    pulling_ = true;
    CopyAll();
    pulling_ = false;
  }

  void CopyAll() {
    BSTR name = nullptr;
    CY size{};
    BOOL italic = FALSE;
    BOOL underline = FALSE;
    BOOL strikethrough = FALSE;
    SHORT weight = 400;
    SHORT charset = 0;
    if (SUCCEEDED(font_->get_Name(&name)) && name && ::SysStringLen(name) > 0 && FromBstr(name) != copy_.get_Name())
      copy_.put_Name(FromBstr(name));
    ::SysFreeString(name);
    if (SUCCEEDED(font_->get_Size(&size)) && size.int64 > 0 && size.int64 != copy_.get_Size().scaled)
      copy_.put_Size(Currency{size.int64});
    if (SUCCEEDED(font_->get_Weight(&weight)) && weight != copy_.get_Weight()) copy_.put_Weight(weight);
    if (SUCCEEDED(font_->get_Charset(&charset)) && charset != copy_.get_Charset()) copy_.put_Charset(charset);
    if (SUCCEEDED(font_->get_Italic(&italic)) && (italic != FALSE) != IsTrue(copy_.get_Italic()))
      copy_.put_Italic(ToVariantBool(italic != FALSE));
    if (SUCCEEDED(font_->get_Underline(&underline)) && (underline != FALSE) != IsTrue(copy_.get_Underline()))
      copy_.put_Underline(ToVariantBool(underline != FALSE));
    if (SUCCEEDED(font_->get_Strikethrough(&strikethrough)) &&
        (strikethrough != FALSE) != IsTrue(copy_.get_Strikethrough()))
      copy_.put_Strikethrough(ToVariantBool(strikethrough != FALSE));
  }

  // The copy changed: the system's font takes the attribute.
  void Pushed(std::string_view property) {
    if (pulling_) return;
    pushing_ = true;
    if (property == "Name") {
      BSTR name = ToBstr(copy_.get_Name());
      font_->put_Name(name);
      ::SysFreeString(name);
    } else if (property == "Size") {
      CY size{};
      size.int64 = copy_.get_Size().scaled;
      font_->put_Size(size);
    } else if (property == "Bold" || property == "Weight") {
      font_->put_Weight(copy_.get_Weight());
    } else if (property == "Italic") {
      font_->put_Italic(IsTrue(copy_.get_Italic()));
    } else if (property == "Underline") {
      font_->put_Underline(IsTrue(copy_.get_Underline()));
    } else if (property == "Strikethrough") {
      font_->put_Strikethrough(IsTrue(copy_.get_Strikethrough()));
    } else if (property == "Charset") {
      font_->put_Charset(copy_.get_Charset());
    }
    pushing_ = false;
  }

  IFont* font_;
  FontObject& copy_;
  Sink sink_;
  uint32_t observer_ = 0;
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
  bool pushing_ = false;
  bool pulling_ = false;
};

}  // namespace

Ref<FontObject> LinkedFont(IFont* font) {
  if (const auto it = Links().find(font); it != Links().end()) return Ref<FontObject>(&it->second->Copy());
  Ref<FontObject> copy = MakeRef<FontObject>();
  copy->SetPlatformObject(MakeRef<FontLink>(font, *copy));
  return copy;
}

IDispatch* PlatformFontOf(const FontObject& font) {
  const auto* link = dynamic_cast<const FontLink*>(font.PlatformObject().get());
  return link ? link->Dispatch() : nullptr;
}

}  // namespace sf::win32
