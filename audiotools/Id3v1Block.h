// The 128-byte ID3v1 block at the end of an MP3 file.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

using Id3v1Block = std::array<BYTE, 128>;

// The file's last 128 bytes when they begin with "TAG", else none (also for
// a shorter file). False when the file cannot be opened or read.
bool ReadId3v1Block(LPCSTR path, std::optional<Id3v1Block>& block);
// Appends the block to the end of an existing file; false when it cannot.
bool AppendId3v1Block(LPCSTR path, const Id3v1Block& block);
