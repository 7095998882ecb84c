// What a window's client area shows on the screen, saved as a test artefact.
#pragma once

#include "support/Canvas.h"

#include <memory>

// Captures the client area from the screen and saves it as artefacts\<name>.png.
std::unique_ptr<testsupport::Canvas> CaptureClient(HWND hWnd, LPCSTR name);
