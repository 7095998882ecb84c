// The log list's description column: what is left of the list's width
// beside the icon and time columns.
#pragma once

// Client width less the scroll bar and the fixed columns; 100 when nothing is left.
int KorLogDescriptionWidth(int nClientWidth, int nScrollBarWidth, int nFixedWidth);
