// Whether a modal window of this thread is open: a message box, a dialog or
// a system chooser shows while its owner is disabled.
#pragma once

bool IsModalWindowOpen();
