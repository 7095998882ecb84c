#include "StationListCtrl.h"

void CStationListCtrl::OpenSearchDialog() {}
void CStationListCtrl::FindNextInSearchDialog() {}
