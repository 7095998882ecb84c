// The write speeds that the recording page and its settings dialog offer for
// the disc in a writer: labels in multiples of the medium's 1x rate.
#pragma once

#include <afx.h>

#include <vector>

struct BurnSpeedEntry
{
    CString label;  // "40x", "2.4x"
    DWORD speed;    // KB/s
};

// The 1x rate in KB/s: 1385 for DVDs, the Blu-ray rate for BDs, 176.4 for CDs and anything else.
double BurnUnitRate(int mediaType);
// The disc kind of the capacity gauge: 1 DVD, 2 double-layer DVD, 0 anything else.
int BurnGaugeKind(int mediaType);
// v = speed / rate + 0.05 as "%0.1fx" when its fraction is above 0.1, else "%0.fx".
CString FormatBurnSpeed(DWORD speed, double rate);

// The page lists speeds from the 1x rate up, the dialog only those above it.
enum class BurnSpeedRule { Page, Dialog };

// The device's speeds in its order, those the rule keeps, labelled.
std::vector<BurnSpeedEntry> ListBurnSpeeds(const std::vector<DWORD>& speeds, int mediaType, BurnSpeedRule rule);
// The entry to select for the device's current write speed: the one with
// that speed; for a current speed of 0 the page selects entry 0 and the
// dialog none. -1 selects nothing.
int ChooseBurnSpeed(const std::vector<BurnSpeedEntry>& entries, DWORD currentSpeed, BurnSpeedRule rule);
