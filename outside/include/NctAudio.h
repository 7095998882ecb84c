// The NCT audio controls and objects: class ids, dual interfaces, event
// dispinterfaces and constants. Every interface derives from IDispatch; its
// vtable methods follow in the order written here (slots 7 on). Properties
// are get_X / put_X pairs. Texts are BSTRs; sample arrays are VARIANTs
// holding a SAFEARRAY of 16-bit samples (VT_ARRAY | VT_I2), interleaved by
// channel; an empty VARIANT stands for no samples. An out array is a fresh
// VARIANT that the caller clears. Booleans are VARIANT_BOOL (VARIANT_TRUE is
// -1). Colours are OLE_COLOR values (0x00BBGGRR).
//
// Note: windows.h maps CreateFile to CreateFileA/W; IAudioFile2's member is
// renamed with it, which changes nothing in the vtable.
#pragma once

#include <objbase.h>
#include <oaidl.h>
#include <olectl.h>

#define NCT_DECLARE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                                              \
    inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};

#define NCT_DECLARE_IID(itf, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                                                \
    NCT_DECLARE_GUID(IID_##itf, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                                             \
    __CRT_UUID_DECL(itf, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)

// Class ids.
NCT_DECLARE_GUID(CLSID_AudioEditor2, 0x2C146E0F, 0x29FE, 0x4BA6, 0xAB, 0xB0, 0xE9, 0x2C, 0x23, 0xBB, 0x2A, 0x24)
NCT_DECLARE_GUID(CLSID_AudioDisplay2, 0xDD957086, 0xC09C, 0x47BF, 0xA1, 0xFD, 0x9B, 0xCF, 0xA1, 0x11, 0xED, 0x95)
NCT_DECLARE_GUID(CLSID_AudioVisualization2, 0xD24FF6DB, 0x59CF, 0x44D6, 0x96, 0xB9, 0x02, 0x3A, 0x90, 0x1E, 0xF4, 0x76)
NCT_DECLARE_GUID(CLSID_AudioVisualizationEx2, 0x55C728B0, 0x06B5, 0x4D23, 0xA3, 0xC7, 0x04, 0x0A, 0x2C, 0x8E, 0xAE,
                 0xD2)
NCT_DECLARE_GUID(CLSID_AudioFile2, 0x77829F14, 0xD911, 0x40FF, 0xA2, 0xF0, 0xD1, 0x1D, 0xB8, 0xD6, 0xD0, 0xBC)
NCT_DECLARE_GUID(CLSID_AudioRecord2, 0x1C9920E5, 0x7623, 0x4AAF, 0x93, 0x6B, 0xA1, 0x4B, 0xCA, 0xB7, 0x42, 0xEC)
NCT_DECLARE_GUID(CLSID_AudioTransform2, 0x5AD31A03, 0x9136, 0x4C8E, 0xAA, 0xA8, 0x12, 0x1B, 0x20, 0xB5, 0xEA, 0x66)

// Event dispinterfaces (sinks implement IDispatch and answer these ids).
NCT_DECLARE_GUID(DIID__IAudioEditor2Events, 0xC1E1DC07, 0xA618, 0x4F48, 0x82, 0x5C, 0x6D, 0x6F, 0x03, 0x83, 0xC0, 0x63)
NCT_DECLARE_GUID(DIID__IAudioVisualization2Events, 0x8DB7E42E, 0xB570, 0x4D35, 0xAA, 0x1A, 0xFE, 0xA5, 0xF6, 0x51, 0x25,
                 0xAB)
NCT_DECLARE_GUID(DIID__IAudioRecord2Events, 0x6F6E7853, 0xC3D2, 0x4A50, 0xBA, 0x90, 0x5D, 0x09, 0xA7, 0x08, 0xEC, 0x0A)
NCT_DECLARE_GUID(DIID__IAudioTransform2Events, 0xA363502C, 0xB89F, 0x4F09, 0xBA, 0x69, 0xD6, 0x81, 0x25, 0x0A, 0x10,
                 0x76)

// Dispatch ids of the events. Arguments are listed in call order (DISPPARAMS
// holds them last first).
enum NctEditorEventIds : DISPID {
    DISPID_NCT_EDITOR_BLOCKOPERATION = 6,  // (VT_I4 percent)
    DISPID_NCT_EDITOR_ENDOPERATION = 11,   // ()
};
enum NctVisualizationEventIds : DISPID {
    // Each: (VT_I2 button, VT_I2 shift, VT_I4 x, VT_I4 y), client pixels.
    DISPID_NCT_VIS_MOUSEMOVE = 1,
    DISPID_NCT_VIS_MOUSEUP = 2,
    DISPID_NCT_VIS_MOUSEDOWN = 3,
    DISPID_NCT_VIS_MOUSECLICK = 4,
    DISPID_NCT_VIS_MOUSEDBLCLICK = 5,
};
enum NctRecordEventIds : DISPID {
    DISPID_NCT_RECORD_ENDARRAYRECORD = 1,  // () a block is ready for ReceiveArray
    DISPID_NCT_RECORD_TIMER = 2,           // (VT_I4 current samples, VT_I4 left level, VT_I4 right level)
    DISPID_NCT_RECORD_GAINCHANGE = 3,      // ()
};
enum NctTransformEventIds : DISPID {
    DISPID_NCT_TRANSFORM_TRANSFORMBLOCK = 1,  // (VT_I4 percent)
    DISPID_NCT_TRANSFORM_ENDTRANSFORM = 2,    // ()
};

// Constants.
enum FormatTypeConstants : LONG {
    FORMAT_DEFAULT = 0,
    FORMAT_WAV = 1,
    FORMAT_MP3 = 2,
    FORMAT_VOX = 3,
    FORMAT_RAW = 4,
    FORMAT_G726 = 5,
    FORMAT_OGG = 6,
    FORMAT_G721 = 7,
    FORMAT_G723 = 8,
    FORMAT_AVI = 9,
    FORMAT_MPC = 10,
    FORMAT_WMA = 11,
    FORMAT_MP2 = 12,
    FORMAT_G729 = 13,
};
// kbit/s.
enum BitrateConstants : LONG {
    BITRATE_NONE = 0,
    BITRATE_8 = 8,
    BITRATE_16 = 16,
    BITRATE_24 = 24,
    BITRATE_32 = 32,
    BITRATE_40 = 40,
    BITRATE_48 = 48,
    BITRATE_56 = 56,
    BITRATE_64 = 64,
    BITRATE_80 = 80,
    BITRATE_96 = 96,
    BITRATE_112 = 112,
    BITRATE_128 = 128,
    BITRATE_160 = 160,
    BITRATE_192 = 192,
    BITRATE_224 = 224,
    BITRATE_256 = 256,
    BITRATE_320 = 320,
    BITRATE_350 = 350,
};
enum OpenModeConstants : LONG {
    OPEN_READ = 1,
};
enum Mp3EncoderTypeConstants : LONG {
    MP3ENCODER_ACM_DRIVER_IN = 1,
    MP3ENCODER_LAME = 2,
};
enum BitsPerSampleConstants : LONG {
    BITS_16 = 16,
};
// LastErrorNum.
enum NctErrorConstants : LONG {
    NCTERR_NONE = 0,
    NCTERR_FORMATNOTSUPPORT = -13,
    NCTERR_ACMDRIVER = -17,
};
enum PlayTypeConstants : LONG {
    PLAY_NORMALPLAY = 1,
};
enum RecordTypeConstants : LONG {
    RECORD_MIX = 2,
};
// AudioDisplay2 TypeDisplay.
enum TypeDisplayConstants : LONG {
    DISPLAY_OUTLINE = 0,
    DISPLAY_ANALOG = 1,
    DISPLAY_FFT_FIRE = 2,
    DISPLAY_FFT_GLASS = 3,
    DISPLAY_FFT_KRYPTONITE = 4,
};
// AudioVisualization2 VisType.
enum VisTypeConstants : LONG {
    VIS_ANALOG = 0,
    VIS_FFT_LINEAR = 1,
    VIS_FFT_NORMAL = 2,
    VIS_FFT_FIRE = 3,
    VIS_FFT_GLASS = 4,
    VIS_FFT_KRYPTONITE = 5,
};
// WindowFFTType and FFTWindowType.
enum FFTWindowConstants : LONG {
    FFTWINDOW_NONE = 0,
    FFTWINDOW_HANNING = 3,
    FFTWINDOW_HAMMING = 4,
};
enum XPosConstants : LONG {
    XPOS_BOTTOM = 0,
    XPOS_MIDDLE = 1,
};
enum YPosConstants : LONG {
    YPOS_LEFT = 0,
    YPOS_MIDDLE = 1,
};
enum FFTViewConstants : LONG {
    FFTVIEW_LINEAR = 0,
    FFTVIEW_NORMAL = 1,
};
enum LineTypeConstants : LONG {
    LINE_STANDARD = 0,
    LINE_COLOR_TRANSFORM = 1,
    LINE_COLOR_TRANSFORM_TICKS = 3,
    LINE_POLYLINE = 4,
    LINE_POLYGON = 6,
};

// The audio file object: creates and writes, opens and reads audio files.
struct IAudioFile2 : public IDispatch
{
    // Shows the object's own format menu; *accepted tells whether one was chosen.
    virtual HRESULT STDMETHODCALLTYPE SetFormatFromMenu(VARIANT_BOOL* accepted) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormatMP2(LONG frequency, LONG bitrate, LONG channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormatMP3(LONG frequency, LONG bitrate, LONG channels) = 0;
    // quality -1: by the bitrates.
    virtual HRESULT STDMETHODCALLTYPE SetFormatOggVorbis(LONG frequency, LONG channels, LONG nominalBitrate,
                                                         LONG minimumBitrate, LONG maximumBitrate, LONG quality) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormatPCM(LONG frequency, LONG channels, LONG bitsPerSample) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormatWMA(LONG profile) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_WmaFormatEnabled(VARIANT_BOOL enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Mp3EncoderType(Mp3EncoderTypeConstants* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Mp3EncoderType(Mp3EncoderTypeConstants type) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsFormatMpegAvailable(LONG frequency, LONG bitrate, LONG channels,
                                                            VARIANT_BOOL* accepted) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsFormatOggVorbisAvailable(LONG frequency, LONG channels, LONG nominalBitrate,
                                                                 LONG minimumBitrate, LONG maximumBitrate,
                                                                 VARIANT_BOOL* accepted) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenFile(BSTR fileName, FormatTypeConstants fileType, OpenModeConstants mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFile(BSTR fileName, FormatTypeConstants fileType) = 0;
    // Up to sampleCount samples (all channels counted) into *samples; an
    // array without elements at the end of the file.
    virtual HRESULT STDMETHODCALLTYPE ReadFile(LONG sampleCount, VARIANT* samples) = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteFile(VARIANT* samples) = 0;
    virtual HRESULT STDMETHODCALLTYPE CloseFile() = 0;
    // The layout of the arrays that ReadFile gives and WriteFile takes.
    virtual HRESULT STDMETHODCALLTYPE SetFormatArray(LONG frequency, LONG channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ArrayFrequency(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ArrayChannels(LONG* channels) = 0;
    // Of the open file.
    virtual HRESULT STDMETHODCALLTYPE get_nChannels(LONG* channels) = 0;
    // Per channel, of the open file.
    virtual HRESULT STDMETHODCALLTYPE get_nSamples(LONG* samples) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FormatString(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LastErrorNum(LONG* error) = 0;
};
NCT_DECLARE_IID(IAudioFile2, 0x3F607E46, 0x0D3C, 0x4442, 0xB1, 0xDE, 0xDE, 0x7F, 0xA4, 0x76, 0x8F, 0x5C)

// The recorder: owns an input device and delivers its samples.
struct IAudioRecord2 : public IDispatch
{
    // The highest device index.
    virtual HRESULT STDMETHODCALLTYPE get_devInputCount(LONG* highestIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_devInput(LONG* device) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_devInput(LONG device) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_devInputName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_devSrcEnabled(VARIANT_BOOL* enabled) = 0;
    // The highest source index of the current device.
    virtual HRESULT STDMETHODCALLTYPE get_srcInputCount(LONG* highestIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_srcInput(LONG source) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_srcInputName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_srcSelectEnabled(VARIANT_BOOL* selectable) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_srcSelect(VARIANT_BOOL* selected) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_srcSelect(VARIANT_BOOL selected) = 0;
    // ms between Timer events.
    virtual HRESULT STDMETHODCALLTYPE put_TimerInterval(LONG milliseconds) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TimerEnabled(VARIANT_BOOL enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormatArray(LONG frequency, LONG channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE StartDevice() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopDevice() = 0;
    // The block that EndArrayRecord announced.
    virtual HRESULT STDMETHODCALLTYPE ReceiveArray(VARIANT* samples) = 0;
    // The latest sampleCount samples (all channels counted).
    virtual HRESULT STDMETHODCALLTYPE GetCurrentArray(LONG sampleCount, VARIANT* samples) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LastErrorNum(LONG* error) = 0;
};
NCT_DECLARE_IID(IAudioRecord2, 0x73F620FC, 0x3000, 0x44BC, 0xA1, 0xC6, 0x42, 0xDA, 0x6A, 0x2E, 0x23, 0x99)

// The transform object: effects on sample arrays.
struct IAudioTransform2 : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE put_ArrayChannels(LONG channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ArrayFrequency(LONG frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SmoothTime(LONG* milliseconds) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SmoothTime(LONG milliseconds) = 0;
    // Processes *samples in place. Times in ms, gains and depth in percent,
    // frequency in Hz.
    virtual HRESULT STDMETHODCALLTYPE Reverb(VARIANT* samples, LONG delayTime, LONG mixDepth, LONG feedbackGain,
                                             LONG reverbGain, LONG reverbFrequency, LONG tapDelay) = 0;
};
NCT_DECLARE_IID(IAudioTransform2, 0xE5DCCF94, 0x0957, 0x45EA, 0xAD, 0x1C, 0x87, 0xAE, 0x57, 0x63, 0x06, 0x7D)

// The visualisation controls take the samples with SendArray.
struct IAudioDisplay2 : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE get_TypeDisplay(TypeDisplayConstants* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TypeDisplay(TypeDisplayConstants type) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ArrayChannels(LONG* channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ArrayChannels(LONG channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ArrayFreqyency(LONG* frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ArrayFreqyency(LONG frequency) = 0;
    // Samples per channel that one update takes.
    virtual HRESULT STDMETHODCALLTYPE get_FFTWindowsSize(LONG* samples) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FFTWindowsSize(LONG samples) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendArray(VARIANT* samples) = 0;
};
NCT_DECLARE_IID(IAudioDisplay2, 0x0E243CED, 0x2C89, 0x4C2E, 0x84, 0x89, 0x82, 0x62, 0x92, 0x44, 0xF7, 0xC7)

struct IAudioVisualization2 : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE get_VisType(VisTypeConstants* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_VisType(VisTypeConstants type) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormatArray(LONG frequency, LONG channels) = 0;
    // Samples per channel that one update takes.
    virtual HRESULT STDMETHODCALLTYPE get_WindowArraySize(LONG* samples) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_WindowArraySize(LONG samples) = 0;
    // The grid's bounds in dB.
    virtual HRESULT STDMETHODCALLTYPE get_GridYMin(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_GridYMin(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_GridYMax(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_GridYMax(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WindowFFTType(FFTWindowConstants* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_WindowFFTType(FFTWindowConstants type) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendArray(VARIANT* samples) = 0;
};
NCT_DECLARE_IID(IAudioVisualization2, 0x5B227078, 0x049D, 0x4679, 0xBA, 0x05, 0x7E, 0x58, 0x84, 0x7A, 0xA3, 0x14)

#define NCT_LONG_PROPERTY(name, type)                                                                                  \
    virtual HRESULT STDMETHODCALLTYPE get_##name(type* value) = 0;                                                     \
    virtual HRESULT STDMETHODCALLTYPE put_##name(type value) = 0;

struct IAudioVisualizationEx2 : public IDispatch
{
    NCT_LONG_PROPERTY(XPos, XPosConstants)
    NCT_LONG_PROPERTY(YPos, YPosConstants)
    NCT_LONG_PROPERTY(FFTWindowType, FFTWindowConstants)
    NCT_LONG_PROPERTY(FFTViewType, FFTViewConstants)
    NCT_LONG_PROPERTY(LineCount, LONG)
    NCT_LONG_PROPERTY(LineInterval, LONG)
    NCT_LONG_PROPERTY(SpotHeight, LONG)
    NCT_LONG_PROPERTY(SpotInterval, LONG)
    NCT_LONG_PROPERTY(TickDelayTime, LONG)
    NCT_LONG_PROPERTY(TickReleaseTime, LONG)
    NCT_LONG_PROPERTY(HighPoint, LONG)
    NCT_LONG_PROPERTY(MidPoint, LONG)
    NCT_LONG_PROPERTY(LineLowColor, OLE_COLOR)
    NCT_LONG_PROPERTY(LineMidColor, OLE_COLOR)
    NCT_LONG_PROPERTY(LineHighColor, OLE_COLOR)
    NCT_LONG_PROPERTY(LineType, LineTypeConstants)
    virtual HRESULT STDMETHODCALLTYPE SetFormatArray(LONG frequency, LONG channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendArray(VARIANT* samples) = 0;
};
NCT_DECLARE_IID(IAudioVisualizationEx2, 0x1B835670, 0xD324, 0x4B8F, 0x89, 0x5E, 0xD4, 0x14, 0xEB, 0x6E, 0x4C, 0x82)

#undef NCT_LONG_PROPERTY

// The editor control's sub-objects.
struct IAudioEditor2Device : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE put_Num(LONG device) = 0;
};
NCT_DECLARE_IID(IAudioEditor2Device, 0x1AF9D787, 0xE19D, 0x466E, 0xBD, 0x84, 0x23, 0xB1, 0x32, 0xEB, 0x74, 0xED)

struct IAudioEditor2Colors : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE put_Scales(OLE_COLOR color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AnalogWaveform(OLE_COLOR color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DigitalWaveform(OLE_COLOR color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SelectAnalogWaveform(OLE_COLOR color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SelectDigitalWaveform(OLE_COLOR color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SelectBackground(OLE_COLOR color) = 0;
};
NCT_DECLARE_IID(IAudioEditor2Colors, 0xBF27D604, 0xE49B, 0x4EB3, 0xAE, 0x6C, 0xE6, 0x9D, 0x67, 0x8C, 0x45, 0x85)

struct IAudioEditor2ScaleX : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE put_Type(LONG type) = 0;
};
NCT_DECLARE_IID(IAudioEditor2ScaleX, 0xBE3366EE, 0x4B60, 0x43AC, 0x97, 0x60, 0xF7, 0xF7, 0xD6, 0xF1, 0x1B, 0xC1)

struct IAudioEditor2FileInfo : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE get_FormatString(BSTR* text) = 0;
};
NCT_DECLARE_IID(IAudioEditor2FileInfo, 0x5B5C68EB, 0xB95B, 0x4281, 0xBA, 0x58, 0x75, 0xBF, 0x2B, 0xC4, 0x06, 0x4E)

// The format that the next Save writes.
struct IAudioEditor2FileFormat : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE SetFormatWMA(LONG profile) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormatPCM(LONG frequency, LONG channels, LONG bitsPerSample) = 0;
};
NCT_DECLARE_IID(IAudioEditor2FileFormat, 0x87CB2ED1, 0x7596, 0x4EC6, 0xAA, 0xBD, 0x74, 0x36, 0x0F, 0x66, 0xDE, 0x79)

struct IAudioEditor2Position : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE SamplesToSec(LONG samples, double* seconds) = 0;
    // Per channel.
    virtual HRESULT STDMETHODCALLTYPE get_TotalSamples(LONG* samples) = 0;
    // The selection in samples per channel (length 0: none, at start).
    virtual HRESULT STDMETHODCALLTYPE SetSelection(LONG start, LONG length) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelectionStart(LONG* start) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelectionLength(LONG* length) = 0;
};
NCT_DECLARE_IID(IAudioEditor2Position, 0xB7E30211, 0x7928, 0x4558, 0xAB, 0xF7, 0xD6, 0x19, 0x23, 0x07, 0x3E, 0x58)

// Effects on the selection (the whole document without one). Levels are
// percent values.
struct IAudioEditor2Transform : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE Amplify(double percent) = 0;
    virtual HRESULT STDMETHODCALLTYPE Silence() = 0;
    virtual HRESULT STDMETHODCALLTYPE Fade(double startPercent, double endPercent) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invert() = 0;
    // allChannels: one gain for all channels (else each its own).
    virtual HRESULT STDMETHODCALLTYPE Normalize(double percent, VARIANT_BOOL allChannels) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reverse() = 0;
};
NCT_DECLARE_IID(IAudioEditor2Transform, 0x107D1384, 0x80A6, 0x469A, 0x80, 0x54, 0x72, 0x95, 0x8E, 0x73, 0x4C, 0xBC)

// The editor control. Save, Open and the effects may end asynchronously:
// BlockOperation reports progress and EndOperation the end.
struct IAudioEditor2 : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE New(LONG frequency, LONG channels) = 0;
    virtual HRESULT STDMETHODCALLTYPE Open(BSTR fileName, FormatTypeConstants fileType) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(BSTR fileName, VARIANT_BOOL selectedOnly, FormatTypeConstants fileType) = 0;
    virtual HRESULT STDMETHODCALLTYPE Play(PlayTypeConstants type) = 0;
    virtual HRESULT STDMETHODCALLTYPE Record(RecordTypeConstants type) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE Pause() = 0;
    virtual HRESULT STDMETHODCALLTYPE Continue() = 0;
    virtual HRESULT STDMETHODCALLTYPE ZoomIn() = 0;
    virtual HRESULT STDMETHODCALLTYPE ZoomOut() = 0;
    virtual HRESULT STDMETHODCALLTYPE ZoomFull() = 0;
    virtual HRESULT STDMETHODCALLTYPE Undo() = 0;
    virtual HRESULT STDMETHODCALLTYPE Redo() = 0;
    virtual HRESULT STDMETHODCALLTYPE Copy() = 0;
    virtual HRESULT STDMETHODCALLTYPE Cut() = 0;
    virtual HRESULT STDMETHODCALLTYPE Paste() = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TypeBorder(LONG type) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LastErrorNum(LONG* error) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Colors(IAudioEditor2Colors** colors) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ScaleX(IAudioEditor2ScaleX** scale) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FileInfo(IAudioEditor2FileInfo** info) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FileFormat(IAudioEditor2FileFormat** format) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Position(IAudioEditor2Position** position) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Transform(IAudioEditor2Transform** transform) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DeviceOutput(IAudioEditor2Device** device) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DeviceInput(IAudioEditor2Device** device) = 0;
};
NCT_DECLARE_IID(IAudioEditor2, 0x43A74675, 0x1E82, 0x4D9E, 0x96, 0x85, 0x28, 0x38, 0x98, 0x54, 0x3C, 0x45)

#undef NCT_DECLARE_IID
#undef NCT_DECLARE_GUID
