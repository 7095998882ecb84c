/*
 * Runs a test's store or load function against an archive held in memory, and turns bytes into
 * readable text and back. Storing and loading are separate, so a test can cut or alter the bytes
 * in between.
 */
#include "ArchiveBytes.h"

#include <cstdio>

std::string StoreBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        // Closing flushes the archive's buffer into the file; before that the length below could
        // be too small.
        ar.Close();
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

int LoadCause(const std::string& bytes, const std::function<void(CArchive&)>& load)
{
    // The memory file wants a writable buffer and does not own it, so the copy must outlive the
    // archive.
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.empty() ? nullptr : &copy[0]), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    try {
        load(ar);
    } catch (CArchiveException* e) {
        // The cause is read before Delete frees the exception.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    char digits[4];
    // An unsigned char keeps 9F as "9F"; a negative char would be widened and print as FFFFFF9F.
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof(digits), "%02X", c);
        if (!text.empty())
            text += ' ';
        text += digits;
    }
    return text;
}

std::string Bytes(const std::string& hex)
{
    std::string bytes;
    std::string digits;
    for (char c : hex) {
        if (c == ' ')
            continue;
        digits += c;
        if (digits.size() == 2) {
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    return bytes;
}

std::string Dword(long value)
{
    const auto v = static_cast<unsigned long>(value);
    // The lowest byte goes first, so 40816 (hex 9F70) becomes 70 9F 00 00.
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24 & 0xFF)};
}
