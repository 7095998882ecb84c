// The addresses of the online station database, from the profile section
// "OnlineDB": its base address ("DatabaseURL", ending in "/"), the playlist
// of one station and the check-out of the online station check ("CheckoutURL").
#pragma once

#include <afx.h>

extern const char g_szDefaultDatabaseUrl[];
extern const char g_szDefaultCheckoutUrl[];

// The base address, always ending in "/".
CString GetOnlineDatabaseUrl();
CString GetOnlineCheckoutUrl();

// The playlist of the station with that id.
CString OnlineStationPlaylistUrl(const CString& database, const CString& id);
// True only for the playlist address of a station under the database: the
// base address (any case), "php/playlist.php?id=" and a number of 1 to 9
// digits, nothing after it.
bool IsOnlineStationPlaylistUrl(const CString& url, const CString& database);
// A station id: a number of 1 to 9 digits.
bool IsOnlineStationId(const CString& text);
