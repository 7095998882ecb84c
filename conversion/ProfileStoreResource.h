// String ids of the encoder profile store.
#pragma once

#define IDS_PROFILE_STORE_ASK_MSXML 25453
#define IDS_PROFILE_STORE_MSXML_ADDRESS 25454
#define IDS_PROFILE_STORE_FILE_TOO_LARGE 25455
