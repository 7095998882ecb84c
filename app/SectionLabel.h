// The look of a page's section label: transparent, bold, the gradient of
// the application's page colours and the label text colour, indent 2.
#pragma once

#include <KORLabel.h>

void StyleSectionLabel(CKORLabel& label);
