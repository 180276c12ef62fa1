// The system's picture objects (IPicture, from OleLoadPicture and
// OleCreatePictureIndirect) as the Picture objects of the system's code.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ole/picture.h"
#include "platform/win32/windows_api.h"

namespace sf::win32 {

// The Picture that stands for the system's picture (which keeps its
// handle): its type, handle and size, the bytes it was loaded from (if
// any), and the picture itself as its platform object; a picture of
// another kind (a metafile, one not made yet) is kept as it is. Raises 481
// for a bitmap or icon whose handle is none.
Ref<Picture> PictureOfPlatform(IPicture* picture, std::vector<uint8_t> fileData = {});

// The bytes of the picture's BMP or ICO file: those it was loaded from, or
// what the system's picture saves; empty for the empty picture.
std::vector<uint8_t> PictureFileBytes(const Picture& picture);

}  // namespace sf::win32
