// A TOOLBAR resource: the image size and the command of each button, 0 for
// a separator.
#pragma once

#include <afxwin.h>

#include <vector>

struct ToolBarResource
{
    SIZE sizeImage = {0, 0};
    std::vector<UINT> items;
};

// From the resource module; false when the resource is missing or malformed.
bool ReadToolBarResource(UINT uiResID, ToolBarResource& resource);
