// "PW Black Border Filter": each picture unscaled in the middle of a black
// frame of the size set through IBlackBorder.
#include "FilterModule.h"
#include "IBlackBorder.h"
#include "OutsideFilterClsids.h"
#include "VideoTransformFilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Where a length goes in another, centred on an even offset: the offset in
// the source and in the target, and the length taken.
struct Span
{
    LONG from = 0, to = 0, length = 0;
};

// Only the longer side gets an offset: a source of 720 in a target of 1024 gives to = 152 and
// length = 720, while 1024 in 720 crops with from = 152.
Span CentredSpan(LONG source, LONG target)
{
    Span span;
    span.length = std::min(source, target);
    // Rounded down to even so that half the offset is a whole chroma sample: a difference of 6
    // gives 3, then 2.
    const LONG offset = (std::abs(source - target) / 2) & ~1;
    (source > target ? span.from : span.to) = offset;
    return span;
}

class CBlackBorder : public CVideoTransformFilter, public IBlackBorder
{
public:
    explicit CBlackBorder(IUnknown* outer)
        : CVideoTransformFilter(L"PW Black Border Filter", outer, CLSID_PwBlackBorder)
    {
    }

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IBlackBorder)
            return GetInterface(static_cast<IBlackBorder*>(this), ppv);
        return CVideoTransformFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    // IBlackBorder
    HRESULT STDMETHODCALLTYPE SetFrameSize(LONG width, LONG height) override
    {
        auto fits = [](LONG side) { return side >= 16 && side <= 4096 && side % 2 == 0; };
        // Zero for both sides is accepted and turns the frame off; a single zero fails the range
        // test.
        if (!(width == 0 && height == 0) && (!fits(width) || !fits(height)))
            return E_INVALIDARG;
        CAutoLock lock(m_lock);
        m_width = width;
        m_height = height;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetFrameSize(LONG* width, LONG* height) override
    {
        if (!width || !height)
            return E_POINTER;
        CAutoLock lock(m_lock);
        *width = m_width;
        *height = m_height;
        return S_OK;
    }

protected:
    HRESULT OutputFormatOf(const VideoFrameFormat& input, VideoFrameFormat& output) override
    {
        CAutoLock lock(m_lock);
        output = input;
        // With no frame size set, the output keeps the input's size and aspect ratio.
        if (m_width > 0) {
            output.width = m_width;
            output.height = m_height;
            // The input's aspect ratio belonged to its own dimensions, so it is not carried over
            // to the frame.
            output.aspectX = output.aspectY = 0;
        }
        return S_OK;
    }

    // Sizes come from the two formats passed in, not from m_width and m_height, so a SetFrameSize
    // call during the copy cannot change its bounds.
    HRESULT TransformPicture(const VideoFrameFormat& inputFormat, const BYTE* input,
                             const VideoFrameFormat& outputFormat, BYTE* output) override
    {
        // Black goes over the whole target first; the border is simply what the copy below leaves
        // uncovered.
        FillBlack(outputFormat, output);
        const Span across = CentredSpan(inputFormat.width, outputFormat.width);
        const Span down = CentredSpan(inputFormat.height, outputFormat.height);
        // The cast only satisfies PlanesFrom's parameter; the input planes are read and not
        // written.
        const VideoPlanes from = PlanesFrom(inputFormat, const_cast<BYTE*>(input), across.from, down.from);
        const VideoPlanes to = PlanesFrom(outputFormat, output, across.to, down.to);
        for (int p = 0; p < to.count; ++p) {
            // The picture's part of each plane: chroma planes are half as wide and high.
            const LONG shift = p == 0 ? 0 : 1;
            const LONG rows = down.length >> shift;
            // A row is copied by its picture bytes, not by its stride, since the two strides may
            // differ and the target row can be wider.
            const LONG bytes = (across.length >> shift) * to.pixelBytes[p];
            for (LONG row = 0; row < rows; ++row)
                std::memcpy(to.data[p] + static_cast<ptrdiff_t>(row) * to.stride[p],
                            from.data[p] + static_cast<ptrdiff_t>(row) * from.stride[p], static_cast<size_t>(bytes));
        }
        return S_OK;
    }

private:
    // Under the filter's lock.
    LONG m_width = 0;
    LONG m_height = 0;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwBlackBorder, &CreateModuleObject<CBlackBorder>},
};
const int g_FilterModuleClassCount = 1;
