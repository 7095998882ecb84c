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
    if (RunNativeTool("xwd -root -silent | convert xwd:- -crop " + crop + " +repage -depth 8 rgb:" +
                          NativePathArgument(file),
                      output, 60000) != 0)
        return nullptr;
    std::ifstream in(static_cast<LPCSTR>(file), std::ios::binary);
    const std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (rgb.size() != static_cast<size_t>(width) * height * 3)
        return nullptr;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (static_cast<DWORD>(rgb[i * 3]) << 16) | (static_cast<DWORD>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    auto canvas = std::make_unique<Canvas>(width, height);
    SetDIBitsToDevice(canvas->Dc(), 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    return canvas;
}

}  // namespace testsupport
