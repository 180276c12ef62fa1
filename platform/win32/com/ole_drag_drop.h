// The platform's OLE drag and drop for a control: its surface window as a
// drop target (the platform's IDropTarget calls become a drag from outside
// the run time, with OLEDragOver and OLEDragDrop on the control), and a
// drag with the control as its source carried by DoDragDrop (OLEGiveFeedback
// and OLECompleteDrag on the control, its data object offered to every
// target of the platform).
//
// Key states become Button (1 left, 2 right, 4 middle) and Shift (1 shift,
// 2 control, 4 alt); the platform's screen positions become pixels of the
// surface, which the run time gives the control in twips. The effects'
// values are the platform's own (copy 1, move 2, scroll 0x80000000).
#pragma once

#include <memory>

#include "platform/runtime/drag_drop.h"
#include "platform/win32/com/data_transfer.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

class ControlHost;

// The drop target of one control's surface, registered while its
// OLEDropMode is manual. It holds the control only while one of its calls
// runs; Detach lets it go (the control stops taking drops, or goes), and
// a drag then over it ends without a word to the control.
class DropTarget final : public IDropTarget {
 public:
  explicit DropTarget(ControlHost& host) : host_(&host) {}
  void Detach();

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs_); }
  STDMETHODIMP_(ULONG) Release() override;

  // E_INVALIDARG without an effect or data; DROPEFFECT_NONE once detached.
  STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;
  STDMETHODIMP DragOver(DWORD keys, POINTL at, DWORD* effect) override;
  STDMETHODIMP DragLeave() override;
  STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;

 private:
  ~DropTarget() = default;
  // Runs a step of the drag with the control held; its error ends the drag.
  template <class Step>
  HRESULT Run(Step step);
  // The effect the control would perform with the pointer at the screen's
  // point.
  DWORD Over(DWORD keys, POINTL at);
  void Forget();

  ControlHost* host_;
  std::unique_ptr<IncomingData> incoming_;
  std::unique_ptr<runtime::DragSession> session_;
  int busy_ = 0;
  LONG refs_ = 1;
};

// The control's side of DoDragDrop: whether the drag goes on, drops or is
// cancelled, and the cursors the source wants. The buttons held at its
// first question are the drag's: it drops when none of them is held any
// more (at once when none was), and Escape cancels, as does a question
// once Detach let the session go. GiveFeedback is the source's
// OLEGiveFeedback: DRAGDROP_S_USEDEFAULTCURSORS unless its handler set
// DefaultCursors to False (it set a cursor of its own), then S_OK.
class DropSource final : public IDropSource {
 public:
  explicit DropSource(runtime::DragSession& session) : session_(&session) {}
  void Detach() { session_ = nullptr; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs_); }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override;
  STDMETHODIMP GiveFeedback(DWORD effect) override;

 private:
  ~DropSource() = default;

  runtime::DragSession* session_;
  bool started_ = false;
  DWORD buttons_ = 0;
  LONG refs_ = 1;
};

// Carries a drag from the control through DoDragDrop until it is dropped
// or cancelled (Escape; the release of the buttons held at its start
// drops it), then finishes the session with the effect. Returns
// DoDragDrop's result; a drag that the platform cannot start ends as
// cancelled.
HRESULT RunPlatformDrag(runtime::DragSession& session);

}  // namespace sf::win32
