// The extension classes (form views) live with the rest of the window layer.
#pragma once

#include "afxwin.h"
