/*
 * Runs one CD/DVD drive through the function table that CutlaneLibrary returns. Open obtains the
 * handle; a typical operation then goes through DriveCall, which takes the lock, sets the owner
 * guard, lets CheckOpen refuse a closed drive or bad arguments, clears the error record and stores
 * the library's code in m_nError. Functions that report no code repeat those steps by hand. The
 * library writes its system error, text and command details straight into the members, and
 * FormatLastError joins them. The next call or Close wipes that record, so it has to be read
 * first.
 */
#include "CutlaneBurnerGrabber.h"

#include "CutlaneDevices.h"
#include "CutlaneFileTree.h"
#include "CutlaneModule.h"
#include "KorTrace.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

using namespace CutlaneLib;

// The leading arguments that the drive functions share. It names members, so it works only inside
// a member function or a lambda that captures this, and sizeof gives the full 1024 bytes because
// m_szErrorText is an array, not a pointer.
#define DRIVE_PREFIX m_hHandle, m_szErrorText, static_cast<int32_t>(sizeof(m_szErrorText)), &m_dwSystemError, &m_cdb

namespace Cutlane {

namespace {

struct ErrorName
{
    LPCSTR name;
    LPCSTR text;
};

// The position of an entry is its EN code, so the order must not change and a new entry goes at
// the end: index 2 is the code CheckOpen sets, index 20 the last known one.
const ErrorName kErrorNames[] = {
    {"EN_SUCCESS", "Nothing really happened, operation completed successfuly"},
    {"EN_FAILURE", "Undefined error happened, something goes really wrong"},
    {"EN_INVALID_INPUT_PARAMETER", "User input parameter is not valid"},
    {"EN_INVALID_STATE", "The state of the object is not valid for current operation"},
    {"EN_MEMORY_ALLOCATION_FAILED", "Memory allocation failed"},
    {"EN_SYSTEM_CALL_FAILED", "System call failed, check SystemError pointer to system error value"},
    {"EN_SCSI_TRANSPORT_FAILED", "SCSI transport internal error"},
    {"EN_SCSI_DEVICE_BUSY", "SCSI device is busy for a while"},
    {"EN_SCSI_CDB_FAILED", "SCSI CDB delivery failed, check CDB_FAILURE_INFORMATION for details"},
    {"EN_SCSI_DEVICE_INVALID_TYPE", "SCSI device of this type is not supported"},
    {"EN_INVALID_RESPONSE", "Something really unsupposed returned"},
    {"EN_BUFFER_UNDERRUN", "Buffer underrun happened"},
    {"EN_INVALID_EXCEPTION", "Exception was not allocated"},
    {"EN_ACCESS_TO_FEATURE_DENIED", "Access to feature denied b/s of the wrong version"},
    {"EN_USER_EXCEPTION", "This is not a real exception just the result of user interaction"},
    {"EN_PATH_TOO_LONG", "File path is too long"},
    {"EN_UNDER_CONSTRUCTION", "This feature is still under construction"},
    {"EN_NOT_FOUND", "Operation could not be performed b/s either device or requested parameter not found"},
    {"EN_FILE_TOO_BIG", "File is too big for the requested operation"},
    {"EN_NOT_IMPLEMENTED", "Feature is not implemented yet"},
    {"EN_RANGE", "Passed range is not valid"},
};

CString HexDump(const uint8_t* bytes, size_t count)
{
    CString dump;
    for (size_t i = 0; i < count; ++i) {
        CString byte;
        byte.Format(i == 0 ? "%2.2X" : " %2.2X", bytes[i]);
        dump += byte;
    }
    return dump;
}

}  // namespace

CString GetErrorName(int code)
{
    CString text;
    if (code >= 0 && code < static_cast<int>(std::size(kErrorNames)))
        text.Format("%s: %s", kErrorNames[code].name, kErrorNames[code].text);
    else
        text.Format("%d: <unknown EN>", code);
    return text;
}

// Unlisted types fall to 176.4, including the 0 that GetMediaType answers for a drive that is not
// open, so the result is never zero: type 5 gives 1385.0, type 17 gives 8991.0.
double GetMediaUnitRate(int mediaType)
{
    switch (mediaType) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
    case 14:
    case 20:
    case 21:
        return 1385.0;
    case 17:
    case 19:
        return 8991.0;
    default:
        return 176.4;
    }
}

// Gives the index of the new entry, which is the count before the append: with 3 tracks held it
// fills entries[3], answers 3 and leaves the count at 4. A path too long for the entry is cut, not
// refused.
int AddAudioTableEntry(AudioTrackTable* pTable, LPCSTR path)
{
    if (pTable == nullptr || pTable->count < 0 || pTable->count >= static_cast<int>(std::size(pTable->entries)))
        return -1;
    AudioTableEntry& entry = pTable->entries[pTable->count];
    const size_t length = path != nullptr ? std::min(strlen(path), sizeof(entry.path) - 1) : 0;
    memcpy(entry.path, path, length);
    entry.path[length] = '\0';
    entry.path[sizeof(entry.path) - 1] = '\0';
    entry.flags[0] = entry.flags[1] = 0;
    return pTable->count++;
}

BurnerGrabber::BurnerGrabber(OperationOwner* pOwner) : m_pOwner(pOwner)
{
}

// A handle may remain although m_bOpen is false, after MarkClosed or a failed identification, so
// the handle decides whether there is something to close.
BurnerGrabber::~BurnerGrabber()
{
    if (m_hHandle != 0)
        Close();
}

// Fills m_info in place; the address and owner go in first because ProbeDevice takes this record
// as its only argument. A failure shows in the HRESULT, and Open turns it into EN_FAILURE.
HRESULT BurnerGrabber::Identify(const BYTE address[4])
{
    KorScopedLock lock(&m_lock);
    memcpy(m_info.address, address, sizeof(m_info.address));
    m_info.owner = m_pOwner;
    HRESULT hr = Devices::ProbeDevice(m_info);
    if (FAILED(hr))
        return TraceHResult(".\\CutlaneBurnerGrabber", __LINE__, hr);
    return hr;
}

// Resets the whole record that the library writes through DRIVE_PREFIX. A call must start from
// this state, or an older text or command dump would show up beside its own code in
// FormatLastError.
void BurnerGrabber::ClearError()
{
    m_nError = EN_SUCCESS;
    m_dwSystemError = 0;
    m_szErrorText[0] = '\0';
    m_cdb = CDB_FAILURE_INFORMATION();
}

// ready carries the caller's own argument checks, so a null pointer and a closed drive end in the
// same code. Both the handle and m_bOpen are needed, since MarkClosed drops the flag and leaves
// the handle.
bool BurnerGrabber::CheckOpen(bool ready)
{
    if (m_hHandle != 0 && m_bOpen && ready)
        return true;
    m_nError = EN_INVALID_INPUT_PARAMETER;
    return false;
}

// The caller must hold the lock. The library table needs no null test after CheckOpen, because
// Open obtains a handle only from a loaded library. call runs only when ready is true, so a lambda
// may dereference the pointers that ready has tested.
template <class Call>
bool BurnerGrabber::CallLocked(bool ready, Call call)
{
    if (!CheckOpen(ready))
        return false;
    ClearError();
    m_nError = call(*CutlaneLibrary());
    return m_nError == EN_SUCCESS;
}

// The guard is made after the lock and so ends before the lock is released. The thread may hold
// the lock already, as Erase does when it calls SetSpeeds, because a critical section can be
// entered again by its owner.
template <class Call>
bool BurnerGrabber::DriveCall(bool ready, Call call)
{
    KorScopedLock lock(&m_lock);
    OwnerGuard guard(m_pOwner, this, nullptr);
    return CallLocked(ready, call);
}

bool BurnerGrabber::Open(const BYTE address[4], int openMode, bool identifyFirst)
{
    KorScopedLock lock(&m_lock);
    // This step may fail with an earlier handle still stored; clearing m_bOpen makes CheckOpen
    // refuse that handle until the next Open closes it.
    if (identifyFirst && FAILED(Identify(address))) {
        m_bOpen = false;
        m_nError = EN_FAILURE;
        return false;
    }
    OwnerGuard guard(m_pOwner, this, nullptr);
    if (m_hHandle != 0)
        Close();
    memcpy(m_address, address, sizeof(m_address));
    ClearError();
    const CutlaneFunctions* lib = CutlaneLibrary();
    if (lib == nullptr) {
        m_nError = EN_NOT_FOUND;
        strcpy(m_szErrorText, "Cutlane.dll cannot be loaded");
    } else {
        m_nError = lib->open(&m_hHandle, m_szErrorText, sizeof(m_szErrorText), &m_dwSystemError, &m_cdb,
                             LibraryCallback, static_cast<CallbackObject*>(this), address[0], address[1], address[2],
                             address[3], openMode);
    }
    m_bOpen = m_nError == EN_SUCCESS;
    return m_bOpen;
}

// With no handle it only resets the state, and it answers true in either case. It also clears the
// error record, so a failure must be read before closing.
bool BurnerGrabber::Close()
{
    KorScopedLock lock(&m_lock);
    if (m_hHandle != 0)
        CutlaneLibrary()->close(&m_hHandle);
    m_hHandle = 0;
    m_bOpen = false;
    ClearError();
    return true;
}

// Asks by address, so no drive need be open. name is left untouched when the library cannot be
// loaded, but is overwritten even when the query itself fails.
bool BurnerGrabber::QueryDeviceName(const BYTE address[4], CString& name)
{
    KorScopedLock lock(&m_lock);
    OwnerGuard guard(m_pOwner, this, nullptr);
    ClearError();
    const CutlaneFunctions* lib = CutlaneLibrary();
    if (lib == nullptr) {
        m_nError = EN_NOT_FOUND;
        return false;
    }
    char buffer[MAX_PATH] = {};
    m_nError = lib->queryDeviceName(address[0], address[1], address[2], address[3], buffer);
    buffer[MAX_PATH - 1] = '\0';
    name = buffer;
    return m_nError == EN_SUCCESS;
}

uint64_t BurnerGrabber::GetWAVSize(LPCSTR path)
{
    KorScopedLock lock(&m_lock);
    OwnerGuard guard(m_pOwner, this, nullptr);
    ClearError();
    const CutlaneFunctions* lib = CutlaneLibrary();
    if (lib == nullptr) {
        m_nError = EN_NOT_FOUND;
        return 0;
    }
    uint32_t size = 0;
    m_nError = lib->getWavSize(path, m_szErrorText, sizeof(m_szErrorText), &m_dwSystemError, &size);
    // The size counts only when the code is EN_SUCCESS and the library has also set its
    // system-error word to 1. Since the library reports 32 bits, the result never exceeds
    // 4294967295.
    return m_nError == EN_SUCCESS && m_dwSystemError == 1 ? size : 0;
}

bool BurnerGrabber::GetIdentification(CString& vendor, CString& product, CString& revision)
{
    KorScopedLock lock(&m_lock);
    OwnerGuard guard(m_pOwner, this, nullptr);
    if (!CheckOpen(true))
        return false;
    ClearError();
    // One buffer holds three texts of 1024 bytes, starting at 0, 1024 and 2048; the last byte of
    // each part is zeroed after the call so that no text runs into the next one.
    std::vector<char> texts(3 * 1024, '\0');
    uint32_t word = 0;
    CutlaneLibrary()->getIdentification(m_hHandle, &texts[0], &texts[1024], &texts[2048], &word);
    texts[1023] = texts[2047] = texts[3071] = '\0';
    vendor = &texts[0];
    product = &texts[1024];
    revision = &texts[2048];
    return true;
}

// The short-circuit in the check keeps all_of away from a null array. The library's answer is not
// examined here, so an open drive and valid pointers always yield true.
bool BurnerGrabber::GetCapabilities(bool* flags[10])
{
    KorScopedLock lock(&m_lock);
    OwnerGuard guard(m_pOwner, this, nullptr);
    if (!CheckOpen(flags != nullptr && std::all_of(flags, flags + 10, [](bool* p) { return p != nullptr; })))
        return false;
    ClearError();
    uint8_t b[10] = {};
    CutlaneLibrary()->getCapabilities(m_hHandle, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &b[8], &b[9]);
    for (int i = 0; i < 10; ++i)
        *flags[i] = b[i] != 0;
    return true;
}

bool BurnerGrabber::GetCapabilitiesEx(bool* flags[4])
{
    KorScopedLock lock(&m_lock);
    OwnerGuard guard(m_pOwner, this, nullptr);
    if (!CheckOpen(flags != nullptr && std::all_of(flags, flags + 4, [](bool* p) { return p != nullptr; })))
        return false;
    ClearError();
    uint8_t b[4] = {};
    CutlaneLibrary()->getCapabilitiesEx(m_hHandle, &b[0], &b[1], &b[2], &b[3]);
    for (int i = 0; i < 4; ++i)
        *flags[i] = b[i] != 0;
    return true;
}

bool BurnerGrabber::CallDrive(DriveCallFn CutlaneFunctions::*function)
{
    return DriveCall(true, [&](const CutlaneFunctions& f) { return (f.*function)(DRIVE_PREFIX); });
}

bool BurnerGrabber::TestUnitReady()
{
    return CallDrive(&CutlaneFunctions::testUnitReady);
}

bool BurnerGrabber::GetBUP(bool* pEnabled, bool* pSupported)
{
    // Both outputs are false before anything can fail, so a refused or failed call never leaves
    // old values; with one pointer null the other is still reset.
    if (pEnabled != nullptr)
        *pEnabled = false;
    if (pSupported != nullptr)
        *pSupported = false;
    uint8_t enabled = 0, supported = 0;
    const bool ok = DriveCall(pEnabled != nullptr && pSupported != nullptr,
                              [&](const CutlaneFunctions& f) { return f.getBup(DRIVE_PREFIX, &enabled, &supported); });
    if (ok) {
        *pEnabled = enabled != 0;
        *pSupported = supported != 0;
    }
    return ok;
}

bool BurnerGrabber::SetBUP(bool on)
{
    return DriveCall(true, [&](const CutlaneFunctions& f) { return f.setBup(DRIVE_PREFIX, on ? 1 : 0); });
}

bool BurnerGrabber::SetSpeeds(DWORD readSpeed, DWORD writeSpeed)
{
    return DriveCall(true, [&](const CutlaneFunctions& f) { return f.setSpeeds(DRIVE_PREFIX, readSpeed, writeSpeed); });
}

bool BurnerGrabber::GetSpeeds(DWORD* pCurrentRead, DWORD* pMaximumRead, DWORD* pCurrentWrite, DWORD* pMaximumWrite)
{
    uint32_t speeds[4] = {};
    const bool given = pCurrentRead != nullptr && pMaximumRead != nullptr && pCurrentWrite != nullptr &&
                       pMaximumWrite != nullptr;
    const bool ok = DriveCall(given, [&](const CutlaneFunctions& f) {
        return f.getSpeeds(DRIVE_PREFIX, &speeds[0], &speeds[1], &speeds[2], &speeds[3]);
    });
    if (ok) {
        *pCurrentRead = speeds[0];
        *pMaximumRead = speeds[1];
        *pCurrentWrite = speeds[2];
        *pMaximumWrite = speeds[3];
    }
    return ok;
}

bool BurnerGrabber::SetReadSpeed(DWORD* pSpeed)
{
    // The library works on a local copy that is written back even after a failure; when CheckOpen
    // refuses, the caller's value comes back unchanged.
    uint32_t speed = pSpeed != nullptr ? *pSpeed : 0;
    const bool ok = DriveCall(pSpeed != nullptr,
                              [&](const CutlaneFunctions& f) { return f.setReadSpeed(DRIVE_PREFIX, &speed); });
    if (pSpeed != nullptr)
        *pSpeed = speed;
    return ok;
}

bool BurnerGrabber::SetWriteSpeed(DWORD* pSpeed)
{
    return DriveCall(pSpeed != nullptr, [&](const CutlaneFunctions& f) {
        uint32_t size = 0;
        // The null buffer asks for the size alone. The second call fetches the current descriptor,
        // so that only the speed word differs in what setWriteSpeed receives.
        int32_t result = f.getWriteSpeedDescr(DRIVE_PREFIX, nullptr, &size);
        if (result != EN_SUCCESS)
            return result;
        // The speed goes into the word at byte 12: a shorter descriptor cannot take it.
        if (size < sizeof(WriteSpeedDescriptor))
            return static_cast<int32_t>(EN_INVALID_RESPONSE);
        std::vector<uint8_t> descriptor(size);
        result = f.getWriteSpeedDescr(DRIVE_PREFIX, descriptor.data(), &size);
        if (result != EN_SUCCESS)
            return result;
        const uint32_t wanted = *pSpeed;
        memcpy(&descriptor[offsetof(WriteSpeedDescriptor, writeSpeed)], &wanted, sizeof(wanted));
        result = f.setWriteSpeed(DRIVE_PREFIX, descriptor.data());
        if (result == EN_SUCCESS)
            *pSpeed = m_dwSystemError;
        return result;
    });
}

bool BurnerGrabber::SendOPC()
{
    return CallDrive(&CutlaneFunctions::sendOpc);
}

bool BurnerGrabber::GetWriteModes(bool* pModes[4])
{
    uint8_t b[4] = {};
    const bool given = pModes != nullptr && std::all_of(pModes, pModes + 4, [](bool* p) { return p != nullptr; });
    const bool ok = DriveCall(
        given, [&](const CutlaneFunctions& f) { return f.getWriteModes(DRIVE_PREFIX, &b[0], &b[1], &b[2], &b[3]); });
    if (ok) {
        for (int i = 0; i < 4; ++i)
            *pModes[i] = b[i] != 0;
    }
    return ok;
}

// Shared by the three tree writers, which differ only in the table entry they name. pTree is
// dereferenced inside the lambda, which runs only after the null test.
bool BurnerGrabber::WriteTree(WriteTreeFn CutlaneFunctions::*function, const FileTree* pTree, bool simulate)
{
    return DriveCall(pTree != nullptr, [&](const CutlaneFunctions& f) {
        return (f.*function)(DRIVE_PREFIX, pTree->GetHandle(), 1, simulate ? 1 : 0, 0, 1, 5);
    });
}

bool BurnerGrabber::WriteTrackAtOnce(const FileTree* pTree, bool simulate)
{
    return WriteTree(&CutlaneFunctions::writeTrackAtOnce, pTree, simulate);
}

bool BurnerGrabber::WriteDiscAtOncePQ(const FileTree* pTree, bool simulate)
{
    return WriteTree(&CutlaneFunctions::writeDiscAtOncePQ, pTree, simulate);
}

bool BurnerGrabber::WriteDiscAtOnceRawPW(const FileTree* pTree, bool simulate)
{
    return WriteTree(&CutlaneFunctions::writeDiscAtOnceRawPW, pTree, simulate);
}

bool BurnerGrabber::WriteAudioTrack(LPCSTR path)
{
    return DriveCall(path != nullptr,
                     [&](const CutlaneFunctions& f) { return f.writeAudioTrack(DRIVE_PREFIX, path, 0, 0, 0, 1, 5); });
}

bool BurnerGrabber::WriteAudioSessionAtOnce(const SaoTrackList* pTracks)
{
    // The count must fit the tracks array because the library gets just a pointer to the list. An
    // empty list passes this test.
    const bool valid = pTracks != nullptr && pTracks->count >= 0 &&
                       pTracks->count <= static_cast<int>(std::size(pTracks->tracks));
    return DriveCall(valid, [&](const CutlaneFunctions& f) {
        return f.writeAudioSessionAtOnce(DRIVE_PREFIX, pTracks, 0, 0, 0, 1, 5);
    });
}

bool BurnerGrabber::WriteAudioTable(WriteAudioDiscAtOnceFn CutlaneFunctions::*function, const AudioTrackTable* pTable)
{
    return DriveCall(pTable != nullptr,
                     [&](const CutlaneFunctions& f) { return (f.*function)(DRIVE_PREFIX, pTable, 0, 0, 0, 0, 1, 5); });
}

bool BurnerGrabber::WriteAudioDiscAtOncePQ(const AudioTrackTable* pTable)
{
    return WriteAudioTable(&CutlaneFunctions::writeAudioDiscAtOncePQ, pTable);
}

bool BurnerGrabber::WriteAudioDiscAtOnceRawPW(const AudioTrackTable* pTable)
{
    return WriteAudioTable(&CutlaneFunctions::writeAudioDiscAtOnceRawPW, pTable);
}

bool BurnerGrabber::WriteImage(LPCSTR path)
{
    return DriveCall(path != nullptr,
                     [&](const CutlaneFunctions& f) { return f.writeImage(DRIVE_PREFIX, path, 0, 1, 5, 0, 0); });
}

bool BurnerGrabber::SessionAtOnceVcdFromCue(LPCSTR cuePath)
{
    return DriveCall(cuePath != nullptr, [&](const CutlaneFunctions& f) {
        return f.sessionAtOnceVcdFromCue(DRIVE_PREFIX, cuePath, 0, 1, 1);
    });
}

bool BurnerGrabber::ReadDiscToImage(LPCSTR path, DWORD blockCount, int flag)
{
    return DriveCall(path != nullptr, [&](const CutlaneFunctions& f) {
        return f.readDiscToImage(DRIVE_PREFIX, path, blockCount, 3, flag, 0, 1);
    });
}

bool BurnerGrabber::CloseSession()
{
    return CallDrive(&CutlaneFunctions::closeSession);
}

bool BurnerGrabber::Eject()
{
    return CallDrive(&CutlaneFunctions::eject);
}

bool BurnerGrabber::Erase(int mode)
{
    // No owner guard of its own: a cancel request does not abort an erase.
    KorScopedLock lock(&m_lock);
    // The outcome is ignored: on an open drive CallLocked clears whatever error this leaves before
    // the erase. SetSpeeds has a guard of its own, which has ended by the time the erase starts.
    SetSpeeds(0xFFFF, 0xFFFF);
    return CallLocked(true, [&](const CutlaneFunctions& f) { return f.erase(DRIVE_PREFIX, mode); });
}

bool BurnerGrabber::GetTrackInformation(TrackInformation* pBlock)
{
    return DriveCall(pBlock != nullptr,
                     [&](const CutlaneFunctions& f) { return f.getTrackInformation(DRIVE_PREFIX, 255, pBlock); });
}

bool BurnerGrabber::GetDiscInformation(DiscInformation* pBlock)
{
    return DriveCall(pBlock != nullptr,
                     [&](const CutlaneFunctions& f) { return f.getDiscInformation(DRIVE_PREFIX, pBlock); });
}

int BurnerGrabber::GetMediaType()
{
    KorScopedLock lock(&m_lock);
    OwnerGuard guard(m_pOwner, this, nullptr);
    if (!CheckOpen(true))
        return 0;
    ClearError();
    return CutlaneLibrary()->getMediaType(m_hHandle);
}

bool BurnerGrabber::Abort()
{
    if (!CheckOpen(true))
        return false;
    // Taking the lock here would wait for the very call that is to be ended, since DriveCall holds
    // it throughout.
    CutlaneLibrary()->abort(m_hHandle);
    return true;
}

CString BurnerGrabber::FormatLastError() const
{
    CString text;
    if (m_nError == EN_SUCCESS)
        return text;
    CString cdbPart;
    // The command details are added only for this code and a record marked valid. min limits the
    // stated lengths to the arrays, so the dumps cannot read past them.
    if (m_nError == EN_SCSI_CDB_FAILED && m_cdb.valid != 0) {
        cdbPart.Format(" CDB: TransportStatus:%d TargetStatus:%d HostAdapterStatus:%d CDB-Dump:'%s' Sense-Dump:'%s'",
                       m_cdb.transportStatus, m_cdb.targetStatus, m_cdb.hostAdapterStatus,
                       HexDump(m_cdb.cdb, std::min<size_t>(m_cdb.cdbLength, sizeof(m_cdb.cdb))).GetString(),
                       HexDump(m_cdb.sense, std::min<size_t>(m_cdb.senseLength, sizeof(m_cdb.sense))).GetString());
    }
    // GetString turns each CString into the plain pointer that a printf-style list needs; the
    // temporaries live until the statement ends.
    text.Format("BurnerGrabber %p(%p) EN: '%s'(%d) SE: %lu ET: '%s'%s", static_cast<const void*>(this),
                reinterpret_cast<void*>(static_cast<uintptr_t>(m_hHandle)), GetErrorName().GetString(), m_nError,
                static_cast<unsigned long>(m_dwSystemError), m_szErrorText, cdbPart.GetString());
    return text;
}

CString GetLastErrorText(const BurnerGrabber* pGrabber)
{
    return pGrabber != nullptr ? pGrabber->FormatLastError() : CString();
}

}  // namespace Cutlane
