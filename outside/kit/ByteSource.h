// Random-access bytes that the FFmpeg demultiplexer reads: the stream of a
// connected file reader, or byte ranges of files read one after another.
#pragma once

#include "DShowComPtr.h"
#include "UniqueHandle.h"

#include <dshow.h>

#include <memory>
#include <string>
#include <vector>

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual LONGLONG Size() = 0;
    // Reads up to length bytes at a position: the count read, 0 at the end,
    // -1 on a failure.
    virtual LONG Read(LONGLONG position, LONG length, BYTE* buffer) = 0;
};

// The bytes of an upstream IAsyncReader.
class ReaderByteSource : public ByteSource
{
public:
    explicit ReaderByteSource(IAsyncReader* reader);
    LONGLONG Size() override;
    LONG Read(LONGLONG position, LONG length, BYTE* buffer) override;

private:
    ComPtr<IAsyncReader> m_reader;
};

struct FileRange
{
    std::wstring path;
    LONGLONG offset = 0;
    LONGLONG length = 0;
};

// Ranges of files as one stream, the files opened while they are read.
class FileRangeSource : public ByteSource
{
public:
    explicit FileRangeSource(std::vector<FileRange> ranges);
    LONGLONG Size() override;
    LONG Read(LONGLONG position, LONG length, BYTE* buffer) override;

private:
    bool OpenFile(const std::wstring& path);

    std::vector<FileRange> m_ranges;
    UniqueKernelHandle m_file;
    std::wstring m_openPath;
};

// The whole file as a source; null when it cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const std::wstring& path);
