// The station's event callback: the radio source filter calls it on its own
// thread with its event record; the callback keeps the bandwidth account and
// posts a copy of the record to the radio page.
#pragma once

#include "ContentInfo.h"
#include "IHttpRadioSourceControl.h"

// Both carry wParam = the copy of the record (take it with
// TakePostedContentInfo, which frees it) and lParam = the StationInfo.
// The answer to a pending information request; the handler stores it with
// StationInfo::TakeStationInfo.
#define WM_RADIO_STATION_INFO (WM_USER + 7)
// Every other event.
#define WM_RADIO_GRABBER_EVENT (WM_USER + 8)

// The station's callback of type HttpRadioEventCallback; user is the StationInfo.
// -1 for a null record, for a connect turned into RADIO_ERROR_BANDWIDTH_EXCEEDED
// and for an event an information request consumed; 1 when the copy was
// posted as WM_RADIO_GRABBER_EVENT; 0 when it was dropped.
LONG CALLBACK PostGrabberEvent(const ContentInfo* record, void* station);
