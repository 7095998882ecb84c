// The texts that the web browser view hands to the browser and writes to files.
#pragma once

#include <afx.h>

#include <oleauto.h>

// The address of a generated first document: "about:", a statement that the
// page is UTF-8 (so the page's HTML, saved as UTF-8, reads back whole), then the HTML.
CString KorHtmlFirstDocument(LPCSTR html);

// Writes the text to a new file (others may read it meanwhile) as UTF-8,
// without a terminating zero.
HRESULT KorSaveBstrToFile(LPCSTR path, BSTR text);
