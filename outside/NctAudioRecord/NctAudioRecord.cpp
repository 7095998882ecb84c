// The NCT recorder stand-in "NctAudioRecord.dll": the AudioRecord2 object,
// which records from the system's wave-in devices in 16-bit PCM.
//
// The samples come in blocks of a tenth of a second (EndArrayRecord, then
// ReceiveArray); StopDevice hands out the last, shorter block the same way.
// While the device runs and TimerEnabled is set, Timer comes every
// TimerInterval ms with the frames recorded since StartDevice and the peak
// of each channel since the last Timer (0 to 32768). GainChange is never
// fired. LastErrorNum: -1 the device could not be started, -13 a format
// other than 1 or 2 channels at 8000 to 96000 Hz.
//
// Test signal: when the environment variable BRAVIK_NCT_TEST_SIGNAL holds a
// frequency in Hz as the object is created (BRAVIK_NCT_TEST_SIGNAL=1000),
// the object records a sine of that frequency at half scale on every channel
// in real time in place of the device's input.
#include "AudioRecord2.h"
#include "ComModule.h"

const ComModuleClass g_ComModuleClasses[] = {
    {&CLSID_AudioRecord2, L"AudioRecord2", false, &CreateComObject<AudioRecord2>},
};
const int g_ComModuleClassCount = 1;
