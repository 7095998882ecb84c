// "PW Video Resizer": uncompressed pictures scaled by libswscale to the size
// set through IVideoResizer, stretched, letterboxed or cut as its resize
// mode says; with resizing off they pass at their own size.
#include "FfmpegDeleter.h"
#include "FilterModule.h"
#include "FilterWithInterface.h"
#include "IVideoResizer.h"
#include "OutsideFilterClsids.h"
#include "ResizeGeometry.h"
#include "VideoTransformFilter.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <memory>

namespace {

// Turns the enhancement mode into a libswscale filter. Modes without a case of their own get the
// fast bilinear one.
int ScalingFlags(LONG enhancement)
{
    switch (enhancement) {
    case 2:
    case 9:
        return SWS_BICUBIC;
    case 3:
        return SWS_POINT;
    case 4:
    case 5:
        return SWS_SPLINE;
    case 6:
    case 8:
        return SWS_LANCZOS;
    case 7:
        return SWS_BILINEAR;
    default:
        return SWS_FAST_BILINEAR;
    }
}

// The setters only store values under the filter's lock. OutputFormatOf uses the switch and the
// size, while TransformPicture reads the resize and enhancement modes anew for each picture, so
// those two take effect from the next picture on.
class CVideoResizer : public CFilterWithInterface<CVideoTransformFilter, IVideoResizer, IID_IVideoResizer>
{
public:
    explicit CVideoResizer(IUnknown* outer) : CFilterWithInterface(L"PW Video Resizer", outer, CLSID_PwVideoResizer) {}

    // IVideoResizer
    HRESULT STDMETHODCALLTYPE SetEnhancementMode(LONG mode) override
    {
        if (mode < VIDEO_RESIZE_MIN_ENHANCEMENT || mode > VIDEO_RESIZE_MAX_ENHANCEMENT)
            return E_INVALIDARG;
        CAutoLock lock(m_lock);
        m_enhancement = mode;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetEnhancementMode(LONG* mode) override { return Get(mode, m_enhancement); }

    HRESULT STDMETHODCALLTYPE SetResizeMode(LONG mode) override
    {
        if (mode < VIDEO_RESIZE_STRETCH || mode > VIDEO_RESIZE_PAN_SCAN)
            return E_INVALIDARG;
        CAutoLock lock(m_lock);
        m_mode = mode;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetResizeMode(LONG* mode) override { return Get(mode, m_mode); }

    HRESULT STDMETHODCALLTYPE SetOutputSize(LONG width, LONG height) override
    {
        auto fits = [](LONG side) { return side >= 2 && side <= 4096; };
        // 0 by 0 is accepted and means that no size is set, so pictures keep their own; a single 0
        // is refused.
        if (!(width == 0 && height == 0) && (!fits(width) || !fits(height)))
            return E_INVALIDARG;
        CAutoLock lock(m_lock);
        // Even sides, as the YUV formats need them.
        m_width = (width + 1) & ~1;
        // Rounds up to even, 853 to 854. The upper limit of 4096 is even, so rounding cannot pass
        // it.
        m_height = (height + 1) & ~1;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetOutputSize(LONG* width, LONG* height) override
    {
        if (!width || !height)
            return E_POINTER;
        CAutoLock lock(m_lock);
        *width = m_width;
        *height = m_height;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Unused9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused15() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused20() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE EnableResize(BOOL on) override
    {
        CAutoLock lock(m_lock);
        // Any nonzero BOOL counts as on.
        m_enabled = on != FALSE;
        return S_OK;
    }

protected:
    HRESULT OutputFormatOf(const VideoFrameFormat& input, VideoFrameFormat& output) override
    {
        CAutoLock lock(m_lock);
        // Starting from a copy keeps the subtype the same on both sides, which TransformPicture
        // relies on when it uses one pixel format for source and target.
        output = input;
        // Testing the width is enough, as SetOutputSize stores either two zeros or two positive
        // sides.
        if (m_enabled && m_width > 0) {
            // The picture is scaled into the frame in its shape: square pixels.
            output.width = m_width;
            output.height = m_height;
            // A zero aspect leaves the pixel size to give the shape. Keeping the source's aspect
            // would distort the picture, since ResizeGeometryOf has already allowed for it.
            output.aspectX = output.aspectY = 0;
        }
        return S_OK;
    }

    HRESULT TransformPicture(const VideoFrameFormat& inputFormat, const BYTE* input,
                             const VideoFrameFormat& outputFormat, BYTE* output) override
    {
        LONG mode, enhancement;
        {
            // The settings are copied and the lock let go before scaling, so a setter does not
            // wait for a whole picture.
            CAutoLock lock(m_lock);
            mode = m_mode;
            enhancement = m_enhancement;
        }
        // The frame size comes from the output format and not from m_width and m_height, which may
        // have been changed since that format was made; the buffer has the format's size.
        const ResizeGeometry geometry = ResizeGeometryOf(mode, inputFormat.width, inputFormat.height,
                                                         inputFormat.aspectX, inputFormat.aspectY, outputFormat.width,
                                                         outputFormat.height);
        // Only letterboxing can leave part of the frame uncovered. The black has to go in before
        // scaling, because the scaler writes just the target rectangle and would otherwise be
        // painted over.
        if (geometry.target.width != outputFormat.width || geometry.target.height != outputFormat.height)
            FillBlack(outputFormat, output);
        const auto format = static_cast<AVPixelFormat>(PixelFormatOf(inputFormat.subtype));
        // sws_getCachedContext either returns the context it is given or frees it and makes
        // another when sizes, format or flags differ. Ownership is therefore released to it first;
        // a context still held by m_context could be freed twice.
        SwsContext* context = sws_getCachedContext(m_context.release(), geometry.source.width, geometry.source.height,
                                                   format, geometry.target.width, geometry.target.height, format,
                                                   ScalingFlags(enhancement), nullptr, nullptr, nullptr);
        // Takes ownership back before the check, so a failed call leaves m_context empty and the
        // next picture starts afresh.
        m_context.reset(context);
        if (!context)
            return E_FAIL;
        // The cast only serves PlanesFrom's parameter; sws_scale reads the source planes without
        // writing to them. The offsets move the planes to the corner of the part taken.
        const VideoPlanes from = PlanesFrom(inputFormat, const_cast<BYTE*>(input), geometry.source.x,
                                            geometry.source.y);
        const VideoPlanes to = PlanesFrom(outputFormat, output, geometry.target.x, geometry.target.y);
        // The rows are counted from the shifted planes, so the slice starts at 0 even when the
        // source is cut.
        const int rows = sws_scale(context, from.data, from.stride, 0, geometry.source.height, to.data, to.stride);
        // sws_scale returns the number of rows written, so anything less than the target's height
        // is a failure.
        return rows == geometry.target.height ? S_OK : E_FAIL;
    }

private:
    // The member comes by reference so that it is read inside the lock and not while the caller
    // prepares the arguments.
    HRESULT Get(LONG* value, const LONG& member)
    {
        if (!value)
            return E_POINTER;
        CAutoLock lock(m_lock);
        *value = member;
        return S_OK;
    }

    // Under the filter's lock.
    LONG m_enhancement = VIDEO_RESIZE_MIN_ENHANCEMENT;
    LONG m_mode = VIDEO_RESIZE_LETTERBOX;
    LONG m_width = 0;
    LONG m_height = 0;
    // Off at first: a size that has been set has no effect until EnableResize is called.
    bool m_enabled = false;
    // Streaming thread.
    std::unique_ptr<SwsContext, FfmpegDeleter> m_context;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwVideoResizer, &CreateModuleObject<CVideoResizer>},
};
const int g_FilterModuleClassCount = 1;
