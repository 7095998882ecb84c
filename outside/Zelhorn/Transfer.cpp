/*
 * Copies files in chunks with progress, cancellation and a simulated drive speed, and holds the
 * small file helpers the engine uses. CopyBytes opens both files and lets CopyOpen do the work,
 * which shares the Transfer with the threads that cancel or poll. Whatever does not end as Done
 * has its target deleted.
 */
#include "Transfer.h"

#include <RecorderFiles.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace zelhorn {

namespace {

constexpr DWORD kChunk = 64 * 1024;

using cutlane::File;
using cutlane::OpenFile;
using cutlane::WriteAll;

CopyResult CopyOpen(void* source, void* target, uint64_t bytes, Transfer& transfer)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<uint8_t> buffer(kChunk);
    for (uint64_t done = 0; done < bytes;) {
        if (transfer.cancel.load())
            return CopyResult::Cancelled;
        // The last chunk takes the rest: 150000 bytes go as 65536, 65536 and 18928, with the
        // percentage at 43, 87 and 100.
        const DWORD want = static_cast<DWORD>(std::min<uint64_t>(kChunk, bytes - done));
        DWORD read = 0;
        // A short read is a failure, so a source with fewer than the given bytes never counts as
        // copied.
        if (!ReadFile(source, buffer.data(), want, &read, nullptr) || read != want ||
            !WriteAll(target, buffer.data(), want))
            return CopyResult::Failed;
        done += want;
        transfer.percent = static_cast<int32_t>(done * 100 / bytes);
        // The wait is reckoned from the start and not from the last chunk, so time spent reading
        // and writing is not added on top. At 102400 bytes per second the first chunk is due after
        // 640 ms.
        if (transfer.bytesPerSecond > 0)
            std::this_thread::sleep_until(start + std::chrono::milliseconds(done * 1000 / transfer.bytesPerSecond));
    }
    // Catches a cancellation that came during the last chunk or its wait.
    return transfer.cancel.load() ? CopyResult::Cancelled : CopyResult::Done;
}

}  // namespace

CopyResult CopyBytes(const std::string& from, const std::string& to, uint64_t bytes, Transfer& transfer)
{
    File source = OpenFile(from, GENERIC_READ, OPEN_EXISTING);
    File target = source ? OpenFile(to, GENERIC_WRITE, CREATE_ALWAYS) : File();
    const CopyResult result = target ? CopyOpen(source.Get(), target.Get(), bytes, transfer) : CopyResult::Failed;
    // Remembered before Reset empties the handle. If the target could not be opened, a file
    // already there is left alone.
    const bool created = static_cast<bool>(target);
    // The handle is closed first, since Windows does not remove a file while it is still open
    // here.
    target.Reset();
    if (result != CopyResult::Done && created)
        DeleteFileA(to.c_str());
    return result;
}

std::optional<uint64_t> FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A directory of that name counts as no file, for FileExists as well.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FileExists(const std::string& path)
{
    return FileSize(path).has_value();
}

std::optional<std::string> ReadText(const std::string& path)
{
    File file = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
    if (!file)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
        text.append(buffer, read);
    // An empty file gives an empty string; no value means that it could not be opened.
    return text;
}

bool WriteText(const std::string& path, const std::string& text)
{
    File file = OpenFile(path, GENERIC_WRITE, CREATE_ALWAYS);
    const bool written = file && WriteAll(file.Get(), text.data(), static_cast<DWORD>(text.size()));
    // Closed before the deletion below, as in CopyBytes.
    file.Reset();
    if (!written)
        DeleteFileA(path.c_str());
    return written;
}

}  // namespace zelhorn
