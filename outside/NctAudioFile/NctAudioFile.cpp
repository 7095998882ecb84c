// The module's classes: the audio file object and the transform object.
#include "AudioFileObject.h"
#include "AudioTransformObject.h"
#include "ComModule.h"

const ComModuleClass g_ComModuleClasses[] = {
    {&CLSID_AudioFile2, L"AudioFile2 Class", false, CreateComObject<AudioFileObject>},
    {&CLSID_AudioTransform2, L"AudioTransform2 Class", false, CreateComObject<AudioTransformObject>},
};
const int g_ComModuleClassCount = sizeof(g_ComModuleClasses) / sizeof(g_ComModuleClasses[0]);
