/*
 * Computes a SHA-256 digest through CryptoAPI and compares it with an expected one. CheckDigest
 * calls Sha256Hex, which feeds the bytes piece by piece to the hash object held by Sha256Hash and
 * lets pieceDone stop the work after each piece. Results are system error codes, with 0 for
 * success.
 */
#include "PackageDigest.h"

#include <wincrypt.h>

#include <algorithm>

namespace {

// A CryptoAPI provider of the SHA-2 hashes and a hash of it, released when
// they go.
class Sha256Hash
{
public:
    Sha256Hash()
    {
        // Hashing needs no stored keys, so CRYPT_VERIFYCONTEXT avoids opening a key container.
        if (!CryptAcquireContextA(&m_provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
            m_error = GetLastError();
            m_provider = 0;
        } else if (!CryptCreateHash(m_provider, CALG_SHA_256, 0, 0, &m_hash)) {
            m_error = GetLastError();
            m_hash = 0;
        }
    }
    ~Sha256Hash()
    {
        // The hash belongs to the provider and must go before it.
        if (m_hash)
            CryptDestroyHash(m_hash);
        if (m_provider)
            CryptReleaseContext(m_provider, 0);
    }
    // A copy would release the same handles twice.
    Sha256Hash(const Sha256Hash&) = delete;
    Sha256Hash& operator=(const Sha256Hash&) = delete;

    DWORD Error() const { return m_error; }
    HCRYPTHASH Handle() const { return m_hash; }

private:
    HCRYPTPROV m_provider = 0;
    HCRYPTHASH m_hash = 0;
    DWORD m_error = 0;
};

}  // namespace

DWORD Sha256Hex(const std::string& bytes, std::string& hex, const PieceDone& pieceDone)
{
    hex.clear();
    Sha256Hash hash;
    if (hash.Error())
        return hash.Error();
    // Empty input skips the loop and gives the digest of no bytes.
    for (size_t done = 0; done < bytes.size(); done += kPieceSize) {
        DWORD piece = static_cast<DWORD>(std::min(kPieceSize, bytes.size() - done));
        if (!CryptHashData(hash.Handle(), reinterpret_cast<const BYTE*>(bytes.data() + done), piece, 0))
            return GetLastError();
        if (pieceDone && !pieceDone())
            return ERROR_INSTALL_USEREXIT;
    }
    BYTE digest[32];
    DWORD size = sizeof digest;
    if (!CryptGetHashParam(hash.Handle(), HP_HASHVAL, digest, &size, 0))
        return GetLastError();
    if (size != sizeof digest)
        return ERROR_INVALID_DATA;
    static const char kDigits[] = "0123456789abcdef";
    // The high half comes first: 0x3A becomes "3a".
    for (BYTE b : digest) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return 0;
}

DWORD CheckDigest(const std::string& bytes, const std::string& digest, const PieceDone& pieceDone)
{
    std::string actual;
    if (DWORD error = Sha256Hex(bytes, actual, pieceDone))
        return error;
    // The comparison is exact, so upper-case digits or a trailing line break count as a mismatch.
    return actual == digest ? 0 : ERROR_INSTALL_PACKAGE_INVALID;
}
