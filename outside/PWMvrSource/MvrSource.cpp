// "PW MVR Source Filter": a stand-in source of DVD-VR discs. It accepts a
// VR_MANGR.IFO (or the folder that holds it, directly or in DVD_RTAV) whose
// header names the video-recording format, and offers no streams.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInSplitter.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstring>

namespace {

bool IsVrManager(const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    char magic[12] = {};
    const bool read = std::fread(magic, 1, sizeof(magic), file) == sizeof(magic);
    std::fclose(file);
    return read && std::memcmp(magic, "DVD_RTR_VMG0", sizeof(magic)) == 0;
}

class CMvrSource : public CStandInFileSource
{
public:
    explicit CMvrSource(IUnknown* outer) : CStandInFileSource(L"PW MVR Source Filter", outer, CLSID_PwMvrSource) {}

protected:
    HRESULT LoadStreams(LPCWSTR path, std::vector<StandInStream>&, std::unique_ptr<FFmpegDemux>&) override
    {
        std::wstring base = path;
        if (PathIsDirectoryW(path)) {
            if (base.back() != L'\\')
                base += L'\\';
            for (const wchar_t* candidate : {L"VR_MANGR.IFO", L"DVD_RTAV\\VR_MANGR.IFO"})
                if (IsVrManager(base + candidate))
                    return S_OK;
            return VFW_E_INVALID_FILE_FORMAT;
        }
        return IsVrManager(base) ? S_OK : VFW_E_INVALID_FILE_FORMAT;
    }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwMvrSource, &CreateModuleObject<CMvrSource>},
};
const int g_FilterModuleClassCount = 1;
