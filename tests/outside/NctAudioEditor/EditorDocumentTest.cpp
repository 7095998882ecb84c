/*
 * Opens a generated one-second wave in a CEditorDocument, edits it through its session, saves it
 * under various names and types, and reads the files back to see what was written. Open and Save
 * answer with an HRESULT, and LastError then tells the kind of failure. Progress and the end of a
 * save arrive through two callbacks, which the fixture turns into a list of percents and a count.
 * A failed open or save must leave the sound, its modified state and that count as they were.
 */
#include "AudioFileChecks.h"
#include "EditorDocument.h"

#include "support/TempFolder.h"
#include "support/WaveFile.h"
#include "support/WideText.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempFolder;

using testsupport::Wide;

class EditorDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One second of 8 kHz stereo.
        ASSERT_TRUE(testsupport::WriteFileBytes(m_folder / "in.wav", testsupport::MakeWaveFile(2, 8000, 8000)));
        ASSERT_EQ(m_document.Open(Wide(m_folder / "in.wav"), CEditorDocument::Default), S_OK);
        // Drops whatever the open reported, so that a test sees the progress of its own calls.
        m_progress.clear();
    }

    // Reads the file with ReadAudioFile instead of opening it in m_document, which would replace
    // the document under test.
    size_t FramesIn(LPCSTR name)
    {
        PcmClip clip;
        EXPECT_EQ(ReadAudioFile(Wide(m_folder / name), clip, nullptr), S_OK) << name;
        return clip.Frames();
    }

    TempFolder m_folder;
    std::vector<int> m_progress;
    int m_ends = 0;
    // The callbacks write to m_progress and m_ends, so the document is declared after them: it is
    // made last and destroyed first.
    CEditorDocument m_document{{[this](int percent) { m_progress.push_back(percent); }, [this] { ++m_ends; }}};
};

TEST_F(EditorDocument, SavingTheSelectionOnlyWritesItAndKeepsTheDocumentModified)
{
    m_document.Session().Select({0, 6000});
    m_document.Session().Cut();
    // The cut leaves 2000 of the 8000 frames, and 1000 of those are selected here.
    m_document.Session().Select({500, 1500});
    ASSERT_EQ(m_document.Save(Wide(m_folder / "part.wav"), true, CEditorDocument::Wav), S_OK);
    EXPECT_EQ(FramesIn("part.wav"), 1000u);
    // The file holds just a part of the edited sound, so the document still counts as unsaved
    // until the whole is written below.
    EXPECT_TRUE(m_document.Session().Modified());

    ASSERT_EQ(m_document.Save(Wide(m_folder / "whole.wav"), false, CEditorDocument::Wav), S_OK);
    EXPECT_EQ(FramesIn("whole.wav"), 2000u);
    EXPECT_FALSE(m_document.Session().Modified());
    EXPECT_EQ(m_ends, 2);
    ASSERT_FALSE(m_progress.empty());
    EXPECT_EQ(m_progress.back(), 100);
}

TEST_F(EditorDocument, SavingTheSelectionOnlyWithoutASelectionSavesTheWholeDocument)
{
    ASSERT_EQ(m_document.Save(Wide(m_folder / "all.wav"), true, CEditorDocument::Default), S_OK);
    EXPECT_EQ(FramesIn("all.wav"), 8000u);
}

TEST_F(EditorDocument, AWaveSaveWritesTheChosenPcmFormat)
{
    ASSERT_EQ(m_document.SetPcmFormat(16000, 1, 16), S_OK);
    ASSERT_EQ(m_document.Save(Wide(m_folder / "out.wav"), false, CEditorDocument::Wav), S_OK);
    const auto probe = audiocheck::Probe(m_folder / "out.wav");
    EXPECT_EQ(probe.at("sample_rate"), "16000");
    EXPECT_EQ(probe.at("channels"), "1");
    // One second stays one second: 8000 frames at 8 kHz become about 16000 at 16 kHz.
    EXPECT_NEAR(static_cast<double>(FramesIn("out.wav")), 16000, 2);

    EXPECT_EQ(m_document.SetPcmFormat(44100, 2, 24), E_INVALIDARG);
    EXPECT_EQ(m_document.LastError(), CEditorDocument::FormatNotSupported);
}

TEST_F(EditorDocument, KindsItCannotTakeAreRefusedWithTheFormatError)
{
    // With Default the extension decides and has to be refused; in the other cases the type passed
    // is what is refused.
    const struct
    {
        const char* name;
        long type;
    } cases[] = {
        {"out.xyz", CEditorDocument::Default}, {"out.mp2", CEditorDocument::Default}, {"out.mpc", 10}, {"out.g729", 13},
        {"out.avi", CEditorDocument::Avi},     {"out.cda", CEditorDocument::Default}};
    for (const auto& test : cases) {
        EXPECT_EQ(m_document.Save(Wide(m_folder / test.name), false, test.type), E_INVALIDARG) << test.name;
        EXPECT_EQ(m_document.LastError(), CEditorDocument::FormatNotSupported) << test.name;
        EXPECT_FALSE(testsupport::FileExistsAt(m_folder / test.name)) << test.name;
    }
    EXPECT_EQ(m_ends, 0);
    // SetUp opened this same file without trouble, so it is the type asked for that fails, not the
    // content.
    EXPECT_EQ(m_document.Open(Wide(m_folder / "in.wav"), 13), E_INVALIDARG);
    EXPECT_EQ(m_document.LastError(), CEditorDocument::FormatNotSupported);
    // A name that promises a CD track, on a file that is none.
    ASSERT_TRUE(testsupport::WriteFileBytes(m_folder / "in.cda", testsupport::MakeWaveFile(2, 8000, 8000)));
    EXPECT_EQ(m_document.Open(Wide(m_folder / "in.cda"), CEditorDocument::Default), E_INVALIDARG);
    EXPECT_EQ(m_document.LastError(), CEditorDocument::FormatNotSupported);
}

TEST_F(EditorDocument, AFailedOpenKeepsTheDocumentAndAFailedSaveReportsNoEnd)
{
    m_document.Session().Select({0, 100});
    m_document.Session().Delete();
    EXPECT_TRUE(FAILED(m_document.Open(Wide(m_folder / "missing.mp3"), CEditorDocument::Default)));
    EXPECT_EQ(m_document.LastError(), CEditorDocument::FileFailed);
    // The 8000 frames less the 100 deleted: the edited sound is still there, not the file as first
    // opened.
    EXPECT_EQ(m_document.Session().Frames(), 7900u);
    EXPECT_TRUE(m_document.Session().Modified());

    // The folder has no subfolder of that name, so the file cannot be created; that counts as a
    // file error, not a format error.
    EXPECT_TRUE(FAILED(m_document.Save(Wide(m_folder / "none\\out.wav"), false, CEditorDocument::Default)));
    EXPECT_EQ(m_document.LastError(), CEditorDocument::FileFailed);
    EXPECT_EQ(m_ends, 0);
    EXPECT_TRUE(m_document.Session().Modified());
}

TEST_F(EditorDocument, NewMakesAnEmptyDocumentOfTheFormat)
{
    ASSERT_EQ(m_document.New(44100, 2), S_OK);
    EXPECT_EQ(m_document.Session().Frames(), 0u);
    EXPECT_EQ(m_document.FormatString(), L"PCM 44100 Hz, 16 bit, stereo");
    // Three channels are refused before anything changes, so the stereo document made above stays.
    EXPECT_EQ(m_document.New(44100, 3), E_INVALIDARG);
    EXPECT_EQ(m_document.Session().Clip().channels, 2);
}

}  // namespace
