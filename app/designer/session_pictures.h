// The pictures of a designer's session: one picture object for each
// distinct file, whichever document of the history holds it, so that the
// undo history shares its pictures with the form instead of keeping a
// decoded copy per step; and what the history's pictures cost, which
// counts against the form's budget like the form's own.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/forms/form_file.h"
#include "platform/ole/picture.h"

namespace sf::app::designer {

// What a new picture may cost: the pixels the form's budget has left, and
// the control that will carry it, which a library control is charged up to
// the picture's size (it may size itself to it).
struct PictureAllowance {
  int64_t available = 0;
  int64_t carrierArea = 0;
  bool libraryCarrier = false;
};

class SessionPictures {
 public:
  // The picture of the file: the session's own when it has one of the same
  // bytes, else a new one, decoded only once its size is known to fit a
  // surface and the allowance. Throws DesignError (a bad request) for one
  // that does not, and raises AutomationError 481 for data that is no
  // picture.
  Ref<Picture> Load(std::span<const uint8_t> bytes, const PictureAllowance& allowance);
  // Refuses a picture of that size as Load does, before it is decoded.
  static void Admit(int64_t width, int64_t height, const PictureAllowance& allowance);
  // Replaces each picture the document carries by the session's picture of
  // the same file, and takes on those it did not have.
  void Share(FormFile& document);
  // Forgets every picture that none of the documents carries.
  void KeepOnly(const std::vector<const FormFile*>& documents);

 private:
  Ref<Picture> Find(std::span<const uint8_t> bytes, size_t hash) const;

  std::unordered_multimap<size_t, Ref<Picture>> pictures_;  // by the hash of the file
};

using PictureSet = std::unordered_set<const Picture*>;

// Adds the distinct pictures the document's controls carry.
void CollectPictures(const FormFile& document, PictureSet& pictures);
// Their pixels.
int64_t PixelsOf(const PictureSet& pictures);

}  // namespace sf::app::designer
