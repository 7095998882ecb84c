#include "support/XServerPicture.h"

#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

std::unique_ptr<Canvas> CaptureXServer(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return nullptr;
    TempFolder folder;
    const CString file = folder / "root.rgb";
    const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(rect.left) +
                             "+" + std::to_string(rect.top);
    std::string output;
    // import reads the root window's pixels as they are; xwd composes its
    // picture window by window when windows have colormaps of their own (as
    // Wine's do) and leaves a window that lies wholly over another black.
    if (RunNativeTool("import -silent -window root -crop " + crop + " +repage -depth 8 rgb:" + NativePathArgument(file),
                      output, 60000) != 0)
        return nullptr;
    std::ifstream in(static_cast<LPCSTR>(file), std::ios::binary);
    const std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (rgb.size() != static_cast<size_t>(width) * height * 3)
        return nullptr;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (static_cast<DWORD>(rgb[i * 3]) << 16) | (static_cast<DWORD>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    auto canvas = std::make_unique<Canvas>(width, height);
    if (!canvas->SetPixels(pixels))
        return nullptr;
    return canvas;
}

}  // namespace testsupport
