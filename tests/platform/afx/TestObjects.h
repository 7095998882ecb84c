// Serialisable classes for the archive tests.
#pragma once

#include <afx.h>

// A track: its title and length.
class CTrack : public CObject
{
    DECLARE_SERIAL(CTrack)
public:
    CTrack() = default;
    CTrack(LPCSTR title, DWORD seconds) : m_title(title), m_seconds(seconds) {}
    void Serialize(CArchive& ar) override;

    CString m_title;
    DWORD m_seconds = 0;
};

// An object without data of its own.
class CMark : public CObject
{
    DECLARE_SERIAL(CMark)
public:
    void Serialize(CArchive&) override {}
};

// Tracks it owns and the current one among them.
class CPlaylist : public CObject
{
    DECLARE_SERIAL(CPlaylist)
public:
    ~CPlaylist() override;
    void Serialize(CArchive& ar) override;

    CObList m_tracks;
    CTrack* m_pCurrent = nullptr;
};

// Version 2 of a class that reads older versions too: the schema it was
// loaded with is kept.
class CVersioned : public CObject
{
    DECLARE_SERIAL(CVersioned)
public:
    void Serialize(CArchive& ar) override;

    UINT m_loadedSchema = 0;
};

// Deletes the objects of a list.
void DeleteObjects(CObList& list);
