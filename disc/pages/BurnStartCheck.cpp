/*
 * Maps the page's state to the first refusal that applies; the track limit counts for audio
 * compilations alone.
 */
#include "BurnStartCheck.h"

UINT BurnStartRefusal(const BurnStartState& state)
{
    if (state.overCapacity)
        return IDS_BURN_TOO_MUCH_DATA;
    if (state.rows == 0 || !state.anyFileExists)
        return IDS_BURN_NO_FILE_SELECTED;
    if (state.audioMode && state.rows > kMaxAudioTracks)
        return IDS_BURN_TOO_MANY_TRACKS;
    if (state.discBusy)
        return IDS_BURN_FINISH_PROCESS_FIRST;
    return 0;
}
