// The catalogues that a client of the batch encoder reaches through
// QueryInterface: destination formats with their built-in profiles, video
// encoders and audio encoders.
#pragma once

#include <objbase.h>

#include <string>

class CDSLibBEProfilesManager;

extern const IID IID_IBEDestFormatsEnumerator;
extern const IID IID_IBEVideoEncodersEnumerator;
extern const IID IID_IBEAudioEncodersEnumerator;

// A destination format, copied out to clients.
struct BEFileFormatInfo
{
    GUID guidFormat;
    // One bit per format.
    DWORD dwFormatFlag;
    // With the flag, selects the built-in profile list.
    long lProfileKind;
    char szName[80];
    bool bAudioOnly;
};

// An encoder, copied out to clients.
struct BEEncoderInfo
{
    GUID clsidEncoder;
    char szName[80];
    wchar_t wszName[128];
    // String-table number of the display name.
    long nNameID;
    long nEncoderType;
};

struct IBEDestFormatsEnumerator : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Init(long reserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearFormats() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFormatCount(long* count, long kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFormat(long index, long kind, BEFileFormatInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProfilesXml(long index, long kind, std::string* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProfiles(long index, long kind, CDSLibBEProfilesManager* profiles) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved1(long first, long second) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved2(long first, long second) = 0;
};

struct IBEVideoEncodersEnumerator : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetEncoderCount(long reserved, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEncoder(long reserved, long index, BEEncoderInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEncoderProfilesXml(long reserved1, long reserved2, std::string* text) = 0;
};

struct IBEAudioEncodersEnumerator : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetAudioEncoderCount(long reserved, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioEncoder(long reserved, long index, BEEncoderInfo* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAudioEncoderProfilesXml(long reserved1, long reserved2, std::string* text) = 0;
};
