// What the native client's tests share: counted COM pointers, BSTRs and
// VARIANTs that free themselves, the server's path, its classes made by
// their ProgIDs, and a panel initialised as a new instance.
#pragma once

// <windows.h> first: the others need its declarations.
#include <windows.h>
//
#include <cguid.h>
#include <ole2.h>
#include <olectl.h>

#include <string>

#include "sheenframe_idl.h"

namespace native {

// The header of a top-down 32-bit device-independent bitmap of the size:
// rows from the top, a DWORD a pixel, as pixels are read and written here.
inline BITMAPINFO TopDownDibInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return info;
}

// A counted reference, released when it goes.
template <class T>
class Com {
 public:
  Com() = default;
  explicit Com(T* p) : p_(p) {}
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  Com(Com&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  Com& operator=(Com&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  ~Com() { Reset(); }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // The slot a call fills, emptied first.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  // The same object's interface I, or an empty pointer.
  template <class I>
  Com<I> As(REFIID iid) const {
    Com<I> other;
    if (p_) p_->QueryInterface(iid, other.PutVoid());
    return other;
  }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const wchar_t* text) : b_(SysAllocString(text)) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }
  BSTR get() const { return b_; }
  BSTR* Put() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  std::wstring Text() const { return b_ ? std::wstring(b_, SysStringLen(b_)) : std::wstring(); }

 private:
  BSTR b_ = nullptr;
};

class Var {
 public:
  Var() { VariantInit(&v_); }
  Var(const Var&) = delete;
  Var& operator=(const Var&) = delete;
  ~Var() { VariantClear(&v_); }
  VARIANT* operator&() { return &v_; }
  VARIANT& get() { return v_; }
  const VARIANT& get() const { return v_; }

 private:
  VARIANT v_;
};

// The server DLL that the run registered (the client's first argument).
const std::wstring& ServerPath();

// A new object of the class with that ProgID, as the interface iid.
HRESULT CreateByProgId(const wchar_t* progId, REFIID iid, void** object);
Com<_Gradient> NewGradient();
// A new panel after InitNew, as a container makes one.
Com<_Sheenframe> NewPanel();

// obj.name by IDispatch, or Invoke's failure.
HRESULT GetByName(IDispatch* object, const wchar_t* name, VARIANT* value);
HRESULT PutByName(IDispatch* object, const wchar_t* name, VARIANT value, WORD kind = DISPATCH_PROPERTYPUT);

// The text of the calling thread's error object, after a failed vtable call.
std::wstring ErrorDescription();

}  // namespace native
