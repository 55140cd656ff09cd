#pragma once
// CEditorDlg: the editor's one dialog (template 102). The enabled flags of
// the seven buttons are the program's only state:
//
//   button         Closed   Opened   Loaded
//   OK             on       off      off
//   Open Board     on       off      off
//   Close Board    off      on       on
//   Load Prog's    off      on       on
//   Save Prog's    off      off      on
//   Load, Save     off      off      on
//
// They keep the board library's calls in its order: open, load the list,
// then record calls, counts, reloads and saves, last close. The dialog ends
// only through OK, which is enabled only while the board is closed.

#include "platform/base/CString.h"
#include "platform/classlib/CButton.h"
#include "platform/classlib/CDialog.h"
#include "record/TunProgDataTag.h"
#include "res/resource.h"

class CEditorDlg : public CDialog {
public:
    explicit CEditorDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_EDITOR_DIALOG };

    // The buttons, so that the commands can enable, disable and focus them.
    CButton m_btnOK;
    CButton m_btnSave;
    CButton m_btnLoad;
    CButton m_btnSaveProgs;
    CButton m_btnLoadProgs;
    CButton m_btnOpenBoard;
    CButton m_btnCloseBoard;

    // The form, one member a field, exchanged in this order.
    int m_b22kHz;
    UINT m_nAudioPID;
    UINT m_nDataPID;
    DWORD m_dwExtraInfo;
    BYTE m_byFEC;
    DWORD m_dwFrequency;
    BYTE m_byIPFilter;
    BYTE m_byModulation;
    CString m_strName;
    UINT m_nNWID;
    UINT m_nPMTPID;
    UINT m_nProgNr;
    BYTE m_byProgType;
    DWORD m_dwReserved1;
    DWORD m_dwReserved2;
    UINT m_nServiceID;
    UINT m_nStandard;
    UINT m_nSubtitlingPID;
    DWORD m_dwSymbolrate;
    UINT m_nTSID;
    UINT m_nTxtPID;
    int m_bVerticalPos;
    UINT m_nVideoPID;
    int m_nChannel;

    // The range label: empty, or "1 ... N" with the highest channel number.
    CString m_strProgRange;

    // Form to record: reads the form first (UpdateData(TRUE)); FALSE when it
    // refused a value, and then the record is left untouched. 16-bit fields
    // take the low 16 bits of their members; the gaps are left alone.
    BOOL FieldsToRecord(TunProgDataTag& record);
    // Record to form: every field into its member, then shown in the form.
    void RecordToFields(const TunProgDataTag& record);

    const MessageMap* GetMessageMap() const override;

protected:
    HICON m_hIcon;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // Board and list commands.
    void OnOpenBoard();
    void OnLoadProgs();
    void OnSaveProgs();
    void OnCloseBoard();
    // Record commands.
    void OnLoad();
    void OnSave();
    void OnAppend();
};
