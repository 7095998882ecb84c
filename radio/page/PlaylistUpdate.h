// The playlist update: the genre playlists below the playlist folder on the
// network, which genres the user ticked, and the run that hands one address
// per ticked genre to the station list.
#pragma once

#include <afx.h>

#include <array>
#include <functional>
#include <vector>

struct PlaylistGenre
{
    UINT nNameId;     // the genre's name in the string table
    LPCSTR lpszFile;  // appended to the playlist folder
    LPCSTR lpszKey;   // profile "Settings": ticked (default 1)
};

// The genres in the order the dialog lists them.
extern const std::array<PlaylistGenre, 23> g_PlaylistGenres;

// The maker's playlist folder, used when the registry names none.
extern const char g_szDefaultPlaylistFolder[];

// The folder of the genre playlists: the registered value when it could be
// read and is not empty, else the default; it always ends in "/".
CString ChoosePlaylistFolder(HRESULT hrRegistered, const CString& registered);
// The same with the value of "PlaylistURL" from the registry.
CString GetPlaylistFolder();

class CPlaylistUpdate
{
public:
    // What the run asks of its caller.
    struct Steps
    {
        // Read before each genre: the user stopped the update.
        std::function<bool()> cancelled;
        // Shows the address about to be fetched.
        std::function<void(const CString&)> show;
        // Brings the playlist's stations into the list.
        std::function<HRESULT(const CString&)> addUrl;
    };

    // The tick of each genre from the profile, in table order.
    static std::vector<BOOL> LoadTicks();
    // Writes each genre's tick to the profile; the number ticked.
    static int SaveTicks(const std::vector<BOOL>& ticks);
    // Hands folder + file of each ticked genre, in table order, to
    // addUrl until the user cancels; the number handed over. A playlist
    // that fails does not end the run.
    static int Run(const CString& folder, const std::vector<BOOL>& ticks, const Steps& steps);
};
