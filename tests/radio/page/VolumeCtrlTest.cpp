// The volume slider over a stand-in mixer: what it shows for each kind of
// sound device, how it follows and sets the volume, and its channel strips.
#include "VolumeChannel.h"
#include "VolumeCtrl.h"

#include <gtest/gtest.h>
#include <support/Canvas.h>

namespace {

// Not a real handle. The test mixer gives it out on opening, and change messages carry it to say
// which mixer they mean.
const HMIXER kMixer = reinterpret_cast<HMIXER>(0x4D1);
const DWORD kSpeakerLine = 0xFFFF0000;
const DWORD kVolumeControl = 21;

// The mixer of one sound device as the test describes it.
struct MixerState
{
    UINT devices = 1;
    bool openFails = false;
    bool speakerLine = true;
    DWORD value = 30000;
    bool readFails = false;
    bool writeFails = false;
    // The volumes set, in order. Writes that were refused are not among them, and showing or
    // following a volume must leave it empty.
    std::vector<DWORD> written;
    // Lives in the state and not in the mixer, so that it can be read after the control has gone
    // with its mixer.
    bool closed = false;
};

// Answers from the shared state, so a test can change the device or make calls fail while the
// control is running. A request that is not put the expected way gets an error, which turns a
// wrong query by the control into a failing test.
class CTestMixer : public IVolumeMixer
{
public:
    explicit CTestMixer(MixerState& state) : m_state(state) {}

    UINT GetDeviceCount() override { return m_state.devices; }
    MMRESULT Open(UINT nDevice, HWND hNotify, HMIXER* phMixer) override
    {
        // Only device 0 exists, and a window to notify is required, so the control needs its
        // window before Init can open the mixer.
        if (m_state.openFails || nDevice != 0 || hNotify == nullptr)
            return MMSYSERR_NODRIVER;
        *phMixer = kMixer;
        return MMSYSERR_NOERROR;
    }
    MMRESULT Close(HMIXER) override
    {
        m_state.closed = true;
        return MMSYSERR_NOERROR;
    }
    MMRESULT GetCaps(HMIXER, MIXERCAPSA* pCaps) override
    {
        lstrcpyA(pCaps->szPname, "Test Mixer");
        pCaps->cDestinations = 1;
        return MMSYSERR_NOERROR;
    }
    MMRESULT GetLineInfo(HMIXER, MIXERLINEA* pLine, DWORD dwFlags) override
    {
        // The line is found only when asked for by the speakers' component type; a device without
        // speakers fails the same call.
        if (!m_state.speakerLine || dwFlags != MIXER_GETLINEINFOF_COMPONENTTYPE ||
            pLine->dwComponentType != MIXERLINE_COMPONENTTYPE_DST_SPEAKERS)
            return MIXERR_INVALLINE;
        pLine->dwLineID = kSpeakerLine;
        lstrcpyA(pLine->szName, "Speakers");
        return MMSYSERR_NOERROR;
    }
    MMRESULT GetLineControls(HMIXER, MIXERLINECONTROLSA* pControls, DWORD dwFlags) override
    {
        if (dwFlags != MIXER_GETLINECONTROLSF_ONEBYTYPE || pControls->dwLineID != kSpeakerLine ||
            pControls->dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME)
            return MIXERR_INVALCONTROL;
        // The result goes into the caller's own structure, which the request points to. These
        // bounds become the range of the slider.
        MIXERCONTROLA& control = *pControls->pamxctrl;
        control.dwControlID = kVolumeControl;
        control.Bounds.dwMinimum = 0;
        control.Bounds.dwMaximum = 65535;
        lstrcpyA(control.szName, "Master Volume");
        return MMSYSERR_NOERROR;
    }
    MMRESULT GetControlDetails(HMIXER, MIXERCONTROLDETAILS* pDetails) override
    {
        if (m_state.readFails || !IsUniformVolume(*pDetails))
            return MMSYSERR_ERROR;
        static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(pDetails->paDetails)->dwValue = m_state.value;
        return MMSYSERR_NOERROR;
    }
    MMRESULT SetControlDetails(HMIXER, MIXERCONTROLDETAILS* pDetails) override
    {
        if (m_state.writeFails || !IsUniformVolume(*pDetails))
            return MMSYSERR_ERROR;
        // Keeps the new volume as the current one, so a later read returns what was written.
        m_state.value = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(pDetails->paDetails)->dwValue;
        m_state.written.push_back(m_state.value);
        return MMSYSERR_NOERROR;
    }

private:
    static bool IsUniformVolume(const MIXERCONTROLDETAILS& details)
    {
        // One channel entry in the details means one value for all channels of the line, so reads
        // and writes of single channels are refused.
        return details.dwControlID == kVolumeControl && details.cChannels == 1 &&
               details.cbDetails == sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    }

    // Only a reference, so the state has to outlive the control that owns this mixer.
    MixerState& m_state;
};

class VolumeControl : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the trackbar class, without which the slider could not be created.
        InitCommonControls();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
        ASSERT_TRUE(m_slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(10, 10, 210, 40), &m_parent, 1159));
        // A range and position unlike those of the mixer, so that it shows whether Init took over
        // the volume.
        m_slider.SetRange(0, 100);
        m_slider.SetPos(50);
    }
    // The scroll notification the trackbar sends its parent when it moves.
    void MoveSlider(int pos)
    {
        // Setting the position by code sends no notification, so the parent is sent one by hand.
        // The slider's handle in it lets MFC pass the message back to the control.
        m_slider.SetPos(pos);
        m_parent.SendMessage(WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(m_slider.m_hWnd));
    }

    MixerState m_state;
    CWnd m_parent;
    // Declared last and so destroyed first, while the parent window and the state that its mixer
    // writes to still exist.
    CVolumeCtrl m_slider{std::make_unique<CTestMixer>(m_state)};
};

TEST_F(VolumeControl, InitAgreesWithWhatThePageShows)
{
    const struct
    {
        LPCSTR name;
        UINT devices;
        bool openFails;
        bool speakerLine;
        // Init gives -1 when no mixer can be opened and leaves the slider enabled. An open mixer
        // without a speaker line gives 0 but disables the slider. Range and position change only
        // in the last case, to 65535 and 30000.
        int result;
        bool enabled;
        int max;
        int pos;
    } cases[] = {
        {"no device", 0, false, true, -1, true, 100, 50},
        {"mixer that cannot be opened", 1, true, true, -1, true, 100, 50},
        {"no speaker line", 1, false, false, 0, false, 100, 50},
        {"speaker volume", 1, false, true, 0, true, 65535, 30000},
    };
    for (const auto& c : cases) {
        m_state.devices = c.devices;
        m_state.openFails = c.openFails;
        m_state.speakerLine = c.speakerLine;
        CVolumeCtrl slider(std::make_unique<CTestMixer>(m_state));
        ASSERT_TRUE(slider.Create(WS_CHILD | TBS_HORZ, CRect(0, 0, 200, 30), &m_parent, 2));
        slider.SetRange(0, 100);
        slider.SetPos(50);
        EXPECT_EQ(c.result, slider.Init()) << c.name;
        EXPECT_EQ(c.enabled, slider.IsWindowEnabled() != FALSE) << c.name;
        EXPECT_EQ(c.max, slider.GetRangeMax()) << c.name;
        EXPECT_EQ(c.pos, slider.GetPos()) << c.name;
        // Taking over the volume moves the slider, which must not be written back as a new volume.
        EXPECT_TRUE(m_state.written.empty()) << c.name;
        slider.DestroyWindow();
    }
}

TEST_F(VolumeControl, MovingTheSliderSetsTheVolume)
{
    ASSERT_EQ(0, m_slider.Init());
    MoveSlider(40000);
    MoveSlider(0);
    EXPECT_EQ((std::vector<DWORD>{40000, 0}), m_state.written);
    EXPECT_EQ(0u, m_state.value);
}

TEST_F(VolumeControl, AVolumeThatCannotBeWrittenPutsTheSliderBack)
{
    ASSERT_EQ(0, m_slider.Init());
    // Set after Init, so that the control has a volume of 30000 to go back to when the move to
    // 1000 is refused.
    m_state.writeFails = true;
    MoveSlider(1000);
    EXPECT_EQ(30000, m_slider.GetPos());
    EXPECT_EQ(30000u, m_state.value);
}

TEST_F(VolumeControl, FollowsVolumeChangesMadeElsewhere)
{
    ASSERT_EQ(0, m_slider.Init());
    // Only a change of the opened mixer's own volume control that can also be read moves the
    // slider. Another control, another mixer or a failed read leaves it at 30000.
    const struct
    {
        HMIXER mixer;
        DWORD control;
        bool readFails;
        int pos;
    } cases[] = {
        {kMixer, kVolumeControl, false, 12345},
        {kMixer, kVolumeControl + 1, false, 30000},
        {reinterpret_cast<HMIXER>(0x99), kVolumeControl, false, 30000},
        {kMixer, kVolumeControl, true, 30000},
    };
    for (const auto& c : cases) {
        // Put back for each case, since the first one moves the slider to 12345.
        m_slider.SetPos(30000);
        m_state.value = 12345;
        m_state.readFails = c.readFails;
        m_slider.SendMessage(MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WPARAM>(c.mixer), c.control);
        EXPECT_EQ(c.pos, m_slider.GetPos()) << c.control << " " << c.readFails;
    }
    EXPECT_TRUE(m_state.written.empty());
}

TEST_F(VolumeControl, TheMixerIsClosedWithTheControl)
{
    {
        // The inner scope ends the control without an explicit DestroyWindow, so its destruction
        // alone has to close the mixer.
        CVolumeCtrl slider(std::make_unique<CTestMixer>(m_state));
        ASSERT_TRUE(slider.Create(WS_CHILD | TBS_HORZ, CRect(0, 0, 200, 30), &m_parent, 2));
        ASSERT_EQ(0, slider.Init());
        EXPECT_FALSE(m_state.closed);
    }
    EXPECT_TRUE(m_state.closed);
}

TEST_F(VolumeControl, PaintsARoundThumbOverAGreyChannel)
{
    ASSERT_EQ(0, m_slider.Init());
    const COLORREF thumbColour = RGB(0xFD, 0xB8, 0x13);
    m_slider.SetThumbColors(thumbColour, RGB(0xF0, 0xA9, 0x00));
    testsupport::Canvas canvas(200, 30);
    // Has the slider draw into the canvas on request, so the test does not depend on the window
    // being visible.
    m_slider.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    CRect thumb;
    m_slider.GetThumbRect(&thumb);
    CRect channel;
    m_slider.GetChannelRect(&channel);
    const CPoint centre = thumb.CenterPoint();
    EXPECT_EQ(thumbColour, canvas.Pixel(centre.x, centre.y));
    const int y = channel.CenterPoint().y;
    EXPECT_EQ(RGB(200, 200, 200), canvas.Pixel(channel.left, y));
    // The right edge lies just outside the rectangle, so the last pixel of the channel is one to
    // the left. The grey runs from 200 at the left end down to 130 here.
    EXPECT_EQ(RGB(130, 130, 130), canvas.Pixel(channel.right - 1, y));
}

TEST(VolumeChannel, StripsDependOnTheChannelWidth)
{
    // The strips share the width in whole pixels and the last one takes the rest: 103 in 20 strips
    // gives 5 each and 103 - 19 * 5 = 8 at the end. Even a width of 0 yields one empty strip. A
    // secondGrey of 0 stands for no second strip and is not compared.
    const struct
    {
        int width;
        size_t count;
        int stripWidth;
        int lastWidth;
        BYTE secondGrey;
        BYTE lastGrey;
    } cases[] = {
        {10, 10, 1, 1, 192, 134}, {100, 20, 5, 5, 196, 130}, {103, 20, 5, 8, 196, 130},
        {1, 1, 1, 1, 0, 200},     {0, 1, 0, 0, 0, 200},
    };
    for (const auto& c : cases) {
        // Starts away from the origin, so that strips placed from 0 instead of the channel's left
        // edge would be noticed.
        const CRect channel(7, 3, 7 + c.width, 9);
        const std::vector<VolumeStrip> strips = VolumeChannelStrips(channel);
        ASSERT_EQ(c.count, strips.size()) << c.width;
        EXPECT_EQ(CRect(7, 3, 7 + c.stripWidth, 9), strips.front().rect) << c.width;
        EXPECT_EQ(RGB(200, 200, 200), strips.front().colour) << c.width;
        EXPECT_EQ(c.lastWidth, strips.back().rect.Width()) << c.width;
        EXPECT_EQ(channel.right, strips.back().rect.right) << c.width;
        EXPECT_EQ(RGB(c.lastGrey, c.lastGrey, c.lastGrey), strips.back().colour) << c.width;
        if (strips.size() > 1) {
            EXPECT_EQ(RGB(c.secondGrey, c.secondGrey, c.secondGrey), strips[1].colour) << c.width;
        }
        // Each strip has to begin where the one before it ends, with neither gap nor overlap.
        for (size_t i = 1; i < strips.size(); ++i)
            EXPECT_EQ(strips[i - 1].rect.right, strips[i].rect.left) << c.width << " " << i;
    }
}

}  // namespace
