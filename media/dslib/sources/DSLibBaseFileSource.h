// The base of the library's sources: it keeps the path, the summary and the
// tags of the opened media, the decoded output pins that consumers read (its
// own CDSLibCnManager part), the stream pins of the demultiplexer, and the
// filters that the source added to its owner's graph. Subclasses build the
// filters in their Open after the base's.
#pragma once

#include "DSLibBaseObject.h"
#include "DSLibCnManager.h"
#include "DSLibFilterList.h"
#include "DSLibMediaInfoInterfaces.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"

#include <dshow.h>
#include <qnetwork.h>

class CDSLibGraph;

// {FA2AA8F4-8B62-11D0-A520-000000000000}, which the platform's libraries do not define.
inline constexpr IID IID_DSLibAMMediaContentSystem = {
    0xFA2AA8F4, 0x8B62, 0x11D0, {0xA5, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
// {44AD9BBD-3E8B-40B7-BF56-7FDACC2158E4}: the text getters of IAMMediaContent without its dispatch part.
inline constexpr IID IID_IDSLibAMMediaContent = {
    0x44AD9BBD, 0x3E8B, 0x40B7, {0xBF, 0x56, 0x7F, 0xDA, 0xCC, 0x21, 0x58, 0xE4}};
// {2E5D2773-783B-4633-8DAE-B848F60B01A4}
inline constexpr IID IID_ISourceStreamSelector = {
    0x2E5D2773, 0x783B, 0x4633, {0x8D, 0xAE, 0xB8, 0x48, 0xF6, 0x0B, 0x01, 0xA4}};

struct IDSLibAMMediaContent : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_AuthorName(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Title(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Rating(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Description(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Copyright(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BaseURL(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LogoURL(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LogoIconURL(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WatermarkURL(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MoreInfoURL(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MoreInfoBannerImage(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MoreInfoBannerURL(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MoreInfoText(BSTR* text) = 0;
};

// The choice of audio and sub-picture streams; the disc sources implement it.
struct ISourceStreamSelector : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamCount(int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(int index, bool* enabled, DvdSourceAudioStreamInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE SelectAudioStream(int index) = 0;
    virtual HRESULT STDMETHODCALLTYPE SelectAudioStreamById(int streamId) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSubpictureStreamCount(int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSubpictureStreamInfo(int index, bool* enabled,
                                                              DvdSourceSubpictureInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE SelectSubpictureStream(int index) = 0;
    virtual HRESULT STDMETHODCALLTYPE SelectSubpictureStreamById(int streamId) = 0;
};

class CDSLibBaseFileSource : public CDSLibBaseObject,
                             public IDSLibSourceMediaInfo,
                             public IAMMediaContent,
                             public IDSLibAMMediaContent,
                             public CDSLibCnManager,
                             public ISourceStreamSelector
{
public:
    // The graph is the owner's and must outlive the source.
    explicit CDSLibBaseFileSource(CDSLibGraph* graph);
    // Releases the filters without taking them out of the graph.
    ~CDSLibBaseFileSource() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // The decoded output pins.
    virtual HRESULT GetCnManager(IDSLibCnManager** manager);
    // Keeps the path, takes the source's filters out of the graph and
    // classifies the path into the summary: S_FALSE for the null kind.
    virtual HRESULT Open(LPCWSTR path, int flag);
    virtual HRESULT GetDiscRegion(LONG* region);
    virtual HRESULT GetDiscTitleCount(LONG* count);
    virtual HRESULT GetDiscChapterCount(LONG* count);
    virtual HRESULT DiscReserved9();
    virtual HRESULT DiscReserved10();
    virtual bool IsLiveSource();
    // The author, title and description of the splitter's tags into the summary.
    virtual HRESULT ReadTags();
    virtual bool IsBuilt();
    virtual HRESULT Rebuild();
    // The navigation of the disc sources, numbered as their filters number it.
    virtual HRESULT DvdGetCurrentTitle(LONG* title);
    virtual HRESULT DvdSelectTitle(LONG title);
    virtual HRESULT DvdSelectChapter(LONG title, LONG chapter);
    virtual HRESULT DvdOperation4(LONG a, LONG b, LONG c, LONG d);
    virtual HRESULT DvdOperation5(LONG a, LONG b);
    virtual HRESULT DvdOperation6();
    virtual HRESULT DvdOperation7(LONG a, LONG b);
    virtual HRESULT DvdOperation8(LONG a, LONG b);
    virtual HRESULT DvdOperation9(LONG a);
    virtual HRESULT DvdOperation10(LONG a);
    virtual HRESULT DvdApply();

    // IDSLibSourceMediaInfo: the records of the decoded output pins.
    HRESULT STDMETHODCALLTYPE GetSummary(DSLibMediaSummary* summary) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamDetails(LONG index, DSLibAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info) override;

    // IDispatch of IAMMediaContent: no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // The text getters of both media-content interfaces: forwarded to the
    // splitter's IAMMediaContent, E_NOTIMPL without one.
    HRESULT STDMETHODCALLTYPE get_AuthorName(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_Title(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_Rating(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_Description(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_Copyright(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_BaseURL(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_LogoURL(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_LogoIconURL(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_WatermarkURL(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_MoreInfoURL(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_MoreInfoBannerImage(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_MoreInfoBannerURL(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_MoreInfoText(BSTR* text) override;

    // ISourceStreamSelector: E_NOTIMPL here.
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(int index, bool* enabled, DvdSourceAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE SelectAudioStream(int index) override;
    HRESULT STDMETHODCALLTYPE SelectAudioStreamById(int streamId) override;
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetSubpictureStreamInfo(int index, bool* enabled, DvdSourceSubpictureInfo* info) override;
    HRESULT STDMETHODCALLTYPE SelectSubpictureStream(int index) override;
    HRESULT STDMETHODCALLTYPE SelectSubpictureStreamById(int streamId) override;

    LPCWSTR GetPath() const { return m_path; }
    // The stream pins of the demultiplexer or reader.
    CDSLibCnManager& StreamPins() { return m_streamPins; }

protected:
    HRESULT StreamRecord(bool video, LONG index, bool withDescription, void* record);
    HRESULT MediaContentText(HRESULT (STDMETHODCALLTYPE IAMMediaContent::*getter)(BSTR*), BSTR* text);

    CDSLibGraph* m_graph;
    WCHAR m_path[MAX_PATH] = {};
    DSLibMediaSummary m_summary;
    CDSLibBaseFileSourcePinsList m_streamPins;
    CCritSec m_sourceLock;
    DSLibFilterList m_filters;
    ComPtr<IAMMediaContent> m_mediaContent;
    ComPtr<IUnknown> m_subclassInterface;
    bool m_live = false;
    bool m_built = false;
};
