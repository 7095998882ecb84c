/*
 * Fills in the default pictures, bar entries and tooltips of the player's appearance. The picture
 * list is indexed by button kind, so its order must follow the values in PlayerButtonKind.
 */
#include "DSGPlayerTypes.h"

DSGPlayerAppearance::DSGPlayerAppearance()
    : buttonImageIds{IDP_PLAYER_VOLUME_ON,  IDP_PLAYER_VOLUME_OFF, IDP_PLAYER_PLAY,
                     IDP_PLAYER_STOP,       IDP_PLAYER_PAUSE,      IDP_PLAYER_PREVIOUS_FRAME,
                     IDP_PLAYER_NEXT_FRAME, IDP_PLAYER_FULLSCREEN, IDP_PLAYER_SNAPSHOT}
{
    using K = PlayerButtonKind;
    buttonKinds = {K::Separator,     K::Play,      K::Stop,      K::Pause,     K::Separator,
                   K::PreviousFrame, K::NextFrame, K::Separator, K::VolumeOn,  K::VolumeOff,
                   K::Separator,     K::Snapshot,  K::Separator, K::FullScreen};
    // Runs parallel to buttonKinds, entry by entry, with 0 for the separators. Whoever adds or
    // moves a button must change both lists alike.
    toolTipIds = {0,
                  IDS_PLAYER_TIP_PLAY,
                  IDS_PLAYER_TIP_STOP,
                  IDS_PLAYER_TIP_PAUSE,
                  0,
                  IDS_PLAYER_TIP_PREVIOUS_FRAME,
                  IDS_PLAYER_TIP_NEXT_FRAME,
                  0,
                  IDS_PLAYER_TIP_VOLUME_ON,
                  IDS_PLAYER_TIP_VOLUME_OFF,
                  0,
                  IDS_PLAYER_TIP_SNAPSHOT,
                  0,
                  IDS_PLAYER_TIP_FULLSCREEN};
}
