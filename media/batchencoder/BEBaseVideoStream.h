// One destination video stream of a job ("CDSLibBEBaseVideoStream"): builds
// the chain from a source's video pin through the optional frame-rate
// corrector and resizer to the encoder that the stream's settings choose,
// configures that encoder for a pass and hands out the pin that the writer
// connects. The Windows Media writer encodes by itself: its streams get the
// stages but no encoder.
#pragma once

#include "DShowComPtr.h"
#include "DShowMediaType.h"

#include <dshow.h>

#include <memory>
#include <mutex>
#include <string>

class CDSLibGraph;
class CPSDOM;
class CDSLibBECmVideoSettings;
class CDSLibBECmVideoSettingQVM2;
class CDSLibBECmVideoSettingWMV;
class CDSLibBECmVideoSettingMJPEG;
class CDSLibBECmVideoSettingFLV;
class QVM2x2PropertyAVCProfile;
struct Qvm2EncoderOptions;
class CDSLibBECmFileFormatSettings;

// The passes of Configure.
enum BEVideoPass : int {
    BE_PASS_SINGLE = 0,
    BE_PASS_ANALYSE = 1,
    BE_PASS_SECOND = 2,
};

class CDSLibBEBaseVideoStream
{
public:
    // The graph is the job's; it must outlive the object.
    explicit CDSLibBEBaseVideoStream(CDSLibGraph* graph);
    // Deletes the statistics file and takes the chain's filters out of the graph.
    virtual ~CDSLibBEBaseVideoStream();
    CDSLibBEBaseVideoStream(const CDSLibBEBaseVideoStream&) = delete;
    CDSLibBEBaseVideoStream& operator=(const CDSLibBEBaseVideoStream&) = delete;

    // Drops the chain, then keeps a copy of the settings: E_POINTER for null,
    // E_INVALIDARG for an object that is no CDSLibBECmVideoSettings.
    HRESULT SetSettings(CPSDOM* settings);
    // Takes the chain's filters out of the graph and forgets the settings.
    void ReleaseChain();

    // Adds the encoder and connects the source pin to it (with the type when
    // given). S_FALSE when already connected; E_POINTER without settings, pin
    // or chosen codec; E_INVALIDARG for a codec the stream cannot build.
    HRESULT ConnectInput(IPin* source, const AM_MEDIA_TYPE* type);
    // Names the two-pass statistics file: folder + "video" + a fresh GUID's
    // text + ".log"; a name too long for a path goes into the temporary
    // folder (S_FALSE), and fails when that is too long as well. S_FALSE
    // also when a name exists already. The file is deleted with the object.
    HRESULT BuildStatsFileName(const std::string& folder);
    // Inserts the stages and configures the encoder for the pass. The output
    // type, when given, receives the type that the output pin delivers
    // (MJPEG needs it: E_INVALIDARG without).
    HRESULT Configure(CDSLibBECmFileFormatSettings* format, int pass, AM_MEDIA_TYPE* outputType);
    // The pin that the writer connects, with a reference.
    HRESULT GetOutputPin(IPin** pin);
    // The source's picture aspect ratio; -1 for unknown.
    void SetAspectRatio(LONGLONG x, LONGLONG y);

    const std::string& GetStatsFileName() const { return m_statsFileName; }
    const AM_MEDIA_TYPE& GetConnectionType() const { return m_connectionType; }

private:
    enum class Codec { None, Qvm2, Avc, Wmv, Mjpeg, Flv };

    HRESULT AddFrameRateCorrector(bool change, double rate);
    HRESULT AddResizer(CDSLibBECmFileFormatSettings* format, int width, int height);
    HRESULT RunStages(CDSLibBECmFileFormatSettings* format, int width, int height);
    // Encoders take even picture sides only: an odd-sized source goes
    // through the resizer first, at even sides until the pass asks its size.
    HRESULT InsertFrontResizer(IPin* source, ComPtr<IPin>& output);
    HRESULT SizeFrontResizer(CDSLibBECmFileFormatSettings* format, int width, int height);
    // The resizer's mode, enhancement and output size as the settings ask.
    HRESULT SetUpResizer(CDSLibBECmFileFormatSettings* format, int width, int height);
    // The type a stage takes from the upstream pin.
    HRESULT ChooseStageInput(IPin* upstream, CMediaType& chosen);
    // Connects a stage's output to the encoder, or makes it the stream's input pin.
    HRESULT ConnectStageOutput(IBaseFilter* stage, IPin* encoderInput);
    // With an encoder: the statistics file name, and the stages unless the pass is the second.
    HRESULT PrepareEncoderPass(CDSLibBECmFileFormatSettings* format, int pass, int width, int height);
    HRESULT ConfigureQvm2(CDSLibBECmFileFormatSettings* format, int pass);
    HRESULT ConfigureAvc(CDSLibBECmFileFormatSettings* format, int pass);
    HRESULT ConfigureFlv(CDSLibBECmFileFormatSettings* format, int pass);
    HRESULT ConfigureMjpeg(CDSLibBECmFileFormatSettings* format, AM_MEDIA_TYPE* outputType);
    HRESULT ConfigureWmv(CDSLibBECmFileFormatSettings* format, int pass);
    HRESULT FillQvm2Block(int pass, Qvm2EncoderOptions& block);
    HRESULT ReconnectEncoderOutput();
    // A two-pass configuration without statistics file names one in the temporary folder.
    HRESULT EnsureStatsFileName(int pass);
    HRESULT FillOutputType(AM_MEDIA_TYPE* outputType);
    void RemoveFromGraph(ComPtr<IBaseFilter>& filter);

    std::recursive_mutex m_lock;
    CDSLibGraph* m_graph;
    CMediaType m_connectionType;
    std::unique_ptr<CDSLibBECmVideoSettings> m_settings;
    Codec m_codec = Codec::None;
    CPSDOM* m_chosen = nullptr;
    ComPtr<IBaseFilter> m_encoder;
    ComPtr<IBaseFilter> m_intermediate;
    ComPtr<IBaseFilter> m_frameRateCorrector;
    ComPtr<IBaseFilter> m_resizer;
    bool m_frontResizerUnsized = false;
    // The option block of the first pass, for the second.
    std::unique_ptr<Qvm2EncoderOptions> m_savedBlock;
    ComPtr<IPin> m_inputPin;
    LONGLONG m_aspectX = -1;
    LONGLONG m_aspectY = -1;
    unsigned m_sizeAlignment = 4;
    std::string m_statsFileName;
};
