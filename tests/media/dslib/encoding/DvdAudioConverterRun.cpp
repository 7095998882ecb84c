/*
 * Runs a converter and records what its callbacks report. The constructor registers the four
 * callbacks with the object's own address as the user value, and each of them casts it back to
 * reach the shared record. RunToEnd starts the converter and waits for the event that the end
 * callback sets; the lists and counts are written under the lock. The remaining functions fill in
 * jobs and items.
 */
#include "DvdAudioConverterRun.h"

#include <cmath>

namespace {

constexpr DWORD kLimitMs = 120000;

ConverterRun* RunOf(LONG_PTR user)
{
    return reinterpret_cast<ConverterRun*>(user);
}

HRESULT __stdcall OnStart(HRESULT, LONG_PTR user)
{
    ConverterRun* run = RunOf(user);
    return run->onStart ? run->onStart() : S_OK;
}

HRESULT __stdcall OnEnd(HRESULT result, LONG_PTR user)
{
    ConverterRun* run = RunOf(user);
    {
        std::lock_guard<std::mutex> hold(run->lock);
        ++run->ends;
        run->endResult = result;
    }
    // Set after the results are stored, so a thread woken by the event finds the end count and
    // result in place.
    SetEvent(run->ended);
    return result;
}

HRESULT __stdcall OnProgress(DSLibDvdAudioProgress progress, LONG_PTR user)
{
    ConverterRun* run = RunOf(user);
    // Called before the lock is taken, so the handler may lock the record itself without a
    // deadlock.
    if (run->onProgress)
        run->onProgress(progress);
    std::lock_guard<std::mutex> hold(run->lock);
    run->progress.push_back(progress);
    return S_OK;
}

HRESULT __stdcall OnError(DSLibDvdAudioError error, LONG_PTR user)
{
    ConverterRun* run = RunOf(user);
    std::lock_guard<std::mutex> hold(run->lock);
    run->errors.push_back(error);
    return run->errorAnswer;
}

LONGLONG Units(double seconds)
{
    // Seconds become units of 100 ns, rounded to the nearest: 0.96 gives 9600000.
    return std::llround(seconds * 10000000.0);
}

}  // namespace

// A manual-reset event: it stays set after a wait until RunToEnd resets it.
ConverterRun::ConverterRun() : ended(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    const LONG_PTR user = reinterpret_cast<LONG_PTR>(this);
    converter.SetStartCallback(&OnStart, user);
    converter.SetEndCallback(&OnEnd, user);
    converter.SetProgressCallback(&OnProgress, user);
    converter.SetErrorCallback(&OnError, user);
}

ConverterRun::~ConverterRun()
{
    // Stopping comes first because the end callback still needs the event.
    converter.Stop();
    CloseHandle(ended);
}

bool ConverterRun::RunToEnd()
{
    // Reset before the start; done afterwards, it could wipe out the signal of a run that ended
    // quickly.
    ResetEvent(ended);
    if (FAILED(converter.Start()))
        return false;
    return WaitForSingleObject(ended, kLimitMs) == WAIT_OBJECT_0;
}

DSLibDvdAudioJob MakeAudioJob(LPCSTR destination, REFGUID format)
{
    DSLibDvdAudioJob job;
    DSLibAssignStringChecked(job.destination, destination);
    job.outputFormat = format;
    job.bitrate = 128;
    job.channels = 2;
    job.sampleRate = 44100;
    return job;
}

DSLibDvdAudioItem MakeCdItem(LPCSTR disc, LONG track, double seconds)
{
    DSLibDvdAudioItem item;
    DSLibAssignString(item.sourcePath, disc);
    item.sourceKind = DSLIB_SOURCE_AUDIO_CD;
    if (track >= 0)
        item.indexes.push_back(track);
    item.begin = 0;
    item.end = Units(seconds);
    return item;
}

DSLibDvdAudioItem MakeDvdItem(LPCSTR folder, LONG title, LONG chapter, double seconds)
{
    DSLibDvdAudioItem item;
    DSLibAssignString(item.sourcePath, folder);
    item.sourceKind = DSLIB_SOURCE_DVD_VIDEO;
    item.cd = 0;
    item.title = title;
    if (chapter >= 0)
        item.indexes.push_back(chapter);
    item.audioIndex = 0;
    item.begin = 0;
    item.end = Units(seconds);
    return item;
}
