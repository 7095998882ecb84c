// What the conversion list classes' archive forms share.
#pragma once

#include <afx.h>

// The markers that open the stored forms.
inline constexpr LONG ConvertInfoMarker = 40707;
inline constexpr LONG ConvertInfoListMarker = 31202;
inline constexpr LONG AvEncConfListMarker = 40816;

// Reads the bytes or throws the archive's end-of-file exception.
void ConvertReadExactly(CArchive& ar, void* buffer, UINT size);
