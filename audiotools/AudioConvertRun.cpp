/*
 * Converts a list of audio files one after another on the user-interface thread. OnConvert sets
 * the destination format once, then hands each entry to ConvertEntry, which picks a free file
 * name, has ConvertFile copy the sound block by block, and afterwards adds the old tag and removes
 * the source if asked. Messages are let through after each written block, so a second press of the
 * button re-enters OnConvert and sets m_bCancel, which the loops test. The source file object is
 * also used to check the output, so ConvertFile must have closed it by then.
 */
#include "AudioConvertRun.h"

#include "AudioToolsHost.h"
#include "NctComError.h"

#include <KORFileTool.h>
#include <KorPath.h>
#include <KorTrace.h>

#include <algorithm>

namespace {

// String resources for IAudioConvertRunView::ShowMessage.
constexpr UINT IDS_DELETE_PARTIAL_FILE = 2000;
constexpr UINT IDS_NO_AUDIO_CODEC = 2460;
constexpr UINT IDS_FORMAT_NOT_SUPPORTED = 2461;

// Reverb of every block when the profile asks for it.
constexpr LONG kReverbDelayTime = 400;
constexpr LONG kReverbMixDepth = 30;
constexpr LONG kReverbFeedbackGain = 10;
constexpr LONG kReverbGain = 50;
constexpr LONG kReverbFrequency = 2500;
constexpr LONG kReverbTapDelay = 0;

// Frames by which a compressed source may end before the length it declares
// (encoder delay and padding) and still be whole.
constexpr LONGLONG kCodecSlackFrames = 4608;

// A BSTR that frees itself.
class Bstr
{
public:
    // AllocSysString makes a wide copy that this object owns. A temporary such as Bstr(path) lives
    // until the call it is passed to has returned.
    explicit Bstr(const CString& text) : m_text(text.AllocSysString()) {}
    Bstr() = default;
    ~Bstr() { ::SysFreeString(m_text); }
    // A copy would hold the same pointer and free the string twice.
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return m_text; }
    // For out parameters. The callee overwrites the pointer without freeing it, so take it only
    // from an empty object; a string already held would leak.
    BSTR* operator&() { return &m_text; }

private:
    BSTR m_text = nullptr;
};

// A VARIANT that clears itself.
class Variant
{
public:
    Variant() { ::VariantInit(&m_value); }
    ~Variant() { ::VariantClear(&m_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    // ReadFile fills the array through this pointer, and Reverb and WriteFile then work on the
    // same one.
    VARIANT* operator&() { return &m_value; }

    // The elements of the array it holds; 0 for anything else.
    LONG ElementCount() const
    {
        if ((m_value.vt & VT_ARRAY) == 0 || m_value.parray == nullptr)
            return 0;
        LONG count = 1;
        for (UINT d = 1; d <= ::SafeArrayGetDim(m_value.parray); ++d) {
            LONG lower = 0;
            // Bounds that cannot be read stay at 0 and -1, which counts as no elements (-1 - 0 + 1
            // = 0). Dimensions multiply: 2 by 44100 gives 88200.
            LONG upper = -1;
            ::SafeArrayGetLBound(m_value.parray, d, &lower);
            ::SafeArrayGetUBound(m_value.parray, d, &upper);
            count *= std::max<LONG>(0, upper - lower + 1);
        }
        return count;
    }

private:
    VARIANT m_value;
};

// The object's own error number, where 0 means none. If even that cannot be read the result is -1,
// so callers that test for nonzero treat it as a failure.
LONG LastError(IAudioFile2* pFile)
{
    LONG error = 0;
    return SUCCEEDED(pFile->get_LastErrorNum(&error)) ? error : -1;
}

CString FormatStringOf(IAudioFile2* pFile)
{
    Bstr text;
    return SUCCEEDED(pFile->get_FormatString(&text)) && text != nullptr ? CString(static_cast<LPCWSTR>(text))
                                                                        : CString();
}

// The object's description of the error, else the system's text.
CString DescriptionOf(const _com_error& error)
{
    // ErrorInfo returns a pointer with a reference added, so it is released here once the
    // description has been fetched. A null, failed or empty description falls through to the
    // system text.
    IErrorInfo* pInfo = error.ErrorInfo();
    if (pInfo != nullptr) {
        Bstr text;
        const HRESULT hr = pInfo->GetDescription(&text);
        pInfo->Release();
        if (SUCCEEDED(hr) && text != nullptr && *text != L'\0')
            return CString(static_cast<LPCWSTR>(text));
    }
    return error.ErrorMessage();
}

CString PercentText(int nPercent)
{
    CString text;
    text.Format("%d %%", nPercent);
    return text;
}

// Adds bytes at the end of a file that must already exist: OPEN_EXISTING never creates one. A
// short write counts as a failure, and the handle is closed on both outcomes.
bool AppendToFile(const CString& path, const BYTE* data, DWORD size)
{
    const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = ::SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
                    ::WriteFile(file, data, size, &written, nullptr) && written == size;
    ::CloseHandle(file);
    return ok;
}

// The destination of an entry: beside the source or in the folder, with the
// format's extension, under a name that no file has yet. Empty when there is
// no free name (the source itself is never the destination).
CString DestinationOf(const AudioConvertEntry& entry, const AudioConvertRequest& request)
{
    CString destination = entry.path;
    if (!request.saveToSource) {
        KorCreateDirectoryChain(request.destinationFolder);
        KorPathReplaceFileName(destination, request.destinationFolder);
    }
    // The extension changes before the search for a free name: that song.wav is free would say
    // nothing about song.mp3.
    KorPathRenameExtension(destination, AudioConvertExtension(request.format));
    if (FAILED(CKORFileTool::MakeUniqueFileName(destination, FALSE)))
        return CString();
    return destination;
}

// Null while no host is set.
CKorBusyClaims* HostClaims()
{
    IAudioToolsHost* pHost = AudioToolsGetHost();
    return pHost != nullptr ? &pHost->ConvertBusyClaims() : nullptr;
}

// The run's busy state for its whole length: its own, the application's
// claim and the view's.
class RunningScope
{
public:
    // The claim is a member, so it is taken before the constructor body marks the run as active
    // and given back after the destructor body has set the view to idle. Being a scope object, it
    // also ends the busy state when an exception leaves the run.
    RunningScope(IAudioConvertRunView& view, bool& bRunning) : m_view(view), m_bRunning(bRunning), m_claim(HostClaims())
    {
        m_bRunning = true;
        m_view.SetRunning(true);
    }
    ~RunningScope()
    {
        m_view.SetRunning(false);
        m_bRunning = false;
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    IAudioConvertRunView& m_view;
    bool& m_bRunning;
    const CKorBusyClaim m_claim;
};

}  // namespace

// An index outside 0 to 5 gives an empty string instead of reading past the table.
LPCSTR AudioConvertExtension(int nFormat)
{
    static const LPCSTR extensions[] = {".mp2", ".mp3", ".ogg", ".wav", ".wma", ".m4a"};
    return nFormat >= 0 && nFormat < static_cast<int>(std::size(extensions)) ? extensions[nFormat] : "";
}

CAudioConvertRun::CAudioConvertRun(IAudioConvertRunView& view, IAudioFile2* pSource, IAudioFile2* pDestination,
                                   IAudioTransform2* pTransform)
    : m_view(view), m_pSource(pSource), m_pDestination(pDestination), m_pTransform(pTransform)
{
}

// Leaves the chosen format on m_pDestination, where it serves all entries of the run. Each path
// that returns false has shown a message first. A _com_error from any of the calls ends in the
// catch below and is reported as an unsupported format.
bool CAudioConvertRun::SetUpFormat(const AudioConvertRequest& request)
{
    const IAudioToolsHost* pHost = AudioToolsGetHost();
    IAudioFile2* pFile = m_pDestination;
    const LONG frequency = request.frequency;
    const LONG channels = request.channels;
    LONG bitrate = request.bitrate;
    VARIANT_BOOL accepted = VARIANT_FALSE;
    try {
        switch (request.format) {
        case AUDIO_CONVERT_MP2:
            NctCheck(pFile->SetFormatMP2(frequency, bitrate, channels), pFile);
            return true;
        case AUDIO_CONVERT_MP3:
            // The ACM codec is preferred. Without it the host must report the LAME encoder, and a
            // missing host counts as having neither.
            if (pHost != nullptr && pHost->HasAcmMp3Codec()) {
                NctCheck(pFile->put_Mp3EncoderType(MP3ENCODER_ACM_DRIVER_IN), pFile);
                NctCheck(pFile->IsFormatMpegAvailable(frequency, bitrate, channels, &accepted), pFile);
                if (accepted == VARIANT_FALSE) {
                    m_view.ShowMessage(IDS_FORMAT_NOT_SUPPORTED, MB_OK | MB_ICONERROR);
                    return false;
                }
                // Mono is held to 128 kbit/s and other channel choices to 320: a mono request for
                // 192 is set as 128, a stereo one stays 192.
                bitrate = std::min<LONG>(bitrate, channels == 1 ? 128 : 320);
            } else if (pHost == nullptr || !pHost->HasLameEncoder()) {
                m_view.ShowMessage(IDS_NO_AUDIO_CODEC, MB_OK | MB_ICONERROR);
                return false;
            }
            NctCheck(pFile->SetFormatMP3(frequency, bitrate, channels), pFile);
            return true;
        case AUDIO_CONVERT_OGG:
            NctCheck(pFile->IsFormatOggVorbisAvailable(frequency, channels, bitrate, request.minimumBitrate,
                                                       request.maximumBitrate, &accepted),
                     pFile);
            if (accepted == VARIANT_FALSE) {
                m_view.ShowMessage(IDS_FORMAT_NOT_SUPPORTED, MB_OK | MB_ICONERROR);
                return false;
            }
            NctCheck(pFile->SetFormatOggVorbis(frequency, channels, bitrate, request.minimumBitrate,
                                               request.maximumBitrate, -1),
                     pFile);
            return true;
        case AUDIO_CONVERT_WAV:
            // PCM is written with 16 bits per sample; the requested bitrate has no part in it.
            NctCheck(pFile->SetFormatPCM(frequency, channels, BITS_16), pFile);
            return true;
        case AUDIO_CONVERT_WMA:
            NctCheck(pFile->put_WmaFormatEnabled(VARIANT_TRUE), pFile);
            NctCheck(pFile->SetFormatWMA(request.wmaProfile), pFile);
            return true;
        default:
            // No encoder here writes AAC: nothing is converted, and the user is told.
            m_view.ShowMessage(IDS_NO_AUDIO_CODEC, MB_OK | MB_ICONERROR);
            return false;
        }
    } catch (const _com_error& error) {
        // The object refused the format itself.
        TraceHResult(__FILE__, __LINE__, error.Error());
        m_view.ShowMessage(IDS_FORMAT_NOT_SUPPORTED, MB_OK | MB_ICONERROR);
        return false;
    }
}

void CAudioConvertRun::OnConvert(const AudioConvertRequest& request, std::vector<AudioConvertEntry>& entries)
{
    // PumpMessages lets the button's message in while a block loop is still on the stack, so this
    // call is nested in the running one. It may only set the flag; starting a second run would use
    // the same file objects.
    if (IsRunning()) {
        m_bCancel = true;
        return;
    }
    // The format comes before any row or state changes, so a refused format leaves the list and
    // the busy state as they were.
    if (!SetUpFormat(request))
        return;
    m_bReverb = request.reverb;
    m_bEncoderWarned = false;
    for (size_t row = 0; row < entries.size(); ++row)
        m_view.SetRowImage(static_cast<int>(row), AUDIO_CONVERT_ROW_WAITING);
    m_bCancel = false;
    {
        // The inner block ends the busy state before the flag is cleared for the next command.
        RunningScope running(m_view, m_bRunning);
        for (size_t row = 0; row < entries.size() && !m_bCancel; ++row)
            ConvertEntry(static_cast<int>(row), entries[row], request);
    }
    m_bCancel = false;
}

// Takes one entry from its destination name to its final row image. Without a free name
// ConvertFile is not called and the row fails.
void CAudioConvertRun::ConvertEntry(int nRow, const AudioConvertEntry& entry, const AudioConvertRequest& request)
{
    const CString destination = DestinationOf(entry, request);
    m_view.ShowCurrentRow(nRow);
    const HRESULT hr = destination.IsEmpty() ? E_FAIL : ConvertFile(entry, destination);
    // Tested before hr, because ConvertFile returns S_OK for a copy that was canceled midway. The
    // source is never removed on this path.
    if (m_bCancel) {
        m_view.SetRowImage(nRow, AUDIO_CONVERT_ROW_FAILED);
        KorTrace(KORTRACE_ALL, "Canceled conversion of '%s'\n", entry.path.GetString());
        if (m_view.ShowMessage(IDS_DELETE_PARTIAL_FILE, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            KorTrace(KORTRACE_ALL, "Removing partially converted destination file '%s'\n", destination.GetString());
            CKORFileTool::Remove(destination);
        }
        return;
    }
    bool converted = SUCCEEDED(hr);
    // The tail is the source's last 128 bytes and is copied as it stands, only from a source with
    // an ID3v1 tag to an MP3 destination. This has to wait until ConvertFile has closed the
    // destination, since the tag belongs at the very end.
    if (converted && request.format == AUDIO_CONVERT_MP3 && entry.HasId3v1())
        AppendToFile(destination, entry.tail.data(), static_cast<DWORD>(entry.tail.size()));
    // The source goes only when what replaces it can be read back.
    if (converted && request.deleteSource) {
        // The result of the check replaces the earlier success, so an output that cannot be read
        // marks the row as failed and keeps the source.
        converted = IsReadableOutput(destination);
        if (converted)
            CKORFileTool::Remove(entry.path);
    }
    if (!converted) {
        m_view.SetRowImage(nRow, AUDIO_CONVERT_ROW_FAILED);
        KorTrace(KORTRACE_ALL, "Failed to convert '%s'\n", entry.path.GetString());
        return;
    }
    m_view.SetRowImage(nRow, AUDIO_CONVERT_ROW_CONVERTED);
}

// Borrows m_pSource to open the output, so it must not run while a source is open there.
bool CAudioConvertRun::IsReadableOutput(const CString& path)
{
    if (CKORFileTool::GetFileSize(path) == 0)
        return false;
    const HRESULT hr = m_pSource->OpenFile(Bstr(path), FORMAT_DEFAULT, OPEN_READ);
    LONG samples = 0;
    // The tests run in order and stop at the first failure; samples is only compared after it has
    // been read.
    const bool readable = SUCCEEDED(hr) && LastError(m_pSource) == 0 && SUCCEEDED(m_pSource->get_nSamples(&samples)) &&
                          samples > 0;
    // Closed whatever the outcome, so that the next entry can open its source on the same object.
    m_pSource->CloseFile();
    return readable;
}

// Opens the source, creates the destination, gives both the same array format and then moves the
// sound across in blocks. Every return after the opening closes what was opened. The caller has to
// look at m_bCancel as well as the result to tell a whole copy from a canceled one.
HRESULT CAudioConvertRun::ConvertFile(const AudioConvertEntry& entry, const CString& destination)
{
    m_bCancel = false;
    m_view.SetProgress(0, PercentText(0));

    // A failure of the call shows in LastErrorNum.
    m_pSource->OpenFile(Bstr(entry.path), FORMAT_DEFAULT, OPEN_READ);
    if (LastError(m_pSource) != 0) {
        m_pSource->CloseFile();
        return E_FAIL;
    }
    const HRESULT hrCreate = m_pDestination->CreateFile(Bstr(destination), FORMAT_DEFAULT);
    // Read at once, before another call on the object can change the number. Either a failed
    // HRESULT or a nonzero number means there is no destination to write to.
    const LONG createError = LastError(m_pDestination);
    if (FAILED(hrCreate) || createError != 0) {
        m_pSource->CloseFile();
        // The encoder is missing or refuses the format, which would repeat for each entry, so the
        // message appears once and later entries only add a trace line.
        if (createError == NCTERR_ACMDRIVER) {
            if (!m_bEncoderWarned)
                m_view.ShowMessage(IDS_NO_AUDIO_CODEC, MB_OK | MB_ICONEXCLAMATION);
            m_bEncoderWarned = true;
            KorTrace(KORTRACE_ALL, "Error: ACMDRIVER wrong format '%s' \n", FormatStringOf(m_pSource).GetString());
        }
        return E_FAIL;
    }

    try {
        LONG frequency = 0;
        LONG channels = 0;
        NctCheck(m_pSource->get_ArrayFrequency(&frequency), m_pSource);
        NctCheck(m_pSource->get_ArrayChannels(&channels), m_pSource);
        // Source and destination get the same array frequency and channels, so a block that is
        // read can be written without being rearranged.
        NctCheck(m_pSource->SetFormatArray(frequency, channels), m_pSource);
        NctCheck(m_pDestination->SetFormatArray(frequency, channels), m_pDestination);
        LONG fileChannels = 0;
        NctCheck(m_pSource->get_nChannels(&fileChannels), m_pSource);
        // Zero channels would make the division by channels below fail. Throwing goes through the
        // catch, which closes both files.
        if (fileChannels == 0 || channels <= 0)
            throw _com_error(E_FAIL);
        LONG total = 0;
        NctCheck(m_pSource->get_nSamples(&total), m_pSource);
        NctCheck(m_pTransform->put_ArrayChannels(fileChannels), m_pTransform);
        NctCheck(m_pTransform->put_ArrayFrequency(frequency), m_pTransform);
        NctCheck(m_pTransform->put_SmoothTime(0), m_pTransform);

        if (m_bCancel) {
            m_pDestination->CloseFile();
            m_pSource->CloseFile();
            CKORFileTool::Remove(destination);
            return E_FAIL;
        }

        // Frames per channel read so far; the arrays hold whole frames of
        // the array's channels.
        LONGLONG position = 0;
        // Set only at the end of the source, so that a loop left by cancel is not taken for a
        // whole copy.
        bool complete = false;
        for (;;) {
            Variant samples;
            // The size counts single samples over all channels: 44100 Hz in stereo asks for 88200,
            // which is 44100 frames or one second. A new Variant in each pass frees the previous
            // block.
            NctCheck(m_pSource->ReadFile(frequency * channels, &samples), m_pSource);
            const LONG count = samples.ElementCount();
            if (count == 0) {
                // The end: only a source that gave what it declared is whole.
                complete = position + kCodecSlackFrames >= total && (position > 0 || total == 0);
                break;
            }
            if (m_bReverb)
                NctCheck(m_pTransform->Reverb(&samples, kReverbDelayTime, kReverbMixDepth, kReverbFeedbackGain,
                                              kReverbGain, kReverbFrequency, kReverbTapDelay),
                         m_pTransform);
            NctCheck(m_pDestination->WriteFile(&samples), m_pDestination);
            // Elements become frames by dividing by the channels. The position stops at the
            // declared length, so a longer source does not go beyond 100 percent.
            position = std::min<LONGLONG>(position + count / channels, total);
            // 132300 of 441000 frames gives 30. The product is 64 bits wide, since frames times
            // 100 can exceed a LONG; a declared length of 0 shows 0 percent.
            const int percent = total > 0 ? static_cast<int>(std::clamp<LONGLONG>(position * 100 / total, 0, 100)) : 0;
            m_view.SetProgress(percent, PercentText(percent));
            // The only point in the loop where a press of the button can arrive, hence the test
            // right after it.
            m_view.PumpMessages();
            if (m_bCancel)
                break;
        }
        // A source that ended too early becomes an error here, so a cut-off copy never reaches the
        // tag or the removal of the source.
        if (!m_bCancel && !complete)
            throw _com_error(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
        m_view.SetProgress(100, PercentText(100));
        // Closing writes the end of the destination: its failure fails the copy.
        NctCheck(m_pDestination->CloseFile(), m_pDestination);
        m_pSource->CloseFile();
        return S_OK;
    } catch (const _com_error& error) {
        // The error's description takes the place of the percentage beside the bar.
        m_view.SetProgress(100, DescriptionOf(error));
        m_pDestination->CloseFile();
        m_pSource->CloseFile();
        return error.Error();
    }
}
