// Bravik's colours of the framework's visual manager.
#pragma once

class CKORVisualManager;

// The task pane, task groups, tool bars, header controls, own colours, edit
// colours, push-button skin and the standard gradient of the dialog background.
void ApplyBravikVisualManagerColours(CKORVisualManager& manager);
