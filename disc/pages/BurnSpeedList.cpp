/*
 * Turns a writer's raw speeds into entries for a speed box. BurnUnitRate supplies the 1x rate,
 * ListBurnSpeeds filters and labels by it, and ChooseBurnSpeed then answers with an index into
 * that same list. Nothing is kept between calls.
 */
#include "BurnSpeedList.h"

#include "CutlaneBurnerGrabber.h"

#include <cmath>

namespace {

constexpr double kCdRate = 176.4;
constexpr double kDvdRate = 1385.0;

bool IsDvdMedia(int mediaType)
{
    return (mediaType >= 5 && mediaType <= 9) || mediaType == 13 || mediaType == 14 || mediaType == 20 ||
           mediaType == 21;
}

}  // namespace

double BurnUnitRate(int mediaType)
{
    if (IsDvdMedia(mediaType))
        return kDvdRate;
    // A library rate at or below the DVD rate is not used; the CD rate takes its place.
    const double libraryRate = Cutlane::GetMediaUnitRate(mediaType);
    return libraryRate > kDvdRate ? libraryRate : kCdRate;
}

int BurnGaugeKind(int mediaType)
{
    if ((mediaType >= 5 && mediaType <= 9) || mediaType == 13)
        return 1;
    if (mediaType == 14 || mediaType == 20 || mediaType == 21)
        return 2;
    return 0;
}

CString FormatBurnSpeed(DWORD speed, double rate)
{
    // Adding 0.05 absorbs speeds just under a multiple: 1411 / 176.4 = 7.999 becomes 8.049, whose
    // fraction is below 0.1, so the label is "8x".
    const double value = speed / rate + 0.05;
    CString text;
    text.Format(value - std::floor(value) > 0.1 ? "%0.1fx" : "%0.fx", value);
    return text;
}

std::vector<BurnSpeedEntry> ListBurnSpeeds(const std::vector<DWORD>& speeds, int mediaType, BurnSpeedRule rule)
{
    const double rate = BurnUnitRate(mediaType);
    std::vector<BurnSpeedEntry> entries;
    for (DWORD speed : speeds) {
        const bool listed = rule == BurnSpeedRule::Page ? speed >= rate : speed > rate;
        if (listed)
            entries.push_back({FormatBurnSpeed(speed, rate), speed});
    }
    return entries;
}

int ChooseBurnSpeed(const std::vector<BurnSpeedEntry>& entries, DWORD currentSpeed, BurnSpeedRule rule)
{
    if (currentSpeed == 0)
        return rule == BurnSpeedRule::Page && !entries.empty() ? 0 : -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].speed == currentSpeed)
            return static_cast<int>(i);
    return -1;
}
