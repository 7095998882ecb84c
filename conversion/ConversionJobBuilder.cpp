/*
 * Walks the page's list and hands the encoder a job for each piece to convert. A DVD entry is
 * split into titles and chapters, a file entry makes one job, and both paths end in AddJob, which
 * settles the output name, completes the job and passes it on. A JobRun carries what these steps
 * share: settings, choices, output folder and the two stream descriptions. A job that fails does
 * not stop the walk; its name goes into the caller's list if there is one.
 */
#include "ConversionJobBuilder.h"

#include "ConversionJobResource.h"
#include "ConversionOutputNames.h"

#include <KORFileTool.h>
#include <KorAppHelpers.h>
#include <KorPath.h>

namespace {

// What every job of one build shares.
struct JobRun
{
    // The references point at objects of BuildEncoderJobs' caller, so a JobRun must not be kept
    // beyond that call.
    CDSLibBECmFileFormatSettings& format;
    const ConversionChoices& choices;
    CDSLibBatchEncoder& encoder;
    std::vector<CString>* notAdded;
    CString folder;
    CDSLibBEDestStream video;
    // Reused from job to job: lStreamID is set anew before each AddAudioStream, so no id of an
    // earlier title carries over.
    CDSLibBEDestStream audio;
};

// One entry's part of the jobs: its output extension and whether its jobs
// run in one pass.
struct EntryOutput
{
    CString extension;
    bool onePass = false;
};

// The pointer belongs to the text and is good only while that string lives unchanged.
LPCSTR TextOrNone(const CString& text)
{
    return text.IsEmpty() ? nullptr : static_cast<LPCSTR>(text);
}

void ReportNotAdded(JobRun& run, const CString& name)
{
    if (run.notAdded)
        run.notAdded->push_back(name);
}

// The destination folder; a portable player's videos go into its own folder.
CString OutputFolder(CDSLibBECmFileFormatSettings& format, const CString& destination)
{
    CString folder = destination;
    BOOL usedDefault = FALSE;
    if (format.eContainerFormat.GetSelectedValue(&usedDefault) != eCONTAINERFORMAT_PSP)
        return folder;
    // An element already in the path is not added again: a destination of E:\MP_ROOT becomes
    // E:\MP_ROOT\100MNV01, and one that holds both stays as it is.
    for (LPCSTR element : {"MP_ROOT", "100MNV01"})
        if (folder.Find(element) < 0)
            KorPathAppend(folder, element);
    CKORFileTool::CreateFolderPath(folder);
    return folder;
}

// The entry's source with one span of it.
void SetSource(CDSLibBEOneFileSource& source, const CConvertInfo& entry, long title, long chapter,
               CDSLibBESourceSegment* segment)
{
    // A chapter of -1 stands for the title as a whole. Without a segment the source gets no start
    // and end.
    source.sFileName = static_cast<LPCSTR>(entry.path);
    source.SetFileType(entry.sourceKind);
    source.lTitle = title;
    source.lChapter = chapter;
    if (segment)
        source.AddSegment(*segment);
}

CDSLibBESourceSegment Segment(LONGLONG start, LONGLONG end, const CString& artist, const CString& title,
                              const CString& comment)
{
    CDSLibBESourceSegment segment;
    segment.rtStart = start;
    segment.rtStop = end;
    segment.SetMetaInfo(TextOrNone(artist), TextOrNone(title), TextOrNone(comment));
    return segment;
}

// Gives the job its destination and its own copy of the run's settings,
// hands it to the encoder and puts the thumbnail beside its output.
void AddJob(JobRun& run, CDSLibBEJobEntry& job, CDSLibBEOneFileSource& source, const CString& fileName,
            const CString& thumbnail, const EntryOutput& output)
{
    CString name;
    // The name is filled in even on failure, so there is a path to report.
    if (!JoinOutputName(run.folder, fileName, run.choices.uniqueNames, name)) {
        ReportNotAdded(run, name);
        return;
    }
    job.SetFileName(name);
    job.AddSource(source);
    job.AddVideoStream(run.video);
    job.SetFormatSettings(&run.format);
    // The changes go into the job's own copy, which exists only after SetFormatSettings. Written
    // to run.format, they would reach every later job as well.
    if (auto* own = dynamic_cast<CDSLibBECmFileFormatSettings*>(job.GetFormatSettings())) {
        own->sFileExt.SetValue(static_cast<LPCSTR>(output.extension));
        if (output.onePass)
            own->bTwoPassEncoding.SetValue(false);
    }
    // The thumbnail is copied only for an accepted job, so a refused one leaves no stray picture
    // behind.
    if (FAILED(run.encoder.AddJob(job)))
        ReportNotAdded(run, name);
    else
        CopyThumbnailBeside(thumbnail, name);
}

// The file name of a DVD job: the disc's name, the suffix and the
// extension, with a doubled dot made one.
CString DvdJobName(const CString& discName, const CString& suffix, const EntryOutput& output)
{
    CString element = discName + suffix + output.extension;
    // One pass is not enough for longer runs of dots: a disc named "A..." gives "A....mp4", then
    // "A..mp4", then "A.mp4".
    while (element.Replace("..", ".") > 0) {
    }
    return element;
}

void AddDvdJobs(JobRun& run, const CConvertInfo& entry, const EntryOutput& output)
{
    // The cleaning works on a copy, so a refusal can be reported under the entry's own name.
    CString discName = entry.name;
    if (!CleanNameElement(discName)) {
        ReportNotAdded(run, entry.name);
        return;
    }
    const CString titleText = LoadModuleString(IDS_JOB_NAME_TITLE);
    const CString chapterText = LoadModuleString(IDS_JOB_NAME_CHAPTER);
    const bool chapterMarks = run.format.bMP4UseChapterSupport.GetValue();
    for (size_t i = 0; i < entry.titles.size(); ++i) {
        const ConvertTitle& title = entry.titles[i];
        CDSLibBEJobEntry job;
        // An index outside the list, such as -1, is no error: the title's jobs then get no audio
        // stream. Subtitles follow the same rule.
        if (title.audioIndex >= 0 && title.audioIndex < static_cast<long>(title.audioIds.size())) {
            run.audio.lStreamID = title.audioIds[title.audioIndex];
            job.AddAudioStream(run.audio);
        }
        if (title.subtitleIndex >= 0 && title.subtitleIndex < static_cast<long>(title.subtitleIds.size())) {
            CDSLibBEDestStream subpicture;
            subpicture.bMixIntoVideoStream = true;
            subpicture.lStreamID = title.subtitleIds[title.subtitleIndex];
            job.AddSubpictureStream(subpicture);
        }
        CString titleSuffix;
        // Names count titles and chapters from 1, while the source below is given the index from
        // 0.
        titleSuffix.Format("-%s%d", static_cast<LPCSTR>(titleText), static_cast<int>(i + 1));

        if (title.checked) {
            CDSLibBESourceSegment segment = Segment(title.start, title.end, title.artist, title.title, title.comment);
            if (chapterMarks) {
                // Marks are offsets from the start of the title: one at 0, then one at the end of
                // each chapter but the last. Chapters of length 10, 20 and 30 give 0, 10 and 30.
                // Writing c + 1 < size() keeps an empty list from wrapping around.
                LONGLONG mark = 0;
                segment.AddBookmark(mark);
                for (size_t c = 0; c + 1 < title.chapters.size(); ++c) {
                    mark += title.chapters[c].end - title.chapters[c].start;
                    segment.AddBookmark(mark);
                }
            }
            CDSLibBEOneFileSource source;
            SetSource(source, entry, static_cast<long>(i), -1, &segment);
            // The first job in the encoder gets the plain disc name. The count includes jobs of
            // earlier entries, so a later disc has the suffix even on its first title.
            const CString suffix = run.encoder.GetJobCount() > 0 ? titleSuffix : CString();
            AddJob(run, job, source, DvdJobName(discName, suffix, output), title.thumbnail, output);
            // A checked title is converted whole, so the enabled flags of its chapters play no
            // part.
            continue;
        }
        for (size_t j = 0; j < title.chapters.size(); ++j) {
            const ConvertChapter& chapter = title.chapters[j];
            if (!chapter.enabled)
                continue;
            CDSLibBESourceSegment segment = Segment(chapter.start, chapter.end, chapter.artist, chapter.title,
                                                    chapter.comment);
            CDSLibBEOneFileSource source;
            SetSource(source, entry, static_cast<long>(i), static_cast<long>(j), &segment);
            CString suffix;
            // Chapter 5 of title 2 ends in "-", the title word and 2, then "-", the chapter word
            // and 5.
            suffix.Format("%s-%s%d", static_cast<LPCSTR>(titleSuffix), static_cast<LPCSTR>(chapterText),
                          static_cast<int>(j + 1));
            // The copy takes over the title's audio and subtitle streams, and each chapter starts
            // without the source of the one before.
            CDSLibBEJobEntry chapterJob(job);
            AddJob(run, chapterJob, source, DvdJobName(discName, suffix, output), chapter.thumbnail, output);
        }
    }
}

void AddFileJob(JobRun& run, const CConvertInfo& entry, const EntryOutput& output)
{
    CString name = CKORFileTool::GetFileNamePart(entry.path, CKORFileTool::partName);
    if (!CleanNameElement(name)) {
        ReportNotAdded(run, entry.path);
        return;
    }
    CDSLibBEJobEntry job;
    CDSLibBEOneFileSource source;
    // An entry read back from an archive has no title: the encoder measures the file.
    const ConvertTitle* title = entry.titles.empty() ? nullptr : &entry.titles[0];
    if (title) {
        CDSLibBESourceSegment segment = Segment(title->start, title->end, title->artist, title->title, title->comment);
        SetSource(source, entry, 0, -1, &segment);
    } else {
        SetSource(source, entry, 0, -1, nullptr);
    }
    // A file has its sound either taken along or left out: any audioIndex but 0 leaves it out.
    if (!title || title->audioIndex == 0) {
        run.audio.lStreamID = -1;
        job.AddAudioStream(run.audio);
    }
    AddJob(run, job, source, name + output.extension, entry.thumbnail, output);
}

}  // namespace

HRESULT BuildEncoderJobs(CDSLibBEProfile* settings, const CConvertInfoList& entries, const ConversionChoices& choices,
                         CDSLibBatchEncoder& encoder, std::vector<CString>* notAdded)
{
    if (!settings)
        return E_FAIL;
    CDSLibBECmFileFormatSettings& format = settings->m_CmFile;
    // The output folder is worked out once, before the first job, and for a portable player it is
    // also created here.
    JobRun run{format, choices, encoder, notAdded, OutputFolder(format, choices.destinationFolder), {}, {}};
    run.video.SetStreamSettings(&format.m_CmVideo);
    run.audio.SetStreamSettings(&format.m_CmAudio);

    for (POSITION position = entries.entries.GetHeadPosition(); position;) {
        const CConvertInfo* entry = entries.entries.GetNext(position);
        if (!entry || !entry->enabled)
            continue;
        EntryOutput output;
        output.onePass = IsAudioFilePath(entry->path);
        output.extension = output.onePass ? ".m4a" : ".mp4";
        if (IsEqualGUID(entry->sourceKind, BE_SOURCE_DVD_VIDEO))
            AddDvdJobs(run, *entry, output);
        else if (!IsEqualGUID(entry->sourceKind, BE_SOURCE_DVD_VR))
            AddFileJob(run, *entry, output);
    }
    // S_OK also when no job was added; the caller has to look at the job count and notAdded.
    return S_OK;
}
