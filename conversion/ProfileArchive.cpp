/*
 * Reads the first entry of a zip archive into memory, provided it has the expected name. The zip
 * library only finds the entry and hands out its raw bytes; decrypting and inflating happen here,
 * chunk by chunk, ZipDecrypter before EntrySink. The text is sized from the entry's declared size
 * before the first chunk and counts as read only when its length and CRC both match. After a
 * failure the text is empty.
 */
#include "ProfileArchive.h"

#include <unzip.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr uLong kEncryptedFlag = 0x1;
constexpr uLong kDataDescriptorFlag = 0x8;
constexpr int kStored = 0;
constexpr unsigned kEncryptionHeaderSize = 12;

struct ArchiveCloser
{
    void operator()(void* archive) const { unzClose(archive); }
};
using ArchiveHandle = std::unique_ptr<void, ArchiveCloser>;

struct InflateEnder
{
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// Traditional zip decryption: three keys stirred by the password, then by
// each plain byte.
class ZipDecrypter
{
public:
    explicit ZipDecrypter(const std::string& password) : m_crcTable(get_crc_table())
    {
        for (char c : password)
            Stir(static_cast<unsigned char>(c));
    }

    // Works in place and in order: the keys depend on the plain bytes so far, so no byte may be
    // skipped or decrypted twice.
    void Decrypt(unsigned char* bytes, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const unsigned temp = (m_keys[2] & 0xFFFF) | 2;
            bytes[i] ^= static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
            Stir(bytes[i]);
        }
    }

private:
    uint32_t Crc(uint32_t crc, unsigned char byte) const { return m_crcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8); }
    void Stir(unsigned char byte)
    {
        m_keys[0] = Crc(m_keys[0], byte);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
        m_keys[2] = Crc(m_keys[2], static_cast<unsigned char>(m_keys[1] >> 24));
    }

    const z_crc_t* m_crcTable;
    // The starting values that the zip format prescribes; the password is stirred in from there.
    uint32_t m_keys[3] = {305419896u, 591751049u, 878082192u};
};

// Where decrypted entry bytes go: straight into the text when stored,
// through inflate when deflated; never past the declared size.
class EntrySink
{
public:
    // The stream writes straight into text, so the string must have its final size and not be
    // resized while the sink is in use.
    EntrySink(std::string& text, bool stored) : m_text(text), m_stored(stored)
    {
        m_stream.next_out = reinterpret_cast<Bytef*>(&m_text[0]);
        m_stream.avail_out = static_cast<uInt>(m_text.size());
    }

    bool Begin()
    {
        if (m_stored)
            return true;
        // A negative window size selects raw deflate data, as zip entries have no zlib header.
        if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK)
            return false;
        // Held only after inflateInit2 has succeeded, so inflateEnd never runs on a stream that
        // was not set up.
        m_inflating.reset(&m_stream);
        return true;
    }

    bool Put(unsigned char* bytes, uInt count)
    {
        if (m_stored) {
            if (count > m_text.size() - m_written)
                return false;
            std::memcpy(&m_text[m_written], bytes, count);
            m_written += count;
            return true;
        }
        m_stream.next_in = bytes;
        m_stream.avail_in = count;
        // Input left after the stream's end fails, and so does output beyond the declared size,
        // once inflate has no room to go on.
        while (m_stream.avail_in > 0) {
            if (m_ended)
                return false;
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                m_ended = true;
            else if (result != Z_OK)
                return false;
        }
        return true;
    }

    bool Complete() const
    {
        if (m_stored)
            return m_written == m_text.size();
        return m_ended && m_stream.total_out == m_text.size();
    }

private:
    std::string& m_text;
    const bool m_stored;
    size_t m_written = 0;
    z_stream m_stream = {};
    std::unique_ptr<z_stream, InflateEnder> m_inflating;
    bool m_ended = false;
};

// An entry without encryption is read as it stands, as the zip reader does.
bool ReadEntry(void* archive, const unz_file_info64& info, const std::string& password, std::string& text)
{
    const bool encrypted = (info.flag & kEncryptedFlag) != 0;
    // Checked before the text is allocated, since the size comes from the file.
    if (info.uncompressed_size > kMaxProfileEntrySize || (encrypted && info.compressed_size < kEncryptionHeaderSize))
        return false;
    int method = 0;
    int level = 0;
    // The last argument asks for raw bytes: encrypted data has to be decrypted before it can be
    // inflated.
    if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK)
        return false;
    if (method != kStored && method != Z_DEFLATED)
        return false;

    std::optional<ZipDecrypter> decrypter;
    if (encrypted) {
        decrypter.emplace(password);
        unsigned char header[kEncryptionHeaderSize];
        if (unzReadCurrentFile(archive, header, sizeof(header)) != static_cast<int>(sizeof(header)))
            return false;
        // Decrypting the header also moves the keys on to where the entry's data begins.
        decrypter->Decrypt(header, sizeof(header));
        // The header's last byte is a check of the password.
        const uLong check = (info.flag & kDataDescriptorFlag) != 0 ? info.dosDate >> 8 : info.crc >> 24;
        // A CRC of 0x12345678 gives the check byte 0x12. One byte lets about one wrong password in
        // 256 through, which is left to the CRC at the end.
        if (header[kEncryptionHeaderSize - 1] != static_cast<unsigned char>(check & 0xFF))
            return false;
    }

    text.assign(static_cast<size_t>(info.uncompressed_size), '\0');
    EntrySink sink(text, method == kStored);
    if (!sink.Begin())
        return false;
    unsigned char chunk[16384];
    for (;;) {
        const int count = unzReadCurrentFile(archive, chunk, sizeof(chunk));
        if (count < 0)
            return false;
        if (count == 0)
            break;
        if (decrypter)
            decrypter->Decrypt(chunk, static_cast<size_t>(count));
        if (!sink.Put(chunk, static_cast<uInt>(count)))
            return false;
    }
    if (!sink.Complete())
        return false;
    // Raw reading skips the library's own CRC check, so it is made here on the plain text.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    return crc == info.crc && unzCloseCurrentFile(archive) == UNZ_OK;
}

}  // namespace

HRESULT ReadProfileArchiveEntry(LPCSTR path, LPCSTR entryName, const std::string& password, std::string& text)
{
    text.clear();
    ArchiveHandle archive(unzOpen64(path));
    if (!archive || unzGoToFirstFile(archive.get()) != UNZ_OK)
        return E_FAIL;
    unz_file_info64 info = {};
    char name[MAX_PATH] = {};
    if (unzGetCurrentFileInfo64(archive.get(), &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename != std::strlen(entryName) || std::memcmp(name, entryName, info.size_filename) != 0)
        return E_FAIL;
    if (!ReadEntry(archive.get(), info, password, text)) {
        text.clear();
        return E_FAIL;
    }
    return S_OK;
}
