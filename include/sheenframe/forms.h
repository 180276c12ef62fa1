// Sheenframe for hosts: the container. A container form places controls
// (sf::runtime::ContainerForm::PlaceNew runs Initialize, InitProperties,
// Resize and Show, as a designer places a new control), gives each a site
// with its extender (Left, Top, Width, Height in the form's scale) and
// composes what they show into its image. A Gradient draws any window
// offered through a drawing target (hWnd and hDc by dispatch).
#pragma once

#include "platform/runtime/container_form.h"
#include "platform/runtime/control_site.h"
#include "platform/runtime/drawing_target.h"
