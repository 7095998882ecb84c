// One source file of the audio conversion list: the texts of its row, a
// mark used while rows are removed, and the last 128 bytes of the file as
// read when it was added (its ID3v1 block when it has one).
#pragma once

#include <afxwin.h>

#include <array>
#include <cstring>

struct AudioConvertEntry
{
    CString path;
    CString type;
    CString author;
    CString title;
    CString length;
    CString channels;
    CString sampleRate;
    CString bitRate;
    bool marked = false;
    std::array<BYTE, 128> tail{};

    // The last 128 bytes begin with "TAG".
    bool HasId3v1() const { return std::memcmp(tail.data(), "TAG", 3) == 0; }
};
