/*
 * Lays out a fake film disc in a temporary folder: a label file first, then a VIDEO_TS folder of
 * files that have a size but no written content.
 */
#include "MovieDisc.h"

bool MakeSparseFile(LPCSTR path, ULONGLONG size)
{
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // Moving the pointer past the end changes nothing by itself; SetEndOfFile then makes that
    // position the size.
    const bool ok = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return ok;
}

MovieDisc::MovieDisc()
{
    testsupport::WriteFileBytes(m_folder / ".windows-label", "MOVIEDISC\n");
    CreateDirectoryA(VideoTs(), nullptr);
    // Title set 2 adds up to LARGEST_TITLE_SET: 20000 + 4499980000 = 4500000000, its .BUP left
    // out.
    const struct
    {
        const char* name;
        ULONGLONG size;
    } files[] = {
        {"VIDEO_TS.IFO", 12288}, {"VIDEO_TS.BUP", 12288},         {"VTS_01_0.IFO", 10000},
        {"VTS_01_0.BUP", 10000}, {"VTS_01_0.VOB", 4000000000ULL}, {"VTS_01_1.VOB", 1000000000},
        {"VTS_02_0.IFO", 20000}, {"VTS_02_0.BUP", 20000},         {"VTS_02_1.VOB", 4499980000ULL},
        {"VTS_03_0.IFO", 5000},  {"VTS_03_1.VOB", 500000000},     {"VTS_05_1.VOB", 6000000000ULL},
    };
    for (const auto& file : files)
        MakeSparseFile(VideoTs() + "\\" + file.name, file.size);
}
