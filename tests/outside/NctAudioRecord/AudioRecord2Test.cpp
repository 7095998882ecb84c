// The recorder stand-in created by class id and driven through IAudioRecord2
// and its events as the capture page drives it: the system's input devices,
// the test tone recorded in real time without a lost or doubled sample,
// silence from Wine's null device, refused formats, and every event on the
// thread that created the object.
#include "support/DShowTestGraph.h"
#include "support/ThreadPump.h"

#include "NctAudio.h"
#include "SampleArray.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using testsupport::PumpFor;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kToneAmplitude = 16384;
using Clock = std::chrono::steady_clock;

// One event as it reached the sink, kept so that order, thread and arguments can be checked after
// the recording.
struct RecordedEvent
{
    DISPID id;
    DWORD thread;
    std::vector<LONG> args;  // in call order
    bool duringStop;
};

// The page's side of the events: takes each announced block at once.
class RecordSink : public IDispatch
{
public:
    explicit RecordSink(IAudioRecord2* recorder) : m_recorder(recorder) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        // Events come in through Invoke, so the events interface is answered with the plain
        // IDispatch.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IAudioRecord2Events) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The sink is a member of Recorder and not a heap object, so references are not counted and
    // Release never deletes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        // stopping is true only while Recorder::Stop is inside StopDevice, which marks the events
        // that the stop itself delivers.
        RecordedEvent event{id, GetCurrentThreadId(), {}, stopping};
        // DISPPARAMS holds the arguments last first, so walking down from cArgs restores the call
        // order: with three arguments it reads rgvarg[2], then [1], then [0]. Each one is taken as
        // a VT_I4.
        for (UINT at = params->cArgs; at > 0; --at)
            event.args.push_back(V_I4(&params->rgvarg[at - 1]));
        events.push_back(event);
        if (id == DISPID_NCT_RECORD_ENDARRAYRECORD) {
            VARIANT array;
            VariantInit(&array);
            // The block is fetched inside the event that announces it, so blocks and announcements
            // stay in step. The checks are EXPECT because ASSERT needs a function that returns
            // void.
            EXPECT_EQ(m_recorder->ReceiveArray(&array), S_OK);
            std::vector<short> block;
            EXPECT_EQ(SamplesFromVariant(&array, block), S_OK);
            // The array belongs to this caller, so it is freed once its samples are copied.
            VariantClear(&array);
            blocks.push_back(block);
        }
        return S_OK;
    }

    std::vector<RecordedEvent> Events(DISPID id) const
    {
        std::vector<RecordedEvent> found;
        for (const auto& event : events)
            if (event.id == id)
                found.push_back(event);
        return found;
    }
    // Joins the blocks in the order they arrived, which gives the recording as one run.
    std::vector<short> AllSamples() const
    {
        std::vector<short> all;
        for (const auto& block : blocks)
            all.insert(all.end(), block.begin(), block.end());
        return all;
    }

    std::vector<RecordedEvent> events;
    std::vector<std::vector<short>> blocks;
    bool stopping = false;

private:
    // Held without a reference. Recorder declares the recorder before the sink, so the recorder
    // outlives it.
    IAudioRecord2* m_recorder;
};

// A recorder made by class id (with the test tone of the given frequency,
// or none) and a sink connected to its events.
class Recorder
{
public:
    explicit Recorder(std::optional<double> tone)
    {
        // The variable is set only while CoCreateInstance runs, so the object has to read it by
        // then.
        if (tone)
            SetEnvironmentVariableW(L"BRAVIK_NCT_TEST_SIGNAL", std::to_wstring(*tone).c_str());
        ComPtr<IUnknown> object;
        created = CoCreateInstance(CLSID_AudioRecord2, nullptr, CLSCTX_ALL, IID_IUnknown,
                                   reinterpret_cast<void**>(object.Put()));
        // A null value deletes the variable. This comes before the failure check, so that no path
        // leaves the tone set for the next recorder.
        SetEnvironmentVariableW(L"BRAVIK_NCT_TEST_SIGNAL", nullptr);
        // After a failure record, point and sink stay empty, so a test must check created before
        // it uses them.
        if (FAILED(created))
            return;
        EXPECT_EQ(OleRun(object.Get()), S_OK);
        EXPECT_EQ(object->QueryInterface(IID_IAudioRecord2, reinterpret_cast<void**>(record.Put())), S_OK);
        ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Put())),
                  S_OK);
        EXPECT_EQ(container->FindConnectionPoint(DIID__IAudioRecord2Events, point.Put()), S_OK);
        // Built only now because it needs the recorder's pointer. The connection point is given
        // the sink's address inside this object.
        sink.emplace(record.Get());
        EXPECT_EQ(point->Advise(&*sink, &cookie), S_OK);
    }
    ~Recorder()
    {
        // The point is empty if creation failed. Otherwise the sink is disconnected here, before
        // the members are destroyed.
        if (point)
            point->Unadvise(cookie);
    }

    LONG LastError() const
    {
        // Starts at 1 so that a getter which leaves it untouched can't pass for 0, no error.
        LONG error = 1;
        EXPECT_EQ(record->get_LastErrorNum(&error), S_OK);
        return error;
    }
    HRESULT Stop()
    {
        // Needs a connected sink. Events raised before StopDevice returns, such as a short last
        // block, are recorded with duringStop set.
        sink->stopping = true;
        const HRESULT hr = record->StopDevice();
        sink->stopping = false;
        return hr;
    }

    HRESULT created = E_FAIL;
    ComPtr<IAudioRecord2> record;
    ComPtr<IConnectionPoint> point;
    std::optional<RecordSink> sink;
    DWORD cookie = 0;
};

std::wstring Text(BSTR text)
{
    // Takes over the BSTR: it is copied and freed, so the caller must not use it again. A null
    // BSTR counts as empty text.
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

double Rms(const std::vector<short>& samples)
{
    double sum = 0;
    for (short sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

}  // namespace

TEST(AudioRecord2, ListsTheSystemsWaveInDevicesWithTheirSources)
{
    const UINT count = waveInGetNumDevs();
    ASSERT_GE(count, 1u) << "the test's Wine prefix has the null sound device";
    Recorder recorder(std::nullopt);
    ASSERT_EQ(recorder.created, S_OK);
    IAudioRecord2* record = recorder.record.Get();

    // -2 can't be a valid answer: the count properties give the highest index, so -1 would already
    // mean none.
    LONG highest = -2;
    ASSERT_EQ(record->get_devInputCount(&highest), S_OK);
    // One device gives 0 here, not 1, and the loops below therefore run up to and including the
    // value.
    ASSERT_EQ(highest, LONG(count) - 1);
    for (LONG device = 0; device <= highest; ++device) {
        // The name and source calls below answer for the device chosen here.
        ASSERT_EQ(record->put_devInput(device), S_OK);
        WAVEINCAPSW caps = {};
        waveInGetDevCapsW(UINT(device), &caps, sizeof caps);
        BSTR name = nullptr;
        ASSERT_EQ(record->get_devInputName(&name), S_OK);
        EXPECT_EQ(Text(name), caps.szPname);
        VARIANT_BOOL enabled = VARIANT_FALSE;
        EXPECT_EQ(record->get_devSrcEnabled(&enabled), S_OK);
        EXPECT_EQ(enabled, VARIANT_TRUE);

        LONG sources = -2;
        ASSERT_EQ(record->get_srcInputCount(&sources), S_OK);
        EXPECT_GE(sources, 0) << "Wine's wave-in mixer has a source line";
        for (LONG source = 0; source <= sources; ++source) {
            ASSERT_EQ(record->put_srcInput(source), S_OK);
            BSTR sourceName = nullptr;
            ASSERT_EQ(record->get_srcInputName(&sourceName), S_OK);
            EXPECT_FALSE(Text(sourceName).empty());
            EXPECT_EQ(record->put_srcSelect(VARIANT_TRUE), S_OK);
            VARIANT_BOOL selected = VARIANT_FALSE;
            EXPECT_EQ(record->get_srcSelect(&selected), S_OK);
            EXPECT_EQ(selected, VARIANT_TRUE);
        }
        // One past the highest index is refused, just as for devices below.
        EXPECT_EQ(record->put_srcInput(sources + 1), E_INVALIDARG);
    }
    EXPECT_EQ(record->put_devInput(highest + 1), E_INVALIDARG);
    EXPECT_EQ(record->put_devInput(-1), E_INVALIDARG);
    LONG current = -1;
    EXPECT_EQ(record->get_devInput(&current), S_OK);
    // The refused choices changed nothing: the device from the loop's last pass is still selected.
    EXPECT_EQ(current, highest);
}

TEST(AudioRecord2, TestSignalDeliversTheToneInRealTimeOnTheCreatingThread)
{
    struct Case
    {
        LONG frequency;
        LONG channels;
        double tone;
    };
    // Stereo and mono at different rates, so that mixing up frames and samples shows in at least
    // one case.
    for (const Case c : {Case{44100, 2, 1000}, Case{22050, 1, 440}}) {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz, " << c.channels << " channels, tone " << c.tone);
        Recorder recorder(c.tone);
        ASSERT_EQ(recorder.created, S_OK);
        IAudioRecord2* record = recorder.record.Get();
        ASSERT_EQ(record->SetFormatArray(c.frequency, c.channels), S_OK);
        ASSERT_EQ(record->put_TimerInterval(50), S_OK);
        ASSERT_EQ(record->put_TimerEnabled(VARIANT_TRUE), S_OK);

        // The exact moments at which recording begins and ends are unknown, so clock readings on
        // both sides of StartDevice and of the stop enclose them.
        const auto beforeStart = Clock::now();
        ASSERT_EQ(record->StartDevice(), S_OK);
        const auto afterStart = Clock::now();
        EXPECT_EQ(recorder.LastError(), 0);
        PumpFor(800);
        const auto beforeStop = Clock::now();
        ASSERT_EQ(recorder.Stop(), S_OK);
        const auto afterStop = Clock::now();

        const RecordSink& sink = *recorder.sink;
        for (const auto& event : sink.events)
            EXPECT_EQ(event.thread, GetCurrentThreadId()) << "event " << event.id;

        // As many frames as real time allowed, each one the tone's.
        const std::vector<short> samples = sink.AllSamples();
        const size_t frames = samples.size() / size_t(c.channels);
        const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
        // The shortest possible recording time sets the lower limit and the longest the upper one,
        // with one frame for rounding. 800 ms at 44100 Hz is about 35280 frames.
        EXPECT_GE(double(frames), seconds(beforeStop - afterStart) * c.frequency - 1);
        EXPECT_LE(double(frames), seconds(afterStop - beforeStart) * c.frequency + 1);
        int wrong = 0;
        for (size_t frame = 0; frame < frames; ++frame) {
            // The phase counts from the first delivered frame, so one lost or doubled frame shifts
            // all that follow. At 1000 Hz and 44100 Hz a shift is about 8 degrees, up to some 2300
            // in value against the 1.0 allowed.
            const double expected = kToneAmplitude * std::sin(2 * kPi * double(frame) * c.tone / c.frequency);
            for (LONG channel = 0; channel < c.channels; ++channel)
                wrong += std::abs(samples[frame * size_t(c.channels) + size_t(channel)] - expected) > 1.0;
        }
        // The misses are counted and checked once, since a lost frame would otherwise report
        // thousands of failures.
        EXPECT_EQ(wrong, 0);
        // The RMS of a sine is its amplitude over the square root of 2, here about 11585. The
        // leeway of 164 covers a recording that ends within a cycle.
        EXPECT_NEAR(Rms(samples), kToneAmplitude / std::sqrt(2.0), 0.01 * kToneAmplitude);

        // Blocks of a tenth of a second; the rest came with the stop.
        const size_t blockSamples = size_t(c.frequency / 10 * c.channels);
        ASSERT_FALSE(sink.blocks.empty());
        // The last block is left out, since the stop may have cut it short.
        for (size_t at = 0; at + 1 < sink.blocks.size(); ++at)
            EXPECT_EQ(sink.blocks[at].size(), blockSamples) << "block " << at;
        size_t blocksInStop = 0;
        for (const auto& event : sink.Events(DISPID_NCT_RECORD_ENDARRAYRECORD))
            blocksInStop += event.duringStop;
        // A total that is no multiple of the block size means a short last block, and only the
        // stop delivers one.
        if (samples.size() % blockSamples != 0) {
            EXPECT_GE(blocksInStop, 1u);
        }
        VARIANT latest;
        // Still answered after the stop. Two blocks are asked for, 17640 samples in the stereo
        // case.
        ASSERT_EQ(record->GetCurrentArray(LONG(2 * blockSamples), &latest), S_OK);
        std::vector<short> tail;
        ASSERT_EQ(SamplesFromVariant(&latest, tail), S_OK);
        VariantClear(&latest);
        // A longer tail would make the iterator below point before the first sample.
        ASSERT_GE(samples.size(), tail.size());
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), samples.end() - std::ptrdiff_t(tail.size())))
            << "the samples recorded last were delivered";

        // Timer: frames so far and the peaks near the tone's amplitude.
        const auto timers = sink.Events(DISPID_NCT_RECORD_TIMER);
        // About 16 are due in 800 ms at one every 50 ms, so 5 leaves room for a slow machine.
        EXPECT_GE(timers.size(), 5u);
        LONG previous = 0;
        for (const auto& timer : timers) {
            ASSERT_EQ(timer.args.size(), 3u);
            EXPECT_GE(timer.args[0], previous);
            previous = timer.args[0];
            // A timer may fire before the first frame has arrived, when there is no peak to check
            // yet.
            if (timer.args[0] == 0)
                continue;
            // Samples are about 8 degrees apart at most, so one lies within some 4 degrees of each
            // crest and reads at least 16340 of the 16384.
            EXPECT_GT(timer.args[1], 16000);
            EXPECT_LE(timer.args[1], 16384);
            // The tone is the same in both channels, and a mono recording reports its one peak
            // twice.
            EXPECT_EQ(timer.args[2], timer.args[1]);
        }
        EXPECT_LE(size_t(previous), frames);
        // Without this the test could pass with every timer skipped above as having no frames.
        EXPECT_GT(previous, 0);
    }
}

TEST(AudioRecord2, WithoutTestSignalRecordsSilenceFromWinesNullDevice)
{
    Recorder recorder(std::nullopt);
    ASSERT_EQ(recorder.created, S_OK);
    IAudioRecord2* record = recorder.record.Get();
    ASSERT_EQ(record->SetFormatArray(44100, 2), S_OK);
    ASSERT_EQ(record->put_TimerInterval(50), S_OK);
    // The timer starts switched off and is switched on during the recording, so the setting must
    // take effect without a restart.
    ASSERT_EQ(record->put_TimerEnabled(VARIANT_FALSE), S_OK);
    ASSERT_EQ(record->StartDevice(), S_OK);
    EXPECT_EQ(recorder.LastError(), 0);
    PumpFor(300);
    EXPECT_TRUE(recorder.sink->Events(DISPID_NCT_RECORD_TIMER).empty()) << "the timer is off";
    ASSERT_EQ(record->put_TimerEnabled(VARIANT_TRUE), S_OK);
    PumpFor(300);
    ASSERT_EQ(recorder.Stop(), S_OK);
    EXPECT_EQ(recorder.LastError(), 0);

    const RecordSink& sink = *recorder.sink;
    const std::vector<short> samples = sink.AllSamples();
    // Rms also gives 0 for no samples at all, so the silence below means something only if samples
    // arrived.
    EXPECT_FALSE(samples.empty());
    EXPECT_EQ(Rms(samples), 0.0);
    const auto timers = sink.Events(DISPID_NCT_RECORD_TIMER);
    EXPECT_FALSE(timers.empty());
    // The frame count is compared with itself, so this checks that there are three arguments and
    // that both peaks are 0.
    for (const auto& timer : timers)
        EXPECT_EQ(timer.args, (std::vector<LONG>{timer.args[0], 0, 0}));
    for (const auto& event : sink.events)
        EXPECT_EQ(event.thread, GetCurrentThreadId()) << "event " << event.id;

    // Stopped: no more events.
    const size_t count = sink.events.size();
    // Pumping gives events still waiting at the stop the chance to arrive and be noticed.
    PumpFor(200);
    EXPECT_EQ(sink.events.size(), count);
}

TEST(AudioRecord2, UnsupportedFormatFailsTheStartWithFormatNotSupported)
{
    Recorder recorder(1000.0);
    ASSERT_EQ(recorder.created, S_OK);
    IAudioRecord2* record = recorder.record.Get();
    struct Format
    {
        LONG frequency, channels;
    };
    // Each entry has one bad value: 44100 Hz is accepted with 2 channels in other tests, so here
    // it is the 3 or the 0 that is refused.
    for (const Format f : {Format{44100, 3}, Format{44100, 0}, Format{4000, 1}, Format{200000, 2}}) {
        SCOPED_TRACE(testing::Message() << f.frequency << " Hz, " << f.channels << " channels");
        EXPECT_EQ(record->SetFormatArray(f.frequency, f.channels), E_INVALIDARG);
        EXPECT_EQ(recorder.LastError(), NCTERR_FORMATNOTSUPPORT);
        // The recorder doesn't fall back to an earlier good format: the start fails too and
        // reports the same number.
        EXPECT_EQ(record->StartDevice(), E_FAIL);
        EXPECT_EQ(recorder.LastError(), NCTERR_FORMATNOTSUPPORT);
    }
    // The refusals do not stick: the same recorder starts with a valid format, and the error
    // number returns to 0.
    ASSERT_EQ(record->SetFormatArray(8000, 1), S_OK);
    ASSERT_EQ(record->StartDevice(), S_OK);
    EXPECT_EQ(recorder.LastError(), 0);
    EXPECT_EQ(recorder.Stop(), S_OK);
}

TEST(AudioRecord2, LateBoundCallsReachTheSameMembers)
{
    Recorder recorder(std::nullopt);
    ASSERT_EQ(recorder.created, S_OK);
    IAudioRecord2* record = recorder.record.Get();
    const auto idOf = [&](const wchar_t* name) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        // Starts as DISPID_UNKNOWN, so a failed lookup passes on a value that is no member instead
        // of a random one.
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(record->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << name;
        return id;
    };
    VARIANT args[2];
    V_VT(&args[0]) = VT_I4;  // channels (last first)
    // Seven channels are refused, which leaves an error number for the late-bound property read
    // below to find.
    V_I4(&args[0]) = 7;
    V_VT(&args[1]) = VT_I4;
    V_I4(&args[1]) = 44100;
    DISPPARAMS params{args, nullptr, 2, 0};
    // The member's own E_INVALIDARG must come back from Invoke, not a general DISP_E_EXCEPTION.
    EXPECT_EQ(record->Invoke(idOf(L"SetFormatArray"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                             nullptr, nullptr),
              E_INVALIDARG);
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(record->Invoke(idOf(L"LastErrorNum"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                             nullptr, nullptr),
              S_OK);
    EXPECT_EQ(V_VT(&result), VT_I4);
    EXPECT_EQ(V_I4(&result), NCTERR_FORMATNOTSUPPORT);

    BSTR name = nullptr;
    ASSERT_EQ(record->get_devInputName(&name), S_OK);
    // result still holds a VT_I4, which owns no memory, so it can be filled again without a clear.
    ASSERT_EQ(record->Invoke(idOf(L"devInputName"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                             nullptr, nullptr),
              S_OK);
    ASSERT_EQ(V_VT(&result), VT_BSTR);
    // Text frees name here, while the BSTR in result is freed by the VariantClear below.
    EXPECT_EQ(std::wstring(V_BSTR(&result)), Text(name));
    VariantClear(&result);
}
