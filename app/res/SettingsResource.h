// The view management page and the general settings page.
#pragma once

#define IDD_MANAGE_VIEWS_FORM 140
#define IDD_GENERAL_SETTINGS_FORM 145
