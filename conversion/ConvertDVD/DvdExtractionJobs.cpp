/*
 * Walks the title grid and turns its checked entries into converter jobs. AddTitles decides
 * whether a title is one output or one per chapter and builds the name; AddJob then filters, fills
 * in the item and the tags, settles the path and hands the job over. Outputs that are too short or
 * have no valid path go into two lists, which the caller reads after AddTitles.
 */
#include "DvdExtractionJobs.h"

#include "DvdGridResource.h"
#include "DvdStreamId.h"
#include "KORFileTool.h"
#include "KorAppHelpers.h"

#include <algorithm>

namespace {

void SetTag(DSLibDvdAudioJob& job, LPCSTR key, const CString& value)
{
    job.tags.SetComment(key, value);
}

}  // namespace

// Only the converter is held by reference, so it must outlive the builder; format, destination and
// source are copied.
CDvdJobBuilder::CDvdJobBuilder(CDSLibDvdAudioEncoder& converter, const DvdAudioFormat& format,
                               const CString& destination, const DvdJobSource& source)
    : m_converter(converter),
      m_format(format),
      m_destination(destination),
      m_source(source),
      m_nameRoom(OutputNameRoom(destination))
{
}

void CDvdJobBuilder::AddTitles(const std::vector<DvdGridTitle>& titles)
{
    // The Splitting value of a title extracted as one file.
    const CString byProgram = LoadModuleString(IDS_DVDGRID_BY_PROGRAM);
    for (const DvdGridTitle& title : titles) {
        if (title.splitting == byProgram) {
            const Tags tags = {title.title, title.artist, title.album, title.year, title.comment};
            const CString name = BuildOutputName(title.naming, title.title, title.artist, title.album, 1, m_nameRoom);
            if (title.checked)
                AddJob(name, tags, title, -1, title.start, title.end);
            // A whole title is named with number 1 and passes -1 as its chapter; its chapters' own
            // check marks are not looked at.
            continue;
        }
        for (size_t j = 0; j < title.chapters.size(); ++j) {
            const DvdGridChapter& chapter = title.chapters[j];
            const Tags tags = {chapter.name, title.artist, title.album, title.year, title.comment};
            // The number is the chapter's place in the title, unchecked ones included: if only the
            // third chapter is checked, its name is built with 3.
            const CString name = BuildOutputName(title.naming, chapter.name, title.artist, title.album,
                                                 static_cast<int>(j) + 1, m_nameRoom);
            if (chapter.checked)
                AddJob(name, tags, title, static_cast<LONG>(j), chapter.start, chapter.end);
        }
    }
}

void CDvdJobBuilder::AddJob(const CString& outputName, const Tags& tags, const DvdGridTitle& title, LONG chapter,
                            LONGLONG start, LONGLONG end)
{
    const CString name = m_names.MakeUniqueOutputName(outputName);
    const LONG streamId = static_cast<LONG>(ParseStreamId(title.language));
    // A DVD video needs a positive stream id from the title's language. An audio CD goes on
    // without one, and its item's stream id is then left untouched.
    if (streamId <= 0 && m_source.sourceKind == DSLIB_SOURCE_DVD_VIDEO)
        return;
    // The limit is 15 seconds: a span of 149999999 units is listed as too short, one of exactly
    // 150000000 is extracted. An end before the start also lands here.
    if (end - start < kDvdMinimumSpan) {
        m_tooShort.push_back(CleanOutputName(name));
        return;
    }

    DSLibDvdAudioItem item;
    DSLibAssignString(item.sourcePath, m_source.readingPath);
    item.sourceKind = m_source.sourceKind;
    item.title = title.titleNumber;
    // Chapter indexes count from zero; for a whole title the list stays empty.
    if (chapter >= 0)
        item.indexes.push_back(chapter);
    if (streamId > 0)
        item.streamId = streamId;
    item.begin = start;
    item.end = end;

    DSLibDvdAudioJob job;
    SetTag(job, "title", tags.title);
    SetTag(job, "artist", tags.artist);
    SetTag(job, "album", tags.album);
    SetTag(job, "year", tags.year);
    SetTag(job, "comment", tags.comment);
    job.bitrate = m_format.bitrate;
    job.channels = m_format.channels;
    job.sampleRate = m_format.sampleRate;
    job.vbr = m_format.vbr ? 1 : 0;
    // With VBR on, the table rows give 400 to 1000, as level 0 has VBR off. The clamp holds other
    // values within 100 to 1000.
    if (m_format.vbr)
        job.vbrQuality = std::min<LONG>(std::max<LONG>(m_format.vbrQuality, 100), 1000);
    job.outputFormat = DSLIB_DVD_AUDIO_MP3;

    const CString cleaned = CleanOutputName(name);
    CString path;
    if (!BuildOutputPath(m_destination, cleaned, path)) {
        m_refused.push_back(cleaned);
        return;
    }
    CKORFileTool::MakeUniqueFileName(path, FALSE);
    // The folder is taken from the finished path, not from the destination.
    CString folder = GetPathFolder(path);
    CKORFileTool::CreateFolderPath(folder);
    DSLibAssignString(job.destination, path);
    job.AddItem(item);
    m_converter.AddJob(job);
}
