/*
 * Unpacks a gzip file, or copies any other file, block by block into a destination of limited
 * size. The first block read decides between the two paths and is then handed to the chosen one as
 * its first input, so neither has to rewind the source. Both write through the same limit check,
 * and file exceptions from either end in the one handler of the entry function.
 */
#include "KorGzip.h"

#include <zlib.h>

namespace {

const UINT kBlockSize = 16384;

// zlib's inflater for gzip data, ended when the object goes.
class GzipInflater
{
public:
    // 15 selects the largest window and the added 16 makes zlib accept the gzip wrapper only.
    // m_stream is already zeroed here, which zlib needs to choose its default allocator.
    GzipInflater() { m_ready = inflateInit2(&m_stream, 15 + 16) == Z_OK; }
    ~GzipInflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    bool IsReady() const { return m_ready; }
    z_stream& Stream() { return m_stream; }

private:
    z_stream m_stream = {};
    bool m_ready = false;
};

// Writes a block unless the output would pass the limit.
bool WriteLimited(CFile& destination, const BYTE* data, UINT size, ULONGLONG& written)
{
    // Tested before writing, so the file never exceeds the limit: 256 full blocks make exactly
    // 4194304 bytes and pass, one more byte is refused.
    if (written + size > KOR_GZIP_MAX_OUTPUT)
        return false;
    destination.Write(data, size);
    written += size;
    return true;
}

int CopyPlain(CFile& source, BYTE* block, UINT size, CFile& destination)
{
    ULONGLONG written = 0;
    // The block arrives filled with the first read. An empty source skips the loop and counts as
    // success.
    for (; size > 0; size = source.Read(block, kBlockSize)) {
        if (!WriteLimited(destination, block, size, written))
            return KOR_GZIP_READ_FAILED;
    }
    return KOR_GZIP_OK;
}

// Inflates gzip members one after another until the source ends; anything
// else after a member is damage.
int Inflate(CFile& source, BYTE* input, UINT size, CFile& destination)
{
    GzipInflater inflater;
    if (!inflater.IsReady())
        return KOR_GZIP_READ_FAILED;
    z_stream& stream = inflater.Stream();
    stream.next_in = input;
    stream.avail_in = size;
    BYTE output[kBlockSize];
    ULONGLONG written = 0;
    bool memberEnded = false;
    bool outputPending = false;
    for (;;) {
        if (stream.avail_in == 0 && !outputPending) {
            stream.avail_in = source.Read(input, kBlockSize);
            stream.next_in = input;
            // The end of the source is good only between members; inside one the data was cut off.
            if (stream.avail_in == 0)
                return memberEnded ? KOR_GZIP_OK : KOR_GZIP_READ_FAILED;
        }
        if (memberEnded) {
            // The reset leaves next_in and avail_in alone, so the bytes left in the block start
            // the next member.
            if (inflateReset(&stream) != Z_OK)
                return KOR_GZIP_READ_FAILED;
            memberEnded = false;
        }
        stream.next_out = output;
        stream.avail_out = kBlockSize;
        const int result = inflate(&stream, Z_NO_FLUSH);
        // A full output buffer may have held all there was: then more input is needed.
        if (result == Z_BUF_ERROR && stream.avail_in == 0) {
            // No progress was made, so there is no output to write, and the next round reads more
            // input.
            outputPending = false;
            continue;
        }
        if (result != Z_OK && result != Z_STREAM_END)
            return KOR_GZIP_READ_FAILED;
        if (!WriteLimited(destination, output, kBlockSize - stream.avail_out, written))
            return KOR_GZIP_READ_FAILED;
        memberEnded = result == Z_STREAM_END;
        // A full output buffer can mean that zlib still holds data although the input is used up,
        // so inflate is called again before the next read.
        outputPending = !memberEnded && stream.avail_out == 0;
    }
}

}  // namespace

int KorDecompressGzipFile(LPCSTR lpszSource, LPCSTR lpszDestination)
{
    CFile source;
    if (!source.Open(lpszSource, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return KOR_GZIP_CANNOT_OPEN;
    CFile destination;
    if (!destination.Open(lpszDestination, CFile::modeCreate | CFile::modeWrite))
        return KOR_GZIP_CANNOT_OPEN;

    BYTE block[kBlockSize];
    try {
        const UINT size = source.Read(block, kBlockSize);
        // The two bytes that open every gzip member; a shorter source is copied as it is.
        if (size >= 2 && block[0] == 0x1F && block[1] == 0x8B)
            return Inflate(source, block, size, destination);
        return CopyPlain(source, block, size, destination);
    } catch (CException* e) {
        // A failed read or write ends the transfer.
        e->Delete();
        return KOR_GZIP_READ_FAILED;
    }
}
