/*
 * Loads the disc-recording library and fills one table of function pointers through which its
 * functions are called. The first CutlaneLibrary call runs Bind, which looks up the exports with a
 * Binder and accepts the table only when none is missing. Later calls get the same answer, a
 * failure included, so a library put in place afterwards is not noticed until the program
 * restarts.
 */
#include "CutlaneModule.h"

#include "KorAppHelpers.h"
#include "KorTrace.h"

#include <windows.h>

namespace Cutlane {

namespace {

// Remembers in one flag whether an address was missing, so the list of exports can run through
// without a test at each line. Signatures are not checked: a wrong type in CutlaneFunctions still
// binds and goes wrong only at the call.
class Binder
{
public:
    explicit Binder(HMODULE module) : m_module(module) {}

    template <class F>
    void Ordinal(F& function, int ordinal)
    {
        // MAKEINTRESOURCEA makes GetProcAddress read the value as an ordinal instead of a pointer
        // to a name.
        Bind(function, GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal)));
    }
    template <class F>
    void Named(F& function, LPCSTR name)
    {
        Bind(function, GetProcAddress(m_module, name));
    }
    bool Complete() const { return m_complete; }

private:
    template <class F>
    void Bind(F& function, FARPROC address)
    {
        function = reinterpret_cast<F>(reinterpret_cast<void*>(address));
        m_complete = m_complete && address != nullptr;
    }

    HMODULE m_module;
    bool m_complete = true;
};

bool Bind(CutlaneFunctions& f)
{
    using namespace CutlaneLib;
    const CString path = GetExeFolder() + "Cutlane.dll";
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) {
        KorTrace(KORTRACE_ALL, "Cutlane: '%s' cannot be loaded (%lu)\n", path.GetString(), GetLastError());
        return false;
    }
    Binder b(module);
    // A new field in CutlaneFunctions needs its own line here; without one it stays null in the
    // static table, and Complete does not notice.
    b.Ordinal(f.scan, ORD_SCAN);
    b.Ordinal(f.close, ORD_CLOSE);
    b.Ordinal(f.queryDeviceName, ORD_QUERY_DEVICE_NAME);
    b.Ordinal(f.treeCreate, ORD_TREE_CREATE);
    b.Ordinal(f.treeGetDepth, ORD_TREE_GET_DEPTH);
    b.Ordinal(f.treeSetVolume, ORD_TREE_SET_VOLUME);
    b.Ordinal(f.treeGetImageSize, ORD_TREE_GET_IMAGE_SIZE);
    b.Ordinal(f.treeReadImageChunk, ORD_TREE_READ_IMAGE_CHUNK);
    b.Ordinal(f.treePrepareImage, ORD_TREE_PREPARE_IMAGE);
    b.Ordinal(f.treeAddItem, ORD_TREE_ADD_ITEM);
    b.Ordinal(f.treeAbort, ORD_TREE_ABORT);
    b.Ordinal(f.treeGetRoot, ORD_TREE_GET_ROOT);
    b.Ordinal(f.treeGetFirstChild, ORD_TREE_GET_FIRST_CHILD);
    b.Ordinal(f.treeGetNext, ORD_TREE_GET_NEXT);
    b.Ordinal(f.treeGetItemInfo, ORD_TREE_GET_ITEM_INFO);
    b.Ordinal(f.open, ORD_OPEN);
    b.Ordinal(f.getIdentification, ORD_GET_IDENTIFICATION);
    b.Ordinal(f.getCapabilities, ORD_GET_CAPABILITIES);
    b.Ordinal(f.testUnitReady, ORD_TEST_UNIT_READY);
    b.Ordinal(f.getBup, ORD_GET_BUP);
    b.Ordinal(f.setBup, ORD_SET_BUP);
    b.Ordinal(f.getSpeeds, ORD_GET_SPEEDS);
    b.Ordinal(f.setSpeeds, ORD_SET_SPEEDS);
    b.Ordinal(f.sendOpc, ORD_SEND_OPC);
    b.Ordinal(f.writeTrackAtOnce, ORD_WRITE_TRACK_AT_ONCE);
    b.Ordinal(f.writeAudioTrack, ORD_WRITE_AUDIO_TRACK);
    b.Ordinal(f.writeAudioSessionAtOnce, ORD_WRITE_AUDIO_SESSION_AT_ONCE);
    b.Ordinal(f.writeImage, ORD_WRITE_IMAGE);
    b.Ordinal(f.closeSession, ORD_CLOSE_SESSION);
    b.Ordinal(f.eject, ORD_EJECT);
    b.Ordinal(f.erase, ORD_ERASE);
    b.Ordinal(f.getTrackInformation, ORD_GET_TRACK_INFORMATION);
    b.Ordinal(f.getDiscInformation, ORD_GET_DISC_INFORMATION);
    b.Ordinal(f.getWriteModes, ORD_GET_WRITE_MODES);
    b.Ordinal(f.readDiscToImage, ORD_READ_DISC_TO_IMAGE);
    b.Ordinal(f.getMediaType, ORD_GET_MEDIA_TYPE);
    b.Ordinal(f.abort, ORD_ABORT);
    b.Ordinal(f.getCapabilitiesEx, ORD_GET_CAPABILITIES_EX);
    b.Ordinal(f.writeAudioDiscAtOncePQ, ORD_WRITE_AUDIO_DISC_AT_ONCE_PQ);
    b.Ordinal(f.writeAudioDiscAtOnceRawPW, ORD_WRITE_AUDIO_DISC_AT_ONCE_RAW_PW);
    b.Ordinal(f.writeDiscAtOncePQ, ORD_WRITE_DISC_AT_ONCE_PQ);
    b.Ordinal(f.writeDiscAtOnceRawPW, ORD_WRITE_DISC_AT_ONCE_RAW_PW);
    // Export names are matched letter for letter, case included.
    b.Named(f.getWavSize, "Cutlane_GetWAVSize");
    b.Named(f.setReadSpeed, "Cutlane_CdvdBurnerGrabber_SetReadSpeed");
    b.Named(f.getWriteSpeedDescr, "Cutlane_CdvdBurnerGrabber_GetWriteSpeedDescr");
    b.Named(f.setWriteSpeed, "Cutlane_CdvdBurnerGrabber_SetWriteSpeed");
    b.Named(f.sessionAtOnceVcdFromCue, "Cutlane_CdvdBurnerGrabber_SessionAtOnceVCDfromCUE");
    if (!b.Complete()) {
        KorTrace(KORTRACE_ALL, "Cutlane: '%s' lacks functions\n", path.GetString());
        // The addresses already stored in f are dead from here on; CutlaneLibrary answers null, so
        // they do not get out.
        FreeLibrary(module);
        return false;
    }
    return true;
}

}  // namespace

const CutlaneFunctions* CutlaneLibrary()
{
    // Both statics are set up once even when threads arrive together: the later ones wait until
    // Bind has ended.
    static CutlaneFunctions s_functions;
    static const bool s_bound = Bind(s_functions);
    return s_bound ? &s_functions : nullptr;
}

}  // namespace Cutlane
