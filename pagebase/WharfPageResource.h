// Control ids that every page template shares.
#pragma once

// The header label of every page, and the pages' about and help commands.
#define IDC_PAGE_HEADER 1010
#define IDC_PAGE_HELP 1019
#define IDC_PAGE_ABOUT 1338
