/*
 * Drives the file object through one output file: format first, then creation, blocks and closing.
 * Failures come in two ways, a failed call or an error number the object keeps after a call that
 * succeeded, so creating and writing check both. CreateCaptureFile turns them into a result that
 * carries the array layout the recorder must deliver.
 */
#include "CaptureFile.h"

#include "AudioToolsResource.h"
#include "CaptureFormatTable.h"
#include "NctComError.h"

#include <KorTrace.h>

namespace {

constexpr LONG kFrequency = 44100;
constexpr LONG kChannels = 2;
constexpr LONG kWmaProfile = 24;

BSTR AnsiToBstr(const CString& text)
{
    // The explicit length leaves the terminator out of the count; SysAllocStringLen adds its own.
    // The caller frees the string.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), nullptr, 0);
    BSTR wide = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (wide != nullptr)
        MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), wide, length);
    return wide;
}

LONG LastError(IAudioFile2& file)
{
    LONG error = 0;
    return SUCCEEDED(file.get_LastErrorNum(&error)) ? error : 0;
}

void SetFormatAndCreate(IAudioFile2& file, const CaptureFileRequest& request)
{
    const CaptureFormat& format = GetCaptureFormat(request.nFormat);
    switch (request.nFormat) {
    case kCaptureWav:
        if (request.bChooseWavFormat) {
            VARIANT_BOOL accepted = VARIANT_FALSE;
            NctCheck(file.SetFormatFromMenu(&accepted), &file);
        }
        NctCheck(file.put_WmaFormatEnabled(VARIANT_FALSE), &file);
        break;
    case kCaptureOgg:
        NctCheck(file.SetFormatOggVorbis(kFrequency, kChannels, request.nBitrate, 0, 0, -1), &file);
        NctCheck(file.put_WmaFormatEnabled(VARIANT_FALSE), &file);
        break;
    case kCaptureWma:
        // WMA is switched on before its profile is set; the other formats switch it off.
        NctCheck(file.put_WmaFormatEnabled(VARIANT_TRUE), &file);
        NctCheck(file.SetFormatWMA(kWmaProfile), &file);
        break;
    default:
        NctCheck(file.SetFormatMP3(kFrequency, request.nBitrate, kChannels), &file);
        NctCheck(file.put_WmaFormatEnabled(VARIANT_FALSE), &file);
        break;
    }
    BSTR path = AnsiToBstr(request.strPath);
    const HRESULT hr = file.CreateFile(path, format.fileType);
    // Freed before the check, because NctCheck may throw and the string would leak.
    SysFreeString(path);
    NctCheck(hr, &file);
}

}  // namespace

CaptureFileResult CreateCaptureFile(IAudioFile2& file, const CaptureFileRequest& request)
{
    CaptureFileResult result;
    try {
        SetFormatAndCreate(file, request);
    } catch (const _com_error& error) {
        TraceHResult("CaptureForm", __LINE__, error.Error());
        // The object's own error number tells a missing codec from a path that cannot be opened.
        result.nMessageId = LastError(file) == NCTERR_ACMDRIVER ? IDS_AUDIO_NO_CODEC : IDS_AUDIO_FILE_NOT_ACCESSIBLE;
        return result;
    }
    // The calls succeeded but the object holds an error: not created, and no message id.
    if (LastError(file) != 0)
        return result;
    file.get_ArrayChannels(&result.nChannels);
    file.get_ArrayFrequency(&result.nFrequency);
    result.bCreated = true;
    return result;
}

bool WriteCaptureBlock(IAudioFile2& file, VARIANT* samples)
{
    const HRESULT hr = file.WriteFile(samples);
    if (FAILED(hr)) {
        TraceHResult("CaptureForm", __LINE__, hr);
        return false;
    }
    return LastError(file) == 0;
}

void CloseCaptureFile(IAudioFile2& file)
{
    const HRESULT hr = file.CloseFile();
    if (FAILED(hr))
        TraceHResult("CaptureForm", __LINE__, hr);
}
