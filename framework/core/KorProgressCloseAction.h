// What a progress dialog's Cancel/Close button does in a state of its run.
#pragma once

enum class KorProgressCloseAction {
    AskToCancel,
    EndWithCancel,
    EndWithOk,
};
