// A panel placed on a real container form, driven as a host drives it: by
// dispatch, by name, with the container's notifications and its record of
// the property changes the panel reported.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "events/event_ids.h"
#include "panel/host/logo_icon.h"
#include "panel/sheenframe.h"
#include "platform/ole/connection_point.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/property_bag.h"
#include "platform/user/user.h"

namespace sf::test {

class PanelTest : public ::testing::Test {
 protected:
  static constexpr int kFormWidth = 400;
  static constexpr int kFormHeight = 300;

  void SetUp() override {
    ResetSysColors();
    form = runtime::ContainerForm::Create(kFormWidth, kFormHeight);
  }

  void TearDown() override {
    for (const auto& [connected, cookie] : sinks_) connected->EventConnection().Unadvise(cookie);
    sinks_.clear();
    form->Unload();
    panel = nullptr;
    form = nullptr;
    ResetSysColors();
  }

  // A new instance, placed as a designer places one: Initialize,
  // InitProperties, Resize, Show. Its events are recorded from the start.
  Sheenframe& PlaceNew(std::string name = "Sheenframe1", Point position = {10, 10}) {
    panel = MakeRef<Sheenframe>();
    RecordEvents(*panel);
    site = &form->PlaceNew(Ref<DispatchObject>(panel), std::move(name), position);
    site->ClearChangedProperties();
    return *panel;
  }

  // An instance loaded from bag at bounds: Initialize, ReadProperties,
  // Resize, Show.
  Sheenframe& PlaceLoaded(runtime::PropertyBag& bag, const Rect& bounds = {10, 10, 92, 44},
                          std::string name = "Sheenframe1") {
    panel = MakeRef<Sheenframe>();
    RecordEvents(*panel);
    site = &form->PlaceLoaded(Ref<DispatchObject>(panel), std::move(name), bounds, bag);
    return *panel;
  }

  void RecordEvents(Sheenframe& target) {
    const Ref<FunctionSink> sink = MakeRef<FunctionSink>([this](DISPID id, std::span<Variant>) {
      events.push_back(id);
      redrawAllAtEvent.push_back(panel ? panel->Statistics().RedrawAll : -1);
    });
    sinks_.push_back({Ref<Sheenframe>(&target), target.EventConnection().Advise(sink)});
  }

  // Late-bound access, as a script host has it.
  Variant Get(std::string_view name) { return GetProperty(panel.get(), name); }
  void Put(std::string_view name, Variant value) { PutProperty(panel.get(), name, std::move(value)); }
  void PutRef(std::string_view name, Variant value) { PutPropertyRef(panel.get(), name, std::move(value)); }
  void Call(std::string_view name) { CallMethod(panel.get(), name); }

  // The automation error number of a call, 0 when it succeeds.
  template <class F>
  static int32_t ErrorOf(F&& f) {
    try {
      f();
    } catch (const AutomationError& e) {
      return e.Number();
    }
    return 0;
  }

  const std::vector<std::string>& Changed() const { return site->ChangedProperties(); }
  int ResizeEvents() const {
    int n = 0;
    for (DISPID id : events) n += id == events::DispIdOf(events::HostEvent::Resize);
    return n;
  }
  HDC SurfaceDC() const { return panel->PanelSurface().hDC(); }
  runtime::UserControl& Surface() { return panel->GetUserControl(); }

  Ref<runtime::ContainerForm> form;
  Ref<Sheenframe> panel;
  runtime::ControlSite* site = nullptr;
  std::vector<DISPID> events;
  // The panel's RedrawAll count when each event was raised.
  std::vector<int> redrawAllAtEvent;

 private:
  std::vector<std::pair<Ref<Sheenframe>, uint32_t>> sinks_;
};

}  // namespace sf::test

namespace sf::test {

// A bitmap picture of width x height pixels whose colour at (x, y) is
// color(x, y), as a COLORREF (0x00BBGGRR).
template <class ColorAt>
Ref<Picture> MakeBitmapPicture(int width, int height, ColorAt color) {
  std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = color(x, y);
      // Bitmaps keep their pixels as 0x00RRGGBB.
      words[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          (c.Red() << 16) | (c.Green() << 8) | c.Blue();
    }
  const HBITMAP bitmap = CreateBitmap(width, height, 1, 32, words.data());
  return CreatePictureFromBitmap(bitmap, true);
}

// The colour of pixel (x, y) of a bitmap picture.
inline Rgb PicturePixel(const Picture& picture, int x, int y) {
  const HDC dc = CreateCompatibleDC(HDC{});
  const HGDIOBJ previous = SelectObject(dc, picture.Bitmap());
  const Rgb c = GetPixel(dc, x, y);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return c;
}

}  // namespace sf::test
