// The source of the audio encoding jobs: opens an audio file by one of three
// fixed chains in its owner's graph (wave, MPEG audio, Windows Media audio),
// keeps the last output pin of the chain and describes the single audio
// stream. Windows Media tags are kept as the source's own texts, which
// answer when the splitter has no tags of its own.
#pragma once

#include "DSLibBaseFileSource.h"

#include <string>

class CDSLibAudioFileSource : public CDSLibBaseFileSource
{
public:
    explicit CDSLibAudioFileSource(CDSLibGraph* graph);
    // Takes the source's filters out of the graph.
    ~CDSLibAudioFileSource() override;

    // Takes out the chain of the previous open, then builds the chain for the
    // file's kind. S_OK with the output pin; E_FAIL for a kind without a
    // chain or a stream without a format; else the failing step. A failed
    // open leaves nothing in the graph. The stream record is described from
    // the graph or, failing that, from the system's media detector.
    HRESULT Open(LPCWSTR path, int flag) override;
    // S_OK.
    HRESULT DiscReserved9() override;

    // The one stream's record: E_FAIL for any index but 0.
    HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info) override;

    // The splitter's text, else the source's own text (an empty one when it
    // has none); E_NOTIMPL for a null out.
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

    // The end of the built chain, without a new reference; null until an
    // open succeeds.
    IPin* OutputPin() const { return m_outputPin.Get(); }

private:
    // The own texts, in the order of the getters.
    enum OwnText {
        kAuthorName,
        kTitle,
        kRating,
        kDescription,
        kCopyright,
        kBaseUrl,
        kLogoUrl,
        kLogoIconUrl,
        kWatermarkUrl,
        kMoreInfoUrl,
        kMoreInfoBannerImage,
        kMoreInfoBannerUrl,
        kMoreInfoText,
        kOwnTextCount
    };

    HRESULT BuildWaveChain();
    HRESULT BuildMpegChain();
    HRESULT BuildWindowsMediaChain();
    // Adds the reader with the stored path loaded; its output pin 0 goes out.
    HRESULT AddReader(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& reader, ComPtr<IPin>& output);
    // The reader with the stored path and the parser behind it, whose media
    // content is kept; the parser's output pin 0 goes out.
    HRESULT AddParser(LPCWSTR readerName, REFCLSID clsid, LPCWSTR name, ComPtr<IPin>& output);
    // The end of a chain whose stream is described: E_FAIL without a format;
    // a PCM output ends the chain, any other gets the decoder that
    // makeDecoder adds to the graph.
    template <class MakeDecoder>
    HRESULT EndChain(IPin* output, MakeDecoder makeDecoder);
    // Connects the output to the filter's input pin 0, letting the graph
    // insert filters between; the filter's output pin 0 goes out.
    HRESULT ConnectBehind(IPin* output, IBaseFilter* filter, ComPtr<IPin>& next);
    // The duration and, from the media detector, the format of the stream.
    HRESULT DescribeStream();
    void ReadWindowsMediaTags(IBaseFilter* reader);
    // Takes the chain out of the graph.
    void RemoveChain();
    HRESULT TextOrOwn(HRESULT (STDMETHODCALLTYPE IAMMediaContent::*getter)(BSTR*), OwnText own, BSTR* text);

    ComPtr<IPin> m_outputPin;
    DSLibAudioStreamInfo m_record;
    std::wstring m_ownTexts[kOwnTextCount];
};
