// The file drop target of a registered window, called as OLE calls it: the
// names it collects, the effects a drag shows and a drop answers, the
// owner's message, the program's own drag data and the end of the
// registration.
#include "DragDropTestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

class FileDrop : public testing::Test
{
protected:
    CString File(LPCSTR name)
    {
        CString path = folder / name;
        testsupport::WriteFileBytes(path, "x");
        return path;
    }
    // The effect each call left behind, kept apart because the drag and the drop may answer
    // differently.
    struct Effects
    {
        DWORD enter;
        DWORD drop;
    };
    // A drag that enters the window and drops there with the same keys.
    Effects EnterAndDrop(IDataObject* pData, DWORD dwKeys, DWORD dwAllowed)
    {
        IDropTarget* pTarget = drop.Registered();
        const POINTL point = {10, 10};
        // The effect parameter goes both ways: it brings in what the source allows and takes back
        // what the target chose. Both calls therefore start from the full allowed set.
        Effects effects = {dwAllowed, dwAllowed};
        pTarget->DragEnter(pData, dwKeys, point, &effects.enter);
        // Runs even when the enter answered no effect, so a test of a refusal sees the drop refuse
        // by itself as well.
        pTarget->Drop(pData, dwKeys, point, &effects.drop);
        return effects;
    }

    testsupport::TempFolder folder;
    DropTestWindow drop;
};

TEST_F(FileDrop, ADropPostsTheTargetAndItsWindowToTheOwnerWithTheNames)
{
    const CString a = File("a.mp3"), b = File("b.wav");
    FileListData data(OwnFileListBlock({a, b}));
    IDropTarget* pTarget = drop.Registered();
    ASSERT_NE(nullptr, pTarget);
    const POINTL point = {10, 10};
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, pTarget->DragEnter(data.Get(), 0, point, &effect));
    // A drag that leaves the window again must not post anything, and the next enter has to start
    // afresh.
    EXPECT_EQ(S_OK, pTarget->DragLeave());
    EXPECT_FALSE(drop.TakeDropMessage());

    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, pTarget->DragEnter(data.Get(), 0, point, &effect));
    EXPECT_EQ(DWORD{DROPEFFECT_MOVE}, effect);
    // The last call overwrote the variable with its choice, so the allowed effects are set again
    // before each further call.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The same drag switches to copy once Ctrl is held, so the effect is worked out anew as the
    // mouse moves.
    pTarget->DragOver(MK_CONTROL, point, &effect);
    EXPECT_EQ(DWORD{DROPEFFECT_COPY}, effect);
    EXPECT_FALSE(drop.TakeDropMessage());

    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, pTarget->Drop(data.Get(), 0, point, &effect));
    // OLE is told copy although the keys chose move; the choice itself is kept in m_dropEffect,
    // checked at the end.
    EXPECT_EQ(DWORD{DROPEFFECT_COPY}, effect);
    const auto message = drop.TakeDropMessage();
    ASSERT_TRUE(message);
    // The owner gets the target in wParam and the address of the window object in lParam, which
    // lets it tell several drop windows apart.
    EXPECT_EQ(reinterpret_cast<WPARAM>(drop.target.get()), message->wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&drop.window), message->lParam);
    EXPECT_EQ((std::vector<CString>{a, b}), drop.Files());
    EXPECT_EQ(DWORD{DROPEFFECT_MOVE}, drop.target->m_dropEffect);
}

// The expected answers of DragEnter and Drop stand side by side, as they differ wherever the drag
// shows a move.
struct EffectCase
{
    const char* what;
    DWORD keys;
    DWORD allowed;
    DWORD enter;
    DWORD drop;
};

// A drop only reads names: it answers a copy, so that no source deletes its files.
TEST_F(FileDrop, TheDragShowsCtrlAsCopyElseMoveWithinTheSourcesEffectsAndTheDropAnswersCopy)
{
    // The keys express a wish and the source sets the limit. Ctrl on a source that allows just a
    // move still shows a move, and a source that allows just a copy shows a copy without Ctrl. A
    // link fits neither, so nothing is dropped.
    const EffectCase cases[] = {
        {"shell source", 0, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"shell source, Ctrl", MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"copying source", 0, DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"copying source, Ctrl", MK_CONTROL, DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"moving source, Ctrl", MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"linking source", 0, DROPEFFECT_LINK, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    FileListData data(OwnFileListBlock({File("a.mp3")}));
    for (const auto& c : cases) {
        const Effects effects = EnterAndDrop(data.Get(), c.keys, c.allowed);
        EXPECT_EQ(c.enter, effects.enter) << c.what;
        EXPECT_EQ(c.drop, effects.drop) << c.what;
        // A message must come exactly when the drop has an effect. Taking it also empties the
        // queue for the next case.
        EXPECT_EQ(c.drop != DROPEFFECT_NONE, drop.TakeDropMessage().has_value()) << c.what;
    }
}

TEST_F(FileDrop, OneNameThatIsGoneRefusesTheWholeDrop)
{
    const CString gone = File("b.mp3");
    FileListData data(OwnFileListBlock({File("a.mp3"), gone, File("c.mp3")}));
    // Deleted after the list was built, so the drag carries a name with no file behind it. It
    // stands in the middle, with good names on both sides, and still no partial list may remain.
    DeleteFileA(gone);
    const Effects effects = EnterAndDrop(data.Get(), 0, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, effects.enter);
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, effects.drop);
    EXPECT_TRUE(drop.Files().empty());
    EXPECT_FALSE(drop.TakeDropMessage());
}

TEST_F(FileDrop, FoldersPassWhileFilesGoThroughTheFilter)
{
    struct Filter
    {
        static BOOL Mp3Only(LPVOID pContext, LPCSTR lpszPath)
        {
            // The context is the test's own vector, in which the filter notes every path it is
            // asked about.
            static_cast<std::vector<CString>*>(pContext)->push_back(lpszPath);
            return CString(lpszPath).Right(4) == ".mp3";
        }
    };
    // Has to outlive the calls that run the filter, since the target holds just its address.
    std::vector<CString> asked;
    drop.target->m_pfnFilter = &Filter::Mp3Only;
    drop.target->m_pFilterContext = &asked;
    const CString sub = folder / "sub";
    ASSERT_TRUE(CreateDirectoryA(sub, nullptr));
    const CString text = File("x.txt"), song = File("y.mp3");
    FileListData data(OwnFileListBlock({sub, text, song}));
    // Unlike a name that is gone, a file the filter turns down is left out and the rest of the
    // drop goes ahead.
    EXPECT_EQ(DWORD{DROPEFFECT_COPY}, EnterAndDrop(data.Get(), 0, DROPEFFECT_COPY | DROPEFFECT_MOVE).drop);
    EXPECT_EQ((std::vector<CString>{sub, song}), drop.Files());
    // The folder was never put to the filter. Each file was asked about once, although both an
    // enter and a drop took place.
    EXPECT_EQ((std::vector<CString>{text, song}), asked);
}

// Returns void because a failing ASSERT leaves the function with a plain return. The calling
// thread needs COM to be initialised.
void MakeShortcut(const std::wstring& link, const std::wstring& target)
{
    IShellLinkW* pLink = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&pLink)));
    pLink->SetPath(target.c_str());
    IPersistFile* pFile = nullptr;
    pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile));
    EXPECT_EQ(S_OK, pFile->Save(link.c_str(), TRUE));
    pFile->Release();
    pLink->Release();
}

TEST_F(FileDrop, ShortcutsDeliverTheirTargets)
{
    const CString song = File("song.mp3"), sub = folder / "sub";
    ASSERT_TRUE(CreateDirectoryA(sub, nullptr));
    const CString songLink = folder / "song.lnk", subLink = folder / "sub.lnk";
    MakeShortcut(Wide(songLink), Wide(song));
    MakeShortcut(Wide(subLink), Wide(sub));
    FileListData data(OwnFileListBlock({songLink, subLink, song}));
    EXPECT_EQ(DWORD{DROPEFFECT_COPY}, EnterAndDrop(data.Get(), 0, DROPEFFECT_COPY).drop);
    // The song arrives twice, once through its shortcut and once directly: duplicates are kept, in
    // the order of the drag.
    EXPECT_EQ((std::vector<CString>{song, sub, song}), drop.Files());
}

TEST_F(FileDrop, AForeignNameComesAsItsShortPathAndWithoutOneRefusesTheDrop)
{
    // The name mixes Cyrillic, Greek and Japanese characters, which a Western code page cannot
    // hold.
    ForeignFile foreign(folder, L"\u0416\u03A9\u65E5 take.wav");
    ASSERT_TRUE(foreign.made);
    FileListData present(WideFileListBlock({foreign.path}));
    EXPECT_EQ(DWORD{DROPEFFECT_COPY}, EnterAndDrop(present.Get(), 0, DROPEFFECT_COPY).drop);
    ASSERT_EQ(1u, drop.Files().size());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(drop.Files()[0]));
    // A question mark is what a conversion to the code page puts in place of a character it cannot
    // hold, and no file could be opened by such a name.
    EXPECT_EQ(-1, drop.Files()[0].Find('?'));

    // No file has the second name, so it has no short path to fall back on, and the good first
    // name is dropped along with it.
    FileListData gone(WideFileListBlock({Wide(File("a.wav")), foreign.path + L".gone"}));
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, EnterAndDrop(gone.Get(), 0, DROPEFFECT_COPY).drop);
    EXPECT_TRUE(drop.Files().empty());
}

struct ExtraCase
{
    const char* what;
    std::optional<std::string> block;  // none: the drag does not offer the format
    // No value means there was no usable data, which differs from an empty vector: that is data
    // with a count of zero.
    std::optional<std::vector<BYTE>> kept;
};

TEST_F(FileDrop, TheProgramsOwnDragDataIsCopiedPerDrag)
{
    using namespace std::string_literals;
    // A block is a four-byte count, lowest byte first, followed by the data. Count 3 before "abc"
    // gives three bytes; count 10 before the same three is refused as a whole. The s suffix
    // matters, since a plain literal would end at its first zero byte. The drag without a block
    // comes right after one with data, to show that nothing is carried over.
    const ExtraCase cases[] = {
        {"three bytes",
         "\x03\0\0\0"
         "abc"s,
         std::vector<BYTE>{'a', 'b', 'c'}},
        {"none in the next drag", std::nullopt, std::nullopt},
        {"an empty count", "\0\0\0\0"s, std::vector<BYTE>{}},
        {"a count beyond the block",
         "\x0A\0\0\0"
         "abc"s,
         std::nullopt},
    };
    // Registering the same name gives the same format number throughout the session, which is how
    // source and target agree on it.
    const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("KORFileDragDropExtraData"));
    const CString song = File("a.mp3");
    for (const auto& c : cases) {
        FileListData data(OwnFileListBlock({song}));
        if (c.block) {
            HGLOBAL hExtra = GlobalAlloc(GHND, c.block->size());
            memcpy(GlobalLock(hExtra), c.block->data(), c.block->size());
            GlobalUnlock(hExtra);
            // The data source owns the memory from here on, so the test must not free it.
            data.source.CacheGlobalData(format, hExtra);
        }
        EnterAndDrop(data.Get(), 0, DROPEFFECT_COPY);
        EXPECT_EQ(c.kept, drop.target->m_extraData) << c.what;
    }
}

TEST_F(FileDrop, TheRegistrationEndsWithTheTargetAndWithTheWindow)
{
    drop.target.reset();
    EXPECT_EQ(nullptr, drop.Registered());

    // Windows refuses a second registration of a window, so this one can succeed only if the first
    // was really withdrawn.
    drop.target = std::make_unique<CKORFileDropTarget>(&drop.window, &drop.owner, WM_KOR_DROPFILES);
    ASSERT_NE(nullptr, drop.Registered());
    // Here the window goes first and the target object lives on. It has to forget the handle, so
    // that its own end later does not touch a window that no longer exists.
    drop.window.DestroyWindow();
    EXPECT_EQ(nullptr, drop.target->m_hWnd);
    EXPECT_EQ(nullptr, drop.window.m_pDropTarget);
}

}  // namespace
