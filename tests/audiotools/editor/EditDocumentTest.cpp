// The document's rules with a fake control: the question about unsaved
// changes, failed saves, which commands mark the document, the player keys.
#include "EditTestApp.h"
#include "FakeAudioEditor.h"

#include <AudioToolsResource.h>

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Calls = std::vector<std::string>;

namespace {

// Each test gets a new fixture, but theApp outlives it, so its recorded messages and queued
// answers are emptied here. The order of the members matters: source needs folder, and document is
// built from dialogs. Document is declared last and so is destroyed before the editor and dialogs
// it was given.
class EditDocumentTest : public testing::Test
{
protected:
    EditDocumentTest()
    {
        theApp.messages.clear();
        theApp.answers.clear();
        document.SetEditor(&editor);
        // These bytes are no real wave audio; the file is opened through the fake editor.
        testsupport::WriteFileBytes(source, std::string(300, 'x'));
    }

    // A new document with a cut in it; the calls so far forgotten.
    void MakeModified()
    {
        // If the document is still modified from an earlier round, New may ask its question here,
        // which is why looping tests clear the messages after this call.
        document.RunCommand(ID_AUDIOEDIT_NEW);
        document.RunCommand(ID_AUDIOEDIT_CUT);
        ASSERT_TRUE(document.IsModified());
        editor.calls.clear();
    }

    testsupport::TempFolder folder;
    const CString source = folder / "source.wav";
    FakeAudioEditor editor;
    QueuedFileDialogs dialogs;
    CEditDocument document{dialogs};
};

// Each row runs New or Open on a modified document and gives one answer to the question. Yes goes
// on only if the save succeeds, No goes on without saving, and Cancel stops the command.
TEST_F(EditDocumentTest, UnsavedChangesQuestionBeforeNewAndOpen)
{
    const CString target = folder / "saved.ogg";
    const struct
    {
        UINT command;
        int answer;
        bool saveFails;
        // Tells whether a save is attempted, not whether it succeeds: with Yes and a failing save
        // it is true while replaced is false.
        bool saved;
        bool replaced;
    } cases[] = {
        {ID_AUDIOEDIT_NEW, IDYES, false, true, true},  {ID_AUDIOEDIT_NEW, IDYES, true, true, false},
        {ID_AUDIOEDIT_NEW, IDNO, false, false, true},  {ID_AUDIOEDIT_NEW, IDCANCEL, false, false, false},
        {ID_AUDIOEDIT_OPEN, IDYES, false, true, true}, {ID_AUDIOEDIT_OPEN, IDYES, true, true, false},
        {ID_AUDIOEDIT_OPEN, IDNO, false, false, true}, {ID_AUDIOEDIT_OPEN, IDCANCEL, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " answer " << c.answer << " failing " << c.saveFails);
        MakeModified();
        theApp.messages.clear();
        theApp.answers = {c.answer};
        editor.saveResult = c.saveFails ? E_FAIL : S_OK;
        editor.lastError = c.saveFails ? -1 : 0;
        // The paths are used up in order, the save before the open, so target must be queued ahead
        // of source. A fresh queue for each row drops a source left over when Open was stopped.
        dialogs.paths = c.saved ? std::deque<CString>{target} : std::deque<CString>{};
        if (c.command == ID_AUDIOEDIT_OPEN)
            dialogs.paths.push_back(source);

        document.RunCommand(c.command);

        ASSERT_FALSE(theApp.messages.empty());
        // Just the first message is compared, as a failed save may add its own after the question.
        EXPECT_EQ(IDS_EDIT_SAVE_CHANGES, theApp.messages[0]);
        const std::string saveCall = "Save " + std::string(target) + " whole 0";
        // The save has to be the first call, ahead of the one that replaces the document. After No
        // to New the first call is the New itself, so the comparison gives false as expected.
        EXPECT_EQ(c.saved, !editor.calls.empty() && editor.calls[0] == saveCall) << theApp.Messages();
        const std::string replacement = c.command == ID_AUDIOEDIT_NEW ? "New 44100 2" : "Open";
        EXPECT_EQ(c.replaced, editor.calls.back() == replacement);
        EXPECT_EQ(!c.replaced, document.IsModified());
        // The path is empty after New, and a failed save must not leave the target's path behind.
        // Only a completed Open gives the document the source path.
        EXPECT_STREQ(c.replaced && c.command == ID_AUDIOEDIT_OPEN ? source : CString(), document.Path());
    }
}

// The editor's failing result says that the save failed, and its last error number picks the
// message. The exact comparison also rules out a second, general message.
TEST_F(EditDocumentTest, FailedSaveTellsWhyAndKeepsTheDocumentModified)
{
    const struct
    {
        LONG error;
        UINT message;
    } cases[] = {{NCTERR_ACMDRIVER, IDS_AUDIO_NO_CODEC},
                 {NCTERR_FORMATNOTSUPPORT, IDS_AUDIO_FORMAT_NOT_SUPPORTED},
                 {-1, IDS_AUDIO_FILE_NOT_ACCESSIBLE}};
    for (const auto& c : cases) {
        MakeModified();
        theApp.messages.clear();
        editor.saveResult = E_FAIL;
        editor.lastError = c.error;
        dialogs.paths = {folder / "out.ogg"};
        document.RunCommand(ID_AUDIOEDIT_SAVE);
        EXPECT_EQ(std::vector<UINT>{c.message}, theApp.messages) << c.error;
        EXPECT_TRUE(document.IsModified());
        // A flag left set after a failure would make the document look busy for good.
        EXPECT_FALSE(document.IsSaveInProgress());
    }
}

// Both commands take a path from the dialog, even Save right after Save As. Filter 2 is the Ogg
// entry, so plain becomes plain.ogg, while named.mp3 keeps the extension it came with.
TEST_F(EditDocumentTest, SaveAndSaveAsWriteTheWholeDocumentAndAddTheChosenKindsExtension)
{
    MakeModified();
    dialogs.filterIndex = 2;
    dialogs.paths = {folder / "plain", folder / "named.mp3"};
    document.RunCommand(ID_AUDIOEDIT_SAVE_AS);
    document.RunCommand(ID_AUDIOEDIT_SAVE);
    EXPECT_EQ((Calls{"Save " + std::string(folder / "plain.ogg") + " whole 0",
                     "Save " + std::string(folder / "named.mp3") + " whole 0"}),
              editor.calls);
    EXPECT_FALSE(document.IsModified());
    EXPECT_STREQ(folder / "named.mp3", document.Path());
}

TEST_F(EditDocumentTest, CommandsThatChangeTheSoundMarkTheDocument)
{
    const struct
    {
        UINT command;
        LPCSTR call;
        bool marks;
    } cases[] = {
        {ID_AUDIOEDIT_CUT, "Cut", true},           {ID_AUDIOEDIT_PASTE, "Paste", true},
        {ID_AUDIOEDIT_UNDO, "Undo", true},         {ID_AUDIOEDIT_REDO, "Redo", true},
        {ID_AUDIOEDIT_COPY, "Copy", false},        {ID_AUDIOEDIT_ZOOM_IN, "ZoomIn", false},
        {ID_AUDIOEDIT_ZOOM_OUT, "ZoomOut", false}, {ID_AUDIOEDIT_ZOOM_FULL, "ZoomFull", false},
    };
    for (const auto& c : cases) {
        // New has to clear the mark from the row before: Copy follows Redo, and its row passes
        // only with an unmarked document.
        document.RunCommand(ID_AUDIOEDIT_NEW);
        editor.calls.clear();
        document.RunCommand(c.command);
        EXPECT_EQ(Calls{c.call}, editor.calls);
        EXPECT_EQ(c.marks, document.IsModified()) << c.call;
    }
}

// Without a document the commands are dropped silently, with no editor call and no message. With
// one, the failed effect gives a single message, recorded as 0, and must not mark the document.
TEST_F(EditDocumentTest, EditingWaitsForADocumentAndAFailedEffectIsReported)
{
    document.RunCommand(ID_AUDIOEDIT_CUT);
    document.RunCommand(ID_AUDIOEDIT_REVERSE);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_TRUE(theApp.messages.empty());

    document.RunCommand(ID_AUDIOEDIT_NEW);
    // The fake has no transform object.
    document.RunCommand(ID_AUDIOEDIT_REVERSE);
    EXPECT_EQ(std::vector<UINT>{0}, theApp.messages);
    EXPECT_FALSE(document.IsModified());
}

// Pause toggles, and Play after Pause continues instead of starting over. Stop ends the paused
// state, so the Play after it starts again. No document is opened first, so these keys work
// without one, unlike the editing commands.
TEST_F(EditDocumentTest, PlayerKeysContinueAPausedPlayback)
{
    const struct
    {
        std::vector<UINT> keys;
        Calls calls;
    } cases[] = {
        {{ID_AUDIOEDIT_PAUSE, ID_AUDIOEDIT_PAUSE}, {"Pause", "Continue"}},
        {{ID_AUDIOEDIT_PLAY, ID_AUDIOEDIT_PAUSE, ID_AUDIOEDIT_PLAY}, {"Play 1", "Pause", "Continue"}},
        {{ID_AUDIOEDIT_PAUSE, ID_AUDIOEDIT_STOP, ID_AUDIOEDIT_PLAY}, {"Pause", "Stop", "Play 1"}},
    };
    for (const auto& c : cases) {
        // A document of its own for each row keeps a paused state from reaching the next one. The
        // editor is shared, so its calls are cleared once it is attached.
        CEditDocument fresh{dialogs};
        fresh.SetEditor(&editor);
        editor.calls.clear();
        for (UINT key : c.keys)
            fresh.RunCommand(key);
        EXPECT_EQ(c.calls, editor.calls);
    }
}

// The new document must be made before recording begins, so the order of the two calls is checked
// too.
TEST_F(EditDocumentTest, RecordWithoutADocumentStartsANewStereoOne)
{
    document.RunCommand(ID_AUDIOEDIT_RECORD);
    EXPECT_EQ((Calls{"New 44100 2", "Record 2"}), editor.calls);
    EXPECT_TRUE(document.IsOpen());
    EXPECT_TRUE(document.IsModified());
}

// After No the change is given up: the question is the one message, and the editor gets no call at
// all.
TEST_F(EditDocumentTest, LeavingWithChangesAsksYesOrNo)
{
    MakeModified();
    theApp.answers = {IDNO};
    document.OnLeave();
    EXPECT_EQ(std::vector<UINT>{IDS_EDIT_SAVE_CHANGES}, theApp.messages);
    EXPECT_TRUE(editor.calls.empty());
}

}  // namespace
