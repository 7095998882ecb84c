// The control host and the visualisation panel with the NCT stand-ins
// registered in the prefix, as the pages reach them.
#include "NctHostFixture.h"

#include <NCTAudioVisu.h>
#include <NCTHelper.h>

#include <cmath>

namespace {

class NctStandInTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(form.CreateEx(0, nullptr, "form", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    }
    void TearDown() override { form.DestroyWindow(); }

    // Declared before the form so that OLE is started first and closed last. The controls and
    // interface pointers are locals of the test bodies and are released earlier still, as COM
    // requires.
    struct Ole
    {
        Ole() { ::OleInitialize(nullptr); }
        ~Ole() { ::OleUninitialize(); }
    } ole;
    CWnd form;
};

// A stereo sine of frames x 2 16-bit samples in a VARIANT that frees it.
class SineArray
{
public:
    explicit SineArray(LONG frames)
    {
        ::VariantInit(&m_value);
        SAFEARRAY* pArray = ::SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(frames * 2));
        short* pSamples = nullptr;
        ::SafeArrayAccessData(pArray, reinterpret_cast<void**>(&pSamples));
        // The integer division i / 2 gives the frame number, so left and right get the same value.
        // For i = 22 and 23 that is frame 11, an angle of about 1.567 and a sample just under
        // 12000, well inside 16 bits.
        for (LONG i = 0; i < frames * 2; ++i)
            pSamples[i] = static_cast<short>(12000 * std::sin(i / 2 * 2 * 3.14159265 * 1000 / 44100));
        ::SafeArrayUnaccessData(pArray);
        m_value.vt = VT_ARRAY | VT_I2;
        // From here on the VARIANT owns the array, and VariantClear frees it.
        m_value.parray = pArray;
    }
    ~SineArray() { ::VariantClear(&m_value); }
    // A copy would hold the same array pointer and free it a second time.
    SineArray(const SineArray&) = delete;
    SineArray& operator=(const SineArray&) = delete;
    VARIANT* Get() { return &m_value; }

private:
    VARIANT m_value;
};

TEST_F(NctStandInTest, EveryStandInIsCreatedAndConnected)
{
    NCTAudioEditor2Impl editor;
    NCTAudioRecord2Impl recorder;
    NCTAudioTransform2Impl transform;
    Microsoft::WRL::ComPtr<IAudioFile2> file;

    EXPECT_EQ(ConnectNctEditorEvents(&form, editor), S_OK);
    EXPECT_NE(editor.m_wndEditor.m_hWnd, nullptr);
    EXPECT_NE(editor.m_dwCookie, NCTEventSink::kNotConnected);
    EXPECT_EQ(CreateNctRecorder(recorder), S_OK);
    EXPECT_NE(recorder.m_dwCookie, NCTEventSink::kNotConnected);
    EXPECT_EQ(CreateNctTransform(transform), S_OK);
    EXPECT_NE(transform.m_dwCookie, NCTEventSink::kNotConnected);
    EXPECT_EQ(CreateNctAudioObject(file), S_OK);
    EXPECT_NE(file, nullptr);
}

TEST_F(NctStandInTest, PanelDrivesTheThreeVisualisationControls)
{
    NCTAudioVisu visu;
    ASSERT_EQ(visu.Create(&form), S_OK);
    // preset, channels, frequency
    const int cases[][3] = {{1, 2, 44100}, {8, 1, 22050}, {17, 2, 48000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        visu.SetVisualization(c[0]);
        EXPECT_EQ(visu.SetFormat(c[1], c[2]), S_OK);
        const LONG samples = visu.GetSamplesPerUpdate();
        EXPECT_GT(samples, 0);
        // The size the control asks for is taken as frames, so the array holds twice as many
        // values.
        SineArray sine(samples);
        EXPECT_EQ(visu.ShowSamples(sine.Get()), 0);
        EXPECT_EQ(visu.ShowSamples(nullptr), 0);
    }

    visu.SetVisualization(6);
    LONG before = 0;
    LONG after = 0;
    // Only the difference is checked, as the starting limit is the control's own. A shift of 10
    // must lower it by 10.
    ASSERT_HRESULT_SUCCEEDED(visu.m_pVisualization->get_GridYMin(&before));
    visu.ShiftGridYMin(10);
    ASSERT_HRESULT_SUCCEEDED(visu.m_pVisualization->get_GridYMin(&after));
    EXPECT_EQ(after, before - 10);
}

}  // namespace
