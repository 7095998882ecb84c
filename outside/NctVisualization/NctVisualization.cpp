// The module's classes: the three visualisation controls.
#include "AudioDisplayControl.h"
#include "AudioVisualizationControl.h"
#include "AudioVisualizationExControl.h"
#include "ComModule.h"

// Lists the controls the module can create, each row tying a class ID and a display name to the
// function that builds the object.
const ComModuleClass g_ComModuleClasses[] = {
    {&CLSID_AudioDisplay2, L"AudioDisplay2 Class", true, CreateComObject<AudioDisplayControl>},
    {&CLSID_AudioVisualization2, L"AudioVisualization2 Class", true, CreateComObject<AudioVisualizationControl>},
    {&CLSID_AudioVisualizationEx2, L"AudioVisualizationEx2 Class", true, CreateComObject<AudioVisualizationExControl>},
};
// Computed from the array, so an added row is counted without a change here.
const int g_ComModuleClassCount = sizeof(g_ComModuleClasses) / sizeof(g_ComModuleClasses[0]);
