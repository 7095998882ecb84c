/*
 * Exercises a text log: lines added explicitly are kept and read back by index, while formatting
 * calls and the dumps of media types and pins return a status and leave the line count alone. The
 * dump tests hand over format blocks of chosen sizes in guarded memory, so a read beyond cbFormat
 * is caught.
 */
#include "support/DShowTestGraph.h"

#include "DSLibLog.h"
#include "GuardedBlock.h"
#include "ScriptedFilter.h"

#include <dvdmedia.h>

#include <string>

TEST(DSLibLog, KeepsOnlyTheLinesAddedAsText)
{
    DSLibLog log;
    log.AddLine(L"Graph built");
    log.AddLine(L"caf\u00e9");
    ASSERT_EQ(2u, log.GetLineCount());
    std::string line;
    ASSERT_TRUE(log.GetLine(0, line));
    EXPECT_EQ("Graph built", line);
    ASSERT_TRUE(log.GetLine(1, line));
    // U+00E9 comes back as the single byte E9, which needs a Western ANSI code page such as 1252.
    EXPECT_EQ("caf\xe9", line) << "the ANSI form";
    EXPECT_FALSE(log.GetLine(2, line));

    log.AddLine(std::wstring(300, L'x').c_str());
    ASSERT_TRUE(log.GetLine(2, line));
    // 300 characters go in and 259 come out, which with the terminator makes 260.
    EXPECT_EQ(259u, line.size());

    EXPECT_EQ(5, log.FormatMessage("%d-%s", 12, "ab"));
    log.AddLineText("kept nowhere");
    log.AddHResult(VFW_E_NOT_CONNECTED);
    WAVEFORMATEX wave = {};
    EXPECT_EQ(S_OK, log.DumpWaveFormat(&wave));
    EXPECT_EQ(E_POINTER, log.DumpWaveFormat(nullptr));
    EXPECT_EQ(3u, log.GetLineCount()) << "formatting keeps nothing";

    log.Clear();
    EXPECT_EQ(0u, log.GetLineCount());
    const std::string time = DSLibLog::GetTimeText();
    ASSERT_EQ(8u, time.size());
    EXPECT_EQ(':', time[2]);
    EXPECT_EQ(':', time[5]);
}

TEST(DSLibLog, DumpsFormatBlocksOnlyWithinTheirSize)
{
    // Each block ends where reading is no longer allowed.
    struct Case
    {
        GUID formatType;
        ULONG size;
    } cases[] = {
        {FORMAT_WaveFormatEx, 14}, {FORMAT_WaveFormatEx, 16}, {FORMAT_VideoInfo, 20},
        {FORMAT_VideoInfo, 88},    {FORMAT_VideoInfo2, 40},   {FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER2)},
        {FORMAT_MPEGVideo, 3},
    };
    DSLibLog log;
    for (const Case& c : cases) {
        BYTE bytes[sizeof(VIDEOINFOHEADER2)] = {};
        // 14 bytes end four short of a WAVEFORMATEX and 20 end inside a VIDEOINFOHEADER, while 88
        // is a whole one, so cbFormat has to be checked before a field is read.
        GuardedBlock block(bytes, c.size);
        AM_MEDIA_TYPE type = {};
        type.majortype = MEDIATYPE_Video;
        type.formattype = c.formatType;
        type.cbFormat = c.size;
        type.pbFormat = block.Data();
        EXPECT_EQ(S_OK, log.DumpMediaType(&type)) << &c - cases;
    }
    EXPECT_EQ(E_POINTER, log.DumpMediaType(nullptr));
    EXPECT_EQ(0u, log.GetLineCount());
}

TEST(DSLibLog, DumpsAPinConnection)
{
    DSLibLog log;
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(nullptr);
    EXPECT_EQ(E_POINTER, log.DumpPinConnection(nullptr));
    ComPtr<IPin> unconnected;
    CScriptedFilter* scripted = nullptr;
    ComPtr<IBaseFilter> withPin = MakeScriptedFilter(&scripted);
    scripted->AddInputPin();
    // The pin exists but has no peer, which is reported differently from a null pin.
    EXPECT_EQ(VFW_E_NOT_CONNECTED, log.DumpPinConnection(testsupport::PinOf(withPin.Get(), PINDIR_INPUT).Get()));
}
