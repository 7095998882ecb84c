// Texts and entry of the sizes that the drive and size choosers show: one
// megabyte is 1,048,576 bytes, and every size is a 64-bit number.
#pragma once

#include <afx.h>

// "Custom" for 0 or less, else "Custom (n B/kB/MB/GB)" in the largest unit
// that divides the size exactly.
CString KorFormatCustomSize(LONGLONG size);
// "n MB" with the whole megabytes of the size.
CString KorFormatSizeMB(ULONGLONG size);
// The units of the size editor, in the order of its unit list.
enum KorSizeUnit { KorUnitBytes, KorUnitKilobytes, KorUnitMegabytes, KorUnitGigabytes };
// The typed number times the unit. An empty text is 0; false (size
// unchanged) for anything but digits and for a product beyond the 64-bit range.
bool KorParseSizeInUnit(LPCSTR text, int unit, LONGLONG& size);
