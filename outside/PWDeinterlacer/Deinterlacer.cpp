// "Simple video deinterlacer": keeps the first field of each picture and puts
// the mean of the rows above and below in place of every row of the second,
// so that no comb of two fields shows; the output is progressive.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "VideoTransformFilter.h"

#include <cstring>

namespace {

class CDeinterlacer : public CVideoTransformFilter
{
public:
    explicit CDeinterlacer(IUnknown* outer)
        : CVideoTransformFilter(L"Simple video deinterlacer", outer, CLSID_PwDeinterlacer)
    {
    }

protected:
    HRESULT OutputFormatOf(const VideoFrameFormat& input, VideoFrameFormat& output) override
    {
        output = input;
        return S_OK;
    }

    HRESULT TransformPicture(const VideoFrameFormat& inputFormat, const BYTE* input,
                             const VideoFrameFormat& outputFormat, BYTE* output) override
    {
        CopyPicture(inputFormat, input, outputFormat, output);
        const VideoPlanes planes = PlanesOf(outputFormat, output);
        for (int p = 0; p < planes.count; ++p) {
            auto row = [&](int r) { return planes.data[p] + static_cast<ptrdiff_t>(r) * planes.stride[p]; };
            for (int r = 1; r < planes.rows[p]; r += 2) {
                BYTE* line = row(r);
                const BYTE* above = row(r - 1);
                if (r + 1 >= planes.rows[p]) {
                    std::memcpy(line, above, static_cast<size_t>(planes.rowBytes[p]));
                    continue;
                }
                const BYTE* below = row(r + 1);
                for (int i = 0; i < planes.rowBytes[p]; ++i)
                    line[i] = static_cast<BYTE>((above[i] + below[i] + 1) / 2);
            }
        }
        return S_OK;
    }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwDeinterlacer, &CreateModuleObject<CDeinterlacer>},
};
const int g_FilterModuleClassCount = 1;
