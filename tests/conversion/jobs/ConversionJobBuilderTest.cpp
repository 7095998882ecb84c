// One job per file entry, checked DVD title or enabled chapter: names,
// passes, sources, segments, streams, thumbnails and the jobs not added.
#include "ConversionJobsFixture.h"

#include "BECmAudioSettings.h"
#include "BECmVideoSettings.h"

using namespace jobtest;
using NameList = std::vector<std::string>;

TEST_F(ConversionJobs, NullSettingsBuildNothing)
{
    // The entry itself is valid, so the failure and the empty encoder can come only from the null
    // settings.
    list.entries.AddTail(FileEntry("C:\\clips\\a.avi"));
    EXPECT_EQ(E_FAIL, BuildEncoderJobs(nullptr, list, choices, encoder, &notAdded));
    EXPECT_EQ(0, encoder.GetJobCount());
}

// Both paths reduce to the base name "name", and the container's extension replaces their own. The
// test puts no file in the destination, so the second name can clash only with the job already in
// the encoder; it gets "(1)" before the extension.
TEST_F(ConversionJobs, SameNamedFilesGetUniqueNames)
{
    list.entries.AddTail(FileEntry("C:\\one\\name.avi"));
    list.entries.AddTail(FileEntry("C:\\two\\name.mpg"));
    // A disabled entry is passed over without a trace. It would otherwise be a third "name", and
    // it must not turn up among the jobs not added either, because nobody asked for it.
    CConvertInfo* disabled = FileEntry("C:\\three\\name.avi");
    disabled->enabled = false;
    list.entries.AddTail(disabled);
    ASSERT_EQ(S_OK, Build());
    EXPECT_EQ((NameList{"name.mp4", "name(1).mp4"}), Names());
    EXPECT_TRUE(notAdded.empty());
}

TEST_F(ConversionJobs, AudioFileRunsInOnePassAloneAndKeepsTheProfile)
{
    // Quality 0 gives settings with two passes, which the later expectations rely on. The
    // fixture's constructor has already built the settings from the default choices, so they must
    // be built again after the change.
    choices.quality = 0;
    BuildFormatSettings(profile, choices);
    // The audio entry comes first on purpose. If its one pass and ".m4a" were written into the
    // shared settings instead of the job's own copy, the movie after it would inherit them.
    list.entries.AddTail(FileEntry("C:\\music\\song.wav"));
    list.entries.AddTail(FileEntry("C:\\clips\\movie.avi"));
    ASSERT_EQ(S_OK, Build());
    ASSERT_EQ((NameList{"song.m4a", "movie.mp4"}), Names());
    EXPECT_FALSE(JobFormat(0)->bTwoPassEncoding.GetValue());
    EXPECT_EQ(".m4a", JobFormat(0)->sFileExt.GetValue());
    EXPECT_TRUE(JobFormat(1)->bTwoPassEncoding.GetValue()) << "a later entry keeps two passes";
    EXPECT_EQ(".mp4", JobFormat(1)->sFileExt.GetValue());
    EXPECT_TRUE(profile->m_CmFile.bTwoPassEncoding.GetValue()) << "the run's settings stay as built";
}

TEST_F(ConversionJobs, OnlyWholeAudioExtensionsMakeAudioOutputs)
{
    // The extension is compared without regard to case, as a whole, and only after the last dot.
    // So "e.mp3x" and "f.mp3.avi" stay videos, and "wav" without a dot is just a name.
    const struct
    {
        LPCSTR path;
        LPCSTR name;
    } cases[] = {
        {"C:\\a\\loud.MP3", "loud.m4a"}, {"C:\\a\\b.Ogg", "b.m4a"},  {"C:\\a\\c.wma", "c.m4a"},
        {"C:\\a\\d.m4a", "d.m4a"},       {"C:\\a\\e.mp3x", "e.mp4"}, {"C:\\a\\f.mp3.avi", "f.mp3.mp4"},
        {"C:\\a\\wav", "wav.mp4"},
    };
    choices.quality = 0;
    BuildFormatSettings(profile, choices);
    for (const auto& test : cases)
        list.entries.AddTail(FileEntry(test.path));
    ASSERT_EQ(S_OK, Build());
    const NameList names = Names();
    // The counts must agree before the loop, which uses one index for the table, the names and the
    // jobs.
    ASSERT_EQ(std::size(cases), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(cases[i].name, names[i]) << cases[i].path;
        // The expected number of passes follows from the output name: an ".m4a" job runs in one
        // pass, the others in two.
        const bool audio = names[i].substr(names[i].size() - 4) == ".m4a";
        EXPECT_EQ(!audio, JobFormat(i)->bTwoPassEncoding.GetValue()) << cases[i].path;
    }
}

TEST_F(ConversionJobs, DvdTitlesAndChaptersNameTheirJobs)
{
    // With chapters of 10 s each, the three titles last 20, 30 and 20 s.
    CConvertInfo* dvd = DvdEntry("Label", {2, 3, 2});
    dvd->titles[0].checked = true;
    // Title 2 is not checked as a whole, so each of its enabled chapters becomes a job. Its third
    // chapter stays off and gives none.
    dvd->titles[1].chapters[0].enabled = true;
    dvd->titles[1].chapters[1].enabled = true;
    dvd->titles[2].checked = true;
    list.entries.AddTail(dvd);
    ASSERT_EQ(S_OK, Build());
    ASSERT_EQ((NameList{"Label.mp4", "Label-Title2-Chapter1.mp4", "Label-Title2-Chapter2.mp4", "Label-Title3.mp4"}),
              Names());

    // Indexes in the source count from 0 while names count from 1, so "Label-Title2-Chapter1" is
    // title 1, chapter 0. A chapter of -1 means the whole title.
    const struct
    {
        long title;
        long chapter;
        LONGLONG stop;
    } sources[] = {{0, -1, 20 * kSecond}, {1, 0, 10 * kSecond}, {1, 1, 10 * kSecond}, {2, -1, 20 * kSecond}};
    for (long i = 0; i < 4; ++i) {
        CDSLibBEOneFileSource* source = Job(i)->GetSource(0);
        ASSERT_NE(nullptr, source);
        EXPECT_EQ(1, Job(i)->GetSourceCount());
        EXPECT_TRUE(source->IsDvdVideo());
        EXPECT_STREQ("D:\\", source->GetFileName());
        EXPECT_EQ(sources[i].title, source->GetTitle()) << i;
        EXPECT_EQ(sources[i].chapter, source->GetChapter()) << i;
        ASSERT_EQ(1, source->GetSegmentCount());
        EXPECT_EQ(0, source->GetSegment(0)->rtStart);
        // A chapter's segment is measured within the chapter. The second chapter therefore also
        // stops at 10 s, not at 20 s.
        EXPECT_EQ(sources[i].stop, source->GetSegment(0)->rtStop);
    }
}

// A disc's first title gets the bare disc name only when it is the first job of the run, as
// "Label.mp4" is in the test above. Here a file's job comes before it, so the title number is
// added.
TEST_F(ConversionJobs, DvdAfterAnotherJobNamesItsFirstTitle)
{
    list.entries.AddTail(FileEntry("C:\\clips\\intro.avi"));
    CConvertInfo* dvd = DvdEntry("Label", {1});
    dvd->titles[0].checked = true;
    list.entries.AddTail(dvd);
    ASSERT_EQ(S_OK, Build());
    EXPECT_EQ((NameList{"intro.mp4", "Label-Title1.mp4"}), Names());
}

TEST_F(ConversionJobs, DvdVrEntriesGiveNoJob)
{
    CConvertInfo* recording = DvdEntry("Recording", {2});
    // Only the source kind differs from a disc that would give a job. Such an entry is skipped
    // silently: the build succeeds and nothing is reported as not added.
    recording->sourceKind = BE_SOURCE_DVD_VR;
    recording->titles[0].checked = true;
    list.entries.AddTail(recording);
    ASSERT_EQ(S_OK, Build());
    EXPECT_EQ(0, encoder.GetJobCount());
    EXPECT_TRUE(notAdded.empty());
}

TEST_F(ConversionJobs, ChapterMarksFollowTheChapterLengths)
{
    for (bool chapterSupport : {true, false}) {
        SCOPED_TRACE(chapterSupport);
        // Each pass needs its own encoder and list, or the second pass would find the first one's
        // job still there.
        CDSLibBatchEncoder runEncoder;
        CConvertInfoList entries;
        CConvertInfo* dvd = DvdEntry("Marks", {3});
        dvd->titles[0].checked = true;
        // The chapters now last 10, 20 and 30 s, judged by their ends, while their duration fields
        // still say 10 s. Each mark is the sum of the lengths before it: 0, 10 and 10 + 20 = 30 s.
        // Adding up the durations would put the third mark at 20 s.
        dvd->titles[0].chapters[1].end = 20 * kSecond;
        dvd->titles[0].chapters[2].end = 30 * kSecond;
        dvd->titles[0].end = 60 * kSecond;
        dvd->titles[0].artist = "Artist";
        dvd->titles[0].title = "Feature";
        entries.entries.AddTail(dvd);
        // The profile outlives the pass, so the switch is set both ways rather than left at its
        // default.
        profile->m_CmFile.bMP4UseChapterSupport.SetValue(chapterSupport);
        ASSERT_EQ(S_OK, BuildEncoderJobs(profile, entries, choices, runEncoder, &notAdded));
        ASSERT_EQ(1, runEncoder.GetJobCount());
        CDSLibBESourceSegment* segment = runEncoder.GetJob(0)->GetSource(0)->GetSegment(0);
        const std::vector<__int64> expected = chapterSupport ? std::vector<__int64>{0, 10 * kSecond, 30 * kSecond}
                                                             : std::vector<__int64>{};
        EXPECT_EQ(expected, segment->vBookmark);
        // The title's artist and name reach the segment with or without chapter support, and a
        // comment that was never set stays empty.
        EXPECT_EQ("Artist", segment->cMetaArtist);
        EXPECT_EQ("Feature", segment->cMetaTitle);
        EXPECT_EQ("", segment->cMetaComment);
    }
}

TEST_F(ConversionJobs, StreamsCarrySettingsAndChosenIds)
{
    CConvertInfo* dvd = DvdEntry("Streams", {1, 1});
    dvd->titles[0].checked = true;
    // The indexes pick from the id lists: audio index 1 of {128, 129} gives 129, and subtitle
    // index 2 of {-1, 32, 33} gives 33.
    dvd->titles[0].audioIds = {128, 129};
    dvd->titles[0].audioIndex = 1;
    dvd->titles[0].subtitleIds = {-1, 32, 33};
    dvd->titles[0].subtitleIndex = 2;
    dvd->titles[1].checked = true;
    dvd->titles[1].audioIndex = 1;  // beyond its one id
    // An index of -1 chooses nothing. Together with the audio index beyond the list, this title
    // ends up with a video stream alone.
    dvd->titles[1].subtitleIndex = -1;
    list.entries.AddTail(dvd);
    // A file's title lists audio id 0, yet its stream is expected to carry -1: the chosen id is
    // passed on for discs only.
    list.entries.AddTail(FileEntry("C:\\clips\\with sound.avi"));
    CConvertInfo* silent = FileEntry("C:\\clips\\silent.avi");
    silent->titles[0].audioIndex = -1;
    list.entries.AddTail(silent);
    ASSERT_EQ(S_OK, Build());
    ASSERT_EQ(4, encoder.GetJobCount());

    // One row per job in list order. The mark for "no stream" is -2 because -1 is itself an id
    // that an audio stream can carry.
    const struct
    {
        long audioId;       // -2: no audio stream
        long subpictureId;  // -2: no sub-picture stream
    } streams[] = {{129, 33}, {-2, -2}, {-1, -2}, {-2, -2}};
    for (long i = 0; i < 4; ++i) {
        SCOPED_TRACE(Names()[i]);
        CDSLibBEJobEntry* job = Job(i);
        CDSLibBEDestStream* video = job->GetVideoStream(0);
        ASSERT_NE(nullptr, video);
        EXPECT_EQ(nullptr, job->GetVideoStream(1));
        ASSERT_NE(nullptr, video->ocStreamSettings.GetHeldObject());
        EXPECT_EQ("CDSLibBECmVideoSettings", video->ocStreamSettings.GetHeldObject()->GetClassName());

        CDSLibBEDestStream* audio = job->GetAudioStream(0);
        // Presence is checked in both directions before the id, so an unexpected stream fails as
        // surely as a missing one.
        EXPECT_EQ(streams[i].audioId != -2, audio != nullptr);
        if (audio) {
            EXPECT_EQ(streams[i].audioId, audio->GetStreamID());
            ASSERT_NE(nullptr, audio->ocStreamSettings.GetHeldObject());
            EXPECT_EQ("CDSLibBECmAudioSettings", audio->ocStreamSettings.GetHeldObject()->GetClassName());
            EXPECT_EQ(nullptr, job->GetAudioStream(1));
        }
        CDSLibBEDestStream* subpicture = job->GetSubpictureStream(0);
        EXPECT_EQ(streams[i].subpictureId != -2, subpicture != nullptr);
        if (subpicture) {
            EXPECT_EQ(streams[i].subpictureId, subpicture->GetStreamID());
            // The sub-picture is drawn into the video instead of being encoded by itself, which is
            // why its stream holds no settings object.
            EXPECT_TRUE(subpicture->bMixIntoVideoStream);
            EXPECT_EQ(nullptr, subpicture->ocStreamSettings.GetHeldObject());
        }
    }
}

TEST_F(ConversionJobs, ThumbnailsAreCopiedBesideTheOutputs)
{
    const CString picture = destination / "preview.jpg";
    const CString titlePicture = destination / "title.jpg";
    const CString chapterPicture = destination / "chapter.jpg";
    // Each picture has its own contents, so a thumbnail copied from the wrong level (file, title
    // or chapter) shows up in the comparison.
    ASSERT_TRUE(testsupport::WriteFileBytes(picture, "file picture"));
    ASSERT_TRUE(testsupport::WriteFileBytes(titlePicture, "title picture"));
    ASSERT_TRUE(testsupport::WriteFileBytes(chapterPicture, "chapter picture"));

    CConvertInfo* file = FileEntry("C:\\clips\\clip.avi");
    file->thumbnail = picture;
    list.entries.AddTail(file);
    list.entries.AddTail(FileEntry("C:\\clips\\plain.avi"));
    CConvertInfo* dvd = DvdEntry("Disc", {1, 2});
    dvd->titles[0].checked = true;
    // A whole title takes the title's picture and a chapter job takes the chapter's. Title 2 has
    // no picture of its own here.
    dvd->titles[0].thumbnail = titlePicture;
    dvd->titles[1].chapters[1].enabled = true;
    dvd->titles[1].chapters[1].thumbnail = chapterPicture;
    list.entries.AddTail(dvd);
    ASSERT_EQ(S_OK, Build());
    ASSERT_EQ((NameList{"clip.mp4", "plain.mp4", "Disc-Title1.mp4", "Disc-Title2-Chapter2.mp4"}), Names());

    // The thumbnail bears the output's final name with ".THM" in place of the extension, so
    // "Disc-Title2-Chapter2.mp4" gets "Disc-Title2-Chapter2.THM". An entry without a picture gets
    // no such file.
    EXPECT_EQ("file picture", testsupport::ReadFileBytes(destination / "clip.THM"));
    EXPECT_FALSE(testsupport::FileExistsAt(destination / "plain.THM"));
    EXPECT_EQ("title picture", testsupport::ReadFileBytes(destination / "Disc-Title1.THM"));
    EXPECT_EQ("chapter picture", testsupport::ReadFileBytes(destination / "Disc-Title2-Chapter2.THM"));
}

TEST_F(ConversionJobs, PortablePlayerOutputsGoIntoItsFolder)
{
    ASSERT_EQ(S_OK, profile->m_CmFile.eContainerFormat.SelectValue(eCONTAINERFORMAT_PSP));
    // Only the missing part of the player's path is added. A destination that already ends in
    // "MP_ROOT" gains just "100MNV01", and one that ends in both gains nothing, so the folders are
    // never nested twice.
    const struct
    {
        LPCSTR below;
        LPCSTR expected;
    } cases[] = {
        {"", "MP_ROOT\\100MNV01\\"},
        {"MP_ROOT", "MP_ROOT\\100MNV01\\"},
        {"MP_ROOT\\100MNV01", "MP_ROOT\\100MNV01\\"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.below);
        testsupport::TempFolder folder;
        CDSLibBatchEncoder runEncoder;
        ConversionChoices run = choices;
        run.destinationFolder = folder.Path();
        if (*test.below)
            run.destinationFolder += CString("\\") + test.below;
        CConvertInfoList entries;
        entries.entries.AddTail(FileEntry("C:\\clips\\walk.avi"));
        // The list of jobs not added is optional, so null is accepted here.
        ASSERT_EQ(S_OK, BuildEncoderJobs(profile, entries, run, runEncoder, nullptr));
        const CString expected = folder / test.expected;
        // Building the jobs also creates the folder; the test itself made at most the temporary
        // one above it.
        EXPECT_TRUE(testsupport::FolderExistsAt(expected));
        ASSERT_EQ(1, runEncoder.GetJobCount());
        EXPECT_EQ(std::string(expected + "walk.mp4"), runEncoder.GetJob(0)->GetFileName());
    }
}

TEST_F(ConversionJobs, NamesStayInsideTheDestination)
{
    // Separators, colons and the other characters that Windows forbids in names turn into "_", and
    // two dots in a row come out as one. That is how "..\..\Windows\evil" becomes
    // "._._Windows_evil" and cannot climb out of the folder. Names made of dots alone leave
    // nothing usable and are refused.
    const struct
    {
        LPCSTR discName;
        LPCSTR expected;  // null: refused
    } cases[] = {
        {"Ends with a dot.", "Ends with a dot.mp4"},
        {"..\\..\\Windows\\evil", "._._Windows_evil.mp4"},
        {"C:\\Temp\\x", "C__Temp_x.mp4"},
        {"a/b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.mp4"},
        {"..", nullptr},
        {".", nullptr},
    };
    for (const auto& test : cases) {
        CConvertInfo* dvd = DvdEntry(test.discName, {1});
        dvd->titles[0].checked = true;
        list.entries.AddTail(dvd);
    }
    ASSERT_EQ(S_OK, Build());
    NameList expected;
    std::vector<CString> refused;
    for (const auto& test : cases) {
        // The first job keeps the bare disc name and the later ones get the title number before
        // the four characters of ".mp4": "C__Temp_x.mp4" becomes "C__Temp_x-Title1.mp4". The rows
        // with a null name come last, so they do not disturb this.
        if (test.expected)
            expected.push_back(expected.empty()
                                   ? test.expected
                                   : std::string(test.expected).insert(strlen(test.expected) - 4, "-Title1"));
        else
            refused.push_back(test.discName);
    }
    EXPECT_EQ(expected, Names());
    // A refused name has no output path yet, so the disc name is what gets reported.
    EXPECT_EQ(refused, notAdded);
}

TEST_F(ConversionJobs, JobsTheEncoderRefusesAreReported)
{
    // A span of zero makes the encoder measure the file, which is not there.
    CConvertInfo* missing = FileEntry("C:\\nowhere\\missing.avi", 0);
    // The picture really exists, so a missing ".THM" later can only mean that the copy waits for
    // the encoder to accept the job.
    missing->thumbnail = destination / "preview.jpg";
    ASSERT_TRUE(testsupport::WriteFileBytes(missing->thumbnail, "picture"));
    list.entries.AddTail(missing);
    // This file does not exist either, but its span of 60 s is known, so the encoder takes the job
    // without opening it.
    list.entries.AddTail(FileEntry("C:\\clips\\fine.avi"));
    ASSERT_EQ(S_OK, Build());
    EXPECT_EQ((NameList{"fine.mp4"}), Names());
    ASSERT_EQ(1u, notAdded.size());
    // A job that the encoder turns down is reported by its full output path. The build still
    // succeeds and goes on with the next entry.
    EXPECT_EQ(destination / "missing.mp4", notAdded[0]);
    EXPECT_FALSE(testsupport::FileExistsAt(destination / "missing.THM")) << "no thumbnail without its video";
}

TEST_F(ConversionJobs, AnEntryWithoutTitlesIsMeasuredByTheEncoder)
{
    // As an entry read back from a saved list: archives keep no titles.
    list.entries.AddTail(new CConvertInfo(testsupport::ProgramFolder() + "media\\sine440.wav", ConvertKindFile));
    ASSERT_EQ(S_OK, Build());
    ASSERT_EQ((NameList{"sine440.m4a"}), Names());
    CDSLibBESourceSegment* segment = Job(0)->GetSource(0)->GetSegment(0);
    ASSERT_NE(nullptr, segment);
    // The entry brought no length, so a span above zero must have come from the file itself.
    EXPECT_GT(segment->GetSpan(), 0);
    ASSERT_NE(nullptr, Job(0)->GetAudioStream(0));
    // With no titles there is no list of ids to choose from, and the audio stream is still added,
    // with the id -1.
    EXPECT_EQ(-1, Job(0)->GetAudioStream(0)->GetStreamID());
}

TEST_F(ConversionJobs, NoJobOverwritesAFileWhenNoUniqueNameIsFree)
{
    // The plain name and all numbers from 1 to 1000 are taken, which exhausts the search for a
    // unique name.
    ASSERT_TRUE(testsupport::WriteFileBytes(destination / "clip.mp4", "kept"));
    for (int n = 1; n <= 1000; ++n) {
        CString name;
        name.Format("clip(%d).mp4", n);
        ASSERT_TRUE(testsupport::WriteFileBytes(destination / name, "kept"));
    }
    list.entries.AddTail(FileEntry("C:\\clips\\clip.avi"));
    ASSERT_EQ(S_OK, Build());
    EXPECT_EQ(0, encoder.GetJobCount());
    // The report gives the name first wanted, not the last one tried.
    EXPECT_EQ(std::vector<CString>{destination / "clip.mp4"}, notAdded);
}
