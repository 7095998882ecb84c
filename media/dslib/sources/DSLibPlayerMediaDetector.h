// The media detector: tells for a path whether it is a DVD-Video, a DVD-VR
// disc, an audio CD or a media file, and what it holds: the streams of a
// media file, or the titles and chapters that a disc's source filter
// reports. It analyses on the caller's thread and keeps the result until the
// next analysis. Its owner creates and deletes it; references handed out by
// its queries do not govern its life.
#pragma once

#include "DSLibBaseObject.h"
#include "DSLibMediaFileAnalysis.h"
#include "DSLibMediaInfoInterfaces.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"

#include <dshow.h>

#include <string>

class CDSLibPlayerMediaDetector : public CDSLibBaseObject,
                                  public IPlayerMediaAnalyzer,
                                  public IPlayerDVDInfo,
                                  public IDSLibSourceMediaInfo
{
public:
    explicit CDSLibPlayerMediaDetector(HRESULT* result);
    ~CDSLibPlayerMediaDetector() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPlayerMediaAnalyzer
    HRESULT STDMETHODCALLTYPE Analyse(LPCWSTR path, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Analyse(LPCSTR path, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetSourceKind(DSLibSourceKind* kind) override;
    HRESULT STDMETHODCALLTYPE GetSourceName(char* buffer, LONG capacity, LONG* length) override;
    HRESULT STDMETHODCALLTYPE IsDvd() override;
    HRESULT STDMETHODCALLTYPE IsMvr() override;
    HRESULT STDMETHODCALLTYPE IsAudioCd() override;
    HRESULT STDMETHODCALLTYPE IsMediaFile() override;
    HRESULT STDMETHODCALLTYPE GetReservedValue(LONG* value) override;
    HRESULT STDMETHODCALLTYPE GetSourceClsid(CLSID* clsid) override;

    // IDSLibSourceMediaInfo
    HRESULT STDMETHODCALLTYPE GetSummary(DSLibMediaSummary* summary) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetAudioStreamDetails(LONG index, DSLibAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info) override;

    // IPlayerDVDInfo: forwarded to the disc source filter of a DVD-Video or an audio CD.
    HRESULT STDMETHODCALLTYPE GetVolumeName(char* buffer, LONG capacity, LONG* length) override;
    HRESULT STDMETHODCALLTYPE GetDiscSerial(LONG* high, LONG* low, LONG reserved) override;
    HRESULT STDMETHODCALLTYPE GetRegions(LONG* discMask, LONG* driveRegion) override;
    HRESULT STDMETHODCALLTYPE GetDiscValue(LONG* value) override;
    HRESULT STDMETHODCALLTYPE GetTitleCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetTitleDuration(LONG title, LONG reserved1, LONGLONG* duration, LONG reserved2) override;
    HRESULT STDMETHODCALLTYPE GetTitleInfo(LONG title, DvdSourceTitleInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetTitleAudioCount(LONG title, LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetTitleAudioInfo(LONG title, LONG stream, DvdSourceAudioStreamInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetTitleSubpictureCount(LONG title, LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetTitleSubpictureInfo(LONG title, LONG stream, DvdSourceSubpictureInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetChapterCount(LONG title, LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetChapterDuration(LONG title, LONG chapter, LONG reserved, LONGLONG* duration) override;
    HRESULT STDMETHODCALLTYPE GetChapterText(LONG title, LONG chapter, LONG* firstSet, char* first, LONG firstCapacity,
                                             LONG* secondSet, char* second, LONG secondCapacity,
                                             LONG* preferSecond) override;
    HRESULT STDMETHODCALLTYPE GetTitleAngleCount(LONG title, LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTitle(LONG* title) override;
    HRESULT STDMETHODCALLTYPE GetChapterStart(LONG title, LONG chapter, LONG reserved, LONGLONG* start) override;
    HRESULT STDMETHODCALLTYPE GetTitleText(LONG title, LONG* set, char* buffer, LONG capacity, LONG* length,
                                           LONG reserved) override;
    HRESULT STDMETHODCALLTYPE GetAudioText(LONG title, LONG stream, char* buffer, LONG capacity, LONG* length,
                                           LONG reserved) override;

private:
    // Under the lock.
    void Reset();
    HRESULT RunAnalysis();
    HRESULT OpenDiscSource(REFCLSID clsid);
    HRESULT AnalyseMediaFile();
    bool HoldsDisc(REFGUID kind) const;
    // The disc source's information interface, for a DVD-Video or an audio CD.
    HRESULT DiscInfo(ComPtr<IDvdSourceInfo>& info);
    template <class Call>
    HRESULT ForwardToDisc(Call call);

    CCritSec m_lock;
    std::string m_narrowPath;
    std::wstring m_widePath;
    LONG m_reserved = 0;
    DSLibSourceKind m_kind = GUID_NULL;
    CLSID m_sourceClsid = GUID_NULL;
    std::string m_sourceName;
    ComPtr<IBaseFilter> m_sourceFilter;
    DSLibStreamLists m_streams;
    DSLibMediaSummary m_summary;
};
