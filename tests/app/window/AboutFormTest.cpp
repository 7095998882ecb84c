// The about page: its three layouts by the application's m_nAboutInfo, the
// version shown whenever it appears, and links and pictures that open
// their addresses through the launcher.
#include <AboutForm.h>
#include <TonwharfApp.h>

#include "res/BravikResource.h"
#include "RecordingLauncher.h"

#include <KorAppHelpers.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A fresh about page in a window of its own, built with the layout variant.
class AboutPage
{
public:
    // The variant stands in the application only while the page is built and is put back at the
    // end. Pages of different variants can therefore exist side by side, as the layout tests need,
    // and no later test sees a changed value.
    explicit AboutPage(int nVariant)
    {
        const int nSaved = TonwharfGetApp()->m_nAboutInfo;
        TonwharfGetApp()->m_nAboutInfo = nVariant;
        m_Host.CreateEx(0, AfxRegisterWndClass(0), "about host", WS_POPUP, 0, 0, 700, 700, nullptr, nullptr);
        m_pPage = static_cast<CAboutForm*>(RUNTIME_CLASS(CAboutForm)->CreateObject());
        m_pPage->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 700), &m_Host, AFX_IDW_PANE_FIRST);
        // MFC's frame window normally sends this once a view exists. The host is a plain window,
        // so the page has to be told by hand.
        m_pPage->SendMessage(WM_INITIALUPDATE);
        TonwharfGetApp()->m_nAboutInfo = nSaved;
    }
    // The page's window is a child of the host, so destroying the host takes it down as well.
    ~AboutPage() { m_Host.DestroyWindow(); }

    CAboutForm& Page() { return *m_pPage; }
    // Reads the control's own style bit. IsWindowVisible would also ask the parents, and the host
    // is never shown, so it would say no for every control.
    bool Shown(int nID) { return (m_pPage->GetDlgItem(nID)->GetStyle() & WS_VISIBLE) != 0; }
    std::string Text(int nID)
    {
        CString text;
        m_pPage->GetDlgItemText(nID, text);
        return std::string(text);
    }
    // In the page's client coordinates, so that rectangles taken from two different pages can be
    // compared directly.
    CRect Rect(int nID)
    {
        CRect rect;
        m_pPage->GetDlgItem(nID)->GetWindowRect(rect);
        m_pPage->ScreenToClient(rect);
        return rect;
    }
    // The size of the bitmap the control holds, not of the control. Without a bitmap the zeroed
    // structure gives 0 x 0.
    CSize PictureSize(int nID)
    {
        BITMAP info = {};
        auto* pPicture = static_cast<CKORStaticBmp*>(m_pPage->GetDlgItem(nID));
        if (pPicture->GetBitmap().GetSafeHandle() != nullptr)
            pPicture->GetBitmap().GetBitmap(&info);
        return CSize(info.bmWidth, info.bmHeight);
    }

private:
    CWnd m_Host;
    CAboutForm* m_pPage = nullptr;
};

// The size of a bitmap in the resources, to compare with PictureSize; 0 x 0 when it cannot be
// loaded.
CSize BitmapSize(UINT nID)
{
    CBitmap bitmap;
    BITMAP info = {};
    if (bitmap.LoadBitmap(nID))
        bitmap.GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

// Shown as a whole or not at all: in the cases below only variant 1 has it.
const int kSupportBlock[] = {IDC_ABOUT_SUPPORT_HEADING, IDC_ABOUT_HOTLINE, IDC_ABOUT_EMAIL, IDC_ABOUT_HOURS};

TEST(AboutForm, EachVariantShowsItsBlocksAndTexts)
{
    const std::string partnerLink = "http://www.tallrook-audio.com/";
    // Variant 7 stands for a value without a layout of its own and is expected to look like
    // variant 0. Variant 2 takes its credit text and credit link from the string table, while the
    // others show the fixed partner texts. A control missing from a row's map is not checked for
    // that variant.
    const struct
    {
        int variant;
        bool support;
        std::map<int, bool> shown;
        std::string creditLink;
        std::string credit;
    } cases[] = {
        {1,
         true,
         {{IDC_ABOUT_MAKER_CREDIT, false},
          {IDC_ABOUT_MORE_INFO, false},
          {IDC_ABOUT_MAKER_PICTURE, false},
          {IDC_ABOUT_MAKER_LINK, false},
          {IDC_ABOUT_INFO_LINK, false},
          {IDC_ABOUT_CREDIT_PICTURE, true},
          {IDC_ABOUT_CREDIT_LINK, true}},
         partnerLink,
         "Sound technology by Tallrook Audio Labs."},
        {2,
         false,
         {{IDC_ABOUT_MAKER_CREDIT, false},
          {IDC_ABOUT_MORE_INFO, true},
          {IDC_ABOUT_MAKER_PICTURE, false},
          {IDC_ABOUT_MAKER_LINK, false},
          {IDC_ABOUT_INFO_LINK, true},
          {IDC_ABOUT_CREDIT_PICTURE, true},
          {IDC_ABOUT_CREDIT_LINK, true}},
         std::string(LoadModuleString(IDS_ABOUT_SUPPORT_LINK)),
         std::string(LoadModuleString(IDS_MAKER_CREDIT))},
        {0,
         false,
         {{IDC_ABOUT_MAKER_CREDIT, true},
          {IDC_ABOUT_MORE_INFO, true},
          {IDC_ABOUT_MAKER_PICTURE, true},
          {IDC_ABOUT_MAKER_LINK, true},
          {IDC_ABOUT_INFO_LINK, true},
          {IDC_ABOUT_CREDIT_PICTURE, true},
          {IDC_ABOUT_CREDIT_LINK, true}},
         partnerLink,
         "Sound technology by Tallrook Audio Labs."},
        {7,
         false,
         {{IDC_ABOUT_MAKER_CREDIT, true},
          {IDC_ABOUT_MORE_INFO, true},
          {IDC_ABOUT_MAKER_PICTURE, true},
          {IDC_ABOUT_MAKER_LINK, true},
          {IDC_ABOUT_INFO_LINK, true}},
         partnerLink,
         "Sound technology by Tallrook Audio Labs."},
    };
    for (const auto& c : cases) {
        AboutPage about(c.variant);
        for (int nID : kSupportBlock)
            EXPECT_EQ(c.support, about.Shown(nID)) << "variant " << c.variant << ", control " << nID;
        for (const auto& [nID, bShown] : c.shown)
            EXPECT_EQ(bShown, about.Shown(nID)) << "variant " << c.variant << ", control " << nID;
        EXPECT_TRUE(about.Shown(IDC_ABOUT_PRODUCT_HEADING)) << c.variant;
        EXPECT_EQ(c.creditLink, about.Text(IDC_ABOUT_CREDIT_LINK)) << c.variant;
        EXPECT_EQ(c.credit, about.Text(IDC_ABOUT_CREDIT)) << c.variant;
        EXPECT_EQ(std::string(LoadModuleString(IDS_ABOUT_INFO_LINK)), about.Text(IDC_ABOUT_INFO_LINK)) << c.variant;
        EXPECT_EQ("Info About", about.Text(1010)) << c.variant;
    }
}

TEST(AboutForm, VariantOneClosesTheProductBlockUpToTheSupportBlock)
{
    AboutPage plain(0);
    AboutPage closed(1);
    const CRect hours = closed.Rect(IDC_ABOUT_HOURS);
    // The support block keeps its place even in variant 0, where it is hidden, so its lower edge
    // can serve as the yardstick for the gap that variant 1 closes.
    EXPECT_EQ(plain.Rect(IDC_ABOUT_HOURS), hours);
    const CRect product = closed.Rect(IDC_ABOUT_PRODUCT_HEADING);
    EXPECT_EQ(hours.bottom + 10, product.top);
    // The distance the product block moved, negative for upwards. If the heading stood at 200 in
    // variant 0 and the hours ended at 120, the heading would now be at 130 and dy would be -70;
    // each control below must then show the same -70.
    const int dy = product.top - plain.Rect(IDC_ABOUT_PRODUCT_HEADING).top;
    EXPECT_LT(dy, 0);
    // Everything below moves with it; the header and the support block stay.
    for (int nID : {IDC_ABOUT_VERSION, IDC_ABOUT_CREDIT_PICTURE, IDC_ABOUT_CREDIT_LINK, IDC_ABOUT_NOTICE})
        EXPECT_EQ(plain.Rect(nID).top + dy, closed.Rect(nID).top) << nID;
    for (int nID : {1010, IDC_ABOUT_SUPPORT_HEADING, IDC_ABOUT_HOTLINE})
        EXPECT_EQ(plain.Rect(nID), closed.Rect(nID)) << nID;
    // The other variants keep the template's places.
    AboutPage second(2);
    EXPECT_EQ(plain.Rect(IDC_ABOUT_PRODUCT_HEADING), second.Rect(IDC_ABOUT_PRODUCT_HEADING));
}

TEST(AboutForm, ThePicturesSwapPlacesInVariantTwo)
{
    const CSize codec = BitmapSize(IDB_CODEC_LOGO);
    const CSize other = BitmapSize(IDB_ABOUT_PICTURE);
    // The pictures are told apart by size alone, so equal sizes would make the checks below
    // meaningless. This also stops the test when neither bitmap loads, as both would then be 0 x
    // 0.
    ASSERT_NE(codec, other);
    AboutPage plain(0);
    EXPECT_EQ(codec, plain.PictureSize(IDC_ABOUT_CREDIT_PICTURE));
    EXPECT_EQ(other, plain.PictureSize(IDC_ABOUT_MAKER_PICTURE));
    AboutPage second(2);
    EXPECT_EQ(other, second.PictureSize(IDC_ABOUT_CREDIT_PICTURE));
    EXPECT_EQ(codec, second.PictureSize(IDC_ABOUT_MAKER_PICTURE));
}

TEST(AboutForm, ThePageShowsTheCurrentVersionWheneverItAppears)
{
    CTonwharfApp* pApp = TonwharfGetApp();
    const CString strSaved = pApp->m_strVersionNo;
    AboutPage about(0);
    // Two versions in turn, so that the second round proves the text is renewed on a page that has
    // already shown one.
    for (const char* version : {"3.1.4", "3.2.0"}) {
        const std::string before = about.Text(IDC_ABOUT_VERSION);
        pApp->m_strVersionNo = version;
        // Changing the application's version alone must not touch the page; the text follows only
        // when the page is shown again.
        EXPECT_EQ(before, about.Text(IDC_ABOUT_VERSION));
        // Hidden first, because showing a window that is already visible would not make it appear
        // anew.
        about.Page().ShowWindow(SW_HIDE);
        about.Page().ShowWindow(SW_SHOW);
        EXPECT_EQ(std::string(version), about.Text(IDC_ABOUT_VERSION));
    }
    pApp->m_strVersionNo = strSaved;
}

TEST(AboutForm, LinksAndPicturesOpenTheirAddresses)
{
    AboutPage about(0);
    // nLinkShown is the control whose text is the expected address. The two pictures carry no
    // address themselves and open that of the link belonging to them.
    const struct
    {
        int nControl;
        UINT nNotification;
        int nLinkShown;
    } cases[] = {
        {IDC_ABOUT_INFO_LINK, BN_CLICKED, IDC_ABOUT_INFO_LINK},
        {IDC_ABOUT_MAKER_LINK, BN_CLICKED, IDC_ABOUT_MAKER_LINK},
        {IDC_ABOUT_CREDIT_LINK, BN_CLICKED, IDC_ABOUT_CREDIT_LINK},
        {IDC_ABOUT_MAKER_PICTURE, STN_CLICKED, IDC_ABOUT_MAKER_LINK},
        {IDC_ABOUT_CREDIT_PICTURE, STN_CLICKED, IDC_ABOUT_CREDIT_LINK},
    };
    for (const auto& c : cases) {
        RecordingLauncher launcher;
        // The same message a real click produces: control ID in the low word, notification code in
        // the high word, control window in lParam.
        about.Page().SendMessage(WM_COMMAND, MAKEWPARAM(c.nControl, c.nNotification),
                                 reinterpret_cast<LPARAM>(about.Page().GetDlgItem(c.nControl)->GetSafeHwnd()));
        // An assertion that ends the test, since calls[0] is read right after it.
        ASSERT_EQ(1u, launcher.calls.size()) << c.nControl;
        EXPECT_EQ(about.Text(c.nLinkShown), launcher.calls[0].file) << c.nControl;
        EXPECT_EQ(AfxGetMainWnd()->GetSafeHwnd(), launcher.calls[0].hOwner);
        EXPECT_EQ(SW_SHOWNORMAL, launcher.calls[0].nShow);
    }
}

TEST(AboutForm, OnlyWebAndMailAddressesAreOpened)
{
    AboutPage about(0);
    const struct
    {
        const char* text;
        bool opened;
    } cases[] = {
        {"https://www.pellworth-media.com/", true},
        {"MAILTO:support@pellworth-media.com", true},
        {"C:\\Windows\\notepad.exe", false},
        {"file:///C:/Windows/notepad.exe", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        RecordingLauncher launcher;
        // The page takes the address from the control's text at the moment of the click, so
        // replacing the text is enough to try another address.
        about.Page().SetDlgItemText(IDC_ABOUT_MAKER_LINK, c.text);
        about.Page().SendMessage(
            WM_COMMAND, MAKEWPARAM(IDC_ABOUT_MAKER_LINK, BN_CLICKED),
            reinterpret_cast<LPARAM>(about.Page().GetDlgItem(IDC_ABOUT_MAKER_LINK)->GetSafeHwnd()));
        EXPECT_EQ(c.opened ? 1u : 0u, launcher.calls.size()) << c.text;
    }
}

}  // namespace
