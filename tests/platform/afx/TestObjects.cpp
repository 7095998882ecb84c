/*
 * Implements the serialisable test classes and the clean-up of object lists. Storing and loading
 * must use the same order of fields.
 */
#include "TestObjects.h"

IMPLEMENT_SERIAL(CTrack, CObject, 1)
IMPLEMENT_SERIAL(CMark, CObject, 1)
IMPLEMENT_SERIAL(CPlaylist, CObject, 1)
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 2)

void CTrack::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_title << m_seconds;
    else
        ar >> m_title >> m_seconds;
}

CPlaylist::~CPlaylist()
{
    DeleteObjects(m_tracks);
}

// The list goes first, so the archive writes m_pCurrent as a reference to a track already stored,
// and loading yields the pointer held in the list.
void CPlaylist::Serialize(CArchive& ar)
{
    m_tracks.Serialize(ar);
    if (ar.IsStoring())
        ar << m_pCurrent;
    else
        ar >> m_pCurrent;
}

void CVersioned::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        m_loadedSchema = ar.GetObjectSchema();
}

void DeleteObjects(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
