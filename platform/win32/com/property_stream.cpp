#include "platform/win32/com/property_stream.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "platform/win32/ole/platform_picture.h"

namespace sf::win32 {

namespace {

constexpr char kMagic[4] = {'S', 'F', 'P', 'B'};
constexpr uint16_t kVersion = 1;
constexpr uint8_t kTagFont = 0x40;
constexpr uint8_t kTagPicture = 0x41;
// Beyond these a stream cannot be a control's properties: the reader stops
// before it allocates anything of that size.
constexpr uint32_t kMaxEntries = 4096;
constexpr uint32_t kMaxText = 1u << 24;
constexpr uint32_t kMaxPicture = 32u << 20;

// The bytes of one stream, gathered before they are written.
class Bytes {
 public:
  template <class T>
  void Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    data_.insert(data_.end(), p, p + sizeof value);
  }
  void PutText(std::string_view text) {
    Put(static_cast<uint32_t>(text.size()));
    data_.insert(data_.end(), text.begin(), text.end());
  }
  void PutBlock(std::span<const uint8_t> block) {
    Put(static_cast<uint32_t>(block.size()));
    data_.insert(data_.end(), block.begin(), block.end());
  }
  const std::vector<uint8_t>& Data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

void PutValue(Bytes& out, const Variant& value) {
  const Variant& v = value.Deref();
  switch (v.Type()) {
    case VarType::Integer:
      out.Put<uint8_t>(VT_I2);
      out.Put(*v.Get<int16_t>());
      return;
    case VarType::Long:
      out.Put<uint8_t>(VT_I4);
      out.Put(*v.Get<int32_t>());
      return;
    case VarType::Single:
      out.Put<uint8_t>(VT_R4);
      out.Put(*v.Get<float>());
      return;
    case VarType::Double:
      out.Put<uint8_t>(VT_R8);
      out.Put(*v.Get<double>());
      return;
    case VarType::Currency:
      out.Put<uint8_t>(VT_CY);
      out.Put(v.Get<Currency>()->scaled);
      return;
    case VarType::Boolean:
      out.Put<uint8_t>(VT_BOOL);
      out.Put(static_cast<int16_t>(*v.Get<VARIANT_BOOL>()));
      return;
    case VarType::String:
      out.Put<uint8_t>(VT_BSTR);
      out.PutText(*v.Get<std::string>());
      return;
    case VarType::Object: break;
    default: out.Put<uint8_t>(VT_EMPTY); return;
  }
  const Ref<DispatchObject> object = v.ToObject();
  if (const Ref<FontObject> font = RefCast<FontObject>(object)) {
    out.Put(kTagFont);
    out.PutText(font->get_Name());
    out.Put(font->get_Size().scaled);
    out.Put(font->get_Weight());
    out.Put(font->get_Charset());
    out.Put<uint8_t>(IsTrue(font->get_Italic()));
    out.Put<uint8_t>(IsTrue(font->get_Underline()));
    out.Put<uint8_t>(IsTrue(font->get_Strikethrough()));
  } else if (const Ref<Picture> picture = RefCast<Picture>(object)) {
    out.Put(kTagPicture);
    out.PutBlock(PictureFileBytes(*picture));
  } else {
    out.Put<uint8_t>(VT_DISPATCH);  // Nothing: the bag keeps no other objects
  }
}

std::vector<uint8_t> Serialised(const runtime::PropertyBag& bag) {
  Bytes out;
  for (char c : kMagic) out.Put(c);
  out.Put(kVersion);
  out.Put(static_cast<uint32_t>(bag.Size()));
  for (const runtime::PropertyBag::Entry& e : bag.Entries()) {
    out.PutText(e.name);
    PutValue(out, e.value);
  }
  return out.Data();
}

// Reads what a stream holds, failing on the first short read.
class Reader {
 public:
  explicit Reader(IStream* stream) : stream_(stream) {}
  bool Read(void* into, ULONG size) {
    ULONG got = 0;
    ok_ = ok_ && SUCCEEDED(stream_->Read(into, size, &got)) && got == size;
    return ok_;
  }
  template <class T>
  T Get() {
    T value{};
    Read(&value, sizeof value);
    return value;
  }
  std::string GetText(uint32_t limit) {
    const uint32_t size = Get<uint32_t>();
    if (size > limit) ok_ = false;
    if (!ok_) return {};
    std::string text(size, '\0');
    if (size) Read(text.data(), size);
    return text;
  }
  std::vector<uint8_t> GetBlock(uint32_t limit) {
    const uint32_t size = Get<uint32_t>();
    if (size > limit) ok_ = false;
    if (!ok_) return {};
    std::vector<uint8_t> block(size);
    if (size) Read(block.data(), size);
    return block;
  }
  bool ok() const { return ok_; }
  void Fail() { ok_ = false; }

 private:
  IStream* stream_;
  bool ok_ = true;
};

Ref<FontObject> GetFont(Reader& in) {
  Ref<FontObject> font = MakeRef<FontObject>();
  const std::string name = in.GetText(kMaxText);
  const auto size = in.Get<int64_t>();
  const auto weight = in.Get<int16_t>();
  const auto charset = in.Get<int16_t>();
  const auto italic = in.Get<uint8_t>();
  const auto underline = in.Get<uint8_t>();
  const auto strikethrough = in.Get<uint8_t>();
  if (!in.ok()) return font;
  // A stored attribute the font refuses (an empty name, say) keeps the
  // default, as a property bag's reader would.
  Guarded([&] { font->put_Name(name); });
  Guarded([&] { font->put_Size(Currency{size}); });
  Guarded([&] { font->put_Weight(weight); });
  Guarded([&] { font->put_Charset(charset); });
  font->put_Italic(ToVariantBool(italic != 0));
  font->put_Underline(ToVariantBool(underline != 0));
  font->put_Strikethrough(ToVariantBool(strikethrough != 0));
  return font;
}

Variant GetValue(Reader& in) {
  switch (in.Get<uint8_t>()) {
    case VT_EMPTY: return Variant();
    case VT_I2: return in.Get<int16_t>();
    case VT_I4: return in.Get<int32_t>();
    case VT_R4: return in.Get<float>();
    case VT_R8: return in.Get<double>();
    case VT_CY: return Currency{in.Get<int64_t>()};
    case VT_BOOL: return ToVariantBool(in.Get<int16_t>() != 0);
    case VT_BSTR: return in.GetText(kMaxText);
    case VT_DISPATCH: return Variant(nullptr);
    case kTagFont: return Variant(GetFont(in));
    case kTagPicture: {
      const std::vector<uint8_t> bytes = in.GetBlock(kMaxPicture);
      if (!in.ok()) return Variant();
      return Variant(LoadPicture(bytes));
    }
    default: in.Fail(); return Variant();
  }
}

}  // namespace

HRESULT WritePropertyStream(const runtime::PropertyBag& bag, IStream* stream) {
  try {
    const std::vector<uint8_t> bytes = Serialised(bag);
    ULONG written = 0;
    const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (FAILED(hr)) return hr;
    return written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT ReadPropertyStream(IStream* stream, runtime::PropertyBag* bag) {
  try {
    Reader in(stream);
    char magic[4] = {};
    in.Read(magic, sizeof magic);
    if (!in.ok() || std::memcmp(magic, kMagic, sizeof magic) != 0 || in.Get<uint16_t>() != kVersion)
      return STG_E_INVALIDHEADER;
    const auto count = in.Get<uint32_t>();
    if (!in.ok() || count > kMaxEntries) return STG_E_READFAULT;
    for (uint32_t i = 0; i < count; ++i) {
      const std::string name = in.GetText(kMaxText);
      const Variant value = GetValue(in);
      if (!in.ok()) return STG_E_READFAULT;
      bag->Store(name, value);
    }
    return S_OK;
  } catch (const AutomationError&) {
    return STG_E_READFAULT;  // a picture that does not load
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

uint64_t PropertyStreamSize(const runtime::PropertyBag& bag) { return Serialised(bag).size(); }

}  // namespace sf::win32
