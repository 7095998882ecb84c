// The look of the section labels of the shell's pages.
#pragma once

#include <KORLabel.h>

// Transparent and bold in the application's label text colour, a band at the
// bottom fading from the accent colour to white, the text indented, and the
// picture (a "PNG" resource) before the text.
void StyleSectionLabel(CKORLabel& label, UINT nImage);
