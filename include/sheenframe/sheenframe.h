// Sheenframe for hosts: everything a program needs to host the controls,
// in one header. Link the target Sheenframe::sheenframe (CMake) or the
// package sheenframe (pkg-config).
#pragma once

#include "sheenframe/automation.h"
#include "sheenframe/forms.h"
#include "sheenframe/png.h"
#include "sheenframe/server.h"
#include "sheenframe/version.h"
