// A framework program that fails on purpose, for the crash-report tests.
//   CrashProbe fault   writes to address 0x10 during the start-up
//   CrashProbe twice   asks for the report twice; the exit code is 10 × the
//                      first answer + the second
#include "KORWinAppBase.h"
#include "KorCrashReport.h"
#include "KorWinMain.h"

#include <string.h>

namespace {

class CCrashProbeApp : public CKORWinAppBase
{
public:
    BOOL InitApplication() override
    {
        if (__argc > 1 && strcmp(__argv[1], "fault") == 0) {
            // The address is kept in a volatile variable so that the
            // compiler writes there instead of reasoning about it.
            int* volatile target = reinterpret_cast<int*>(0x10);
            *target = 1;
        }
        if (__argc > 1 && strcmp(__argv[1], "twice") == 0) {
            EXCEPTION_RECORD record = {};
            record.ExceptionCode = 0xE0000001;
            CONTEXT context = {};
            RtlCaptureContext(&context);
            EXCEPTION_POINTERS pointers = {&record, &context};
            BOOL first = KorWriteCrashReport(&pointers);
            BOOL second = KorWriteCrashReport(&pointers);
            ExitProcess(static_cast<UINT>(first * 10 + second));
        }
        return FALSE;
    }
};

CCrashProbeApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return KorRunWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
