/*
 * Builds the capture page in a real popup frame before each test and destroys it afterwards. The
 * helpers work on the page's own controls and send it the notifications that a user's action would
 * cause. Time on the page comes from the fixture's clock, which stands still until a test moves
 * it, while sound is recorded in real time. A last function has ffmpeg measure how loud a recorded
 * file is.
 */
#include "CapturePageFixture.h"

#include <CaptureFormResource.h>

#include "support/NativeTool.h"

#include <cmath>
#include <cstdlib>

void CapturePageTest::SetUp()
{
    app.WriteProfileString("Settings", "CaptureDefaultDestinationDir", folder.Path());
    // The variable is set only while the page is created and initialised, and removed again below
    // so that it does not linger in the process for later tests.
    SetEnvironmentVariableA("BRAVIK_NCT_TEST_SIGNAL", "1000");
    ASSERT_TRUE(
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 640, nullptr, nullptr));
    // Not deleted by the fixture: an MFC view deletes itself once its window has been destroyed.
    page = new CCaptureForm;
    // The page asks for the time through this function, so a change to the fixture's clock counts
    // from the next call on.
    page->m_Clock = [this] { return now; };
    ASSERT_TRUE(page->CWharfFormView::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 640), &frame,
                                             AFX_IDW_PANE_FIRST));
    page->OnInitialUpdate();
    SetEnvironmentVariableA("BRAVIK_NCT_TEST_SIGNAL", nullptr);
    page->OnActivateView(TRUE, page, nullptr);
    testsupport::PumpPending();
    ASSERT_TRUE(page->DevicesExist()) << "the prefix has Wine's null sound device";
}

void CapturePageTest::TearDown()
{
    // Destroying the frame takes the page's window with it. The check covers a SetUp that stopped
    // before the frame existed.
    if (frame.GetSafeHwnd() != nullptr)
        frame.DestroyWindow();
}

void CapturePageTest::SelectFormat(int row)
{
    CComboBox* list = static_cast<CComboBox*>(page->GetDlgItem(IDC_CAPTURE_FORMAT));
    // SetCurSel sends no CBN_SELCHANGE to the parent, so without the message below the page would
    // not learn of the new row.
    list->SetCurSel(row);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CAPTURE_FORMAT, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
}

CString CapturePageTest::EditText(UINT id)
{
    CString text;
    page->GetDlgItem(static_cast<int>(id))->GetWindowText(text);
    return text;
}

bool CapturePageTest::IsShown(UINT id)
{
    // Reads the control's own style bit, so the answer does not depend on whether its parents are
    // visible, as IsWindowVisible would.
    return (page->GetDlgItem(static_cast<int>(id))->GetStyle() & WS_VISIBLE) != 0;
}

void CapturePageTest::Later(double seconds)
{
    // COleDateTimeSpan counts in days, hence the division: 43200 seconds become 0.5.
    now += COleDateTimeSpan(seconds / 86400.0);
}

double MeanVolumeDb(LPCSTR path)
{
    std::string output;
    // ffmpeg writes its statistics to the error stream, so 2>&1 is needed to bring them into the
    // output.
    testsupport::RunNativeTool("ffmpeg -nostdin -hide_banner -i " + testsupport::NativePathArgument(path) +
                                   " -af volumedetect -f null - 2>&1",
                               output);
    const std::string label = "mean_volume:";
    const size_t at = output.find(label);
    // strtod skips the blank after the label and stops before the unit. NaN fails every ordered
    // comparison, so a test that expects a minimum volume fails when no figure was found.
    return at == std::string::npos ? NAN : std::strtod(output.c_str() + at + label.size(), nullptr);
}
