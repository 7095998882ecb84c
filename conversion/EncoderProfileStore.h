// The device profiles of the conversion page: read from the profile archive
// (".pmz") or profile file (".pmf") beside the program, else the built-in set.
#pragma once

#include <afx.h>

#include "BEProfilesManager.h"
#include "ProfileStorePrompts.h"

#include <memory>
#include <mutex>

class EncoderProfileStore
{
public:
    EncoderProfileStore();
    // Asks through prompts instead of the message box and the shell.
    explicit EncoderProfileStore(IProfileStorePrompts& prompts);
    ~EncoderProfileStore();
    EncoderProfileStore(const EncoderProfileStore&) = delete;
    EncoderProfileStore& operator=(const EncoderProfileStore&) = delete;

    // Loads the profiles beside the running program.
    HRESULT Load();
    // Loads the profiles beside exePath: its ".pmz", then its ".pmf", the
    // built-in set when neither gives a valid set. The result is that of the
    // last file read, S_OK when there was none; a ".pmf" larger than
    // kMaxProfileEntrySize is not read: HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE).
    HRESULT Load(LPCSTR exePath);

    // The profile of that device number in the held set; null when none is
    // held or it has no such profile.
    CDSLibBEProfile* FindDeviceProfile(long number);
    // The held set's schema version; 0 when none is held.
    long GetVersion();

private:
    // The readers and the built-in set run under the lock, each replacing the held set.
    HRESULT ReadArchive(LPCSTR path);
    HRESULT ReadXmlFile(LPCSTR path);
    HRESULT HoldXmlText(const std::string& text);
    HRESULT MakeBuiltInSet();

    IProfileStorePrompts& m_prompts;
    std::mutex m_lock;
    std::unique_ptr<CDSLibBEProfilesManager> m_profiles;
};
