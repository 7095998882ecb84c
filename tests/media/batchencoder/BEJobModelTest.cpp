// The job model: segments, sources, destination streams and jobs.
#include "../propertysets/PSTestXml.h"
#include "BECmFormatSettings.h"
#include "BEJobEntry.h"
#include "PSPropertyImpl.h"

#include <gtest/gtest.h>

namespace {

// REFERENCE_TIME counts in units of 100 nanoseconds, so ten million of them make one second.
const REFERENCE_TIME kSecond = 10000000;

// Sets both ends without checking their order, which lets the tests build spans that are empty,
// reversed or negative.
CDSLibBESourceSegment Segment(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    CDSLibBESourceSegment segment;
    segment.rtStart = start;
    segment.rtStop = stop;
    return segment;
}

// A class that no registration knows, so it cannot be copied through XML.
class Unregistered : public CPSDOM
{
public:
    // The name is what matters here: it is not empty, but no class can be created from it, so a
    // copy gets past the name check and fails later.
    std::string GetClassName() const override { return "BEJobModelTestUnregistered"; }
    CPSPropertyMap& GetReadPropertyMap() override { return m_map; }
    CPSPropertyMap& GetWritePropertyMap() override { return m_map; }

private:
    CPSPropertyMap m_map;
};

// An empty class name is refused earlier and with another code than an unknown one: E_INVALIDARG
// instead of E_OUTOFMEMORY.
class Nameless : public Unregistered
{
public:
    std::string GetClassName() const override { return std::string(); }
};

}  // namespace

TEST(BEJobModel, SpansAndLengths)
{
    CDSLibBESourceSegment segment;
    // The value -1 stands for no usable span. It is given for a fresh segment, for equal ends, for
    // a stop before the start and for a negative start. A start of 0 is valid, as the three-second
    // segment below shows.
    EXPECT_EQ(-1, segment.GetSpan());
    EXPECT_EQ(-1, Segment(5, 5).GetSpan());
    EXPECT_EQ(-1, Segment(6, 5).GetSpan());
    EXPECT_EQ(-1, Segment(-1, 5).GetSpan());
    EXPECT_EQ(kSecond, Segment(kSecond, 2 * kSecond).GetSpan());

    CDSLibBEOneFileSource source;
    EXPECT_EQ(-1, source.GetLength());
    CDSLibBESourceSegment first = Segment(0, 3 * kSecond);
    CDSLibBESourceSegment second = Segment(10 * kSecond, 12 * kSecond);
    ASSERT_EQ(S_OK, source.AddSegment(first));
    ASSERT_EQ(S_OK, source.AddSegment(second));
    // The length is the sum of the spans, 3 + 2 = 5 seconds; the gap from 3 to 10 seconds is not
    // counted.
    EXPECT_EQ(5 * kSecond, source.GetLength());
    // One segment without a span makes the whole length unknown. The 5 seconds known so far are
    // not given as a partial result.
    CDSLibBESourceSegment unset;
    source.AddSegment(unset);
    EXPECT_EQ(-1, source.GetLength());

    CDSLibBEJobEntry job;
    EXPECT_EQ(-1, job.GetLength());
    CDSLibBEOneFileSource whole;
    whole.AddSegment(first);
    // The same source may be added twice and then counts twice, 3 + 3 = 6 seconds.
    job.AddSource(whole);
    job.AddSource(whole);
    EXPECT_EQ(6 * kSecond, job.GetLength());
    // The unknown length of one source carries up to the job in the same way, while the source
    // itself is still counted.
    job.AddSource(source);
    EXPECT_EQ(-1, job.GetLength());
    EXPECT_EQ(3, job.GetSourceCount());
}

TEST(BEJobModel, SegmentsKeepTextsAndBookmarks)
{
    CDSLibBESourceSegment segment;
    segment.SetMetaInfo("Artist", "Title", nullptr);
    // A null argument leaves its text as it was, so the artist from the first call stays while the
    // title is replaced and the comment added.
    segment.SetMetaInfo(nullptr, "Other title", "Comment");
    EXPECT_EQ("Artist", segment.cMetaArtist);
    EXPECT_EQ("Other title", segment.cMetaTitle);
    EXPECT_EQ("Comment", segment.cMetaComment);
    segment.AddBookmark(0);
    segment.AddBookmark(90 * kSecond);
    ASSERT_NE(nullptr, segment.GetBookmark(1));
    EXPECT_EQ(90 * kSecond, *segment.GetBookmark(1));
    // An index past the end or below zero gives a null pointer, so callers must check before they
    // read the time.
    EXPECT_EQ(nullptr, segment.GetBookmark(2));
    EXPECT_EQ(nullptr, segment.GetBookmark(-1));

    CDSLibBESourceSegment copy(segment);
    EXPECT_EQ(segment.vBookmark, copy.vBookmark);
    EXPECT_EQ("Comment", copy.cMetaComment);
}

TEST(BEJobModel, SourceKinds)
{
    CDSLibBEOneFileSource source;
    EXPECT_EQ(nullptr, source.GetFileName());
    // Title and chapter use -1 for unset because 0 is a value a source may hold, as the job test
    // further down does.
    EXPECT_EQ(-1, source.GetTitle());
    EXPECT_EQ(-1, source.GetChapter());
    // A source counts as a media file until another type is set, and setting a type ends the
    // earlier one.
    EXPECT_TRUE(source.IsMediaFile());
    source.SetFileType(BE_SOURCE_DVD_VR);
    EXPECT_TRUE(source.IsDvdVr());
    EXPECT_FALSE(source.IsMediaFile());
    source.SetFileType(BE_SOURCE_AUDIO_CD);
    EXPECT_TRUE(source.IsAudioCD());
    EXPECT_FALSE(source.IsDvdVideo());
    source.sFileName = "D:\\VIDEO_TS";
    EXPECT_STREQ("D:\\VIDEO_TS", source.GetFileName());
}

TEST(BEJobModel, StreamsHoldACopyOfTheirSettings)
{
    CDSLibBEDestStream stream;
    EXPECT_EQ(-1, stream.GetStreamID());
    CDSLibBECmAudioSettings audio;
    CDSLibBECmAudioSettings::AddEncoder(audio, "CDSLibBECmAudioSettingsAACEncoder", true);
    // The stream keeps a copy, so the caller's object may change or go away afterwards. The
    // pointers differ, but the one encoder is in the copy too.
    ASSERT_EQ(S_OK, stream.SetStreamSettings(&audio));
    auto* held = dynamic_cast<CDSLibBECmAudioSettings*>(stream.ocStreamSettings.GetHeldObject());
    ASSERT_NE(nullptr, held);
    EXPECT_NE(&audio, held);
    EXPECT_EQ(1, held->GetCount());

    Unregistered unregistered;
    // A failed call also drops the settings held before: the audio copy is gone and nothing takes
    // its place.
    EXPECT_EQ(E_OUTOFMEMORY, stream.SetStreamSettings(&unregistered));
    EXPECT_EQ(nullptr, stream.ocStreamSettings.GetHeldObject());
    Nameless nameless;
    EXPECT_EQ(E_INVALIDARG, stream.SetStreamSettings(&nameless));
    EXPECT_EQ(E_POINTER, stream.SetStreamSettings(nullptr));

    // The refused calls left the stream without settings, so they are set again to give the copy
    // below something to duplicate.
    stream.SetStreamSettings(&audio);
    stream.lStreamID = 2;
    stream.bMixIntoVideoStream = true;
    CDSLibBEDestStream copy(stream);
    EXPECT_EQ(2, copy.GetStreamID());
    EXPECT_TRUE(copy.bMixIntoVideoStream);
    EXPECT_NE(nullptr, copy.ocStreamSettings.GetHeldObject());
    // Copying a stream duplicates its settings instead of sharing them, so the Reset below cannot
    // touch those of the copy.
    EXPECT_NE(stream.ocStreamSettings.GetHeldObject(), copy.ocStreamSettings.GetHeldObject());
    stream.Reset();
    EXPECT_EQ(-1, stream.GetStreamID());
    EXPECT_FALSE(stream.bMixIntoVideoStream);
    EXPECT_EQ(nullptr, stream.ocStreamSettings.GetHeldObject());
}

TEST(BEJobModel, AJobNamesItsDestination)
{
    CDSLibBEJobEntry job;
    EXPECT_EQ(nullptr, job.GetFileName());
    EXPECT_EQ(S_OK, job.SetFileName("C:\\out.avi"));
    EXPECT_STREQ("C:\\out.avi", job.GetFileName());
    // A null name is reported as an error and still clears the earlier name, so the job has no
    // destination afterwards.
    EXPECT_EQ(E_POINTER, job.SetFileName(nullptr));
    EXPECT_EQ(nullptr, job.GetFileName());
    EXPECT_EQ(nullptr, job.GetFormatSettings());
    EXPECT_EQ(nullptr, job.GetSource(0));
    EXPECT_EQ(nullptr, job.GetVideoStream(0));
}

TEST(BEJobModel, AJobSurvivesCopiesAndXml)
{
    CDSLibBEJobEntry job;
    job.SetFileName("C:\\Videos\\out.mp4");
    CDSLibBECmFileFormatSettings settings;
    settings.eContainerFormat.SelectValue(4);
    ASSERT_EQ(S_OK, job.SetFormatSettings(&settings));
    CDSLibBEOneFileSource source;
    source.sFileName = "C:\\Videos\\in.avi";
    source.lTitle = 0;
    CDSLibBESourceSegment segment = Segment(0, kSecond);
    segment.SetMetaInfo("A", "T", "C");
    segment.AddBookmark(kSecond / 2);
    segment.dwType = 7;
    source.AddSegment(segment);
    job.AddSource(source);
    CDSLibBEDestStream video;
    // The stream takes only the video part of the settings, while the job holds its own copy of
    // the whole.
    video.SetStreamSettings(&settings.m_CmVideo);
    job.AddVideoStream(video);
    CDSLibBEDestStream audio;
    audio.lStreamID = 128;
    job.AddAudioStream(audio);
    CDSLibBEDestStream subpicture;
    subpicture.bMixIntoVideoStream = true;
    job.AddSubpictureStream(subpicture);

    const std::string text = PSSaveToXml(&job);
    auto read = PSLoadAs<CDSLibBEJobEntry>(text);
    ASSERT_NE(nullptr, read);
    // Writing the loaded job again must give the same text. That alone would not notice a field
    // missing from both texts, so the checks below read the values one by one.
    EXPECT_EQ(text, PSSaveToXml(read.get()));
    EXPECT_STREQ("C:\\Videos\\out.mp4", read->GetFileName());
    auto* readSettings = dynamic_cast<CDSLibBECmFileFormatSettings*>(read->GetFormatSettings());
    ASSERT_NE(nullptr, readSettings);
    EXPECT_EQ(4, readSettings->eContainerFormat.GetSelectedValue(nullptr));
    ASSERT_NE(nullptr, read->GetSource(0));
    CDSLibBESourceSegment* readSegment = read->GetSource(0)->GetSegment(0);
    ASSERT_NE(nullptr, readSegment);
    // The bookmark of half a second is 5000000 units and has to come back exactly.
    EXPECT_EQ(kSecond / 2, *readSegment->GetBookmark(0));
    EXPECT_EQ(7u, readSegment->dwType);
    EXPECT_EQ(kSecond, read->GetLength());
    EXPECT_EQ(128, read->GetAudioStream(0)->GetStreamID());
    EXPECT_TRUE(read->GetSubpictureStream(0)->bMixIntoVideoStream);
    EXPECT_NE(nullptr, read->GetVideoStream(0)->ocStreamSettings.GetHeldObject());

    CDSLibBEJobEntry copy(job);
    // The copy is compared through its XML, which covers sources, streams and format settings in
    // one step.
    EXPECT_EQ(text, PSSaveToXml(&copy));
    copy.RemoveAllSources();
    copy.RemoveAllAudioStreams();
    copy.RemoveAllSubpictureStreams();
    EXPECT_EQ(0, copy.GetSourceCount());
    EXPECT_EQ(nullptr, copy.GetAudioStream(0));
    // Emptying the copy leaves the original with its source, so the two share no lists.
    EXPECT_EQ(1, job.GetSourceCount());
}

TEST(BEJobModel, TheMediaCommentTravelsWithCopiesButNotWithXml)
{
    CDSLibBEJobEntry job;
    job.SetFileName("C:\\Music\\out.mp3");
    CDSLibMediaComment comment;
    comment.SetComment("ARTIST", "Someone");
    comment.SetComment("ALBUM", "Somewhere");
    job.SetMediaComment(comment);

    CDSLibBEJobEntry copy(job);
    CDSLibMediaComment copied = copy.GetMediaComment();
    LONG count = 0;
    copied.GetCount(&count);
    ASSERT_EQ(2, count);
    char key[CDSLibMediaComment::kKeyBufferSize];
    char value[CDSLibMediaComment::kValueBufferSize];
    // Entries keep the order in which they were set, so index 1 is the album. The buffers take
    // their sizes from the class, which GetAt relies on since it is given no lengths.
    ASSERT_EQ(S_OK, copied.GetAt(key, 1, value));
    EXPECT_STREQ("ALBUM", key);
    EXPECT_STREQ("Somewhere", value);

    const std::string text = PSSaveToXml(&job);
    // The comment is left out of the text, so a job that goes through XML loses it, and code that
    // needs it must set it again after loading.
    EXPECT_EQ(std::string::npos, text.find("Someone"));
    auto read = PSLoadAs<CDSLibBEJobEntry>(text);
    ASSERT_NE(nullptr, read);
    read->GetMediaComment().GetCount(&count);
    // The variable still holds 2 from the copy above, so 0 shows that GetCount wrote to it.
    EXPECT_EQ(0, count);
}
