#include "app/EditorDlg.h"

#include "board/DvbBoard.h"
#include "platform/classlib/CDataExchange.h"
#include "platform/classlib/CPaintDC.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/DDX.h"
#include "platform/classlib/WindowServices.h"

CEditorDlg::CEditorDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_b22kHz(0),
      m_nAudioPID(0),
      m_nDataPID(0),
      m_dwExtraInfo(0),
      m_byFEC(0),
      m_dwFrequency(0),
      m_byIPFilter(0),
      m_byModulation(0),
      m_nNWID(0),
      m_nPMTPID(0),
      m_nProgNr(0),
      m_byProgType(0),
      m_dwReserved1(0),
      m_dwReserved2(0),
      m_nServiceID(0),
      m_nStandard(0),
      m_nSubtitlingPID(0),
      m_dwSymbolrate(0),
      m_nTSID(0),
      m_nTxtPID(0),
      m_bVerticalPos(0),
      m_nVideoPID(0),
      m_nChannel(0),
      m_hIcon(AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr)
{}

const MessageMap* CEditorDlg::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        ON_WM_PAINT(&CEditorDlg::OnPaint),
        ON_WM_QUERYDRAGICON(&CEditorDlg::OnQueryDragIcon),
        ON_BN_CLICKED(IDC_OPENBOARD, &CEditorDlg::OnOpenBoard),
        ON_BN_CLICKED(IDC_LOADPROGS, &CEditorDlg::OnLoadProgs),
        ON_BN_CLICKED(IDC_SAVEPROGS, &CEditorDlg::OnSaveProgs),
        ON_BN_CLICKED(IDC_CLOSEBOARD, &CEditorDlg::OnCloseBoard),
        ON_BN_CLICKED(IDC_LOAD, &CEditorDlg::OnLoad),
        ON_BN_CLICKED(IDC_SAVE, &CEditorDlg::OnSave),
        ON_BN_CLICKED(IDC_APPEND, &CEditorDlg::OnAppend),
    };
    static const MessageMap map = {CDialog::GetThisMessageMap(), entries};
    return &map;
}

void CEditorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_SAVE, m_btnSave);
    DDX_Control(pDX, IDC_LOAD, m_btnLoad);
    DDX_Control(pDX, IDC_SAVEPROGS, m_btnSaveProgs);
    DDX_Control(pDX, IDC_LOADPROGS, m_btnLoadProgs);
    DDX_Control(pDX, IDC_OPENBOARD, m_btnOpenBoard);
    DDX_Control(pDX, IDC_CLOSEBOARD, m_btnCloseBoard);
    // The ten 16-bit record fields have 32-bit members: refuse what the
    // record cannot hold instead of cutting it to its low 16 bits unseen.
    DDX_Check(pDX, IDC_22KHZ, m_b22kHz);
    DDX_Text(pDX, IDC_AUDIOPID, m_nAudioPID, 0, 65535);
    DDX_Text(pDX, IDC_DATAPID, m_nDataPID, 0, 65535);
    DDX_Text(pDX, IDC_EXTRAINFO, m_dwExtraInfo);
    DDX_Text(pDX, IDC_FEC, m_byFEC);
    DDX_Text(pDX, IDC_FREQUENCY, m_dwFrequency);
    DDX_Text(pDX, IDC_IPFILTER, m_byIPFilter);
    DDX_Text(pDX, IDC_MODULATION, m_byModulation);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_NWID, m_nNWID, 0, 65535);
    DDX_Text(pDX, IDC_PMTPID, m_nPMTPID, 0, 65535);
    DDX_Text(pDX, IDC_PROGNR, m_nProgNr, 0, 65535);
    DDX_Text(pDX, IDC_PROGTYPE, m_byProgType);
    DDX_Text(pDX, IDC_RESERVED1, m_dwReserved1);
    DDX_Text(pDX, IDC_RESERVED2, m_dwReserved2);
    DDX_Text(pDX, IDC_SERVICEID, m_nServiceID, 0, 65535);
    DDX_Text(pDX, IDC_STANDARD, m_nStandard);
    DDX_Text(pDX, IDC_SUBTITLINGPID, m_nSubtitlingPID, 0, 65535);
    DDX_Text(pDX, IDC_SYMBOLRATE, m_dwSymbolrate);
    DDX_Text(pDX, IDC_TSID, m_nTSID, 0, 65535);
    DDX_Text(pDX, IDC_TXTPID, m_nTxtPID, 0, 65535);
    DDX_Check(pDX, IDC_VERTICALPOS, m_bVerticalPos);
    DDX_Text(pDX, IDC_VIDEOPID, m_nVideoPID, 0, 65535);
    DDX_Text(pDX, IDC_CHANNEL, m_nChannel);
    DDX_Text(pDX, IDC_PROGRANGE, m_strProgRange);
}

BOOL CEditorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // State Closed; OK keeps the template's enabled state.
    m_btnOpenBoard.EnableWindow(TRUE);
    m_btnCloseBoard.EnableWindow(FALSE);
    m_btnLoadProgs.EnableWindow(FALSE);
    m_btnSaveProgs.EnableWindow(FALSE);
    m_btnLoad.EnableWindow(FALSE);
    m_btnSave.EnableWindow(FALSE);

    return TRUE;  // the focus goes to the first tab stop, Open Board
}

void CEditorDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CEditorDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

void CEditorDlg::OnCancel()
{
    // Escape and every close request do nothing: the dialog ends only through
    // OK, which is enabled only while the board is closed.
}

void CEditorDlg::OnOpenBoard()
{
    if (DVB_OpenBoard(m_hWnd) != DVB_OK) {
        AfxMessageBox("Error on DVB_OpenBoard");
        return;
    }
    m_btnOK.EnableWindow(FALSE);
    m_btnOpenBoard.EnableWindow(FALSE);
    m_btnCloseBoard.EnableWindow(TRUE);
    m_btnLoadProgs.EnableWindow(TRUE);
    m_btnLoadProgs.SetFocus();
}

void CEditorDlg::OnLoadProgs()
{
    if (DVB_LoadDBProgData() != DVB_OK) {
        AfxMessageBox("Error on DVB_LoadDBProgData");
        return;
    }
    m_btnSaveProgs.EnableWindow(TRUE);
    m_btnLoad.EnableWindow(TRUE);
    m_btnSave.EnableWindow(TRUE);

    const BOOL formRead = UpdateData(TRUE);

    m_strProgRange.Empty();
    int nCount = 0;
    int nHighest = 0;
    if (DVB_GetDBProgCount(&nCount, &nHighest) == DVB_OK)
        m_strProgRange.Format("1 ... %u", static_cast<UINT>(nHighest));

    if (formRead) {
        UpdateData(FALSE);
    } else if (CWnd* label = GetDlgItem(IDC_PROGRANGE)) {
        // The form refused a value: refresh the label alone, so that nothing
        // the user typed is overwritten by members the exchange did not reach.
        label->SetWindowText(m_strProgRange);
    }
}

void CEditorDlg::OnSaveProgs()
{
    if (DVB_SaveDBProgData() != DVB_OK)
        AfxMessageBox("Error on DVB_SaveDBProgData");
}

void CEditorDlg::OnCloseBoard()
{
    if (DVB_CloseBoard(m_hWnd) != DVB_OK) {
        AfxMessageBox("Error on DVB_CloseBoard");
        return;
    }
    m_btnOK.EnableWindow(TRUE);
    m_btnOpenBoard.EnableWindow(TRUE);
    m_btnCloseBoard.EnableWindow(FALSE);
    m_btnLoadProgs.EnableWindow(FALSE);
    m_btnSaveProgs.EnableWindow(FALSE);
    m_btnLoad.EnableWindow(FALSE);
    m_btnSave.EnableWindow(FALSE);
    m_btnOK.SetFocus();
}

void CEditorDlg::OnLoad()
{
    // A refused value has shown its prompt: fetch nothing with a stale channel.
    if (!UpdateData(TRUE))
        return;

    TunProgDataTag record;  // an empty name; released with the record
    int nSize = kTunProgDataSize;
    const DVBErrReturn result = DVB_GetDBProgData(m_nChannel, nSize, &record);
    if (result != DVB_OK) {
        CString message;
        message.Format("Error on DVB_GetDBProgData: %u", static_cast<UINT>(result));
        AfxMessageBox(message);
        return;
    }
    RecordToFields(record);
}

void CEditorDlg::OnSave()
{
    TunProgDataTag record;
    if (!FieldsToRecord(record))
        return;

    CString message;
    DVBErrReturn result = DVB_DelDBProgData(m_nChannel);
    if (result != DVB_OK) {
        message.Format("Error on DVB_DelDBProgData: %u", static_cast<UINT>(result));
        AfxMessageBox(message);
    }
    // A failed delete is reported, and the store goes ahead all the same.
    result = DVB_SetDBProgData(kTunProgDataSize, record);
    if (result != DVB_OK) {
        message.Format("Error on DVB_SetDBProgData: %u", static_cast<UINT>(result));
        AfxMessageBox(message);
    }
}

void CEditorDlg::OnAppend()
{
    TunProgDataTag record;
    if (!FieldsToRecord(record))
        return;

    // The count only proves the list is there: the record keeps the channel
    // number typed in the form, and the range label is not refreshed.
    int nCount = 0;
    int nHighest = 0;
    if (DVB_GetDBProgCount(&nCount, &nHighest) != DVB_OK) {
        AfxMessageBox("Error on DVB_GetDBProgCount");
        return;
    }
    if (DVB_SetDBProgData(kTunProgDataSize, record) != DVB_OK)
        AfxMessageBox("Error on DVB_SetDBProgData");
}
