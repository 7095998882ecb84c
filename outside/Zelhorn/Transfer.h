// Moving an image's bytes between files the way a drive would: in chunks,
// at the drive's speed when one is set, with the percent done and a cancel
// that may come from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace zelhorn {

struct Transfer
{
    std::atomic<bool> cancel{false};
    std::atomic<int32_t> percent{0};
    uint32_t bytesPerSecond = 0;  // 0: as fast as the files go
};

enum class CopyResult { Done, Cancelled, Failed };

// Copies the first `bytes` of `from` into a new file `to`; `to` is removed
// again unless the copy is done.
CopyResult CopyBytes(const std::string& from, const std::string& to, uint64_t bytes, Transfer& transfer);

std::optional<uint64_t> FileSize(const std::string& path);
bool FileExists(const std::string& path);
std::optional<std::string> ReadText(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);

}  // namespace zelhorn
