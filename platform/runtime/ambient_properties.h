// The ambient properties a container offers each control it holds, and the
// collection of the controls placed inside a control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ole/dispatch_table.h"
#include "platform/ole/font_object.h"
#include "platform/runtime/runtime_api.h"

namespace sf::runtime {

// DisplayName (the name the container gives the instance), Font, UserMode
// (False in a designer, True while the program runs), BackColor and
// ForeColor. The container's font is kept as a copy, and every read of
// Font gives a new font object with its attributes: a control that takes
// the ambient font and then changes it changes only its own.
class SF_RUNTIME_API AmbientProperties final : public Dispatchable<AmbientProperties> {
 public:
  // An empty name, MS Sans Serif 8.25 points, user mode, the button colours.
  AmbientProperties();

  std::string get_DisplayName() const { return displayName_; }
  Ref<FontObject> get_Font() const { return font_->Clone(); }
  VARIANT_BOOL get_UserMode() const { return ToVariantBool(userMode_); }
  OleColor get_BackColor() const { return backColor_; }
  OleColor get_ForeColor() const { return foreColor_; }

  bool UserMode() const { return userMode_; }
  void SetDisplayName(std::string name) { displayName_ = std::move(name); }
  // A null font leaves the font as it was.
  void SetFont(const Ref<FontObject>& font);
  void SetUserMode(bool userMode) { userMode_ = userMode; }
  void SetBackColor(OleColor color) { backColor_ = color; }
  void SetForeColor(OleColor color) { foreColor_ = color; }

  static const DispatchTable<AmbientProperties>& DispatchMembers();

 private:
  std::string displayName_;
  Ref<FontObject> font_;
  bool userMode_ = true;
  OleColor backColor_{0x8000000F};
  OleColor foreColor_{0x80000012};
};

// A read-only list of controls, by dispatch: Count and Item(index), index
// from 0; Item raises 9 for an index outside 0..Count-1.
class SF_RUNTIME_API ControlCollection final : public Dispatchable<ControlCollection> {
 public:
  ControlCollection() = default;
  explicit ControlCollection(std::vector<Ref<DispatchObject>> items) : items_(std::move(items)) {}

  int32_t get_Count() const { return static_cast<int32_t>(items_.size()); }
  Ref<DispatchObject> Item(int32_t index) const;

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  static const DispatchTable<ControlCollection>& DispatchMembers();

 private:
  std::vector<Ref<DispatchObject>> items_;
};

}  // namespace sf::runtime
