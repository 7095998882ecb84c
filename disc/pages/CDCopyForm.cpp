/*
 * Lets the user pick a source drive, a recorder and an image path, and starts the copy.
 * DoDataExchange keeps members and controls in step and forces the image option when both combos
 * name one drive. Changing a drive also looks up the source disc's volume label. Start loads the
 * engine, matches the chosen combo texts to engine device records, opens the drives and hands the
 * work to DiscCopyRun, which asks its questions through this page. The application's busy flag is
 * checked before any of this and held while the copy runs.
 */
#include "CDCopyForm.h"

#include "CDCopyFormResource.h"
#include "CutlaneDevices.h"
#include "DiscPageHost.h"
#include "DiscProfileKeys.h"

#include <KORPhyDriveCombo.h>
#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorDriveList.h>
#include <KorTrace.h>

#include <shlobj.h>

IMPLEMENT_DYNCREATE(CCDCopyForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CCDCopyForm, CWharfFormView)
    ON_BN_CLICKED(IDC_CDCOPY_START, &CCDCopyForm::OnStart)
    ON_BN_CLICKED(IDC_CDCOPY_UPDATE, &CCDCopyForm::OnUpdateDiscName)
    ON_BN_CLICKED(IDC_CDCOPY_WITH_IMAGE, &CCDCopyForm::OnOptionChanged)
    ON_EN_CHANGE(IDC_CDCOPY_IMAGE_PATH, &CCDCopyForm::OnOptionChanged)
    ON_CBN_SELCHANGE(IDC_CDCOPY_PLAYER, &CCDCopyForm::OnDriveChanged)
    ON_CBN_SELCHANGE(IDC_CDCOPY_RECORDER, &CCDCopyForm::OnDriveChanged)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kImageBrowseFlags = 0x241;
constexpr COLORREF kDefaultLabelText = RGB(0x24, 0x46, 0x6A);

CString DocumentsFolder()
{
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return CString();
    return folder;
}

// Marks a disc operation as running for as long as it lives.
class DiscBusyScope
{
public:
    explicit DiscBusyScope(IDiscPageHost* host) : m_host(host)
    {
        if (m_host != nullptr)
            m_host->SetDiscBusy(true);
    }
    ~DiscBusyScope()
    {
        if (m_host != nullptr)
            m_host->SetDiscBusy(false);
    }
    // A copy would clear the flag when it died, while the original's operation was still running,
    // so copying is ruled out.
    DiscBusyScope(const DiscBusyScope&) = delete;
    DiscBusyScope& operator=(const DiscBusyScope&) = delete;

private:
    IDiscPageHost* m_host;
};

// With no row selected GetCurSel gives -1 and the result is an empty string. OnStart looks devices
// up by this text, so it has to equal the device list's display name exactly.
CString ComboText(CComboBox& combo)
{
    CString text;
    const int row = combo.GetCurSel();
    if (row >= 0)
        combo.GetLBText(row, text);
    return text;
}

}  // namespace

CCDCopyForm::CCDCopyForm() : CWharfFormView(IDD_CDCOPY_FORM), m_imageEdit(FALSE, kImageBrowseFlags)
{
    // The stored path wins; the default in the documents folder serves only when the profile has
    // no entry.
    m_strImagePath = AfxGetApp()->GetProfileString(kDiscCopySection, kDiscCopyImageKey,
                                                   DefaultCopyImagePath(DocumentsFolder()));
    m_strEngineFolder = GetExeFolder();
}

CCDCopyForm::~CCDCopyForm() = default;

// Runs in both directions: UpdateData(FALSE) fills the controls, UpdateData(TRUE) reads them. The
// drive rule at the end applies either way, so each exchange also refreshes which image controls
// are enabled.
void CCDCopyForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CDCOPY_BACKUP_LABEL, m_backupLabel);
    DDX_Control(pDX, IDC_CDCOPY_SOURCE_LABEL, m_sourceLabel);
    DDX_Control(pDX, IDC_CDCOPY_DESTINATION_LABEL, m_destinationLabel);
    DDX_Control(pDX, IDC_CDCOPY_PLAYER_LABEL, m_playerLabel);
    DDX_Control(pDX, IDC_CDCOPY_DISC_NAME_LABEL, m_discNameLabel);
    DDX_Control(pDX, IDC_CDCOPY_RECORDER_LABEL, m_recorderLabel);
    DDX_Control(pDX, IDC_CDCOPY_IMAGE_PATH_LABEL, m_imagePathLabel);
    DDX_Control(pDX, IDC_CDCOPY_PLAYER, m_sourceCombo);
    DDX_Control(pDX, IDC_CDCOPY_RECORDER, m_recorderCombo);
    DDX_Control(pDX, IDC_CDCOPY_START, m_startButton);
    DDX_Control(pDX, IDC_CDCOPY_MODE, m_modeCombo);
    DDX_Control(pDX, IDC_CDCOPY_USE_PROFILE, m_useProfileButton);
    DDX_Control(pDX, IDC_CDCOPY_RAW, m_rawButton);
    DDX_Control(pDX, IDC_CDCOPY_EFM, m_efmButton);
    DDX_Control(pDX, IDC_CDCOPY_BUP, m_bupButton);
    DDX_KorEditFileOrFolder(pDX, IDC_CDCOPY_IMAGE_PATH, m_imageEdit, m_strImagePath);
    DDX_Text(pDX, IDC_CDCOPY_DISC_NAME, m_strDiscName);
    DDX_Check(pDX, IDC_CDCOPY_WITH_IMAGE, m_bCopyWithImage);

    // One drive for both ends can only copy through the image.
    const DWORD source = m_sourceCombo.GetSelectedDevice();
    // Two combos without a device would compare equal, so KOR_NO_DEVICE is ruled out first.
    const bool sameDrive = source != KOR_NO_DEVICE && source == m_recorderCombo.GetSelectedDevice();
    if (sameDrive && !m_bCopyWithImage) {
        // DDX_Check has already run with the old value by now, so the check box is set directly as
        // well; otherwise member and control would differ until the next exchange.
        m_bCopyWithImage = TRUE;
        CheckDlgButton(IDC_CDCOPY_WITH_IMAGE, BST_CHECKED);
    }
    KorEnableDlgItem(pDX, IDC_CDCOPY_WITH_IMAGE, !sameDrive);
    KorEnableDlgItem(pDX, IDC_CDCOPY_IMAGE_PATH, m_bCopyWithImage);
}

void CCDCopyForm::OnInitialUpdate()
{
    // The base call comes first because the labels and combos used below must already be bound to
    // their windows by the DDX_Control calls.
    CWharfFormView::OnInitialUpdate();
    StyleLabels();
    // The two combos differ in kind, 0 for the source and 1 for the recorder, and each kind is set
    // before its list is filled.
    m_sourceCombo.m_nDeviceKind = 0;
    m_recorderCombo.m_nDeviceKind = 1;
    m_sourceCombo.FillDrives();
    m_recorderCombo.FillDrives();
    m_startButton.LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
    BindLayoutRules({
        {IDC_CDCOPY_START, 1, 1, 0, 0},
        {IDC_CDCOPY_PLAYER, 0, 0, 1, 0},
        {IDC_CDCOPY_RECORDER, 0, 0, 1, 0},
        {IDC_CDCOPY_IMAGE_PATH, 0, 0, 1, 0},
        {IDC_CDCOPY_UPDATE, 1, 0, 0, 0},
        {IDC_CDCOPY_MODE, 1, 0, 0, 0},
    });
    // Comes after the combos are filled, since the label is read from the drive selected in the
    // source combo.
    UpdateDiscName();
}

void CCDCopyForm::StyleLabels()
{
    const IDiscPageHost* host = DiscGetPageHost();
    const COLORREF colour = host != nullptr ? host->GetLabelTextColour() : kDefaultLabelText;
    // Only these three headings get the host's colour, bold text and an indent; the loop further
    // down makes all seven labels transparent.
    for (CKORLabel* label : {&m_backupLabel, &m_sourceLabel, &m_destinationLabel}) {
        label->SetTextColor(colour);
        label->SetFontBold(TRUE);
        label->SetTextIndent(2);
    }
    m_backupLabel.SetImage(IDP_CDCOPY_BACKUP);
    m_destinationLabel.SetImage(IDP_CDCOPY_DESTINATION);
    for (CKORLabel* label : {&m_backupLabel, &m_sourceLabel, &m_destinationLabel, &m_playerLabel, &m_discNameLabel,
                             &m_recorderLabel, &m_imagePathLabel})
        label->SetTransparent(TRUE);
}

void CCDCopyForm::OnDriveChanged()
{
    // Reads the controls first, because UpdateDiscName ends by writing the members back and would
    // otherwise overwrite newer input with old values. The read also applies the rule for one
    // drive at both ends.
    UpdateData(TRUE);
    UpdateDiscName();
}

void CCDCopyForm::UpdateDiscName()
{
    // Emptied first, so a missing drive or a disc whose label can't be read shows an empty name
    // instead of the previous disc's.
    m_strDiscName.Empty();
    BYTE address[4];
    KorUnpackDeviceAddress(m_sourceCombo.GetSelectedDevice(), address);
    const CString drive = KorDriveList().GetDriveOfDevice(address);
    char label[256] = {};
    // GetVolumeInformation wants a root path with its trailing backslash: a drive "E" becomes
    // "E:\". The call fails when the drive holds no readable volume.
    if (!drive.IsEmpty() &&
        GetVolumeInformationA(drive + ":\\", label, sizeof(label), nullptr, nullptr, nullptr, nullptr, 0))
        m_strDiscName = label;
    UpdateData(FALSE);
}

// Needs a loaded engine, since the manager is dereferenced; OnStart calls Load before this. The
// rescan comes first so that the items are matched against the current records.
void CCDCopyForm::RefreshDeviceItems()
{
    m_engine.RescanDevices();
    m_items.Refresh(*m_engine.Manager(), [](const BYTE address[4], Cutlane::DeviceInfo& device) {
        return SUCCEEDED(Cutlane::g_Devices.FindDevice(address, device));
    });
}

// Gives DiscCopyRun its message boxes without making it depend on this page's class.
int CCDCopyForm::Ask(const CString& text, UINT type)
{
    return AfxMessageBox(text, type);
}

void CCDCopyForm::OnStart()
{
    CWaitCursor wait;
    UpdateData(TRUE);
    if (m_sourceCombo.GetCurSel() < 0)
        return;
    // Saved before the checks below, so the path is remembered even if the copy doesn't start.
    AfxGetApp()->WriteProfileString(kDiscCopySection, kDiscCopyImageKey, m_strImagePath);
    IDiscPageHost* host = DiscGetPageHost();
    // Without a host there is no flag to ask, and the copy goes on.
    if (host != nullptr && host->IsDiscBusy()) {
        KorTrace(2, "CCDCopyForm: another disc operation runs\n");
        return;
    }
    if (!m_engine.Load(m_strEngineFolder, AfxGetResourceHandle())) {
        AfxMessageBox(IDS_CDCOPY_ENGINE_MISSING, MB_OK | MB_ICONERROR);
        return;
    }
    RefreshDeviceItems();
    CString noDevice;
    noDevice.LoadString(IDS_CDCOPY_NO_DEVICE);
    // Find returns an item with a null owner when the engine has no record of that name. For the
    // source this is accepted: Run then skips reading and writes the image already at the path.
    // The destination must have a record, as checked next.
    const CopyDriveItem source = m_items.Find(ComboText(m_sourceCombo), noDevice);
    const CopyDriveItem destination = m_items.Find(ComboText(m_recorderCombo), noDevice);
    if (destination.owner == nullptr) {
        AfxMessageBox(IDS_CDCOPY_NOT_ENGINE_RECORDER, MB_OK | MB_ICONERROR);
        return;
    }

    // Taken only after the checks that can end early. The grabbers declared below are destroyed
    // before it, so the drives are let go before the flag is cleared.
    DiscBusyScope busy(host);
    const int mode = m_modeCombo.GetCurSel();
    // The item data of the chosen mode is passed on as 16 bits; with no mode selected, 0 is used.
    FillCopyOperation(m_operation, source, destination,
                      static_cast<uint16_t>(mode >= 0 ? m_modeCombo.GetItemData(mode) : 0));
    Cutlane::GrabberHolder sourceHolder;
    Cutlane::GrabberHolder destinationHolder;
    // The result is not checked here, because DumpSource tests the pointer it gets and reports a
    // drive that isn't ready. A failure on the destination ends the copy at once, since Run takes
    // that grabber by reference.
    if (source.owner != nullptr)
        Cutlane::AcquireGrabber(source.owner->address, sourceHolder, nullptr, nullptr);
    if (!Cutlane::AcquireGrabber(destination.owner->address, destinationHolder, nullptr, nullptr)) {
        CString text;
        text.LoadString(IDS_CDCOPY_NOT_READY);
        Ask(m_engine.GetDeviceName(destination.owner) + " - " + text, MB_OK | MB_ICONERROR);
        return;
    }
    DiscCopyRun run(m_engine, m_operation, *this, m_madeImages);
    const DiscCopyOutcome outcome = run.Run(source, destination, sourceHolder.grabber, *destinationHolder.grabber,
                                            m_strImagePath);
    // Only Failed needs a message: for Stopped the user declined or has already seen the reason.
    if (outcome == DiscCopyOutcome::Failed)
        AfxMessageBox(IDS_CDCOPY_FAILED, MB_OK | MB_ICONERROR);
}
