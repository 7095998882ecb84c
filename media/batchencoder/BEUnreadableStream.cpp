/*
 * Finds a stream that was left without a decoder and puts it into a sentence for the user.
 * BEReadAviStreams takes the declared streams from the header list of an AVI file, and
 * BEDescribeUnreadableStream walks the splitter's pins and falls back on that list when a pin
 * offers no media type. The two are matched by position, so the declared streams must stay in file
 * order. Both report failure through an empty result.
 */
#include "BEUnreadableStream.h"

#include "DShowComPtr.h"
#include "DShowMediaType.h"
#include "DSLibFourccCode.h"
#include "DSLibGraphHelpers.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// The largest header list read.
constexpr DWORD kMostHeaderBytes = 1 << 20;

// The formats with a name users know.
const struct
{
    // FOURCCs and wave format tags share this field, and a lookup does not ask which kind of
    // stream the code came from.
    DWORD code;
    const char* name;
} kKnownFormats[] = {
    {DSLibFourcc("MJPG"), "Motion JPEG"},
    {0x0045, "G.726 ADPCM"},
    {0xF1AC, "FLAC"},
};

// Copies the bytes because chunk data need not be aligned for a DWORD. The caller must make sure
// that four bytes are there.
DWORD Read32(const char* bytes)
{
    DWORD value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Calls visit(id, data, size) for each chunk of the list's body.
template <class Visit>
void ForEachChunk(const char* body, size_t size, Visit visit)
{
    for (size_t at = 0; at + 8 <= size;) {
        const DWORD length = Read32(body + at + 4);
        // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap, whereas
        // adding length to at could. A chunk that claims more than is left ends the walk.
        if (length > size - at - 8)
            return;
        visit(Read32(body + at), body + at + 8, length);
        // Chunks start at even offsets: a length of 5 moves on by 8 + 5 + 1 = 14 bytes, a length
        // of 6 also by 14.
        at += 8 + length + (length & 1);
    }
}

// Relies on strh coming before strf, because the format is read according to the kind found in
// strh. A stream of another kind keeps GUID_NULL and code 0.
BEDeclaredStream StreamOf(const char* list, size_t size)
{
    BEDeclaredStream stream{GUID_NULL, 0};
    ForEachChunk(list, size, [&](DWORD id, const char* data, DWORD length) {
        if (id == DSLibFourcc("strh") && length >= 4) {
            const DWORD kind = Read32(data);
            stream.majortype = kind == DSLibFourcc("vids")   ? MEDIATYPE_Video
                               : kind == DSLibFourcc("auds") ? MEDIATYPE_Audio
                                                             : GUID_NULL;
        } else if (id == DSLibFourcc("strf")) {
            // The compression sits at offset 16 and takes four bytes, hence at least 20. The wave
            // tag is built from two bytes, low byte first: 45 00 gives 0x0045. The casts to BYTE
            // keep a byte above 0x7F from being extended with its sign.
            if (stream.majortype == MEDIATYPE_Video && length >= 20)
                stream.code = Read32(data + 16);  // biCompression
            else if (stream.majortype == MEDIATYPE_Audio && length >= 2)
                stream.code = static_cast<BYTE>(data[0]) | static_cast<BYTE>(data[1]) << 8;  // wFormatTag
        }
    });
    return stream;
}

const char* KnownName(DWORD code)
{
    for (const auto& format : kKnownFormats)
        if (format.code == code)
            return format.name;
    return nullptr;
}

// A FOURCC as its four characters, a format tag as a number.
std::string CodeText(DWORD code)
{
    std::string text;
    // Starts with the low byte, so 0x47504A4D reads 'MJPG'. The tag 0x0045 gives "E" and stops at
    // the zero byte; with fewer than four characters it is printed as 0x0045.
    for (int shift = 0; shift < 32; shift += 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        if (!std::isprint(static_cast<unsigned char>(c)))
            break;
        text += c;
    }
    if (text.size() == 4)
        return "'" + text + "'";
    char number[16];
    std::snprintf(number, sizeof number, "0x%04lX", static_cast<unsigned long>(code));
    return number;
}

std::string Describe(const BEDeclaredStream& stream)
{
    const char* kind = stream.majortype == MEDIATYPE_Video   ? "video"
                       : stream.majortype == MEDIATYPE_Audio ? "audio"
                                                             : "other";
    const char* name = KnownName(stream.code);
    // A known format shows both its name and its code, as in "FLAC, 0xF1AC"; an unknown one shows
    // the code alone.
    const std::string format = name ? std::string(name) + ", " + CodeText(stream.code) : CodeText(stream.code);
    return std::string("The ") + kind + " stream (" + format +
           ") cannot be read: no decoder for its format is installed.";
}

}  // namespace

std::vector<BEDeclaredStream> BEReadAviStreams(const char* path)
{
    std::vector<BEDeclaredStream> streams;
    std::ifstream file(path, std::ios::binary);
    char head[24];
    // The 24 bytes are the RIFF header (0 to 11) followed by the header of the first list: LIST at
    // 12, its size at 16, its type at 20. A file whose first list is not hdrl yields no streams.
    if (!file.read(head, sizeof head) || Read32(head) != DSLibFourcc("RIFF") ||
        Read32(head + 8) != DSLibFourcc("AVI ") || Read32(head + 12) != DSLibFourcc("LIST") ||
        Read32(head + 20) != DSLibFourcc("hdrl"))
        return streams;
    const DWORD size = Read32(head + 16);
    // The size includes the four bytes of the list type, which are already read. A smaller value
    // would wrap in size - 4 below; the upper limit bounds the allocation.
    if (size < 4 || size > kMostHeaderBytes)
        return streams;
    std::string body(size - 4, '\0');
    if (!file.read(&body[0], static_cast<std::streamsize>(body.size())))
        return streams;
    ForEachChunk(body.data(), body.size(), [&](DWORD id, const char* data, DWORD length) {
        // Each strl adds one entry, even if its kind is not known, so that the positions in the
        // vector keep matching the streams of the file.
        if (id == DSLibFourcc("LIST") && length >= 4 && Read32(data) == DSLibFourcc("strl"))
            streams.push_back(StreamOf(data + 4, length - 4));
    });
    return streams;
}

std::string BEDescribeUnreadableStream(IBaseFilter* splitter, const std::vector<BEDeclaredStream>& declared)
{
    // A null splitter skips the loop and gives the empty text.
    for (int index = 0; splitter; ++index) {
        ComPtr<IPin> pin;
        if (FAILED(DSLibGetOutputPin(splitter, index, pin.Put())))
            break;
        ComPtr<IPin> peer;
        // ConnectedTo fails on an unconnected pin, so success means that the stream was taken.
        if (SUCCEEDED(pin->ConnectedTo(peer.Put())))
            continue;
        CMediaType first;
        if (DSLibGetFirstOutputMediaType(pin.Get(), &first) == S_OK) {
            // For subtypes made from a FOURCC or a wave format tag, Data1 holds that code, which
            // is what CodeText expects. An uncompressed pin is passed over, and the search goes
            // on.
            if (!DSLibIsUncompressedSubtype(first.subtype))
                return Describe({first.majortype, first.subtype.Data1});
        } else if (static_cast<size_t>(index) < declared.size()) {
            return Describe(declared[index]);
        }
    }
    return {};
}
