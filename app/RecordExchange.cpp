// The conversions between the program record and the editor's form, as
// members of CEditorDlg.

#include "app/EditorDlg.h"

// OnSave and OnAppend call this before their first board call, so a refused form leaves the list
// as it was.
BOOL CEditorDlg::FieldsToRecord(TunProgDataTag& record)
{
    // Moves the controls' values into the members, so it must come before the first copy;
    // otherwise the record would get the values of an earlier exchange.
    if (!UpdateData(TRUE))
        return FALSE;

    // Record order. The form has already refused what does not fit a field.
    record.nChannel = m_nChannel;
    record.dwFrequency = m_dwFrequency;
    record.strName = m_strName;
    record.dwStandard = m_nStandard;
    record.dwExtraInfo = m_dwExtraInfo;
    // DoDataExchange limits this member to 0 to 65535, so the mask changes nothing here; without
    // that limit 65536 would be stored as 0.
    record.wProgNr = static_cast<WORD>(m_nProgNr & 0xFFFF);
    record.wTSID = static_cast<WORD>(m_nTSID & 0xFFFF);
    record.wNWID = static_cast<WORD>(m_nNWID & 0xFFFF);
    record.wServiceID = static_cast<WORD>(m_nServiceID & 0xFFFF);
    record.byModulation = m_byModulation;
    record.byFEC = m_byFEC;
    record.dwSymbolrate = m_dwSymbolrate;
    record.b22kHz = m_b22kHz;
    record.bVerticalPos = m_bVerticalPos;
    record.byProgType = m_byProgType;
    record.wVideoPID = static_cast<WORD>(m_nVideoPID & 0xFFFF);
    record.wAudioPID = static_cast<WORD>(m_nAudioPID & 0xFFFF);
    record.wPMTPID = static_cast<WORD>(m_nPMTPID & 0xFFFF);
    record.wTxtPID = static_cast<WORD>(m_nTxtPID & 0xFFFF);
    record.wSubtitlingPID = static_cast<WORD>(m_nSubtitlingPID & 0xFFFF);
    record.wDataPID = static_cast<WORD>(m_nDataPID & 0xFFFF);
    record.byIPFilter = m_byIPFilter;
    record.dwReserved1 = m_dwReserved1;
    record.dwReserved2 = m_dwReserved2;
    return TRUE;
}

void CEditorDlg::RecordToFields(const TunProgDataTag& record)
{
    m_nChannel = record.nChannel;
    m_dwFrequency = record.dwFrequency;
    m_strName = record.strName;
    m_nStandard = record.dwStandard;
    m_dwExtraInfo = record.dwExtraInfo;
    // A WORD widens into its UINT member without loss, so the value passes the form's range check
    // when it is read back.
    m_nProgNr = record.wProgNr;
    m_nTSID = record.wTSID;
    m_nNWID = record.wNWID;
    m_nServiceID = record.wServiceID;
    m_byModulation = record.byModulation;
    m_byFEC = record.byFEC;
    m_dwSymbolrate = record.dwSymbolrate;
    m_b22kHz = record.b22kHz;
    m_bVerticalPos = record.bVerticalPos;
    m_byProgType = record.byProgType;
    m_nVideoPID = record.wVideoPID;
    m_nAudioPID = record.wAudioPID;
    m_nPMTPID = record.wPMTPID;
    m_nTxtPID = record.wTxtPID;
    m_nSubtitlingPID = record.wSubtitlingPID;
    m_nDataPID = record.wDataPID;
    m_byIPFilter = record.byIPFilter;
    m_dwReserved1 = record.dwReserved1;
    m_dwReserved2 = record.dwReserved2;

    // Shows the members in the controls, so it must come after the last copy. The range label is
    // rewritten too, from m_strProgRange.
    UpdateData(FALSE);
}
