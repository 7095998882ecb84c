// The event record of the internet-radio source filter (its layout and
// event codes are the filter's, HttpRadioContentInfo.h) with the program's
// readers of its texts. Slots this program does not read are passed through
// whole.
#pragma once

#include <afx.h>

#include "HttpRadioContentInfo.h"

#include <memory>

#pragma pack(push, 1)
struct ContentInfo : ContentInfoFields
{
    // The texts, each cut at its slot's end when the filter left it unterminated.
    CString GetStationName() const;
    CString GetGenre() const;
    CString GetContentType() const;
    CString GetBitrateText() const;
    // Track text 0, 1 or 2.
    CString GetTrackText(int index) const;
    CString GetMetaText() const;
    CString GetFileText() const;
};
#pragma pack(pop)

static_assert(sizeof(ContentInfo) == sizeof(ContentInfoFields), "the readers add no data");

// The copies of records that the event callback posts to the radio page.
using ContentInfoCopy = std::unique_ptr<ContentInfo>;
// Takes back the copy that a posted message carries in its wParam; the copy
// is freed when the result goes.
inline ContentInfoCopy TakePostedContentInfo(WPARAM wParam)
{
    return ContentInfoCopy(reinterpret_cast<ContentInfo*>(wParam));
}
