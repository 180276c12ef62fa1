#include "platform/win32/com/contained_controls.h"

#include "platform/base/scale_mode.h"
#include "platform/ole/dispatch_table.h"

namespace sf::win32 {

namespace {

// Where a contained control stands in the panel, in twips.
class ContainedPlace final : public Dispatchable<ContainedPlace> {
 public:
  explicit ContainedPlace(const ::RECT& pixels) : pixels_(pixels) {}

  float get_Left() const { return PixelsToTwips(pixels_.left); }
  float get_Top() const { return PixelsToTwips(pixels_.top); }
  float get_Width() const { return PixelsToTwips(pixels_.right - pixels_.left); }
  float get_Height() const { return PixelsToTwips(pixels_.bottom - pixels_.top); }

  static const DispatchTable<ContainedPlace>& DispatchMembers() {
    using P = ContainedPlace;
    // The standard extender ids.
    static const DispatchTable<ContainedPlace> table(Get<&P::get_Left>("Left", -802), Get<&P::get_Top>("Top", -803),
                                                     Get<&P::get_Width>("Width", -804),
                                                     Get<&P::get_Height>("Height", -805));
    return table;
  }

 private:
  ::RECT pixels_;
};

template <class T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
  void** Put() { return reinterpret_cast<void**>(&p); }
};

bool SameObject(IUnknown* a, IUnknown* b) {
  Held<IUnknown> x;
  Held<IUnknown> y;
  return SUCCEEDED(a->QueryInterface(IID_IUnknown, x.Put())) && SUCCEEDED(b->QueryInterface(IID_IUnknown, y.Put())) &&
         x.p == y.p;
}

// The object's window, where it has one inside the surface, in the
// surface's client coordinates.
bool PlaceInside(IUnknown* object, ::HWND surface, ::RECT* place) {
  Held<IOleWindow> window;
  ::HWND hwnd = nullptr;
  if (FAILED(object->QueryInterface(IID_IOleWindow, window.Put())) || FAILED(window.p->GetWindow(&hwnd)) || !hwnd ||
      !::IsChild(surface, hwnd))
    return false;
  if (!::GetWindowRect(hwnd, place)) return false;
  ::MapWindowPoints(nullptr, surface, reinterpret_cast<::POINT*>(place), 2);
  return true;
}

}  // namespace

std::vector<Ref<DispatchObject>> ContainedControlsOf(IOleClientSite* site, IUnknown* self, ::HWND surface) {
  std::vector<Ref<DispatchObject>> controls;
  Held<IOleContainer> container;
  Held<IEnumUnknown> objects;
  if (!site || !surface || FAILED(site->GetContainer(&container.p)) || !container.p ||
      FAILED(container.p->EnumObjects(OLECONTF_EMBEDDINGS, &objects.p)) || !objects.p)
    return controls;
  for (;;) {
    Held<IUnknown> object;
    ULONG fetched = 0;
    if (objects.p->Next(1, &object.p, &fetched) != S_OK || fetched != 1 || !object.p) break;
    ::RECT place{};
    if (SameObject(object.p, self) || !PlaceInside(object.p, surface, &place)) continue;
    controls.push_back(MakeRef<ContainedPlace>(place));
  }
  return controls;
}

}  // namespace sf::win32
