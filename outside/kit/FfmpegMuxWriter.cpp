/*
 * Ties the audio sink to CFfmpegMuxLayout, whose codec mapping both filters the input types and
 * sets up the layout.
 */
#include "FfmpegMuxWriter.h"

#include "FfmpegMuxLayout.h"

// The format name is kept as a bare pointer, so it must outlive the filter.
CFfmpegMuxWriter::CFfmpegMuxWriter(LPCWSTR name, IUnknown* outer, REFCLSID clsid,
                                   std::initializer_list<LPCWSTR> pinNames, const char* format)
    : CAudioSinkFilter(name, outer, clsid, pinNames), m_format(format)
{
}

HRESULT CFfmpegMuxWriter::CheckInputType(int, const AM_MEDIA_TYPE& type)
{
    return CFfmpegMuxLayout::Accepts(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFfmpegMuxWriter::CreateLayout(const AM_MEDIA_TYPE& type, std::unique_ptr<CAudioFileLayout>& layout)
{
    return CFfmpegMuxLayout::Create(m_format, type, layout);
}
