/*
 * Writes PCM data behind a RIFF header that is made in the constructor, with zeros where the two
 * sizes go. Begin writes the header and notes where the data starts, Write appends samples up to
 * the 32-bit limit, and Complete pads the data and writes the real sizes over the zeros.
 */
#include "WaveFileLayout.h"

namespace {

// RIFF sizes are 32-bit.
const LONGLONG kLargestRiff = 0xFFFFFFFFLL;

std::string Le32(DWORD value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// A chunk with its id, size and data, padded to an even size.
std::string Chunk(const char* id, const std::string& data)
{
    // The size field leaves out the pad: five bytes of data give a size of 5 and a chunk of 14
    // bytes.
    std::string chunk = std::string(id, 4) + Le32(static_cast<DWORD>(data.size())) + data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

const char* InfoId(TagField field)
{
    switch (field) {
    case TagField::Title:
        return "INAM";
    case TagField::Artist:
        return "IART";
    case TagField::Album:
        return "IPRD";
    case TagField::Year:
        return "ICRD";
    case TagField::Comment:
        return "ICMT";
    case TagField::Track:
        return "ITRK";
    case TagField::Genre:
        return "IGNR";
    default:
        return nullptr;
    }
}

// Entries whose key has no INFO id or whose value is empty are dropped; if none is left, there is
// no LIST chunk.
std::string InfoList(const CAudioTags& tags)
{
    std::string items;
    for (const auto& [key, value] : tags.Entries())
        if (const char* id = InfoId(FieldOfKey(key)); id && !value.empty())
            items += Chunk(id, value + '\0');
    return items.empty() ? std::string() : Chunk("LIST", "INFO" + items);
}

}  // namespace

CWaveFileLayout::CWaveFileLayout(const PcmFormat& format, const CAudioTags& tags)
{
    const CMediaType type = PcmMediaType(format);
    const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    // Plain PCM has no cbSize field in the file.
    const size_t formatSize = wave->wFormatTag == WAVE_FORMAT_PCM ? 16 : type.cbFormat;
    m_header = "RIFF" + Le32(0) + "WAVE" + Chunk("fmt ", std::string(reinterpret_cast<const char*>(wave), formatSize)) +
               InfoList(tags) + "data" + Le32(0);
}

HRESULT CWaveFileLayout::Begin(CPartFile& file)
{
    // The data size is the header's last field, so it lies at m_dataStart - 4: offset 40 of 44 for
    // plain PCM without tags.
    m_dataStart = static_cast<LONGLONG>(m_header.size());
    return file.Write(m_header.data(), static_cast<DWORD>(m_header.size()));
}

HRESULT CWaveFileLayout::Write(CPartFile& file, IMediaSample* sample)
{
    // One byte kept for the pad of an odd data size.
    if (file.Size() + sample->GetActualDataLength() + 1 > kLargestRiff + 8)
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    return AppendSampleData(file, sample);
}

HRESULT CWaveFileLayout::Complete(CPartFile& file)
{
    // Taken before the pad is written, so the data size leaves the pad out while the RIFF size
    // counts it: 3 bytes behind a 44-byte header give a data size of 3 and a RIFF size of 40.
    const LONGLONG dataBytes = file.Size() - m_dataStart;
    HRESULT hr = S_OK;
    if (dataBytes % 2)
        hr = file.Write("", 1);
    const std::string riffSize = Le32(static_cast<DWORD>(file.Size() - 8));
    const std::string dataSize = Le32(static_cast<DWORD>(dataBytes));
    if (SUCCEEDED(hr))
        hr = file.WriteAt(4, riffSize.data(), 4);
    if (SUCCEEDED(hr))
        hr = file.WriteAt(m_dataStart - 4, dataSize.data(), 4);
    return hr;
}
