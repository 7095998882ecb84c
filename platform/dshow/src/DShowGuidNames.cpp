/*
 * Translates DirectShow media type, subtype and format GUIDs into their symbolic names for
 * display. One static table pairs each GUID's address with its spelling; FindGuidName searches it
 * and reports a miss as null, while GuidName builds on that and returns some text for every GUID.
 * The strings are literals, so callers neither free them nor need to copy them.
 */
#include "DShowGuidNames.h"

#include <dshow.h>
#include <dvdmedia.h>
#include <ks.h>
#include <ksmedia.h>

namespace {

struct GuidNameEntry
{
    // An address rather than a copy, so the GUID's value is read during the lookup.
    const GUID* guid;
    const char* name;
};

// Writes the identifier once and derives both fields from it, so a name cannot drift from its
// GUID: GUID_NAME(FORMAT_None) becomes the address of FORMAT_None and the text "FORMAT_None". The
// argument must be a GUID object whose address can be taken.
#define GUID_NAME(g)                                                                                                   \
    {                                                                                                                  \
        &g, #g                                                                                                         \
    }

// Order matters only if two entries hold equal GUIDs, in which case the earlier name is found. To
// support another GUID, add one line here; its declaration must come from an included header.
const GuidNameEntry kGuidNames[] = {
    GUID_NAME(MEDIATYPE_Video),
    GUID_NAME(MEDIATYPE_Audio),
    GUID_NAME(MEDIATYPE_Text),
    GUID_NAME(MEDIATYPE_Midi),
    GUID_NAME(MEDIATYPE_Stream),
    GUID_NAME(MEDIATYPE_Interleaved),
    GUID_NAME(MEDIATYPE_File),
    GUID_NAME(MEDIATYPE_ScriptCommand),
    GUID_NAME(MEDIATYPE_AUXLine21Data),
    GUID_NAME(MEDIATYPE_Timecode),
    GUID_NAME(MEDIATYPE_AnalogVideo),
    GUID_NAME(MEDIATYPE_AnalogAudio),
    GUID_NAME(MEDIATYPE_MPEG2_PES),
    GUID_NAME(MEDIATYPE_DVD_ENCRYPTED_PACK),
    GUID_NAME(MEDIASUBTYPE_RGB1),
    GUID_NAME(MEDIASUBTYPE_RGB4),
    GUID_NAME(MEDIASUBTYPE_RGB8),
    GUID_NAME(MEDIASUBTYPE_RGB565),
    GUID_NAME(MEDIASUBTYPE_RGB555),
    GUID_NAME(MEDIASUBTYPE_RGB24),
    GUID_NAME(MEDIASUBTYPE_RGB32),
    GUID_NAME(MEDIASUBTYPE_ARGB32),
    GUID_NAME(MEDIASUBTYPE_YUY2),
    GUID_NAME(MEDIASUBTYPE_UYVY),
    GUID_NAME(MEDIASUBTYPE_YV12),
    GUID_NAME(MEDIASUBTYPE_IYUV),
    GUID_NAME(MEDIASUBTYPE_YVYU),
    GUID_NAME(MEDIASUBTYPE_AYUV),
    GUID_NAME(MEDIASUBTYPE_MJPG),
    GUID_NAME(MEDIASUBTYPE_dvsd),
    GUID_NAME(MEDIASUBTYPE_dvhd),
    GUID_NAME(MEDIASUBTYPE_dvsl),
    GUID_NAME(MEDIASUBTYPE_MPEG1Packet),
    GUID_NAME(MEDIASUBTYPE_MPEG1Payload),
    GUID_NAME(MEDIASUBTYPE_MPEG1AudioPayload),
    GUID_NAME(MEDIASUBTYPE_MPEG1System),
    GUID_NAME(MEDIASUBTYPE_MPEG1VideoCD),
    GUID_NAME(MEDIASUBTYPE_MPEG1Video),
    GUID_NAME(MEDIASUBTYPE_MPEG1Audio),
    GUID_NAME(MEDIASUBTYPE_MPEG2_VIDEO),
    GUID_NAME(MEDIASUBTYPE_MPEG2_PROGRAM),
    GUID_NAME(MEDIASUBTYPE_MPEG2_TRANSPORT),
    GUID_NAME(MEDIASUBTYPE_MPEG2_AUDIO),
    GUID_NAME(MEDIASUBTYPE_DOLBY_AC3),
    GUID_NAME(MEDIASUBTYPE_DVD_SUBPICTURE),
    GUID_NAME(MEDIASUBTYPE_DVD_LPCM_AUDIO),
    GUID_NAME(MEDIASUBTYPE_Avi),
    GUID_NAME(MEDIASUBTYPE_Asf),
    GUID_NAME(MEDIASUBTYPE_QTMovie),
    GUID_NAME(MEDIASUBTYPE_WAVE),
    GUID_NAME(MEDIASUBTYPE_AU),
    GUID_NAME(MEDIASUBTYPE_AIFF),
    GUID_NAME(MEDIASUBTYPE_PCM),
    GUID_NAME(MEDIASUBTYPE_DVSD),
    GUID_NAME(MEDIASUBTYPE_Line21_BytePair),
    GUID_NAME(FORMAT_None),
    GUID_NAME(FORMAT_VideoInfo),
    GUID_NAME(FORMAT_VideoInfo2),
    GUID_NAME(FORMAT_WaveFormatEx),
    GUID_NAME(FORMAT_MPEGVideo),
    GUID_NAME(FORMAT_MPEGStreams),
    GUID_NAME(FORMAT_DvInfo),
    GUID_NAME(FORMAT_MPEG2Video),
};

#undef GUID_NAME

}  // namespace

const char* FindGuidName(REFGUID guid)
{
    // A linear search that compares GUID values, not addresses, so a caller's own copy of a GUID
    // is found too.
    for (const GuidNameEntry& entry : kGuidNames)
        if (*entry.guid == guid)
            return entry.name;
    return nullptr;
}

const char* GuidName(REFGUID guid)
{
    // GUID_NULL has no table entry, so it is answered here; FindGuidName returns null for it.
    if (guid == GUID_NULL)
        return "GUID_NULL";
    const char* name = FindGuidName(guid);
    // Use FindGuidName instead where an unlisted GUID must be told apart from a listed one.
    return name ? name : "Unknown GUID Name";
}
