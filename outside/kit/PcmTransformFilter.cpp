/*
 * Settles the formats and frame boundaries for a filter between two integer PCM formats, and
 * leaves the conversion itself to the derived class. While connecting, both types are reduced to a
 * PcmFormat and put to OfferOutput and Converts. While streaming, StartIfNeeded must come before
 * ProcessSample, which relies on the m_input and m_partialFrame it sets up.
 */
#include "PcmTransformFilter.h"

#include <new>

CPcmTransformFilter::CPcmTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CPcmOutputFilter(name, outer, clsid)
{
}

HRESULT CPcmTransformFilter::CheckInputType(const AM_MEDIA_TYPE& type)
{
    PcmFormat format;
    return PcmFormatOf(type, format) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CPcmTransformFilter::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    PcmFormat in, out;
    if (!PcmFormatOf(input, in))
        return VFW_S_NO_MORE_ITEMS;
    const HRESULT hr = OfferOutput(in, position, out);
    if (hr != S_OK)
        return hr;
    output = PcmMediaType(out);
    return S_OK;
}

HRESULT CPcmTransformFilter::CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output)
{
    PcmFormat in, out;
    return PcmFormatOf(input, in) && PcmFormatOf(output, out) && Converts(in, out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CPcmTransformFilter::StartIfNeeded(IMediaSample* first)
{
    if (m_started)
        return S_OK;
    PcmFormat output;
    if (!PcmFormatOf(InputType(), m_input) || !PcmFormatOf(OutputType(), output))
        return VFW_E_NOT_CONNECTED;
    const HRESULT hr = StartStream(m_input, output);
    if (FAILED(hr))
        return hr;
    StartOutput(output, first);
    m_partialFrame.clear();
    // Set last, so that after a failed StartStream the next sample tries again.
    m_started = true;
    return S_OK;
}

HRESULT CPcmTransformFilter::ProcessSample(const BYTE* data, size_t size, std::string& output)
{
    // A frame cut between two samples is joined first.
    std::string bytes;
    // With 4-byte frames, 10 bytes on an empty m_partialFrame give 2 whole frames and leave 2
    // bytes for the next sample.
    const size_t whole = TakeWholeFrames(m_partialFrame, data, static_cast<long>(size), m_input.BlockAlign(), bytes);
    return Convert(reinterpret_cast<const BYTE*>(bytes.data()), whole, output);
}
