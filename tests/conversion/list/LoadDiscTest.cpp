/*
 * Loads DVD folders from the test media through CConvertInfoList::LoadDisc and checks the entry,
 * titles, chapters and stream choices that come out. Most tests go through the fixture's Load,
 * which also requires success, no message box and exactly one entry. The list belongs to the
 * fixture, so repeated loads within a test act on the same one, and each load is expected to
 * replace what it held. Failures are judged by the messages that the test application records.
 */
#include "ConvertListTestApp.h"

#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include <ConvertInfo.h>
#include <DSLibSourceKind.h>
#include <KORLocaleTool.h>

#include <string>
#include <vector>

using testsupport::BuildMediaPath;

namespace {

std::vector<std::string> Texts(const CStringArray& array)
{
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        texts.emplace_back(array[i]);
    return texts;
}

double Seconds(LONGLONG time)
{
    // Times are counted in units of 100 ns, ten million to the second.
    return static_cast<double>(time) / 1e7;
}

class LoadDisc : public ConvertListTest
{
protected:
    // The only entry after loading the container media's folder.
    const CConvertInfo& Load(LPCSTR folder)
    {
        // The checks here are EXPECT because gtest's ASSERT macros can't be used in a function
        // that returns a value. The returned reference points into the list, so it must not be
        // used after the next load.
        EXPECT_EQ(S_OK, list.LoadDisc(BuildMediaPath(CString("containers\\") + folder)));
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(m_app.m_messages.empty()) << m_app.m_messages.front().text;
        EXPECT_EQ(1, list.entries.GetCount());
        return *list.entries.GetHead();
    }
    // The index of the subtitle that a disc's English stream gets for the user running the tests.
    static long EnglishSubtitleChoice()
    {
        // Only the primary language is compared, so any regional form of English counts. Row 0 is
        // "no subtitle", which puts the English stream in row 1.
        return PRIMARYLANGID(CKORLocaleTool::GetUserUILanguage()) == LANG_ENGLISH ? 1 : 0;
    }

    CConvertInfoList list;
};

}  // namespace

TEST_F(LoadDisc, ADvdFolderBecomesOneEntryWithItsTitlesAndChapters)
{
    // This entry must be gone afterwards, since Load expects a single one.
    list.entries.AddTail(new CConvertInfo("C:\\replaced.avi"));
    const CConvertInfo& disc = Load("DVD");
    EXPECT_EQ(ConvertKindDvd, disc.kind);
    EXPECT_EQ(CString("DVD"), disc.name);
    EXPECT_EQ(BuildMediaPath("containers\\DVD"), disc.path);
    EXPECT_EQ(DSLibSourceKindDvdVideo, disc.sourceKind);
    ASSERT_EQ(2u, disc.titles.size());
    EXPECT_EQ(0, disc.longestTitle);

    // Each chapter lasts about one second, so the title with two chapters lasts two seconds and is
    // the longest.
    const double seconds[] = {2.0, 1.0};
    const size_t chapters[] = {2, 1};
    for (size_t i = 0; i < disc.titles.size(); ++i) {
        SCOPED_TRACE(i);
        const ConvertTitle& title = disc.titles[i];
        EXPECT_NEAR(seconds[i], Seconds(title.duration), 0.1);
        // A new title is selected from its beginning to its end.
        EXPECT_EQ(0, title.start);
        EXPECT_EQ(title.duration, title.end);
        EXPECT_EQ(i == 0, title.expanded) << "the longest title is expanded";
        EXPECT_EQ(352, title.video.width);
        EXPECT_EQ(288, title.video.height);
        EXPECT_EQ(4u, title.video.aspectX);
        EXPECT_EQ(3u, title.video.aspectY);
        EXPECT_DOUBLE_EQ(25.0, title.video.frameRate);

        EXPECT_EQ((std::vector<long>{0x80, 0x81}), title.audioIds);
        EXPECT_EQ(0, title.audioIndex);
        EXPECT_EQ(2u, title.audioDescriptions.size());
        // The fixture's sound is mono.
        EXPECT_EQ((std::vector<std::string>{"English (AC3 1 Channel)", "German (AC3 1 Channel)"}),
                  Texts(title.audioNames));
        EXPECT_EQ((std::vector<std::string>{"no subtitle", "English"}), Texts(title.subtitleNames));
        EXPECT_EQ((std::vector<long>{-1, 0x20}), title.subtitleIds);
        EXPECT_EQ(EnglishSubtitleChoice(), title.subtitleIndex);

        ASSERT_EQ(chapters[i], title.chapters.size());
        LONGLONG total = 0;
        for (size_t j = 0; j < title.chapters.size(); ++j) {
            const ConvertChapter& chapter = title.chapters[j];
            EXPECT_EQ(static_cast<long>(j), chapter.index);
            // Start and end count from the chapter's own beginning and not from the title's, so
            // the second chapter starts at 0 as well.
            EXPECT_EQ(0, chapter.start);
            EXPECT_EQ(chapter.duration, chapter.end);
            EXPECT_NEAR(1.0, Seconds(chapter.duration), 0.1);
            EXPECT_TRUE(chapter.name.IsEmpty()) << "DVDs carry no chapter names";
            total += chapter.duration;
        }
        // The sum must match exactly, although each single duration above has a tolerance of 0.1
        // seconds.
        EXPECT_EQ(title.duration, total);
    }
}

TEST_F(LoadDisc, TitlesUnderThreeSecondsAreShortUnlessTheSettingSaysOtherwise)
{
    // The unwritten case has to come first, because a value written to the profile stays there for
    // the later passes. Both titles, of about two and one seconds, are short by default and when
    // the setting is 1, but not when it is 0.
    const struct
    {
        int setting;  // -1: not written
        bool isShort;
    } cases[] = {{-1, true}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        if (c.setting >= 0)
            m_app.WriteProfileInt("Settings", "DisableShortTitles", c.setting);
        const CConvertInfo& disc = Load("DVD");
        ASSERT_EQ(2u, disc.titles.size());
        EXPECT_EQ(c.isShort, disc.titles[0].isShort) << c.setting;
        EXPECT_EQ(c.isShort, disc.titles[1].isShort) << c.setting;
    }
}

// The two titles differ in audio, and only the first has a subtitle, so streams carried over from
// one title to the other would show up here.
TEST_F(LoadDisc, EachTitleSetHasItsOwnStreams)
{
    const CConvertInfo& disc = Load("MixedDVD");
    ASSERT_EQ(2u, disc.titles.size());
    EXPECT_EQ(0, disc.longestTitle);
    const ConvertTitle& first = disc.titles[0];
    const ConvertTitle& second = disc.titles[1];
    EXPECT_NEAR(2.0, Seconds(first.duration), 0.1);
    EXPECT_NEAR(1.6, Seconds(second.duration), 0.1);
    EXPECT_EQ((std::vector<std::string>{"English (AC3 1 Channel)", "French (MPEG1 2 Channels)"}),
              Texts(first.audioNames));
    EXPECT_EQ((std::vector<std::string>{"no subtitle", "English"}), Texts(first.subtitleNames));
    EXPECT_EQ(EnglishSubtitleChoice(), first.subtitleIndex);
    EXPECT_EQ(std::vector<std::string>{"German (MPEG1 2 Channels)"}, Texts(second.audioNames));
    EXPECT_EQ(std::vector<std::string>{"No subtitles detected"}, Texts(second.subtitleNames));
    // The id -1 stays even without subtitles, unlike the audio ids, which are empty when there is
    // no stream.
    EXPECT_EQ(std::vector<long>{-1}, second.subtitleIds);
    EXPECT_EQ(0, second.subtitleIndex);
    EXPECT_EQ(2u, second.chapters.size());
}

TEST_F(LoadDisc, WhatIsNoDvdIsReportedAndLeavesTheListEmpty)
{
    testsupport::TempFolder empty;
    const CString file = BuildMediaPath("containers\\clip.mp4");
    const CString emptyFolder = empty.Path();
    const struct
    {
        const char* what;
        CString path;
        CString message;
        UINT icon;
    } cases[] = {
        {"a media file", file, "Unsupported stream format.", MB_ICONERROR},
        {"an empty folder", emptyFolder, "The DVD at " + emptyFolder + " cannot be read.", MB_ICONWARNING},
    };
    for (const auto& c : cases) {
        // A new entry goes in on each pass, so the empty list afterwards shows that a failed load
        // also drops what was there.
        list.entries.AddTail(new CConvertInfo("C:\\replaced.avi"));
        m_app.m_messages.clear();
        EXPECT_TRUE(FAILED(list.LoadDisc(c.path))) << c.what;
        EXPECT_TRUE(list.entries.IsEmpty()) << c.what;
        ASSERT_EQ(1u, m_app.m_messages.size()) << c.what;
        EXPECT_EQ(c.message, m_app.m_messages[0].text) << c.what;
        // The type holds the buttons as well as the icon; the mask leaves the icon.
        EXPECT_EQ(c.icon, m_app.m_messages[0].type & MB_ICONMASK) << c.what;
    }
}
