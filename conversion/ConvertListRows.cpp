/*
 * Translates the list's entries into display rows: one for a file, and for a DVD one per title
 * plus one per chapter of each expanded title. Small helpers make the cells, and a packed number
 * in each DVD row leads back to its title and chapter. Rows point at the entries, and choice cells
 * at their name arrays or at the defaults, instead of copying them. The entries, their titles and
 * the defaults must therefore outlive the rows, and rows have to be rebuilt after the list
 * changes.
 */
#include "ConvertListRows.h"

#include "ConversionListResource.h"
#include "ConversionResource.h"

#include <KorAppHelpers.h>

#include <shlwapi.h>

namespace {

const DWORD kDurationFlags = 3;  // hours, minutes and seconds

ConvertListCell CheckCell(bool checked)
{
    ConvertListCell cell;
    cell.check = checked ? 1 : 0;
    cell.toolTip = LoadModuleString(IDS_CONVERT_CHECK_TIP);
    return cell;
}

ConvertListCell DurationCell(LONGLONG duration)
{
    ConvertListCell cell;
    cell.text = FormatReferenceTime(duration, kDurationFlags);
    cell.bold = true;
    return cell;
}

ConvertListCell ChoiceCell(const CStringArray& names, long selection)
{
    ConvertListCell cell;
    // Only the address is kept, so the array must stay where it is while the cell is in use.
    cell.choices = &names;
    // A selection outside the array falls back to the first name: with three names, both -1 and 3
    // become 0. For an empty array the index is 0 too, and the next line avoids reading it.
    cell.choice = selection >= 0 && selection < names.GetSize() ? static_cast<int>(selection) : 0;
    cell.text = names.GetSize() > 0 ? names[cell.choice] : CString();
    return cell;
}

ConvertListCell TextCell(UINT textId)
{
    ConvertListCell cell;
    cell.text = LoadModuleString(textId);
    return cell;
}

ConvertListRow FileRow(CConvertInfo& entry, const ConvertDefaultChoices& defaults)
{
    ConvertListRow row;
    row.entry = &entry;
    row.cells[0] = CheckCell(entry.enabled);
    ConvertListCell& name = row.cells[1];
    name.text = PathFindFileNameA(entry.path);
    name.compactPath = true;
    name.bold = true;
    // What remains in front of the file name is the folder. For "C:\Music\a.mp3" the name has 5 of
    // 14 characters, so the first 9 are kept, and removing the final backslash leaves "C:\Music".
    name.toolTip = entry.path.Left(entry.path.GetLength() - name.text.GetLength());
    if (!name.toolTip.IsEmpty() && name.toolTip[name.toolTip.GetLength() - 1] == '\\')
        name.toolTip.Delete(name.toolTip.GetLength() - 1);
    // An entry without titles, such as one just loaded from an archive into a new object, shows
    // only its check box and name.
    if (entry.titles.empty())
        return row;
    ConvertTitle& title = entry.titles[0];
    // Building the row also changes the entry: a file's selections go back to the first choice on
    // each rebuild.
    title.audioIndex = 0;
    title.subtitleIndex = 0;
    row.cells[2] = DurationCell(title.duration);
    // AddFiles stores no names, so its entries take the defaults, where an empty audioIds means
    // that the file has no sound.
    if (title.audioNames.GetSize() > 0)
        row.cells[3] = ChoiceCell(title.audioNames, 0);
    else
        row.cells[3] = ChoiceCell(title.audioIds.empty() ? defaults.noAudioNames : defaults.audioNames, 0);
    row.cells[4] = title.subtitleNames.GetSize() > 0 ? ChoiceCell(title.subtitleNames, 0)
                                                     : TextCell(IDS_CONVERT_NO_SUBTITLE);
    return row;
}

void AddDvdRows(CConvertInfo& entry, std::vector<ConvertListRow>& rows)
{
    for (size_t i = 0; i < entry.titles.size(); ++i) {
        ConvertTitle& title = entry.titles[i];
        ConvertListRow row;
        row.entry = &entry;
        row.cells[0] = CheckCell(title.checked);
        ConvertListCell& name = row.cells[1];
        // Numbers shown start at 1, while the index packed into cellData starts at 0.
        name.text.Format("%02d. ", static_cast<int>(i + 1));
        name.text += LoadModuleString(IDS_CONVERT_TITLE);
        name.bold = true;
        name.image = title.expanded ? 1 : 0;
        row.cells[2] = DurationCell(title.duration);
        row.cells[3] = title.audioNames.GetSize() > 0 ? ChoiceCell(title.audioNames, title.audioIndex)
                                                      : TextCell(IDS_CONVERT_NO_AUDIO);
        row.cells[4] = title.subtitleNames.GetSize() > 0 ? ChoiceCell(title.subtitleNames, title.subtitleIndex)
                                                         : TextCell(IDS_CONVERT_NO_SUBTITLE);
        row.hasCellData = true;
        // The title's index fills the upper 16 bits and the mark the lower ones, where a chapter
        // row has its chapter index. The mark must therefore fit in 16 bits and differ from every
        // chapter index in use.
        row.cellData = (static_cast<DWORD>(i) << 16) | ConvertTitleRowMark;
        row.enabled = !title.isShort;
        rows.push_back(row);
        // A collapsed title adds no chapter rows, so a row's position in the list does not tell
        // its title; use cellData.
        if (!title.expanded)
            continue;
        for (size_t j = 0; j < title.chapters.size(); ++j) {
            const ConvertChapter& chapter = title.chapters[j];
            ConvertListRow chapterRow;
            chapterRow.entry = &entry;
            chapterRow.cells[0] = CheckCell(chapter.enabled);
            chapterRow.cells[1].text.Format("   %02d. ", static_cast<int>(j + 1));
            chapterRow.cells[1].text += LoadModuleString(IDS_CONVERT_CHAPTER);
            chapterRow.cells[2].text = FormatReferenceTime(chapter.duration, kDurationFlags);
            chapterRow.hasCellData = true;
            // The third title's fifth chapter has i = 2 and j = 4 and gets 0x00020004.
            chapterRow.cellData = (static_cast<DWORD>(i) << 16) | static_cast<DWORD>(j);
            rows.push_back(chapterRow);
        }
    }
}

}  // namespace

ConvertDefaultChoices::ConvertDefaultChoices()
{
    const CString noAudio = LoadModuleString(IDS_CONVERT_NO_AUDIO_STREAM);
    // The order matters, because FileRow selects index 0: a file with sound starts on its first
    // audio stream, with "no audio" as the alternative.
    audioNames.Add(LoadModuleString(IDS_CONVERT_FIRST_AUDIO));
    audioNames.Add(noAudio);
    noAudioNames.Add(noAudio);
    noSubtitleNames.Add(LoadModuleString(IDS_CONVERT_NO_SUBTITLE_CHOICE));
}

HRESULT BuildConvertListRows(CConvertInfoList& entries, const ConvertDefaultChoices& defaults,
                             ConvertListContent& content)
{
    content.rows.clear();
    for (POSITION pos = entries.entries.GetHeadPosition(); pos != nullptr;) {
        CConvertInfo* entry = entries.entries.GetNext(pos);
        switch (entry->kind) {
        case ConvertKindFile:
            // Each entry sets the flag anew, so in a mixed list the last one decides.
            content.holdsDisc = false;
            content.rows.push_back(FileRow(*entry, defaults));
            break;
        case ConvertKindDvd:
            content.holdsDisc = true;
            AddDvdRows(*entry, content.rows);
            break;
        // These entries count as a disc but add no rows.
        case ConvertKindPrograms:
            content.holdsDisc = true;
            break;
        default:
            // An unknown kind stops the build, and the rows made so far stay in content.
            return E_FAIL;
        }
    }
    return S_OK;
}

// Reverses the packing done in AddDvdRows: 0x00020004 gives title 2 and chapter 4, both counted
// from 0. A title's own row gives chapter -1. Use it only on rows whose hasCellData is set.
void SplitConvertCellData(DWORD cellData, int& title, int& chapter)
{
    title = static_cast<int>(cellData >> 16);
    const DWORD low = cellData & 0xFFFF;
    chapter = low == ConvertTitleRowMark ? -1 : static_cast<int>(low);
}
