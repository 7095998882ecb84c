// The radio's state, which the notification-area menu and tip show.
#pragma once

enum RadioState : int {
    RADIO_IDLE = 0,
    // A title can be recorded.
    RADIO_PLAYING = 1,
    // Title recording is on.
    RADIO_RECORDING = 2,
};
