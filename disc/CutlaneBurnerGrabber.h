// One CD/DVD drive opened through the disc-recording library. Every call
// runs under the drive's lock, marks the drive as its owner's active object
// and keeps the library's error record until the next call.
#pragma once

#include "Cutlane.h"
#include "CutlaneCallbackObject.h"
#include "CutlaneDeviceInfo.h"
#include "CutlaneOperationOwner.h"
#include "KorProtectedObj.h"

#include <cstdint>

namespace Cutlane {

struct CutlaneFunctions;
class FileTree;

// "EN_SCSI_DEVICE_BUSY: SCSI device is busy for a while" for 7; unknown
// codes give their number and "<unknown EN>".
CString GetErrorName(int code);
// The 1x transfer rate of a media type in KB/s.
double GetMediaUnitRate(int mediaType);
// Appends a track to a disc-at-once table; -1 when it holds 100 already.
int AddAudioTableEntry(CutlaneLib::AudioTrackTable* pTable, LPCSTR path);

class BurnerGrabber : public CallbackObject, public KOR::ProtectedObj
{
public:
    explicit BurnerGrabber(OperationOwner* pOwner = nullptr);
    ~BurnerGrabber() override;

    // Probes the drive at the address into the grabber's device information.
    virtual HRESULT Identify(const BYTE address[4]);

    bool Open(const BYTE address[4], int openMode, bool identifyFirst);
    bool Close();
    bool QueryDeviceName(const BYTE address[4], CString& name);
    // The PCM bytes of a WAV file; 0 when the library does not vouch for it.
    uint64_t GetWAVSize(LPCSTR path);

    bool GetIdentification(CString& vendor, CString& product, CString& revision);
    bool GetCapabilities(bool* flags[10]);
    bool GetCapabilitiesEx(bool* flags[4]);
    bool TestUnitReady();
    bool GetBUP(bool* pEnabled, bool* pSupported);
    bool SetBUP(bool on);
    bool SetSpeeds(DWORD readSpeed, DWORD writeSpeed);
    bool GetSpeeds(DWORD* pCurrentRead, DWORD* pMaximumRead, DWORD* pCurrentWrite, DWORD* pMaximumWrite);
    // The speed becomes the one the drive took.
    bool SetReadSpeed(DWORD* pSpeed);
    bool SetWriteSpeed(DWORD* pSpeed);
    bool SendOPC();
    bool GetWriteModes(bool* pModes[4]);
    bool WriteTrackAtOnce(const FileTree* pTree, bool simulate);
    bool WriteDiscAtOncePQ(const FileTree* pTree, bool simulate);
    bool WriteDiscAtOnceRawPW(const FileTree* pTree, bool simulate);
    bool WriteAudioTrack(LPCSTR path);
    // Refuses a list of more than 99 tracks without calling the library.
    bool WriteAudioSessionAtOnce(const CutlaneLib::SaoTrackList* pTracks);
    bool WriteAudioDiscAtOncePQ(const CutlaneLib::AudioTrackTable* pTable);
    bool WriteAudioDiscAtOnceRawPW(const CutlaneLib::AudioTrackTable* pTable);
    bool WriteImage(LPCSTR path);
    bool SessionAtOnceVcdFromCue(LPCSTR cuePath);
    bool ReadDiscToImage(LPCSTR path, DWORD blockCount, int flag);
    bool CloseSession();
    bool Eject();
    bool Erase(int mode);
    bool GetTrackInformation(CutlaneLib::TrackInformation* pBlock);
    bool GetDiscInformation(CutlaneLib::DiscInformation* pBlock);
    int GetMediaType();
    // From any thread, without the lock: ends the drive's running call.
    bool Abort();

    void ClearError();
    int GetErrorCode() const { return m_nError; }
    DWORD GetSystemError() const { return m_dwSystemError; }
    LPCSTR GetErrorText() const { return m_szErrorText; }
    CString GetErrorName() const { return Cutlane::GetErrorName(m_nError); }
    // Empty after success; else the EN code with its name, the system
    // error, the library's text and, for a failed command, its dumps.
    CString FormatLastError() const;

    bool IsOpen() const { return m_bOpen; }
    void MarkClosed() { m_bOpen = false; }
    const BYTE* GetAddress() const { return m_address; }
    const DeviceInfo& GetDeviceInfo() const { return m_info; }
    OperationOwner* GetOwner() const { return m_pOwner; }
    void SetOwner(OperationOwner* pOwner) { m_pOwner = pOwner; }

protected:
    DeviceInfo m_info;

private:
    friend class Devices;

    // Sets EN code 2 and answers false unless the drive is open and ready is true.
    bool CheckOpen(bool ready);
    // One library call under the lock and the owner guard; its EN code decides.
    template <class Call>
    bool DriveCall(bool ready, Call call);
    template <class Call>
    bool CallLocked(bool ready, Call call);
    bool WriteTree(CutlaneLib::WriteTreeFn CutlaneFunctions::*function, const FileTree* pTree, bool simulate);
    bool WriteAudioTable(CutlaneLib::WriteAudioDiscAtOnceFn CutlaneFunctions::*function,
                         const CutlaneLib::AudioTrackTable* pTable);
    bool CallDrive(CutlaneLib::DriveCallFn CutlaneFunctions::*function);

    volatile bool m_bOpen = false;
    BYTE m_address[4] = {255, 255, 255, 255};
    uint32_t m_hHandle = 0;
    int m_nError = 0;
    uint32_t m_dwSystemError = 0;
    char m_szErrorText[1024] = {};
    CutlaneLib::CDB_FAILURE_INFORMATION m_cdb = {};
    OperationOwner* m_pOwner;
};

// The error text of a grabber, empty without one.
CString GetLastErrorText(const BurnerGrabber* pGrabber);

}  // namespace Cutlane
