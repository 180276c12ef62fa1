// An OLE drag-and-drop operation between controls of the run time: the
// state machine that raises the source's and the targets' notifications
// as the pointer moves, drops or gives up.
//
// The source's side: OLEStartDrag(data, allowedEffects) when the drag
// begins (a source that leaves no effect allowed cancels it at once),
// OLESetData when a target asks for a format the source only promised,
// OLEGiveFeedback(effect, defaultCursors) after every move over a target,
// and OLECompleteDrag(effect) at the end, with the effect of the drop or
// vbDropEffectNone when the drag was cancelled.
//
// A target's side, only while its OLEDropMode is manual and it is enabled:
// OLEDragOver(data, effect, button, shift, x, y, state) with vbEnter as
// the pointer arrives, vbOver while it moves on the same target and
// vbLeave when it goes elsewhere, and OLEDragDrop(data, effect, button,
// shift, x, y) on the drop. Effect starts as the allowed effects, the
// target narrows it to what it would do, and whatever it leaves beyond the
// allowed effects is dropped. Positions are pixels of the target converted
// to its twips.
//
// The controls involved must outlive the session. A source that leaves no
// effect allowed in OLEStartDrag never starts the drag: the session is
// inactive from the start and no OLECompleteDrag follows.
//
// A drag that the platform carries (its targets are windows the run time
// does not know) is told what they do: GiveFeedback after each of the
// platform's moves, Finish with the effect of the drop or none.
#pragma once

#include <cstdint>

#include "platform/ole/ref.h"
#include "platform/runtime/data_object.h"
#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

class UserControl;

inline constexpr int32_t vbDropEffectNone = 0;
inline constexpr int32_t vbDropEffectCopy = 1;
inline constexpr int32_t vbDropEffectMove = 2;
inline constexpr int32_t vbDropEffectScroll = static_cast<int32_t>(0x80000000u);

inline constexpr int16_t vbEnter = 0;
inline constexpr int16_t vbLeave = 1;
inline constexpr int16_t vbOver = 2;

class SF_RUNTIME_API DragSession {
 public:
  // A drag from source, offering copy and move: raises its OLEStartDrag.
  explicit DragSession(UserControl& source);
  // A drag that comes from outside the run time with its data.
  DragSession(Ref<DataObject> data, int32_t allowedEffects);
  // Ends a drag still open, as released over nothing.
  ~DragSession();
  DragSession(const DragSession&) = delete;
  DragSession& operator=(const DragSession&) = delete;

  bool Active() const { return active_; }
  const Ref<DataObject>& Data() const { return data_; }
  int32_t AllowedEffects() const { return allowedEffects_; }
  UserControl* Source() const { return source_; }
  // The target under the pointer, if any.
  UserControl* Target() const { return target_; }
  // The effect of the drop; vbDropEffectNone until one happened.
  int32_t FinalEffect() const { return finalEffect_; }

  // The pointer is over target at pixel (x, y) of it. Returns the effect
  // the target would perform (vbDropEffectNone for a control that takes
  // no drops); the source gets it in OLEGiveFeedback.
  int32_t DragOver(UserControl& target, int16_t button, int16_t shift, int32_t x, int32_t y);
  // The pointer moves off every target (vbLeave for the one it was over).
  void DragOverNothing(int16_t button, int16_t shift);
  // Drops onto target at pixel (x, y); returns the effect, which the source
  // gets in OLECompleteDrag.
  int32_t Drop(UserControl& target, int16_t button, int16_t shift, int32_t x, int32_t y);
  // Gives up: the target under the pointer hears vbLeave, the source
  // OLECompleteDrag(vbDropEffectNone).
  void Cancel();
  // Cancels a drag still open; nothing once it has ended.
  void End();

  // The platform's target would perform effect: the source's
  // OLEGiveFeedback, and whether it left the default cursors to the
  // platform (false: it set a cursor of its own).
  bool GiveFeedback(int32_t effect);
  // The platform's drag ended with effect (vbDropEffectNone when it was
  // cancelled), narrowed to the allowed effects: OLECompleteDrag.
  void Finish(int32_t effect);
  // Ends the drag telling no one: for a target that goes while the drag is
  // over it, which must hear nothing more.
  void Abandon();

 private:
  int32_t NotifyOver(UserControl& target, int16_t button, int16_t shift, int16_t state);
  void LeaveTarget(int16_t button, int16_t shift);
  void Complete(int32_t effect);
  bool Feedback(int32_t effect);

  UserControl* source_ = nullptr;
  UserControl* target_ = nullptr;
  Ref<DataObject> data_;
  int32_t allowedEffects_ = vbDropEffectNone;
  int32_t finalEffect_ = vbDropEffectNone;
  bool active_ = false;
  // Where the pointer was last, in twips of the target.
  float x_ = 0;
  float y_ = 0;
};

}  // namespace sf::runtime
