/*
 * Turns the fixed-size text slots of a radio event record into strings. The getters go through
 * SlotText, directly or by way of InnerText, which first skips the bytes ahead of the text.
 */
#include "ContentInfo.h"

#include <cstring>

namespace {

// The slot's text starts this many bytes into the track, meta and file slots.
const size_t kSlotTextOffset = ContentInfoFields::kSlotTextOffset;

CString SlotText(const void* slot, size_t width)
{
    const char* text = static_cast<const char*>(slot);
    // The search for the terminator stops at the slot's width, so a completely filled slot yields
    // width characters and never runs into the next field.
    return CString(text, static_cast<int>(strnlen(text, width)));
}

CString InnerText(const BYTE* slot, size_t width)
{
    // The width shrinks by the skipped bytes, keeping the end of the slot where it was.
    return SlotText(slot + kSlotTextOffset, width - kSlotTextOffset);
}

}  // namespace

CString ContentInfo::GetStationName() const
{
    return SlotText(StationName, sizeof(StationName));
}

CString ContentInfo::GetGenre() const
{
    return SlotText(Genre, sizeof(Genre));
}

CString ContentInfo::GetContentType() const
{
    return SlotText(ContentType, sizeof(ContentType));
}

CString ContentInfo::GetBitrateText() const
{
    return SlotText(BitrateText, sizeof(BitrateText));
}

CString ContentInfo::GetTrackText(int index) const
{
    if (index < 0 || index >= static_cast<int>(kTrackTexts))
        return CString();
    return InnerText(TrackSlots[index], kTextSlot);
}

CString ContentInfo::GetMetaText() const
{
    return InnerText(MetaSlot, sizeof(MetaSlot));
}

CString ContentInfo::GetFileText() const
{
    return InnerText(FileSlot, sizeof(FileSlot));
}
