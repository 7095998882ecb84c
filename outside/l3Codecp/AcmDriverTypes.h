// The driver side of the ACM that msacm.h leaves to the SDK's msacmdrv.h:
// the driver messages and the records they carry.
#pragma once

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

// Message numbers agreed between the ACM and its drivers, as offsets from ACMDM_BASE; a changed
// value would make DriverProc miss the message.
const UINT ACMDM_DRIVER_DETAILS = ACMDM_BASE + 10;
const UINT ACMDM_FORMATTAG_DETAILS = ACMDM_BASE + 25;
const UINT ACMDM_FORMAT_DETAILS = ACMDM_BASE + 26;
const UINT ACMDM_FORMAT_SUGGEST = ACMDM_BASE + 27;
const UINT ACMDM_STREAM_OPEN = ACMDM_BASE + 76;
const UINT ACMDM_STREAM_CLOSE = ACMDM_BASE + 77;
const UINT ACMDM_STREAM_SIZE = ACMDM_BASE + 78;
const UINT ACMDM_STREAM_CONVERT = ACMDM_BASE + 79;
const UINT ACMDM_STREAM_PREPARE = ACMDM_BASE + 81;
const UINT ACMDM_STREAM_UNPREPARE = ACMDM_BASE + 82;

// Describes one open conversion. The driver keeps its own state in dwDriver, which the codec here
// sets on open and clears on close.
struct ACMDRVSTREAMINSTANCE
{
    DWORD cbStruct;
    LPWAVEFORMATEX pwfxSrc;
    LPWAVEFORMATEX pwfxDst;
    LPWAVEFILTER pwfltr;
    DWORD_PTR dwCallback;
    DWORD_PTR dwInstance;
    DWORD fdwOpen;
    DWORD fdwDriver;
    DWORD_PTR dwDriver;
    HACMSTREAM has;
};

// One block to convert. The ACM reads and writes this memory too, so the order and types of the
// fields must stay.
struct ACMDRVSTREAMHEADER
{
    DWORD cbStruct;
    DWORD fdwStatus;
    DWORD_PTR dwUser;
    LPBYTE pbSrc;
    DWORD cbSrcLength;
    DWORD cbSrcLengthUsed;
    DWORD_PTR dwSrcUser;
    LPBYTE pbDst;
    DWORD cbDstLength;
    DWORD cbDstLengthUsed;
    DWORD_PTR dwDstUser;
    DWORD fdwConvert;
    ACMDRVSTREAMHEADER* padshNext;
    DWORD fdwDriver;
    DWORD_PTR dwDriver;
    DWORD fdwPrepared;
    DWORD_PTR dwPrepared;
    LPBYTE pbPreparedSrc;
    DWORD cbPreparedSrcLength;
    LPBYTE pbPreparedDst;
    DWORD cbPreparedDstLength;
};

// One length is given and the other is answered; fdwSize says which.
struct ACMDRVSTREAMSIZE
{
    DWORD cbStruct;
    DWORD fdwSize;
    DWORD cbSrcLength;
    DWORD cbDstLength;
};

// pwfxDst carries the caller's restrictions in and the suggested format out.
struct ACMDRVFORMATSUGGEST
{
    DWORD cbStruct;
    DWORD fdwSuggest;
    LPWAVEFORMATEX pwfxSrc;
    DWORD cbwfxSrc;
    LPWAVEFORMATEX pwfxDst;
    DWORD cbwfxDst;
};
