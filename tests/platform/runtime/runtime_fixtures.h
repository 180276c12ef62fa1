// A control built on the run time that records its notifications, for the
// run time's tests, and small owners for what the tests create.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/drag_drop.h"
#include "platform/runtime/property_bag.h"
#include "platform/runtime/user_control.h"
#include "platform/user/user.h"
#include "tests/support/error_number.h"

namespace sf::test {

// Logs every notification by name ("Resize", "MouseDown 1 0 150 60") and
// runs the hook of a notification when one is set.
class RecordingControl final : public Dispatchable<RecordingControl>,
                               public runtime::UserControlEvents,
                               public runtime::HostedControl {
 public:
  // The size is in pixels and goes straight to the surface, which reports notifications back to
  // this object.
  explicit RecordingControl(int32_t width = 40, int32_t height = 30) : surface(*this, width, height) {}

  runtime::UserControl& GetUserControl() override { return surface; }

  void Initialize() override { Note("Initialize", onInitialize); }
  void InitProperties() override { Note("InitProperties", onInitProperties); }
  void ReadProperties(runtime::PropertyBag& bag) override {
    // Note takes hooks without arguments, so the same order, log first and hook second, is written
    // out here for a hook that needs the bag.
    log.push_back("ReadProperties");
    if (onReadProperties) onReadProperties(bag);
  }
  void WriteProperties(runtime::PropertyBag& bag) override {
    log.push_back("WriteProperties");
    if (onWriteProperties) onWriteProperties(bag);
  }
  void Show() override { Note("Show", onShow); }
  void Hide() override { Note("Hide", nullptr); }
  void Resize() override { Note("Resize", onResize); }
  void Terminate() override { Note("Terminate", onTerminate); }
  void Click() override { Note("Click", nullptr); }
  void DblClick() override { Note("DblClick", nullptr); }
  // The arguments come by reference, but Pointer takes them by value, so recording leaves them as
  // they were.
  void MouseDown(int16_t& b, int16_t& s, float& x, float& y) override { Pointer("MouseDown", b, s, x, y); }
  void MouseMove(int16_t& b, int16_t& s, float& x, float& y) override { Pointer("MouseMove", b, s, x, y); }
  void MouseUp(int16_t& b, int16_t& s, float& x, float& y) override { Pointer("MouseUp", b, s, x, y); }

  void OLEStartDrag(const Ref<runtime::DataObject>& data, int32_t& allowed) override {
    log.push_back("OLEStartDrag " + std::to_string(allowed));
    if (onStartDrag) onStartDrag(data, allowed);
  }
  void OLESetData(const Ref<runtime::DataObject>& data, int16_t& format) override {
    log.push_back("OLESetData " + std::to_string(format));
    if (onSetData) onSetData(data, format);
  }
  void OLEGiveFeedback(int32_t& effect, VARIANT_BOOL& cursors) override {
    log.push_back("OLEGiveFeedback " + std::to_string(effect) + (IsTrue(cursors) ? " default" : ""));
    if (onGiveFeedback) onGiveFeedback(effect, cursors);
  }
  void OLECompleteDrag(int32_t& effect) override { log.push_back("OLECompleteDrag " + std::to_string(effect)); }
  void OLEDragOver(const Ref<runtime::DataObject>& data, int32_t& effect, int16_t& b, int16_t& s, float& x, float& y,
                   int16_t& state) override {
    log.push_back("OLEDragOver " + std::to_string(effect) + " " + Position(b, s, x, y) + " state " +
                  std::to_string(state));
    if (onDragOver) onDragOver(data, effect);
  }
  void OLEDragDrop(const Ref<runtime::DataObject>& data, int32_t& effect, int16_t& b, int16_t& s, float& x,
                   float& y) override {
    log.push_back("OLEDragDrop " + std::to_string(effect) + " " + Position(b, s, x, y));
    if (onDragDrop) onDragDrop(data, effect);
  }

  static const DispatchTable<RecordingControl>& DispatchMembers() {
    // Built on the first call and shared by all instances. It lets late-bound callers read the
    // length of the log as LogCount.
    static const DispatchTable<RecordingControl> table(Get<&RecordingControl::Count>("LogCount", 1));
    return table;
  }

  runtime::UserControl surface;
  std::vector<std::string> log;
  std::function<void()> onInitialize, onInitProperties, onShow, onResize, onTerminate;
  std::function<void(runtime::PropertyBag&)> onReadProperties, onWriteProperties;
  std::function<void(const Ref<runtime::DataObject>&, int32_t&)> onStartDrag, onDragOver, onDragDrop;
  std::function<void(const Ref<runtime::DataObject>&, int16_t&)> onSetData;
  std::function<void(int32_t&, VARIANT_BOOL&)> onGiveFeedback;

 private:
  int32_t Count() const { return static_cast<int32_t>(log.size()); }
  void Note(const char* name, const std::function<void()>& hook) {
    // The name goes in before the hook runs, so whatever the hook sets off is logged after it. The
    // nested Resize tests read their order from this.
    log.push_back(name);
    if (hook) hook();
  }
  static std::string Position(int16_t b, int16_t s, float x, float y) {
    return std::to_string(b) + " " + std::to_string(s) + " " + Number(x) + " " + Number(y);
  }
  static std::string Number(float v) {
    std::string s = std::to_string(v);
    // std::to_string writes six decimals. 150 starts as "150.000000", loses its zeros up to the
    // point, then the point itself, and ends as "150"; 2.5 ends as "2.5". The point keeps the
    // erase from eating the last zero of 150.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  void Pointer(const char* name, int16_t b, int16_t s, float x, float y) {
    log.push_back(std::string(name) + " " + Position(b, s, x, y));
  }
};

// The log as one line, for readable failure messages.
inline std::string Joined(const std::vector<std::string>& log) {
  std::string s;
  // The separator goes before an entry once s holds text, so none trails at the end and an empty
  // log gives an empty string.
  for (const std::string& e : log) s += (s.empty() ? "" : ", ") + e;
  return s;
}

// A 32-bit bitmap from COLORREFs, one per pixel, rows top-down.
inline HBITMAP BitmapOf(int w, int h, const std::function<Rgb(int x, int y)>& color) {
  std::vector<uint32_t> words;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = color(x, y);
      // A COLORREF has red in its low byte and a 32-bit bitmap has blue there, so the channels are
      // put together anew: Rgb{0x0000FF}, pure red, becomes 0xFF0000.
      words.push_back((c.Red() << 16) | (c.Green() << 8) | c.Blue());
    }
  // The caller owns the bitmap and has to delete it.
  return CreateBitmap(w, h, 1, 32, words.data());
}

// The automation error number that f raises, or 0.
// Puts the classic colour scheme back.
struct ScopedColorScheme {
  ScopedColorScheme() = default;
  // Runs at the end of the scope, also when a failed ASSERT leaves the test early, so changed
  // colours do not reach later tests.
  ~ScopedColorScheme() { ResetSysColors(); }
  // A copy would reset the colours a second time, at the end of its own life.
  ScopedColorScheme(const ScopedColorScheme&) = delete;
  ScopedColorScheme& operator=(const ScopedColorScheme&) = delete;
};

}  // namespace sf::test
