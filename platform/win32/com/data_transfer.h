// The data of a drag between the platform's drag and drop and the run
// time's data objects, both ways.
//
// Formats: vbCFText is the platform's CF_UNICODETEXT and CF_TEXT (offered
// both ways, read as Unicode where the source has it), vbCFBitmap
// CF_BITMAP, vbCFMetafile CF_METAFILEPICT, vbCFDIB CF_DIB, vbCFPalette
// CF_PALETTE, vbCFEMetafile CF_ENHMETAFILE, vbCFFiles CF_HDROP and
// vbCFRTF the registered "Rich Text Format"; any other format keeps its
// number. Text and rich text become strings, files the Files collection,
// bitmaps, device-independent bitmaps and metafiles pictures of the
// system's; a palette or a format of another program is offered and
// answers GetFormat, but has no value the run time holds.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/data_object.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

// The platform's format of a run-time format, and back.
CLIPFORMAT PlatformFormatOf(int16_t format);
int16_t RuntimeFormatOf(CLIPFORMAT format);

// The platform's data object over a run-time one, as a drag from the
// control offers it: every format the run-time object holds or promises,
// each rendered when a target asks for it (a promised one through the
// object's render request: OLESetData on the source). With one reference.
IDataObject* NewTransferData(Ref<runtime::DataObject> data);

// The run-time data object of a drag that the platform brings: the very
// object when the drag comes from one of our controls, otherwise one that
// promises every format the platform's object offers and reads each from
// it when a handler first asks. It holds the platform's object until it
// goes, or until Detach; after that, what was not read is not there.
class IncomingData {
 public:
  explicit IncomingData(IDataObject* source);
  ~IncomingData();
  IncomingData(const IncomingData&) = delete;
  IncomingData& operator=(const IncomingData&) = delete;

  const Ref<runtime::DataObject>& Data() const { return data_; }
  void Detach();

 private:
  struct Link;
  Ref<runtime::DataObject> data_;
  std::shared_ptr<Link> link_;
};

}  // namespace sf::win32
