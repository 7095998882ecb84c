// The about page and the metadata dialog.
#pragma once

#define IDD_ADD_META_INFORMATION 46
#define IDD_ABOUT_FORM 129
