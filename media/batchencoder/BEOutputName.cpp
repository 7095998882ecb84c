/*
 * Swaps the extension of a path by splitting it and joining the parts again, within the limit of
 * MAX_PATH.
 */
#include "BEOutputName.h"

#include <cstdlib>

namespace {

// The value strsafe.h gives a text that does not fit.
const HRESULT kInsufficientBuffer = static_cast<HRESULT>(0x8007007A);

}  // namespace

HRESULT BEReplaceExtension(const std::string& path, const std::string& extension, std::string* result)
{
    char drive[_MAX_DRIVE] = {}, folder[_MAX_DIR] = {}, name[_MAX_FNAME] = {}, oldExtension[_MAX_EXT] = {};
    if (path.size() >= MAX_PATH || _splitpath_s(path.c_str(), drive, sizeof(drive), folder, sizeof(folder), name,
                                                sizeof(name), oldExtension, sizeof(oldExtension)) != 0)
        return kInsufficientBuffer;
    // Only the last extension goes: "C:\out\a.b.avi" with ".mp4" becomes "C:\out\a.b.mp4". The
    // result is checked again because a longer extension can push it past the limit; *result is
    // untouched on failure.
    const std::string rebuilt = std::string(drive) + folder + name + extension;
    if (rebuilt.size() > MAX_PATH - 1)
        return kInsufficientBuffer;
    *result = rebuilt;
    return S_OK;
}
