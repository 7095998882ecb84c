/*
 * Maps genres to playlist files and hands the address of each ticked genre to the caller. Ticks
 * travel as a vector matched to g_PlaylistGenres by position: LoadTicks builds it from the
 * profile, SaveTicks stores it, and Run walks both together. The folder comes from
 * GetPlaylistFolder, and Run relies on its closing slash because it appends the file name
 * directly.
 */
#include "PlaylistUpdate.h"

#include <KorRegistry.h>
#include <RadioProfileKeys.h>

#include <afxwin.h>

// Saved ticks are found by profile key, so rows may be reordered; a tick vector fits only the
// order it was built in.
const std::array<PlaylistGenre, 23> g_PlaylistGenres = {{
    {2055, "70s.pls", "Update70s"},
    {2268, "80s.pls", "Update80s"},
    {2061, "alternative.pls", "UpdateAlternative"},
    {2056, "ambient.pls", "UpdateAmbient"},
    {2269, "classical.pls", "UpdateClassical"},
    {2278, "comedy.pls", "UpdateComedy"},
    {2304, "country.pls", "UpdateCountry"},
    {2305, "dance.pls", "UpdateDance"},
    {2057, "electronic.pls", "UpdateElectronic"},
    {2306, "funk.pls", "UpdateFunk"},
    {2058, "industrial.pls", "UpdateIndustrial"},
    {2307, "jazz.pls", "UpdateJazz"},
    {2308, "metal.pls", "UpdateMetal"},
    {2309, "mixed.pls", "UpdateMixed"},
    {2310, "pop.pls", "UpdatePop"},
    {2059, "punk.pls", "UpdatePunk"},
    {2311, "rap.pls", "UpdateRap"},
    {2312, "rnb.pls", "UpdateRnb"},
    {2313, "rock.pls", "UpdateRock"},
    {2314, "talk.pls", "UpdateTalk"},
    {2315, "techno.pls", "UpdateTechno"},
    {2060, "wave.pls", "UpdateWave"},
    {2277, "world.pls", "UpdateWorld"},
}};

const char g_szDefaultPlaylistFolder[] = "ftp://ftp.pellworth-media.com/tonwharf/playlists/";

CString ChoosePlaylistFolder(HRESULT hrRegistered, const CString& registered)
{
    CString folder = SUCCEEDED(hrRegistered) ? registered : CString();
    // Trimming comes first, so a registered value of blanks only also falls back to the default.
    folder.Trim();
    if (folder.IsEmpty())
        return g_szDefaultPlaylistFolder;
    if (folder.Right(1) != "/")
        folder += '/';
    return folder;
}

CString GetPlaylistFolder()
{
    CString registered;
    const HRESULT hr = KorRegGetPlaylistURL(registered);
    return ChoosePlaylistFolder(hr, registered);
}

std::vector<BOOL> CPlaylistUpdate::LoadTicks()
{
    std::vector<BOOL> ticks;
    for (const PlaylistGenre& genre : g_PlaylistGenres)
        ticks.push_back(AfxGetApp()->GetProfileInt(kKorSettingsSection, genre.lpszKey, 1) != 0);
    return ticks;
}

int CPlaylistUpdate::SaveTicks(const std::vector<BOOL>& ticks)
{
    int count = 0;
    for (size_t i = 0; i < g_PlaylistGenres.size(); ++i) {
        // Genres beyond the end of a short vector are stored as not ticked.
        const BOOL ticked = i < ticks.size() && ticks[i];
        AfxGetApp()->WriteProfileInt(kKorSettingsSection, g_PlaylistGenres[i].lpszKey, ticked ? 1 : 0);
        count += ticked ? 1 : 0;
    }
    return count;
}

int CPlaylistUpdate::Run(const CString& folder, const std::vector<BOOL>& ticks, const Steps& steps)
{
    int handed = 0;
    for (size_t i = 0; i < g_PlaylistGenres.size() && i < ticks.size(); ++i) {
        if (!ticks[i])
            continue;
        // cancelled and show may be left empty; addUrl is called unchecked and must be set.
        if (steps.cancelled && steps.cancelled())
            break;
        const CString url = folder + g_PlaylistGenres[i].lpszFile;
        if (steps.show)
            steps.show(url);
        steps.addUrl(url);
        ++handed;
    }
    return handed;
}
