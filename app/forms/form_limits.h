// The host's limits: what any form may cost before the host makes it.
//
// A form file of a few hundred bytes can declare sides of any size, any
// number of controls and pictures that expand a thousandfold, so every
// command that loads or makes a form (render, panel --load, panel --size, a
// form checker, a designer) measures the form against these limits first
// and refuses it by name, with nothing allocated, when it goes beyond one.
//
//   side and surface   every side of the form and of each control at most
//                      kMaxSide, every surface at most kMaxSurfacePixels
//   positions          left + width and top + height within 32 bits
//   controls           at most kMaxFormControls in one form
//   budget             the form's surface, each library control's surface,
//                      draw area and background picture, each label's and
//                      box's area, and each distinct picture's pixels
//                      together at most kMaxFormPixels, which bounds both
//                      the memory and the drawing time of any form
//   input files        form files and pictures at most kMaxInputFileBytes,
//                      and regular files only (input_files.h)
//
// A control that carries a picture is charged as at least the picture's
// size, since the panel may size itself to its picture (AutoSize).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/forms/form_file.h"
#include "platform/ole/picture.h"
#include "platform/ole/picture_decode.h"

namespace sf::app {

// A side as long as a large poster at screen resolution, and 8192 x 8192
// pixels in all, larger than any screen (256 MiB of 32-bit pixels): the
// bounds of every picture the host makes and of every picture it decodes.
inline constexpr int32_t kMaxSide = 16384;
inline constexpr int64_t kMaxSurfacePixels = int64_t{1} << 26;
// 2^28 pixels, 1 GiB of 32-bit pixels: forty 4K screens' worth, so no real
// form comes near it, while one form cannot demand more than a few GiB of
// memory (each pixel is held a few times over while it is drawn).
inline constexpr int64_t kMaxFormPixels = int64_t{1} << 28;
// What a library control's pixel costs: its surface, its draw area, and the
// picture its background keeps (the gradient's, or the mask of its
// transparency). Measured, the costliest form within the budget so draws
// in well under 10 s and 2 GB.
inline constexpr int64_t kLibrarySurfaces = 3;
// Far more than any real form holds, and few enough that the GDI handle
// table (kGdiHandleCapacity objects, about eight for each panel) holds them
// all with their fonts and pictures.
inline constexpr int kMaxFormControls = 4096;
// A form file or a picture: 32 MiB, many times the largest example with its
// embedded pictures, and little enough to read whole.
inline constexpr uint64_t kMaxInputFileBytes = uint64_t{32} << 20;

// A form, or a picture in it, beyond one of the limits. The message names
// the source, the control and the limit.
class FormLimitError : public FormFileError {
 public:
  using FormFileError::FormFileError;
};

// What one form has been charged so far. Charges come in the order in
// which the form is read or built: the form, then each control (Control),
// then the pictures that control carries (Picture).
class FormBudget {
 public:
  explicit FormBudget(std::string sourceName) : source_(std::move(sourceName)) {}

  // The form's own surface (a side of 0 is charged as 1, which is what a
  // window made for it gets).
  void Form(int32_t width, int32_t height);
  // A control, named by its path ("Toolbar.Save"). A library control has a
  // surface, a draw area and a background picture; the container's labels
  // and boxes are drawn onto the form, and cost their area once.
  void Control(const std::string& path, int32_t left, int32_t top, int32_t width, int32_t height, bool library);
  // A picture that the last control carries: charged by its pixels when it
  // is new (a picture that several controls carry is decoded once), and
  // the control, if it is a library control, charged up to its size.
  void Picture(PictureExtent extent, bool isNew);

  int64_t Used() const { return used_; }
  const std::string& Source() const { return source_; }

 private:
  void Charge(std::string_view who, int64_t pixels);
  [[noreturn]] void Refuse(std::string_view who, const std::string& why) const;

  std::string source_;
  int64_t used_ = 0;
  int controls_ = 0;
  // The last control: who it is, whether it has surfaces, and the area it
  // has been charged for.
  std::string current_ = "the form";
  bool currentIsLibrary_ = false;
  int64_t currentArea_ = 0;
};

// How messages name a control: the names of its containers and its own,
// joined by dots ("Toolbar.Save"); a control without a name by its place
// among the controls of its container ("Toolbar.[2]").
std::string ControlPath(const std::string& containerPath, const std::string& name, size_t index);

// Decodes pictures for one form: each distinct picture once, its size
// checked and charged to the budget before it is decoded.
class PictureStore {
 public:
  explicit PictureStore(FormBudget& budget) : budget_(budget) {}
  // Raises AutomationError 481 for data that is not a picture; throws
  // FormLimitError when the budget cannot take it.
  Ref<sf::Picture> Load(std::span<const uint8_t> bytes);
  FormBudget& Budget() const { return budget_; }

 private:
  FormBudget& budget_;
  std::map<std::string, Ref<sf::Picture>, std::less<>> pictures_;
};

// Checks a form made in memory (by a designer, the gallery, a test) against
// every limit, as the reader checks a form file as it reads it, and answers
// the pixels it takes of its budget. Throws FormLimitError, naming the
// first control beyond a limit.
int64_t CheckFormLimits(const FormFile& form, std::string_view sourceName);

}  // namespace sf::app
