#include "platform/runtime/drag_drop.h"

#include "platform/runtime/user_control.h"

namespace sf::runtime {

namespace {

bool AcceptsDrops(const UserControl& control) {
  return control.get_OLEDropMode() == vbOLEDropManual && control.get_Enabled();
}

}  // namespace

DragSession::DragSession(UserControl& source)
    : source_(&source), data_(MakeRef<DataObject>()), allowedEffects_(vbDropEffectCopy | vbDropEffectMove) {
  int32_t allowed = allowedEffects_;
  source.Events().OLEStartDrag(data_, allowed);
  allowedEffects_ = allowed;
  active_ = allowedEffects_ != vbDropEffectNone;
  if (!active_) return;
  // Formats the source only promised are rendered by the source when a
  // target first asks for them, for as long as the drag lasts.
  data_->SetRenderRequest([this](DataObject&, int16_t format) {
    int16_t requested = format;
    source_->Events().OLESetData(data_, requested);
  });
}

DragSession::DragSession(Ref<DataObject> data, int32_t allowedEffects)
    : data_(data ? std::move(data) : MakeRef<DataObject>()),
      allowedEffects_(allowedEffects),
      active_(allowedEffects != vbDropEffectNone) {}

DragSession::~DragSession() {
  // A handler's error while an abandoned drag is wound up has nobody to go
  // to; the drag ends anyway.
  try {
    End();
  } catch (...) {
    active_ = false;
  }
  if (source_) data_->SetRenderRequest(nullptr);
}

int32_t DragSession::NotifyOver(UserControl& target, int16_t button, int16_t shift, int16_t state) {
  int32_t effect = allowedEffects_;
  float x = x_;
  float y = y_;
  target.Events().OLEDragOver(data_, effect, button, shift, x, y, state);
  // Scrolling is the target's own business; the rest must be allowed.
  return effect & (allowedEffects_ | vbDropEffectScroll);
}

void DragSession::LeaveTarget(int16_t button, int16_t shift) {
  UserControl* previous = std::exchange(target_, nullptr);
  if (previous && AcceptsDrops(*previous)) NotifyOver(*previous, button, shift, vbLeave);
}

bool DragSession::Feedback(int32_t effect) {
  if (!source_) return true;
  VARIANT_BOOL defaultCursors = VARIANT_TRUE;
  source_->Events().OLEGiveFeedback(effect, defaultCursors);
  return IsTrue(defaultCursors);
}

bool DragSession::GiveFeedback(int32_t effect) { return active_ ? Feedback(effect) : true; }

void DragSession::Finish(int32_t effect) {
  if (!active_) return;
  target_ = nullptr;
  Complete(effect & (allowedEffects_ | vbDropEffectScroll));
}

void DragSession::Abandon() {
  active_ = false;
  target_ = nullptr;
  if (source_) data_->SetRenderRequest(nullptr);
}

int32_t DragSession::DragOver(UserControl& target, int16_t button, int16_t shift, int32_t x, int32_t y) {
  if (!active_) return vbDropEffectNone;
  int16_t state = vbOver;
  if (target_ != &target) {
    LeaveTarget(button, shift);
    target_ = &target;
    state = vbEnter;
  }
  x_ = PixelsToTwips(x);
  y_ = PixelsToTwips(y);
  const int32_t effect = AcceptsDrops(target) ? NotifyOver(target, button, shift, state) : vbDropEffectNone;
  Feedback(effect);
  return effect;
}

void DragSession::DragOverNothing(int16_t button, int16_t shift) {
  if (!active_) return;
  LeaveTarget(button, shift);
  Feedback(vbDropEffectNone);
}

int32_t DragSession::Drop(UserControl& target, int16_t button, int16_t shift, int32_t x, int32_t y) {
  if (!active_) return vbDropEffectNone;
  // The pointer always arrives over a target before it can drop there.
  if (target_ != &target) DragOver(target, button, shift, x, y);
  x_ = PixelsToTwips(x);
  y_ = PixelsToTwips(y);
  target_ = nullptr;
  int32_t effect = vbDropEffectNone;
  if (AcceptsDrops(target)) {
    effect = allowedEffects_;
    float fx = x_;
    float fy = y_;
    target.Events().OLEDragDrop(data_, effect, button, shift, fx, fy);
    effect &= allowedEffects_ | vbDropEffectScroll;
  }
  Complete(effect);
  return effect;
}

void DragSession::Cancel() {
  if (!active_) return;
  LeaveTarget(0, 0);
  Complete(vbDropEffectNone);
}

void DragSession::End() { Cancel(); }

void DragSession::Complete(int32_t effect) {
  active_ = false;
  finalEffect_ = effect;
  if (!source_) return;
  data_->SetRenderRequest(nullptr);
  source_->Events().OLECompleteDrag(effect);
}

}  // namespace sf::runtime
