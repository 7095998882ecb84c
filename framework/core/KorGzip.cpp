#include "KorGzip.h"

#include <memory>
#include <zlib.h>

namespace {

struct GzCloser
{
    void operator()(gzFile file) const { gzclose(file); }
};

using GzReader = std::unique_ptr<gzFile_s, GzCloser>;

// zlib's reader ends a cut-off stream like a complete one and only notes the
// unexpected end.
bool EndedEarly(gzFile file)
{
    int error = Z_OK;
    gzerror(file, &error);
    return error == Z_BUF_ERROR;
}

}  // namespace

int KorDecompressGzipFile(LPCSTR lpszSource, LPCSTR lpszDestination)
{
    GzReader source(gzopen(lpszSource, "rb"));
    if (!source)
        return KOR_GZIP_CANNOT_OPEN;
    CFile destination;
    if (!destination.Open(lpszDestination, CFile::modeCreate | CFile::modeWrite))
        return KOR_GZIP_CANNOT_OPEN;

    char block[16384];
    try {
        for (;;) {
            const int n = gzread(source.get(), block, sizeof(block));
            if (n < 0)
                return KOR_GZIP_READ_FAILED;
            if (n == 0)
                return EndedEarly(source.get()) ? KOR_GZIP_READ_FAILED : KOR_GZIP_OK;
            destination.Write(block, static_cast<UINT>(n));
        }
    } catch (CException* e) {
        // A failed write ends the transfer like a failed read.
        e->Delete();
        return KOR_GZIP_READ_FAILED;
    }
}
