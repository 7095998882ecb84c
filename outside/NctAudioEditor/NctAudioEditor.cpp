// The module's class: the audio editor control.
#include "AudioEditorControl.h"
#include "ComModule.h"

const ComModuleClass g_ComModuleClasses[] = {
    {&CLSID_AudioEditor2, L"AudioEditor2 Class", true, CreateComObject<AudioEditorControl>},
};
const int g_ComModuleClassCount = sizeof(g_ComModuleClasses) / sizeof(g_ComModuleClasses[0]);
