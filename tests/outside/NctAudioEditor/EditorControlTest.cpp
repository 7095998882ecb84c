// The AudioEditor2 control as the editor page reaches it: created by class id
// from its registration, used through its vtables and IDispatch, its events
// received by a sink, in place in a window for the mouse.
#include "AudioFileChecks.h"
#include "NctAudio.h"

#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <comdef.h>

#include <cstring>
#include <vector>

namespace {

using testsupport::TempFolder;

// Building one of these smart pointers from a pointer to another interface does a QueryInterface,
// and the result is null if the object lacks the interface. Each releases its reference when it is
// destroyed or set to null.
_COM_SMARTPTR_TYPEDEF(IAudioEditor2, IID_IAudioEditor2);
_COM_SMARTPTR_TYPEDEF(IConnectionPointContainer, IID_IConnectionPointContainer);
_COM_SMARTPTR_TYPEDEF(IConnectionPoint, IID_IConnectionPoint);
_COM_SMARTPTR_TYPEDEF(IDispatch, IID_IDispatch);
_COM_SMARTPTR_TYPEDEF(IOleObject, IID_IOleObject);
_COM_SMARTPTR_TYPEDEF(IOleWindow, IID_IOleWindow);
_COM_SMARTPTR_TYPEDEF(IAudioEditor2Position, IID_IAudioEditor2Position);
_COM_SMARTPTR_TYPEDEF(IAudioEditor2FileFormat, IID_IAudioEditor2FileFormat);
_COM_SMARTPTR_TYPEDEF(IAudioEditor2Device, IID_IAudioEditor2Device);
_COM_SMARTPTR_TYPEDEF(IAudioEditor2Transform, IID_IAudioEditor2Transform);

_bstr_t Bstr(const CString& text)
{
    // A length of -1 makes the call count the terminating null too, so the buffer has room for it
    // and the second call writes it.
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
    return _bstr_t(wide.c_str());
}

// Records the events that reach it.
class EventSink : public IDispatch
{
public:
    // The event interface is a dispinterface, whose events arrive through Invoke, so its id is
    // answered with the same IDispatch pointer as the others.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IAudioEditor2Events) {
            *ppv = static_cast<IDispatch*>(this);
            // The pointer handed out carries a reference of its own, which the caller releases.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Nothing is deleted at zero, because the sink is a member of the fixture and lives as long as
    // that does.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Sorts the events by id and by the exact arguments expected. One with another id, a wrong
    // number of arguments or a wrong type is counted in others.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        // The count is tested before rgvarg[0] is read, as an event without arguments may come
        // with no array.
        if (id == DISPID_NCT_EDITOR_BLOCKOPERATION && params->cArgs == 1 && V_VT(&params->rgvarg[0]) == VT_I4)
            percents.push_back(V_I4(&params->rgvarg[0]));
        else if (id == DISPID_NCT_EDITOR_ENDOPERATION && params->cArgs == 0)
            ++ends;
        else
            ++others;
        return S_OK;
    }

    // In the order received, so back() is the last progress reported.
    std::vector<LONG> percents;
    int ends = 0;
    int others = 0;

private:
    ULONG m_refs = 1;
};

// Gives each test a new control with the sink connected and the position object at hand. The order
// matters both ways: OLE is started before anything is created and ended after everything is
// released.
class EditorControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // OleInitialize answers S_FALSE where the thread has OLE started already, which is a
        // success as well and has to be balanced by OleUninitialize all the same.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_EQ(m_editor.CreateInstance(CLSID_AudioEditor2, nullptr, CLSCTX_ALL), S_OK);
        IConnectionPointContainerPtr container(m_editor);
        ASSERT_TRUE(container);
        ASSERT_EQ(container->FindConnectionPoint(DIID__IAudioEditor2Events, &m_point), S_OK);
        ASSERT_EQ(m_point->Advise(&m_sink, &m_cookie), S_OK);
        IAudioEditor2PositionPtr position;
        ASSERT_EQ(m_editor->get_Position(&position), S_OK);
        m_position = position;
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when there may be no connection
        // point yet.
        if (m_point)
            m_point->Unadvise(m_cookie);
        // As members, these pointers would otherwise be released only with the fixture, after
        // OleUninitialize, when the control's code may be gone.
        m_point = nullptr;
        m_position = nullptr;
        m_editor = nullptr;
        OleUninitialize();
    }

    // Three seconds of a 440 Hz sine, 44.1 kHz stereo, made by sox.
    CString MakeSine()
    {
        const CString path = m_folder / "sine.wav";
        std::string output;
        EXPECT_EQ(testsupport::RunNativeTool("sox -q -n -r 44100 -c 2 -b 16 " + testsupport::NativePathArgument(path) +
                                                 " synth 3 sine 440 vol 0.5",
                                             output),
                  0)
            << output;
        return path;
    }

    // Counts frames, not the samples of each channel: three seconds of 44.1 kHz stereo are 132300.
    // The -1 it starts from cannot pass for a real total.
    LONG Total()
    {
        LONG samples = -1;
        EXPECT_EQ(m_position->get_TotalSamples(&samples), S_OK);
        return samples;
    }

    LONG LastError()
    {
        LONG error = 1;
        EXPECT_EQ(m_editor->get_LastErrorNum(&error), S_OK);
        return error;
    }

    TempFolder m_folder;
    IAudioEditor2Ptr m_editor;
    IAudioEditor2PositionPtr m_position;
    IConnectionPointPtr m_point;
    // The control calls this object while connected, so Unadvise has to come before the fixture
    // goes.
    EventSink m_sink;
    // Names the connection that Advise made; Unadvise needs it to end that one.
    DWORD m_cookie = 0;
};

// Takes the data chunk alone, so that two waves can be compared by their sound whatever their
// headers hold.
std::string PcmBytes(const std::string& wave)
{
    return audiocheck::RiffChunk(wave, "data");
}

TEST_F(EditorControl, OpenCutASecondSaveAsWaveAndMp3AndReopen)
{
    const CString sine = MakeSine();
    ASSERT_EQ(m_editor->Open(Bstr(sine), FORMAT_DEFAULT), S_OK);
    EXPECT_EQ(Total(), 3 * 44100);
    // The second argument is a length, not an end: this selects frames 44100 to 88199, the second
    // second.
    ASSERT_EQ(m_position->SetSelection(44100, 44100), S_OK);
    ASSERT_EQ(m_editor->Cut(), S_OK);
    EXPECT_EQ(Total(), 2 * 44100);

    IAudioEditor2FileFormatPtr format;
    ASSERT_EQ(m_editor->get_FileFormat(&format), S_OK);
    ASSERT_EQ(format->SetFormatPCM(44100, 2, 16), S_OK);
    const CString wave = m_folder / "cut.wav";
    ASSERT_EQ(m_editor->Save(Bstr(wave), VARIANT_FALSE, FORMAT_WAV), S_OK);
    const CString mp3 = m_folder / "cut.mp3";
    // With FORMAT_DEFAULT the extension of the name decides, here for MP3.
    ASSERT_EQ(m_editor->Save(Bstr(mp3), VARIANT_FALSE, FORMAT_DEFAULT), S_OK);
    // Each of the two saves reports its end; the open and the cut before them add none.
    EXPECT_EQ(m_sink.ends, 2);
    ASSERT_FALSE(m_sink.percents.empty());
    EXPECT_EQ(m_sink.percents.back(), 100);

    // The saved wave is the original without its second second.
    const std::string original = PcmBytes(testsupport::ReadFileBytes(sine));
    // One second is 44100 frames of two 16-bit channels, so 176400 bytes.
    const size_t second = 44100 * 4;
    const std::string expected = original.substr(0, second) + original.substr(2 * second);
    EXPECT_TRUE(PcmBytes(testsupport::ReadFileBytes(wave)) == expected);
    const auto probe = audiocheck::Probe(mp3);
    EXPECT_EQ(probe.at("codec_name"), "mp3");
    EXPECT_NEAR(std::strtod(probe.at("duration").c_str(), nullptr), 2.0, 0.05);

    for (const CString& saved : {wave, mp3}) {
        ASSERT_EQ(m_editor->Open(Bstr(saved), FORMAT_DEFAULT), S_OK) << saved.GetString();
        // MP3 is coded in blocks of fixed size and padded, yet the file must come back with
        // exactly the 88200 frames that were saved.
        EXPECT_EQ(Total(), 2 * 44100) << saved.GetString();
    }
}

TEST_F(EditorControl, SavesWmaWithTheProfileTheEditorPageSets)
{
    ASSERT_EQ(m_editor->Open(Bstr(MakeSine()), FORMAT_DEFAULT), S_OK);
    IAudioEditor2FileFormatPtr format;
    ASSERT_EQ(m_editor->get_FileFormat(&format), S_OK);
    // Save has no argument for the profile and takes it from the editor's format object, so it is
    // set first.
    ASSERT_EQ(format->SetFormatWMA(38), S_OK);
    const CString wma = m_folder / "out.wma";
    ASSERT_EQ(m_editor->Save(Bstr(wma), VARIANT_FALSE, FORMAT_WMA), S_OK);
    EXPECT_EQ(LastError(), NCTERR_NONE);
    const auto probe = audiocheck::Probe(wma);
    EXPECT_EQ(probe.at("codec_name"), "wmav2");
    EXPECT_NEAR(std::strtod(probe.at("duration").c_str(), nullptr), 3.0, 0.1);
    EXPECT_TRUE(audiocheck::DecodesCleanly(wma));
}

TEST_F(EditorControl, SaveAsOfTheWholeDocumentSavesEverythingAndSelectedOnlyTheSelection)
{
    ASSERT_EQ(m_editor->Open(Bstr(MakeSine()), FORMAT_DEFAULT), S_OK);
    ASSERT_EQ(m_position->SetSelection(1000, 4410), S_OK);
    const CString whole = m_folder / "whole.wav";
    const CString part = m_folder / "part.wav";
    ASSERT_EQ(m_editor->Save(Bstr(whole), VARIANT_FALSE, FORMAT_DEFAULT), S_OK);
    ASSERT_EQ(m_editor->Save(Bstr(part), VARIANT_TRUE, FORMAT_DEFAULT), S_OK);
    // A standing selection does not narrow a save of the whole: 132300 frames of 4 bytes are
    // 529200 bytes, while the part has 4410 frames and 17640 bytes.
    EXPECT_EQ(PcmBytes(testsupport::ReadFileBytes(whole)).size(), 3u * 44100 * 4);
    EXPECT_EQ(PcmBytes(testsupport::ReadFileBytes(part)).size(), 4410u * 4);
}

TEST_F(EditorControl, CopyLeavesTheDocumentAndUndoRedoStepThroughCutAndPaste)
{
    ASSERT_EQ(m_editor->Open(Bstr(MakeSine()), FORMAT_DEFAULT), S_OK);
    ASSERT_EQ(m_position->SetSelection(0, 1000), S_OK);
    ASSERT_EQ(m_editor->Copy(), S_OK);
    EXPECT_EQ(Total(), 3 * 44100);
    // S_FALSE says that there was nothing to do and is not a failure.
    EXPECT_EQ(m_editor->Undo(), S_FALSE) << "copying is nothing to undo";

    // The cut takes 1000 frames away. The first paste brings them back and leaves them selected,
    // so the second one replaces them with the same 1000 and the total stays at 132300.
    ASSERT_EQ(m_editor->Cut(), S_OK);
    ASSERT_EQ(m_editor->Paste(), S_OK);
    ASSERT_EQ(m_editor->Paste(), S_OK) << "in place of the pasted selection";
    EXPECT_EQ(Total(), 3 * 44100);
    // A length of 0 makes an insertion point at frame 5000, so this paste replaces nothing and
    // adds 1000 frames.
    ASSERT_EQ(m_position->SetSelection(5000, 0), S_OK);
    ASSERT_EQ(m_editor->Paste(), S_OK);
    EXPECT_EQ(Total(), 3 * 44100 + 1000);
    // The cut and three pastes can be undone. Undoing three leaves the cut alone, 131300 frames,
    // and one redo brings back the first paste.
    ASSERT_EQ(m_editor->Undo(), S_OK);
    ASSERT_EQ(m_editor->Undo(), S_OK);
    ASSERT_EQ(m_editor->Undo(), S_OK);
    EXPECT_EQ(Total(), 3 * 44100 - 1000);
    ASSERT_EQ(m_editor->Redo(), S_OK);
    EXPECT_EQ(Total(), 3 * 44100);
}

TEST_F(EditorControl, NothingSelectedEditsNothingWithoutAnError)
{
    ASSERT_EQ(m_editor->New(44100, 2), S_OK);
    EXPECT_EQ(m_editor->Cut(), S_FALSE);
    EXPECT_EQ(m_editor->Copy(), S_FALSE);
    // The clipboard is empty too, because the copy just before had no selection to take.
    EXPECT_EQ(m_editor->Paste(), S_FALSE);
    EXPECT_EQ(m_editor->Redo(), S_FALSE);
    EXPECT_EQ(Total(), 0);
}

TEST_F(EditorControl, UnsupportedSavesFailWithTheFormatErrorAndReportNoEnd)
{
    ASSERT_EQ(m_editor->Open(Bstr(MakeSine()), FORMAT_DEFAULT), S_OK);
    const CString g729 = m_folder / "out.g729";
    EXPECT_TRUE(FAILED(m_editor->Save(Bstr(g729), VARIANT_FALSE, FORMAT_G729)));
    EXPECT_EQ(LastError(), NCTERR_FORMATNOTSUPPORT);
    // The refusal must leave no empty or partial file behind.
    EXPECT_FALSE(testsupport::FileExistsAt(g729));
    EXPECT_EQ(m_sink.ends, 0);
    // A failed open leaves the document that was open, so the total is still that of the sine.
    EXPECT_TRUE(FAILED(m_editor->Open(Bstr(m_folder / "missing.wav"), FORMAT_DEFAULT)));
    EXPECT_EQ(Total(), 3 * 44100);
}

TEST_F(EditorControl, TheFirstDevicesCanBeChosenAndOthersNot)
{
    // true takes the output device and false the input; the flag printed on a failure tells which
    // it was.
    for (bool output : {true, false}) {
        IAudioEditor2DevicePtr device;
        ASSERT_EQ(output ? m_editor->get_DeviceOutput(&device) : m_editor->get_DeviceInput(&device), S_OK);
        EXPECT_EQ(device->put_Num(0), S_OK) << output;
        EXPECT_TRUE(FAILED(device->put_Num(7))) << output;
    }
}

TEST_F(EditorControl, PlaysPausesContinuesAndRecordsIntoTheDocument)
{
    ASSERT_EQ(m_editor->Open(Bstr(MakeSine()), FORMAT_DEFAULT), S_OK);
    // The calls follow one another without a wait, so this checks that each is accepted in its
    // state, not what is heard.
    EXPECT_EQ(m_editor->Play(PLAY_NORMALPLAY), S_OK);
    EXPECT_EQ(m_editor->Pause(), S_OK);
    EXPECT_EQ(m_editor->Continue(), S_OK);
    EXPECT_EQ(m_editor->Stop(), S_OK);

    ASSERT_EQ(m_editor->New(44100, 2), S_OK);
    ASSERT_EQ(m_editor->Record(RECORD_MIX), S_OK);
    // Recording goes on while the test sleeps. 800 ms would be 35280 frames, but just 11025 are
    // asked for below, which leaves the device time to start.
    Sleep(800);
    ASSERT_EQ(m_editor->Stop(), S_OK);
    EXPECT_GE(Total(), 44100 / 4) << "at least a quarter second recorded";
    // The whole recording is a single step to undo, back to the empty document.
    EXPECT_EQ(m_editor->Undo(), S_OK);
    EXPECT_EQ(Total(), 0);
}

TEST_F(EditorControl, ItsMembersAnswerThroughIDispatchByName)
{
    ASSERT_EQ(m_editor->Open(Bstr(MakeSine()), FORMAT_DEFAULT), S_OK);
    IDispatchPtr info;
    {
        // The variant owns the reference that Invoke returned and releases it at the end of this
        // block; info takes one of its own when assigned and keeps the object alive.
        _variant_t result;
        DISPID id = 0;
        LPOLESTR name = const_cast<LPOLESTR>(L"FileInfo");
        // Looks the member up as a script does, from its name to its id and from the id to the
        // value, instead of calling through the vtable.
        ASSERT_EQ(m_editor->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        DISPPARAMS none{};
        ASSERT_EQ(
            m_editor->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            S_OK);
        ASSERT_EQ(V_VT(&result), VT_DISPATCH);
        info = V_DISPATCH(&result);
    }
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"FormatString");
    ASSERT_EQ(info->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    _variant_t text;
    DISPPARAMS none{};
    ASSERT_EQ(info->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &text, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(V_VT(&text), VT_BSTR);
    EXPECT_STREQ(V_BSTR(&text), L"PCM 44100 Hz, 16 bit, stereo");
}

TEST_F(EditorControl, TransformsWorkOnTheSelection)
{
    ASSERT_EQ(m_editor->Open(Bstr(MakeSine()), FORMAT_DEFAULT), S_OK);
    IAudioEditor2TransformPtr transform;
    ASSERT_EQ(m_editor->get_Transform(&transform), S_OK);
    ASSERT_EQ(m_position->SetSelection(44100, 44100), S_OK);
    ASSERT_EQ(transform->Silence(), S_OK);
    const CString path = m_folder / "silenced.wav";
    ASSERT_EQ(m_editor->Save(Bstr(path), VARIANT_FALSE, FORMAT_DEFAULT), S_OK);
    const std::string pcm = PcmBytes(testsupport::ReadFileBytes(path));
    ASSERT_EQ(pcm.size(), 3u * 44100 * 4);
    EXPECT_TRUE(pcm.substr(44100 * 4, 44100 * 4) == std::string(44100 * 4, '\0'));
    // 400 bytes are 100 frames, about one whole period of 440 Hz, so they can be all zero only if
    // the silence ran on past the selection.
    EXPECT_NE(pcm.substr(2 * 44100 * 4, 400), std::string(400, '\0'));
}

// The control in place in a window: dragging the mouse selects.
TEST_F(EditorControl, DraggingTheMouseInItsWindowSelects)
{
    ASSERT_EQ(m_editor->Open(Bstr(MakeSine()), FORMAT_DEFAULT), S_OK);
    // The parent is not shown; it just gives the control a window to be activated in, and the
    // mouse messages are sent to the control directly.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(parent);
    IOleObjectPtr object(m_editor);
    ASSERT_TRUE(object);
    const RECT area{0, 0, 300, 100};
    // The area makes the control 300 pixels wide, so each column stands for 132300 / 300 = 441
    // frames.
    ASSERT_TRUE(SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, parent, &area)));
    IOleWindowPtr window(m_editor);
    HWND control = nullptr;
    ASSERT_EQ(window->GetWindow(&control), S_OK);
    ASSERT_TRUE(control);

    // Columns 30 to 150 of 300 show tenths 1 to 5 of three seconds.
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 50));
    // The drag runs from right to left, so the column where the button went down becomes the end
    // of the selection.
    SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 50));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(30, 50));
    LONG start = -1, length = -1;
    ASSERT_EQ(m_position->get_SelectionStart(&start), S_OK);
    ASSERT_EQ(m_position->get_SelectionLength(&length), S_OK);
    // Column 30 is frame 30 * 441 = 13230, and the 120 columns up to 150 are 52920 frames.
    EXPECT_EQ(start, 13230);
    EXPECT_EQ(length, 52920);

    // Closing first lets the control take down its own window, which would otherwise be destroyed
    // along with the parent.
    object->Close(OLECLOSE_NOSAVE);
    DestroyWindow(parent);
}

}  // namespace
