/*
 * Offers an AudioFileSession to COM and script clients as the AudioFile2 object. Calls arrive
 * through the interface or by name through the dispatch table, are turned into session calls, and
 * mostly pass through Run, which converts exceptions into an HRESULT. Run and Fail keep
 * m_lastError, which the client reads as LastErrorNum. The plain property getters go straight to
 * the session and leave that number alone.
 */
#include "AudioFileObject.h"

#include "AudioFileError.h"
#include "SampleArray.h"

#include <new>
#include <string>

using namespace nctfile;

namespace {

// Maps the names that scripts use to the interface's methods. The table is built on the first call
// and then shared by all objects. Methods whose last parameter hands back the answer are entered
// with MethodWithResult. A new interface method needs an entry here to be reachable by name.
const DispatchTable& Members()
{
    using I = IAudioFile2;
    static const DispatchTable table = DispatchTable()
                                           .MethodWithResult(L"SetFormatFromMenu", &I::SetFormatFromMenu)
                                           .Method(L"SetFormatMP2", &I::SetFormatMP2)
                                           .Method(L"SetFormatMP3", &I::SetFormatMP3)
                                           .Method(L"SetFormatOggVorbis", &I::SetFormatOggVorbis)
                                           .Method(L"SetFormatPCM", &I::SetFormatPCM)
                                           .Method(L"SetFormatWMA", &I::SetFormatWMA)
                                           .Put(L"WmaFormatEnabled", &I::put_WmaFormatEnabled)
                                           .Get(L"Mp3EncoderType", &I::get_Mp3EncoderType)
                                           .Put(L"Mp3EncoderType", &I::put_Mp3EncoderType)
                                           .MethodWithResult(L"IsFormatMpegAvailable", &I::IsFormatMpegAvailable)
                                           .MethodWithResult(L"IsFormatOggVorbisAvailable",
                                                             &I::IsFormatOggVorbisAvailable)
                                           .Method(L"OpenFile", &I::OpenFile)
                                           .Method(L"CreateFile", &I::CreateFile)
                                           .MethodWithResult(L"ReadFile", &I::ReadFile)
                                           .Method(L"WriteFile", &I::WriteFile)
                                           .Method(L"CloseFile", &I::CloseFile)
                                           .Method(L"SetFormatArray", &I::SetFormatArray)
                                           .Get(L"ArrayFrequency", &I::get_ArrayFrequency)
                                           .Get(L"ArrayChannels", &I::get_ArrayChannels)
                                           .Get(L"nChannels", &I::get_nChannels)
                                           .Get(L"nSamples", &I::get_nSamples)
                                           .Get(L"FormatString", &I::get_FormatString)
                                           .Get(L"LastErrorNum", &I::get_LastErrorNum);
    return table;
}

// The PCM formats of the object's own menu.
struct MenuFormat
{
    long frequency;
    long channels;
    long bits;
    const wchar_t* text;
};
// An entry's place decides its menu command, which is the index plus one.
const MenuFormat kMenuFormats[] = {
    {44100, 2, 16, L"PCM 44.1 kHz, 16 Bit, Stereo"},  {44100, 1, 16, L"PCM 44.1 kHz, 16 Bit, Mono"},
    {22050, 2, 16, L"PCM 22.05 kHz, 16 Bit, Stereo"}, {22050, 1, 16, L"PCM 22.05 kHz, 16 Bit, Mono"},
    {11025, 1, 8, L"PCM 11.025 kHz, 8 Bit, Mono"},    {8000, 1, 16, L"PCM 8 kHz, 16 Bit, Mono"},
};

// Takes the length from the BSTR itself rather than searching for a terminator. A null BSTR is a
// valid empty string and gives an empty path.
std::wstring PathOf(BSTR name)
{
    return name != nullptr ? std::wstring(name, SysStringLen(name)) : std::wstring();
}

// Hands a value to the caller's pointer, or returns E_POINTER without writing when that is null.
// It does not touch LastErrorNum.
template <class T>
HRESULT Put(T value, T* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = value;
    return S_OK;
}

}  // namespace

AudioFileObject::AudioFileObject(IUnknown* outer) : CUnknown(outer), DispatchImpl<IAudioFile2>(Members())
{
}

HRESULT STDMETHODCALLTYPE AudioFileObject::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // IAudioFile2 is itself a dispatch interface, so one pointer answers both requests.
    if (ppv && (riid == IID_IDispatch || riid == IID_IAudioFile2))
        return GetInterface(static_cast<IAudioFile2*>(this), ppv);
    // A separate base with its own part of the object, hence its own cast.
    if (ppv && riid == IID_ISupportErrorInfo)
        return GetInterface(static_cast<ISupportErrorInfo*>(this), ppv);
    // Everything else, IUnknown included, is left to the base class.
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Automation clients ask this before they trust the thread's error info after a failed call. Only
// IAudioFile2 fills it.
HRESULT STDMETHODCALLTYPE AudioFileObject::InterfaceSupportsErrorInfo(REFIID riid)
{
    return riid == IID_IAudioFile2 ? S_OK : S_FALSE;
}

// Records the number, leaves the text in the thread's error info and returns the HRESULT for the
// caller to pass on. Should the error info not be created, the number and the HRESULT still report
// the failure.
HRESULT AudioFileObject::Fail(long number, const char* text)
{
    m_lastError = number;
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        const std::string narrow(text);
        // Widens character by character, which is right for plain ASCII texts such as those
        // written here.
        const std::wstring wide(narrow.begin(), narrow.end());
        create->SetGUID(IID_IAudioFile2);
        create->SetSource(const_cast<LPOLESTR>(L"AudioFile2"));
        create->SetDescription(const_cast<LPOLESTR>(wide.c_str()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            // The thread keeps its own reference to the error info, so both local ones are
            // released.
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    // Only a bad argument has its own HRESULT. A call without an open file, for example, gives
    // E_FAIL, and LastErrorNum holds -3.
    return number == kErrorInvalidArgument ? E_INVALIDARG : E_FAIL;
}

// Calls the operation and clears the last error only once it has returned, so a failure's number
// stays until a later operation succeeds. Running out of memory is reported under the file access
// number.
template <class Operation>
HRESULT AudioFileObject::Run(Operation&& operation)
{
    try {
        operation();
        m_lastError = kErrorNone;
        return S_OK;
    } catch (const AudioFileError& error) {
        return Fail(error.Number(), error.what());
    } catch (const std::bad_alloc&) {
        return Fail(kErrorFileAccess, "Out of memory.");
    }
}

HRESULT STDMETHODCALLTYPE AudioFileObject::SetFormatFromMenu(VARIANT_BOOL* accepted)
{
    if (accepted == nullptr)
        return E_POINTER;
    // The menu needs a window of this thread to belong to.
    const HWND owner = GetActiveWindow();
    // Zero stands for no choice. It remains when there is no active window, which the client sees
    // just like a cancelled menu.
    int chosen = 0;
    if (owner != nullptr) {
        HMENU menu = CreatePopupMenu();
        // The commands start at 1 because TrackPopupMenu returns 0 when nothing is chosen.
        for (size_t i = 0; i < sizeof(kMenuFormats) / sizeof(kMenuFormats[0]); ++i)
            AppendMenuW(menu, MF_STRING, i + 1, kMenuFormats[i].text);
        POINT at{};
        GetCursorPos(&at);
        // Returns the chosen command directly instead of sending it to the owner window, whose
        // code knows nothing of this menu.
        chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr);
        DestroyMenu(menu);
    }
    *accepted = chosen > 0 ? VARIANT_TRUE : VARIANT_FALSE;
    // A cancelled menu is no failure: the format and LastErrorNum stay as they were.
    if (chosen <= 0)
        return S_OK;
    // Command 3, for example, is entry 2, 22050 Hz in stereo.
    const MenuFormat& format = kMenuFormats[chosen - 1];
    return Run([&] { m_session.SetFormat({FileKind::Wave, format.frequency, format.channels, format.bits}); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::SetFormatMP2(LONG frequency, LONG bitrate, LONG channels)
{
    // The format takes the channels before the bitrate, the reverse of the parameters. The 16 is
    // the sample size, which the client cannot choose for compressed formats.
    return Run([&] { m_session.SetFormat({FileKind::Mp2, frequency, channels, 16, bitrate}); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::SetFormatMP3(LONG frequency, LONG bitrate, LONG channels)
{
    return Run([&] { m_session.SetFormat({FileKind::Mp3, frequency, channels, 16, bitrate}); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::SetFormatOggVorbis(LONG frequency, LONG channels, LONG nominalBitrate,
                                                              LONG minimumBitrate, LONG maximumBitrate, LONG quality)
{
    return Run([&] {
        // The three bitrates go in as nominal, minimum, maximum, which is also their order in the
        // parameters.
        m_session.SetFormat({FileKind::OggVorbis, frequency, channels, 16, nominalBitrate, minimumBitrate,
                             maximumBitrate, static_cast<double>(quality)});
    });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::SetFormatPCM(LONG frequency, LONG channels, LONG bitsPerSample)
{
    // The bitrate is left out, and only here does the client give the sample size.
    return Run([&] { m_session.SetFormat({FileKind::Wave, frequency, channels, bitsPerSample}); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::SetFormatWMA(LONG profile)
{
    return Run([&] { m_session.SetWmaProfile(profile); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::put_WmaFormatEnabled(VARIANT_BOOL enabled)
{
    // Any value but VARIANT_FALSE switches it on, so a client passing 1 instead of -1 is
    // understood.
    m_session.EnableWma(enabled != VARIANT_FALSE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioFileObject::get_Mp3EncoderType(Mp3EncoderTypeConstants* type)
{
    // The casts here and in the setter need both enumerations to use the same numbers.
    return Put(static_cast<Mp3EncoderTypeConstants>(m_session.GetMp3Encoder()), type);
}

HRESULT STDMETHODCALLTYPE AudioFileObject::put_Mp3EncoderType(Mp3EncoderTypeConstants type)
{
    // An enumeration parameter can carry any number a client sends, so it is checked before the
    // cast and the session keeps its encoder on a wrong one.
    if (type != MP3ENCODER_ACM_DRIVER_IN && type != MP3ENCODER_LAME)
        return Fail(kErrorInvalidArgument, "There is no MP3 encoder of this type.");
    m_session.SetMp3Encoder(static_cast<Mp3Encoder>(type));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioFileObject::IsFormatMpegAvailable(LONG frequency, LONG bitrate, LONG channels,
                                                                 VARIANT_BOOL* accepted)
{
    // A format that does not fit is an answer and not an error: the call succeeds with
    // VARIANT_FALSE and sets no LastErrorNum.
    const bool fits = m_session.Accepts({FileKind::Mp3, frequency, channels, 16, bitrate});
    return Put(fits ? VARIANT_TRUE : VARIANT_FALSE, accepted);
}

HRESULT STDMETHODCALLTYPE AudioFileObject::IsFormatOggVorbisAvailable(LONG frequency, LONG channels,
                                                                      LONG nominalBitrate, LONG minimumBitrate,
                                                                      LONG maximumBitrate, VARIANT_BOOL* accepted)
{
    // Takes no quality, unlike SetFormatOggVorbis, so that member keeps its default.
    const bool fits = m_session.Accepts(
        {FileKind::OggVorbis, frequency, channels, 16, nominalBitrate, minimumBitrate, maximumBitrate});
    return Put(fits ? VARIANT_TRUE : VARIANT_FALSE, accepted);
}

HRESULT STDMETHODCALLTYPE AudioFileObject::OpenFile(BSTR fileName, FormatTypeConstants fileType, OpenModeConstants mode)
{
    // The path is built inside the operation, so running out of memory there is reported too.
    return Run([&] { m_session.Open(PathOf(fileName), fileType, mode); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::CreateFile(BSTR fileName, FormatTypeConstants fileType)
{
    return Run([&] { m_session.Create(PathOf(fileName), fileType); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::ReadFile(LONG sampleCount, VARIANT* samples)
{
    if (samples == nullptr)
        return E_POINTER;
    // Makes the result a valid empty VARIANT before anything can fail. What it held before is not
    // freed, as for a pure output parameter.
    VariantInit(samples);
    std::vector<int16_t> read;
    const HRESULT hr = Run([&] { read = m_session.Read(sampleCount); });
    // Only a successful read is turned into an array; otherwise the caller keeps the empty
    // VARIANT.
    return SUCCEEDED(hr) ? SamplesToVariant(read.data(), read.size(), samples) : hr;
}

HRESULT STDMETHODCALLTYPE AudioFileObject::WriteFile(VARIANT* samples)
{
    std::vector<short> values;
    // Converted before the session is involved, so a wrong array writes nothing.
    if (FAILED(SamplesFromVariant(samples, values)))
        return Fail(kErrorInvalidArgument, "The samples are not an array of 16-bit values.");
    return Run([&] { m_session.Write(std::vector<int16_t>(values.begin(), values.end())); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::CloseFile()
{
    return Run([&] { m_session.Close(); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::SetFormatArray(LONG frequency, LONG channels)
{
    // Sets the format of the arrays, which the session keeps apart from the file's: compare
    // get_ArrayChannels with get_nChannels.
    return Run([&] { m_session.SetArrayFormat(frequency, channels); });
}

HRESULT STDMETHODCALLTYPE AudioFileObject::get_ArrayFrequency(LONG* frequency)
{
    return Put(static_cast<LONG>(m_session.ArrayFrequency()), frequency);
}

HRESULT STDMETHODCALLTYPE AudioFileObject::get_ArrayChannels(LONG* channels)
{
    return Put(static_cast<LONG>(m_session.ArrayChannels()), channels);
}

HRESULT STDMETHODCALLTYPE AudioFileObject::get_nChannels(LONG* channels)
{
    return Put(static_cast<LONG>(m_session.FileChannels()), channels);
}

HRESULT STDMETHODCALLTYPE AudioFileObject::get_nSamples(LONG* samples)
{
    // Passes on the session's frame count without multiplying it by the channels.
    return Put(static_cast<LONG>(m_session.FileFrames()), samples);
}

HRESULT STDMETHODCALLTYPE AudioFileObject::get_FormatString(BSTR* text)
{
    // Tested first, since a string allocated for a null pointer could never be freed. The caller
    // owns the returned BSTR.
    if (text == nullptr)
        return E_POINTER;
    const std::string narrow = m_session.FormatString();
    *text = SysAllocString(std::wstring(narrow.begin(), narrow.end()).c_str());
    return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE AudioFileObject::get_LastErrorNum(LONG* error)
{
    // Reading the number does not clear it.
    return Put(m_lastError, error);
}
