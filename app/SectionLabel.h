// The look of a page's section label: transparent, bold, the label text
// colour, a gradient from the application's accent colour to white, indent 2.
#pragma once

#include <KORLabel.h>

void StyleSectionLabel(CKORLabel& label);
// The same with the picture (a "PNG" resource) before the text.
void StyleSectionLabel(CKORLabel& label, UINT nImage);
