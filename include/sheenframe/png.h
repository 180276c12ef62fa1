// Sheenframe for hosts: pictures. A bitmap (a form's image, a window's) is
// written as a PNG file, complete or not at all.
#pragma once

#include "platform/gdi/png_writer.h"
