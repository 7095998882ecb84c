// The extraction page's title grid without its page: builds the grid from a
// title-list entry (a group per title with its naming, splitting, language,
// description and chapter rows), reads the titles back for the run, and
// answers the grid's notices and the select/unselect commands with what the
// page's preview has to do.
#pragma once

#include "ConvertInfoOld.h"
#include "DvdGridItems.h"
#include "DvdGridSelection.h"

#include <vector>

// The tags that a CDDB record gives every title.
struct DvdGridTags
{
    CString artist;
    CString album;
    CString comment;  // the genre
    int year = 0;
};

// What the page does after a notice.
struct DvdGridReaction
{
    enum Kind {
        None,
        // The player's title takes another audio stream: streamId.
        SwitchStream,
        // A title or chapter is chosen for the delayed preview.
        Preview,
    };
    Kind kind = None;
    LONG title = -1;
    LONG chapter = -1;  // -1: the whole title
    DWORD streamId = 0;
};

class ConvertDvdTitleGrid
{
public:
    // The page receives the grid's notices and the context menu's commands.
    explicit ConvertDvdTitleGrid(CWnd* pPage);
    ConvertDvdTitleGrid(const ConvertDvdTitleGrid&) = delete;
    ConvertDvdTitleGrid& operator=(const ConvertDvdTitleGrid&) = delete;

    CBCGPropListCustom& List() { return m_list; }

    // Fills the grid anew with the entry's titles; the longest is expanded
    // and chosen with all its chapters. Returns its index, -1 without titles.
    // The disc name (else "DVDAudio") fills the "Title" tags and unnamed
    // chapters; namingIndex picks the "File Name" pattern; tagsMaxLength
    // limits the Artist, Album and Comment edits (0: no limit).
    LONG Build(const CConvertInfoOld& entry, const CString& discName, int namingIndex, int tagsMaxLength);
    // The same from the titles, with the CDDB tags when there are any.
    LONG Build(const std::vector<ConvertTitleInfo>& titles, const DvdGridTags* pCddb, const CString& discName,
               int namingIndex, int tagsMaxLength);
    void Clear() { m_list.RemoveAll(); }

    // Every title group as it stands, in grid order.
    std::vector<DvdGridTitle> Read() const;

    // A WM_DVDGRID_NOTIFY (code and property), or a select/unselect command
    // forwarded with the command as the code. playerTitle is the title the
    // player has open (-1 none).
    DvdGridReaction OnNotify(WPARAM code, LPARAM lParam, LONG playerTitle);

    // The grid takes input only while no run is active.
    void EnableInput(BOOL bEnable);

private:
    // A title group's rows; the language row is missing for a title without audio stream names.
    struct TitleRows
    {
        CBCGProp* naming = nullptr;
        CBCGProp* splitting = nullptr;
        CBCGProp* language = nullptr;
        CBCGProp* description = nullptr;
        CBCGProp* chapters = nullptr;
    };
    static TitleRows RowsOf(const CCheckBoxGroupCustom& group);
    CCheckBoxGroupCustom* AddTitle(const ConvertTitleInfo& title, LONG index, const DvdGridTags* pCddb,
                                   const CString& baseName, int namingIndex, int tagsMaxLength);
    CCheckBoxGroupCustom* FindTitle(LONG index) const;
    std::vector<CCheckBoxGroupCustom*> Titles() const;
    // The stream id of the group's "Language" value; 0 without the row.
    static DWORD StreamOf(const CCheckBoxGroupCustom& group);
    bool IsByProgram(const CCheckBoxGroupCustom& group) const;
    // Every chapter of the group takes the state.
    static void CheckChapters(const CCheckBoxGroupCustom& group, BOOL bChecked);
    // The "Title" row is live when the title is one file; the chapters when it is split.
    void SetSplitting(CCheckBoxGroupCustom& group, BOOL bByChapter);

    DvdGridReaction OnValueChanged(CBCGProp* pProp, LONG playerTitle);
    DvdGridReaction OnChapterClicked(CCheckBoxPropCustom* pChapter);
    DvdGridReaction OnTitleClicked(CCheckBoxGroupCustom* pGroup);
    void CheckAll(BOOL bChecked);

    CWnd* m_pPage;
    CBCGPropListCustom m_list;
    CString m_strByProgram;
    CString m_strByChapter;
};
