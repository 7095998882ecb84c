/*
 * Turns hex text into bytes and back, and runs a caller's step on an archive over a memory file.
 * Storing returns the bytes produced; loading runs on a private copy of the input and either
 * checks that it was used up or reports the archive exception's cause.
 */
#include "ArchiveBytes.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <vector>

namespace archivetest {

std::string Hex(const char* text)
{
    std::string bytes;
    for (const char* p = text; *p != '\0';) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        char pair[3] = {p[0], p[1], '\0'};
        bytes += static_cast<char>(strtoul(pair, nullptr, 16));
        p += 2;
    }
    return bytes;
}

std::string ToHex(const std::string& bytes)
{
    std::string text;
    char pair[4];
    for (unsigned char c : bytes) {
        snprintf(pair, sizeof(pair), text.empty() ? "%02X" : " %02X", c);
        text += pair;
    }
    return text;
}

std::string Store(const ArchiveStep& write, int nBufSize)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, nBufSize);
    write(ar);
    // The archive buffers what it is given, so it must be closed before the file's length and
    // contents are complete.
    ar.Close();
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

void Load(const std::string& bytes, const ArchiveStep& read, int nBufSize)
{
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load, nBufSize);
    read(ar);
    ar.Close();
    // Close moves the file back over bytes read ahead, so the position counts what the step
    // consumed.
    EXPECT_EQ(copy.size(), file.GetPosition()) << "bytes left unread";
}

int LoadFailure(const std::string& bytes, const ArchiveStep& read)
{
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    try {
        read(ar);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace archivetest
