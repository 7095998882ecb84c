/*
 * Makes the entries and settings that the job tests share and reads the finished jobs back. The
 * constructor builds the settings before the test body runs, so a test that changes the choices
 * later must build them again where the settings depend on them. Build fills the encoder member,
 * which the reading methods then look into.
 */
#include "ConversionJobsFixture.h"

#include "BEOneFileSource.h"

namespace jobtest {

CConvertInfo* FileEntry(LPCSTR path, LONGLONG seconds)
{
    auto* entry = new CConvertInfo(path, ConvertKindFile);
    ConvertTitle title;
    title.end = seconds * kSecond;
    title.duration = title.end;
    title.checked = true;
    title.audioIds = {0};
    title.audioIndex = 0;
    // The list of subtitle ids stays empty, so index 0 selects nothing and the job gets no
    // sub-picture stream.
    title.subtitleIndex = 0;
    entry->titles.push_back(std::move(title));
    return entry;
}

CConvertInfo* DvdEntry(LPCSTR name, const std::vector<int>& chapterCounts)
{
    auto* entry = new CConvertInfo("D:\\", ConvertKindDvd);
    entry->name = name;
    entry->sourceKind = BE_SOURCE_DVD_VIDEO;
    for (int count : chapterCounts) {
        ConvertTitle title;
        for (int c = 0; c < count; ++c) {
            ConvertChapter chapter;
            chapter.index = c;
            chapter.end = 10 * kSecond;
            chapter.duration = chapter.end;
            title.chapters.push_back(chapter);
        }
        title.end = count * 10 * kSecond;
        title.duration = title.end;
        title.audioIds = {128};
        title.audioIndex = 0;
        // The single id -1 stands for "no subtitle", so selecting it by default adds no
        // sub-picture stream.
        title.subtitleIds = {-1};
        title.subtitleIndex = 0;
        entry->titles.push_back(std::move(title));
    }
    return entry;
}

// The profile manager takes the address of filled, and the profile comes out of the manager, so
// the class must declare these members in this order.
ConversionJobs::ConversionJobs() : profiles(&filled, 1, 3), profile(profiles.FindDeviceProfile(9))
{
    choices.destinationFolder = destination.Path();
    BuildFormatSettings(profile, choices);
}

HRESULT ConversionJobs::Build()
{
    return BuildEncoderJobs(profile, list, choices, encoder, &notAdded);
}

std::vector<std::string> ConversionJobs::Names()
{
    std::vector<std::string> names;
    const std::string folder = std::string(destination.Path()) + "\\";
    // The loop ends at the first index for which the encoder has no job.
    for (long i = 0; CDSLibBEJobEntry* job = encoder.GetJob(i); ++i) {
        std::string name = job->GetFileName();
        // A path outside the destination keeps its full length, so a misplaced output fails the
        // comparison of names.
        if (name.compare(0, folder.size(), folder) == 0)
            name.erase(0, folder.size());
        names.push_back(name);
    }
    return names;
}

CDSLibBECmFileFormatSettings* ConversionJobs::JobFormat(long index)
{
    CDSLibBEJobEntry* job = encoder.GetJob(index);
    return job ? dynamic_cast<CDSLibBECmFileFormatSettings*>(job->GetFormatSettings()) : nullptr;
}

}  // namespace jobtest
