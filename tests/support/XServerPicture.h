// What the X server shows: the root window's pixels, taken with the native
// import tool. Under Wine's X11 driver this is what the user sees;
// a window's own device context may hold pixels that never reached it.
#pragma once

#include "support/Canvas.h"

#include <memory>

namespace testsupport {

// The root window's pixels in the rectangle (screen coordinates), or null
// when the tools fail.
std::unique_ptr<Canvas> CaptureXServer(const RECT& rect);

}  // namespace testsupport
