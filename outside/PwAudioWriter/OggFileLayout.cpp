/*
 * Packs Vorbis packets into Ogg pages through libogg, running one packet behind its input. Write
 * submits the packet held so far and then holds the new one; Complete submits the last with the
 * end-of-stream flag and flushes the pages that remain. Begin has to succeed first, as it sets up
 * the stream state that the others use and the destructor clears.
 */
#include "OggFileLayout.h"

#include "VorbisPacketType.h"

namespace {

// The Vorbis headers: the first ends the first page, the third the headers' pages.
const ogg_int64_t kHeaderPackets = 3;

}  // namespace

COggFileLayout::COggFileLayout() = default;

COggFileLayout::~COggFileLayout()
{
    if (m_streamReady)
        ogg_stream_clear(&m_stream);
}

HRESULT COggFileLayout::Begin(CPartFile&)
{
    // A serial number that differs between files.
    if (ogg_stream_init(&m_stream, static_cast<int>(GetTickCount() ^ GetCurrentProcessId())) != 0)
        return E_OUTOFMEMORY;
    m_streamReady = true;
    return S_OK;
}

HRESULT COggFileLayout::Write(CPartFile& file, IMediaSample* sample)
{
    BYTE* data = nullptr;
    HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    // The held packet has a successor now, so it is not the last. It has to go before m_held is
    // overwritten.
    if (m_holding) {
        hr = Submit(file, false);
        if (FAILED(hr))
            return hr;
    }
    m_held.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(sample->GetActualDataLength()));
    // Headers have granule 0; a packet without a time keeps the last granule.
    LONGLONG start = 0, stop = 0;
    // After the submit above, m_packets is the index of the new packet: 0 to 2 are headers, 3 is
    // the first audio packet.
    if (m_packets < kHeaderPackets)
        m_heldGranule = 0;
    else if (SUCCEEDED(sample->GetMediaTime(&start, &stop)))
        m_heldGranule = stop;
    m_holding = true;
    return S_OK;
}

HRESULT COggFileLayout::Complete(CPartFile& file)
{
    const HRESULT hr = m_holding ? Submit(file, true) : S_OK;
    return FAILED(hr) ? hr : WritePages(file, true);
}

HRESULT COggFileLayout::Submit(CPartFile& file, bool last)
{
    ogg_packet packet = {};
    // libogg copies the bytes in ogg_stream_packetin, so m_held can be reused afterwards.
    packet.packet = reinterpret_cast<unsigned char*>(&m_held[0]);
    packet.bytes = static_cast<long>(m_held.size());
    packet.b_o_s = m_packets == 0;
    packet.e_o_s = last;
    packet.granulepos = m_heldGranule;
    packet.packetno = m_packets;
    if (ogg_stream_packetin(&m_stream, &packet) != 0)
        return E_OUTOFMEMORY;
    m_holding = false;
    ++m_packets;
    // The first header and the last header end their pages.
    return WritePages(file, m_packets == 1 || m_packets == kHeaderPackets);
}

HRESULT COggFileLayout::WritePages(CPartFile& file, bool flush)
{
    ogg_page page;
    // A page points into the stream's own buffers, so it is written out before the next one is
    // asked for.
    while (flush ? ogg_stream_flush(&m_stream, &page) : ogg_stream_pageout(&m_stream, &page)) {
        HRESULT hr = file.Write(page.header, static_cast<DWORD>(page.header_len));
        if (SUCCEEDED(hr))
            hr = file.Write(page.body, static_cast<DWORD>(page.body_len));
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

bool IsVorbisPacketType(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_VorbisPackets;
}
