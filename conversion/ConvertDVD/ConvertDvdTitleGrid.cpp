/*
 * Fills a property grid with one checkable group per title, keeps the rows of a group consistent
 * while the user edits, and turns the grid back into plain data. Build creates the groups through
 * AddTitle, and RowsOf later finds a group's rows by their position, so the two must agree on the
 * order. OnNotify routes a notice to its handler, which may adjust check boxes or enabled rows and
 * returns what the page has to do with its player. No model is kept beside the grid: Read and the
 * handlers take the current state from the rows themselves.
 */
#include "ConvertDvdTitleGrid.h"

#include "ConversionResource.h"
#include "DvdGridResource.h"
#include "DvdStreamId.h"

#include <KorAppHelpers.h>
#include <KorTimeText.h>

#include <iterator>

namespace {

// The data of the "Splitting" and "Language" rows: the title's index in the
// low word, the row in the high word.
const DWORD_PTR kSplittingRow = 1;
// The row is packed above the title index, so title 3's language row carries 0x20003, which
// OnValueChanged splits into 3 and 2. The index has to fit into 16 bits, or it would spill into
// the row number.
const DWORD_PTR kLanguageRow = 2;

// The order is the meaning of namingIndex, so moving an entry changes which pattern a given index
// selects.
const UINT kNamingPatterns[] = {IDS_DVDGRID_NAMING_ARTIST_ALBUM, IDS_DVDGRID_NAMING_ARTIST_ALBUM_DASHES,
                                IDS_DVDGRID_NAMING_ARTIST_DASH_ALBUM, IDS_DVDGRID_NAMING_ALBUM_ARTIST};

// Positions of the description group's rows.
enum DescriptionRow {
    // The order has to match the AddSubItem calls of the description group in AddTitle, because
    // Read and SetSplitting fetch the tags by these positions.
    kTitleTag,
    kArtistTag,
    kAlbumTag,
    kYearTag,
    kCommentTag,
};

// hh:mm:ss with the user's time separator.
CString DurationText(LONGLONG duration)
{
    char buffer[KOR_DURATION_TEXT_SIZE] = {};
    return KorFormatDuration(buffer, duration, KOR_TIMETEXT_TIME | KOR_TIMETEXT_SECONDS);
}

// The id is kept nowhere else in the row: StreamOf and OnValueChanged get it back by giving this
// text to ParseStreamId, so the resource's format has to stay one which that function can parse.
CString StreamText(const CString& name, DWORD id)
{
    CString text;
    text.Format(LoadModuleString(IDS_DVDGRID_STREAM), static_cast<LPCSTR>(name), static_cast<unsigned>(id));
    return text;
}

// A null property, such as the language row of a title without stream names, gives empty text, so
// callers need no check of their own.
CString ValueText(CBCGProp* pProp)
{
    return pProp != nullptr ? pProp->FormatProperty() : CString();
}

int CurrentYear()
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    return now.wYear;
}

CString YearText(int year)
{
    CString text;
    text.Format("%d", year);
    return text;
}

// A choice among options that cannot be typed.
CBCGProp* NewChoice(UINT nName, const CString& value, DWORD_PTR dwData)
{
    auto* pProp = new CBCGProp(LoadModuleString(nName), COleVariant(value), nullptr, dwData);
    // Without typing, the value stays one of the loaded strings, which the comparisons with
    // m_strByProgram and m_strByChapter depend on.
    pProp->AllowEdit(FALSE);
    return pProp;
}

void SetLive(CBCGProp* pProp, BOOL bLive)
{
    pProp->Enable(bLive);
    pProp->AllowEdit(bLive);
}

}  // namespace

ConvertDvdTitleGrid::ConvertDvdTitleGrid(CWnd* pPage)
    : m_pPage(pPage),
      m_list(pPage),
      m_strByProgram(LoadModuleString(IDS_DVDGRID_BY_PROGRAM)),
      m_strByChapter(LoadModuleString(IDS_DVDGRID_BY_CHAPTER))
{
}

LONG ConvertDvdTitleGrid::Build(const CConvertInfoOld& entry, const CString& discName, int namingIndex,
                                int tagsMaxLength)
{
    DvdGridTags cddb;
    cddb.artist = entry.m_strArtist;
    cddb.album = entry.m_strAlbum;
    cddb.comment = entry.m_strGenre;
    cddb.year = entry.m_nYear;
    // Without a CDDB record null goes on, so AddTitle uses empty tags and the current year instead
    // of the entry's own fields. The pointer to the local is only needed during this call.
    return Build(entry.m_titles, entry.m_bHasCddb ? &cddb : nullptr, discName, namingIndex, tagsMaxLength);
}

LONG ConvertDvdTitleGrid::Build(const std::vector<ConvertTitleInfo>& titles, const DvdGridTags* pCddb,
                                const CString& discName, int namingIndex, int tagsMaxLength)
{
    m_list.RemoveAll();
    const CString baseName = discName.IsEmpty() ? LoadModuleString(IDS_DVDGRID_DEFAULT_NAME) : discName;
    CCheckBoxGroupCustom* pLongest = nullptr;
    for (size_t i = 0; i < titles.size(); ++i) {
        const ConvertTitleInfo& title = titles[i];
        CCheckBoxGroupCustom* pGroup = AddTitle(title, static_cast<LONG>(i), pCddb, baseName, namingIndex,
                                                tagsMaxLength);
        // Length is measured by the span, not by the duration field. Only a longer span replaces
        // the choice, so the first of equals wins: spans of 10, 40 and 40 choose index 1.
        if (pLongest == nullptr || title.end - title.start > pLongest->GetEnd() - pLongest->GetStart())
            pLongest = pGroup;
    }
    if (pLongest == nullptr) {
        m_list.AdjustLayout();
        return -1;
    }
    pLongest->Expand(TRUE);
    CheckChapters(*pLongest, TRUE);
    pLongest->SetChecked(TRUE);
    m_list.AdjustLayout();
    return static_cast<LONG>(pLongest->GetData());
}

// Builds the rows in the order naming, splitting, optional language, description, chapters, which
// RowsOf relies on. A new group starts split by chapter, so its Title tag starts disabled, as
// SetSplitting would leave it.
CCheckBoxGroupCustom* ConvertDvdTitleGrid::AddTitle(const ConvertTitleInfo& title, LONG index, const DvdGridTags* pCddb,
                                                    const CString& baseName, int namingIndex, int tagsMaxLength)
{
    CString name;
    name.Format(LoadModuleString(IDS_DVDGRID_TITLE_GROUP), static_cast<int>(index + 1),
                static_cast<LPCSTR>(DurationText(title.duration)));
    auto* pGroup = new CCheckBoxGroupCustom(name, m_pPage);
    pGroup->SetData(static_cast<DWORD_PTR>(index));
    pGroup->SetSpan(title.start, title.end);
    pGroup->SetByChapter(TRUE);

    // A pattern index beyond the four (a hand-edited setting) takes the first.
    if (namingIndex < 0 || namingIndex >= static_cast<int>(std::size(kNamingPatterns)))
        namingIndex = 0;
    CBCGProp* pNaming = NewChoice(IDS_DVDGRID_FILE_NAME, LoadModuleString(kNamingPatterns[namingIndex]), 0);
    for (UINT pattern : kNamingPatterns)
        pNaming->AddOption(LoadModuleString(pattern));
    pGroup->AddSubItem(pNaming);

    CBCGProp* pSplitting = NewChoice(IDS_DVDGRID_SPLITTING, m_strByChapter, index + (kSplittingRow << 16));
    pSplitting->AddOption(m_strByProgram);
    pSplitting->AddOption(m_strByChapter);
    pGroup->AddSubItem(pSplitting);

    if (!title.audioNames.empty()) {
        // There may be fewer ids than names, as with the placeholder "---"; a name without an id
        // gets 0.
        auto idAt = [&](size_t i) { return i < title.audioIds.size() ? title.audioIds[i] : 0; };
        CBCGProp* pLanguage = NewChoice(IDS_CONVERT_LANGUAGE, StreamText(title.audioNames[0], idAt(0)),
                                        index | (kLanguageRow << 16));
        for (size_t i = 0; i < title.audioNames.size(); ++i)
            pLanguage->AddOption(StreamText(title.audioNames[i], idAt(i)));
        pGroup->AddSubItem(pLanguage);
    }

    auto* pDescription = new CBCGProp(LoadModuleString(IDS_DVDGRID_DESCRIPTION));
    pDescription->Expand(FALSE);
    auto* pTitleTag = new CBCGProp(LoadModuleString(IDS_DVDGRID_TAG_TITLE), COleVariant(baseName));
    SetLive(pTitleTag, FALSE);
    pDescription->AddSubItem(pTitleTag);
    const DvdGridTags tags = pCddb != nullptr ? *pCddb : DvdGridTags{CString(), CString(), CString(), CurrentYear()};
    pDescription->AddSubItem(
        new CEditPropCustom(LoadModuleString(IDS_DVDGRID_TAG_ARTIST), COleVariant(tags.artist), tagsMaxLength));
    pDescription->AddSubItem(
        new CEditPropCustom(LoadModuleString(IDS_DVDGRID_TAG_ALBUM), COleVariant(tags.album), tagsMaxLength));
    pDescription->AddSubItem(new CBCGProp(LoadModuleString(IDS_DVDGRID_TAG_YEAR), COleVariant(YearText(tags.year)),
                                          nullptr, 0, "DDDD", "____"));
    pDescription->AddSubItem(
        new CEditPropCustom(LoadModuleString(IDS_DVDGRID_TAG_COMMENT), COleVariant(tags.comment), tagsMaxLength));
    pGroup->AddSubItem(pDescription);

    auto* pChapters = new CBCGProp(LoadModuleString(IDS_DVDGRID_CHAPTERS));
    for (size_t k = 0; k < title.chapters.size(); ++k) {
        const ConvertChapterInfo& chapter = title.chapters[k];
        CString chapterName;
        chapterName.Format(" %02d.  (%s)", static_cast<int>(k + 1),
                           static_cast<LPCSTR>(DurationText(chapter.end - chapter.start)));
        auto* pChapter = new CCheckBoxPropCustom(chapterName, chapter.name.IsEmpty() ? baseName : chapter.name, FALSE,
                                                 m_pPage);
        // The zero-based index goes back to the page in the Preview reaction, while the label
        // counts from 1. Its high word is 0 for an index below 65536, so OnValueChanged does not
        // take a renamed chapter for a splitting or language row.
        pChapter->SetData(k);
        pChapter->SetSpan(chapter.start, chapter.end);
        pChapters->AddSubItem(pChapter);
    }
    pGroup->AddSubItem(pChapters);

    pGroup->Expand(FALSE);
    // Both flags hold back redraw and layout, so that Build lays the grid out once after the last
    // title.
    m_list.AddProperty(pGroup, FALSE, FALSE);
    return pGroup;
}

// The third row decides: a plain value is the language row and puts description and chapters at 3
// and 4, whereas a group is already the description, with the chapters at 3.
ConvertDvdTitleGrid::TitleRows ConvertDvdTitleGrid::RowsOf(const CCheckBoxGroupCustom& group)
{
    TitleRows rows;
    rows.naming = group.GetSubItem(0);
    rows.splitting = group.GetSubItem(1);
    int next = 2;
    if (CBCGProp* pRow = group.GetSubItem(next); pRow != nullptr && !pRow->IsGroup()) {
        rows.language = pRow;
        ++next;
    }
    rows.description = group.GetSubItem(next);
    rows.chapters = group.GetSubItem(next + 1);
    return rows;
}

// The pointers are borrowed from the grid and must not be kept across Build or Clear, which remove
// the groups.
std::vector<CCheckBoxGroupCustom*> ConvertDvdTitleGrid::Titles() const
{
    std::vector<CCheckBoxGroupCustom*> titles;
    for (int i = 0; i < m_list.GetPropertyCount(); ++i) {
        if (auto* pGroup = dynamic_cast<CCheckBoxGroupCustom*>(m_list.GetProperty(i)))
            titles.push_back(pGroup);
    }
    return titles;
}

CCheckBoxGroupCustom* ConvertDvdTitleGrid::FindTitle(LONG index) const
{
    for (CCheckBoxGroupCustom* pGroup : Titles()) {
        if (static_cast<LONG>(pGroup->GetData()) == index)
            return pGroup;
    }
    return nullptr;
}

DWORD ConvertDvdTitleGrid::StreamOf(const CCheckBoxGroupCustom& group)
{
    return ParseStreamId(ValueText(RowsOf(group).language));
}

bool ConvertDvdTitleGrid::IsByProgram(const CCheckBoxGroupCustom& group) const
{
    return ValueText(RowsOf(group).splitting) == m_strByProgram;
}

void ConvertDvdTitleGrid::CheckChapters(const CCheckBoxGroupCustom& group, BOOL bChecked)
{
    const CBCGProp* pChapters = RowsOf(group).chapters;
    if (pChapters == nullptr)
        return;
    for (int i = 0; i < pChapters->GetSubItemsCount(); ++i) {
        if (auto* pChapter = dynamic_cast<CCheckBoxPropCustom*>(pChapters->GetSubItem(i)))
            pChapter->SetChecked(bChecked);
    }
}

// Copies everything out as values, so the result stays valid when the grid is refilled. Chapters
// are read whatever the splitting is, and titleNumber is the zero-based index given by Build.
std::vector<DvdGridTitle> ConvertDvdTitleGrid::Read() const
{
    std::vector<DvdGridTitle> titles;
    for (const CCheckBoxGroupCustom* pGroup : Titles()) {
        const TitleRows rows = RowsOf(*pGroup);
        DvdGridTitle title;
        title.titleNumber = static_cast<LONG>(pGroup->GetData());
        title.checked = pGroup->IsChecked() != FALSE;
        title.start = pGroup->GetStart();
        title.end = pGroup->GetEnd();
        title.naming = ValueText(rows.naming);
        title.splitting = ValueText(rows.splitting);
        title.language = ValueText(rows.language);
        if (const CBCGProp* pDescription = rows.description) {
            title.title = ValueText(pDescription->GetSubItem(kTitleTag));
            title.artist = ValueText(pDescription->GetSubItem(kArtistTag));
            title.album = ValueText(pDescription->GetSubItem(kAlbumTag));
            title.year = ValueText(pDescription->GetSubItem(kYearTag));
            title.comment = ValueText(pDescription->GetSubItem(kCommentTag));
        }
        for (int i = 0; rows.chapters != nullptr && i < rows.chapters->GetSubItemsCount(); ++i) {
            auto* pChapter = dynamic_cast<CCheckBoxPropCustom*>(rows.chapters->GetSubItem(i));
            if (pChapter == nullptr)
                continue;
            DvdGridChapter chapter;
            chapter.name = pChapter->FormatProperty();
            chapter.checked = pChapter->IsChecked() != FALSE;
            chapter.start = pChapter->GetStart();
            chapter.end = pChapter->GetEnd();
            title.chapters.push_back(chapter);
        }
        titles.push_back(title);
    }
    return titles;
}

DvdGridReaction ConvertDvdTitleGrid::OnNotify(WPARAM code, LPARAM lParam, LONG playerTitle)
{
    auto* pProp = reinterpret_cast<CBCGProp*>(lParam);
    switch (code) {
    case DVDGRID_VALUE_CHANGED:
        // OnValueChanged dereferences the property at once, so null is stopped here; the click
        // handlers accept null, which is also what a failed dynamic_cast gives them.
        return pProp != nullptr ? OnValueChanged(pProp, playerTitle) : DvdGridReaction();
    case DVDGRID_CHAPTER_CLICKED:
        return OnChapterClicked(dynamic_cast<CCheckBoxPropCustom*>(pProp));
    case DVDGRID_TITLE_CLICKED:
        return OnTitleClicked(dynamic_cast<CCheckBoxGroupCustom*>(pProp));
    case ID_DVDGRID_SELECT_ALL:
    case ID_DVDGRID_UNSELECT_ALL:
        CheckAll(code == ID_DVDGRID_SELECT_ALL);
        return DvdGridReaction();
    default:
        return DvdGridReaction();
    }
}

DvdGridReaction ConvertDvdTitleGrid::OnValueChanged(CBCGProp* pProp, LONG playerTitle)
{
    const LONG index = static_cast<LONG>(pProp->GetData() & 0xFFFF);
    const DWORD_PTR row = pProp->GetData() >> 16;
    DvdGridReaction reaction;
    if (row == kLanguageRow) {
        // Only the title open in the player switches at once. For another title the choice just
        // stays in its row, where StreamOf finds it at the next preview.
        if (index == playerTitle) {
            reaction.kind = DvdGridReaction::SwitchStream;
            reaction.title = index;
            reaction.streamId = ParseStreamId(pProp->FormatProperty());
        }
        return reaction;
    }
    // Only the "Splitting" row switches: a chapter or tag that the user names
    // "By Program" is a name.
    const CString value = pProp->FormatProperty();
    if (row != kSplittingRow || (value != m_strByProgram && value != m_strByChapter))
        return reaction;
    if (CCheckBoxGroupCustom* pGroup = FindTitle(index))
        SetSplitting(*pGroup, value != m_strByProgram);
    return reaction;
}

// Keeps the Title tag and the chapter rows opposite: by chapter the tag is disabled and the
// chapters are enabled, by program the reverse. The check marks of the chapters are not touched
// here, so switching back and forth does not lose them.
void ConvertDvdTitleGrid::SetSplitting(CCheckBoxGroupCustom& group, BOOL bByChapter)
{
    const TitleRows rows = RowsOf(group);
    if (rows.description != nullptr && rows.description->GetSubItem(kTitleTag) != nullptr)
        SetLive(rows.description->GetSubItem(kTitleTag), !bByChapter);
    group.SetByChapter(bByChapter);
    if (rows.chapters == nullptr)
        return;
    SetLive(rows.chapters, bByChapter);
    for (int i = 0; i < rows.chapters->GetSubItemsCount(); ++i)
        SetLive(rows.chapters->GetSubItem(i), bByChapter);
}

DvdGridReaction ConvertDvdTitleGrid::OnChapterClicked(CCheckBoxPropCustom* pChapter)
{
    DvdGridReaction reaction;
    // The parent chain is chapter, chapters group, title group; a property outside such a chain
    // gives no reaction.
    const CBCGProp* pChapters = pChapter != nullptr ? pChapter->GetParent() : nullptr;
    auto* pGroup = pChapters != nullptr ? dynamic_cast<CCheckBoxGroupCustom*>(pChapters->GetParent()) : nullptr;
    if (pGroup == nullptr)
        return reaction;
    // A disabled chapter's box is dead: the title's own choice stays.
    if (pChapter->IsEnabled()) {
        // The title is checked exactly when at least one chapter is. With three chapters and only
        // the second checked it stays checked; clearing that one clears the title.
        BOOL bAny = FALSE;
        for (int i = 0; i < pChapters->GetSubItemsCount(); ++i) {
            auto* pItem = dynamic_cast<CCheckBoxPropCustom*>(pChapters->GetSubItem(i));
            bAny = bAny || (pItem != nullptr && pItem->IsChecked());
        }
        pGroup->SetChecked(bAny);
    }
    reaction.kind = DvdGridReaction::Preview;
    reaction.title = static_cast<LONG>(pGroup->GetData());
    reaction.chapter = static_cast<LONG>(pChapter->GetData());
    reaction.streamId = StreamOf(*pGroup);
    return reaction;
}

DvdGridReaction ConvertDvdTitleGrid::OnTitleClicked(CCheckBoxGroupCustom* pGroup)
{
    DvdGridReaction reaction;
    if (pGroup == nullptr)
        return reaction;
    // The chapters follow the title's box only when the title is split by chapter; otherwise their
    // marks are left for a later switch back.
    if (!IsByProgram(*pGroup))
        CheckChapters(*pGroup, pGroup->IsChecked());
    reaction.kind = DvdGridReaction::Preview;
    reaction.title = static_cast<LONG>(pGroup->GetData());
    reaction.streamId = StreamOf(*pGroup);
    return reaction;
}

void ConvertDvdTitleGrid::CheckAll(BOOL bChecked)
{
    for (CCheckBoxGroupCustom* pGroup : Titles()) {
        pGroup->SetChecked(bChecked);
        if (ValueText(RowsOf(*pGroup).splitting) == m_strByChapter)
            CheckChapters(*pGroup, bChecked);
    }
}

void ConvertDvdTitleGrid::EnableInput(BOOL bEnable)
{
    // Without a window there is nothing to enable, and EnableWindow needs a valid handle.
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.EnableWindow(bEnable);
}
