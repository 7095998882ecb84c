// Times the station list at a given size, for bench/station-list/run:
//
//   StationListBench.exe <folder> <stations>
//
// In the folder it writes "Station.pls" with that many stations (every field
// set) through the station list, then prints one line per figure, "<name>
// <milliseconds>": save, read (the file alone), load, the same file read and written by a plain
// loop, the radio page's list made as the page makes it (load, one fill,
// first paint), sorts by name and address,
// a Find Next over every row without a match, a "list all" search and the
// close (the list's window destroyed, the station file saved, the list freed).
#include "StationListCtrl.h"
#include "StationSearch.h"

#include <PlsFile.h>
#include <StationList.h>

#include "BenchClock.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

double Milliseconds(const std::function<void()>& work)
{
    const double start = bench::NowMs();
    work();
    return bench::NowMs() - start;
}

void Print(const char* name, double ms)
{
    printf("%s %.1f\n", name, ms);
    fflush(stdout);
}

StationFields Station(int i)
{
    static const char* const kGenres[] = {"Jazz", "Rock", "Pop", "Classical", "News", "Talk", "Electronic"};
    static const char* const kTypes[] = {"mp3", "aac", "ogg"};
    CString text;
    text.Format("http://10.%d.%d.%d:%d/stream/%d", i / 65536 % 256, i / 256 % 256, i % 256, 8000 + i % 100, i);
    StationFields fields = StationFields::ForAddress(text);
    text.Format("Radio Station Number %d - the best of everything", (i * 7919) % 100003);
    fields.m_strTitle = text;
    fields.m_strType = kTypes[i % 3];
    fields.m_strGenre = kGenres[i % 7];
    text.Format("%d", 32 * (1 + i % 10));
    fields.m_strBitrate = text;
    fields.m_strBlackList = "Advert|Jingle";
    fields.m_nOffset = i % 5;
    fields.m_nRating = i % 6;
    fields.m_nSplitSize = i % 3 == 0 ? 600 : 0;
    fields.m_dwFavorites = static_cast<DWORD>(i % 4);
    return fields;
}

std::string ReadWhole(LPCSTR path)
{
    std::string text;
    CFile file(path, CFile::modeRead | CFile::typeBinary);
    char block[65536];
    for (UINT n; (n = file.Read(block, sizeof(block))) > 0;)
        text.append(block, n);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const CString path = CString(argv[1]) + "\\Station.pls";
    const int count = atoi(argv[2]);
    DeleteFileA(path);
    {
        CStationList list(path);
        for (int i = 0; i < count; ++i)
            list.AddStation(Station(i), FALSE, FALSE);
        Print("save", Milliseconds([&] { list.Save(); }));
    }
    Print("read", Milliseconds([&] { CPlsFile file(path); }));
    std::unique_ptr<CStationList> loaded;
    Print("load", Milliseconds([&] { loaded = std::make_unique<CStationList>(path); }));
    loaded.reset();

    // The anchor: the same bytes read and written by a plain loop.
    std::string text;
    Print("plain-read", Milliseconds([&] { text = ReadWhole(path); }));
    const CString copy = CString(argv[1]) + "\\copy.pls";
    Print("plain-write", Milliseconds([&] {
              CFile file(copy, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
              file.Write(text.data(), static_cast<UINT>(text.size()));
          }));
    DeleteFileA(copy);

    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
    auto owned = std::make_unique<CStationListCtrl>();
    CStationListCtrl& list = *owned;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, CRect(0, 0, 900, 700), &frame,
                100);
    list.Init("", 0);
    // As the page: the station file loaded and shown once (the favourites
    // view's choice fills it), then painted.
    Print("page", Milliseconds([&] {
              list.Load(path, 0);
              list.UpdateWindow();
          }));
    if (list.GetItemCount() != count)
        fprintf(stderr, "rows %d, stations %d\n", list.GetItemCount(), count);
    Print("sort-name", Milliseconds([&] { list.Sort(1, TRUE); }));
    Print("sort-url", Milliseconds([&] { list.Sort(2, FALSE); }));

    const StationSearchOptions options;
    Print("find-next", Milliseconds([&] {
              const CString prepared = PrepareSearchText("no such station", options);
              FindNextMatchingRow(list.GetItemCount(), -1, [&](int row) {
                  const StationSearchFields fields = {list.GetItemText(row, 1), list.GetItemText(row, 3),
                                                      list.GetItemText(row, 4), list.GetItemText(row, 5)};
                  return StationMatches(fields, prepared, options);
              });
          }));
    Print("list-all", Milliseconds([&] {
              MarkSearchResults(*list.GetStationList(), "jazz", options);
              list.Fill(kSearchResultsBit);
              list.UpdateWindow();
          }));
    Print("close", Milliseconds([&] {
              list.DestroyWindow();
              owned.reset();
          }));
    frame.DestroyWindow();
    return 0;
}
