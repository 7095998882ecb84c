// What an encoding job shows and plays while it encodes. In preview mode the
// source's video pin goes to the video renderer and one chosen audio pin to
// the sound renderer. In encoder mode the video passes a tee whose second
// output feeds the video renderer; the preview publishes the tee's first
// output and every audio pin of the source as its own pin list, for the
// job's writer.
#pragma once

#include "DSLibBaseAudioRenderer.h"
#include "DSLibBaseObject.h"
#include "DSLibBaseVideoRenderer.h"
#include "DSLibCnManager.h"
#include "DSLibGraph.h"

#include <array>
#include <memory>

class CDSLibBaseEncoder;

// {9FBB944B-B4E8-40E3-A4CD-D85D627AFB2E}
inline constexpr IID IID_IDSLibPreviewContols = {
    0x9FBB944B, 0xB4E8, 0x40E3, {0xA4, 0xCD, 0xD8, 0x5D, 0x62, 0x7A, 0xFB, 0x2E}};

// The tee of encoder mode, "PW Stream Spiltter".
// {253C9FB1-56BB-48B0-ACC3-F0CE5E156BF6}
inline constexpr CLSID CLSID_DSLibVideoTee = {
    0x253C9FB1, 0x56BB, 0x48B0, {0xAC, 0xC3, 0xF0, 0xCE, 0x5E, 0x15, 0x6B, 0xF6}};

struct IDSLibPreviewContols : public IUnknown
{
    // The picture size: two values.
    virtual HRESULT STDMETHODCALLTYPE GetSize(LONG* size) = 0;
    // Keeps nothing: S_FALSE (E_POINTER for null).
    virtual HRESULT STDMETHODCALLTYPE SetSize(const LONG* size) = 0;
    // S_FALSE for a null out.
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved() = 0;
    // S_FALSE without a video renderer.
    virtual HRESULT STDMETHODCALLTYPE GetSelectedAudioStream(LONG* stream) = 0;
};

class CDSLibEncoderPreview : public CDSLibBaseObject, public CDSLibCnManager, public IDSLibPreviewContols
{
public:
    enum Mode : LONG { kPreviewMode = 0, kEncoderMode = 1 };
    // The command of SuspendPreview and ResumePreview that takes the preview
    // apart and builds it again.
    enum : LONG { kRebuild = 2 };
    using FirstBlock = std::array<BYTE, 24>;
    using SecondBlock = std::array<BYTE, 40>;

    // The graph and the job are the job's and must outlive the preview. The
    // renderers are made by the factory; encoder mode's tee is of the class.
    CDSLibEncoderPreview(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job,
                         DSLibRendererFactory renderers = DSLibCreateRendererFilter,
                         REFCLSID teeClass = CLSID_DSLibVideoTee);
    ~CDSLibEncoderPreview() override;

    DSHOW_FORWARD_IUNKNOWN
    // The renderers' interfaces and IDSLibPreviewContols; E_FAIL while a
    // renderer is missing.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // S_FALSE without a video renderer.
    virtual HRESULT UpdatePreviewWindow();
    // Another mode takes the preview apart first; the same mode gives S_FALSE.
    virtual HRESULT SetMode(LONG mode);
    // The pins published in encoder mode.
    virtual HRESULT GetCnManager(IDSLibCnManager** manager);
    // Connects the source's pins in the current mode; a source needs exactly
    // one video pin (E_INVALIDARG). The published pins are emptied first.
    virtual HRESULT Connect(IDSLibCnManager* source, LONG unused);
    // Takes the renderers and the tee out of the graph and empties the pins.
    virtual HRESULT Disconnect();
    // Copies each block (null zeroes it).
    virtual HRESULT SetBlocks(const FirstBlock* first, const SecondBlock* second);
    // Copies each block to a non-null out.
    virtual HRESULT GetBlocks(FirstBlock* first, SecondBlock* second);
    virtual HRESULT HasAudioRenderer();
    // Without a command the renderers leave the graph keeping their
    // upstream pins; kRebuild disconnects. Other commands do nothing.
    virtual HRESULT SuspendPreview(const LONG* command);
    // The way back: the renderers return, or kRebuild connects the job's
    // source again.
    virtual HRESULT ResumePreview(const LONG* command);
    virtual HRESULT StopPreview();
    // 1 without a video renderer, else 0.
    virtual LONG IsVideoMissing();
    virtual HRESULT RecreateVideo();

    // The audio pin that preview mode plays; one that the source lacks plays pin 0.
    void SelectAudioStream(LONG stream);

    HRESULT STDMETHODCALLTYPE GetSize(LONG* size) override;
    HRESULT STDMETHODCALLTYPE SetSize(const LONG* size) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE Reserved() override;
    HRESULT STDMETHODCALLTYPE GetSelectedAudioStream(LONG* stream) override;

private:
    HRESULT ConnectInPreviewMode(IDSLibCnManager* source);
    HRESULT ConnectInEncoderMode(IDSLibCnManager* source);
    // The tee's input to the source's video pin, its second output to the
    // video renderer; its first output is published.
    HRESULT ConnectTee(IDSLibCnManager* source, IPin* video);
    void RemoveTee();
    // Publishes a pin of the source (or tee) in the preview's list.
    void Publish(IPin* pin);

    CDSLibGraph* m_pGraph;
    CDSLibBaseEncoder* m_pJob;
    CCritSec m_lock;
    LONG m_selectedAudioStream = -1;
    LONG m_audioStreamCount = 0;
    FirstBlock m_firstBlock = {};
    SecondBlock m_secondBlock = {};
    std::unique_ptr<CDSLibBaseVideoRenderer> m_video;
    std::unique_ptr<CDSLibBaseAudioRenderer> m_audio;
    ComPtr<IBaseFilter> m_tee;
    CLSID m_teeClass;
    LONG m_size[2] = {};
    LONG m_mode = kPreviewMode;
};
