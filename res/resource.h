/*
 * Names the numbers that tie the dialog template, the accelerator table and the tests to the same
 * control or command. Apart from IDC_STATIC the control ids must stay distinct, or a lookup by id
 * becomes ambiguous. IDD_EDITOR_DIALOG serves as the id of both the dialog template and its
 * accelerator table, which is how the two are matched.
 */
#pragma once
// Resource and control identifiers of the editor.

inline constexpr int IDD_EDITOR_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;

inline constexpr int IDC_PROGRANGE = 1001;
inline constexpr int IDC_PROGTYPE = 1080;
inline constexpr int IDC_CHANNEL = 1082;
inline constexpr int IDC_NAME = 1099;
inline constexpr int IDC_SAVE = 1121;
inline constexpr int IDC_LOAD = 1130;
inline constexpr int IDC_APPEND = 1162;  // a command only: no control carries it
inline constexpr int IDC_22KHZ = 1163;
inline constexpr int IDC_VERTICALPOS = 1164;
inline constexpr int IDC_STANDARD = 1166;
inline constexpr int IDC_EXTRAINFO = 1167;
inline constexpr int IDC_PROGNR = 1168;
inline constexpr int IDC_TSID = 1169;
inline constexpr int IDC_NWID = 1170;
inline constexpr int IDC_SERVICEID = 1171;
inline constexpr int IDC_MODULATION = 1172;
inline constexpr int IDC_FEC = 1173;
inline constexpr int IDC_SYMBOLRATE = 1174;
inline constexpr int IDC_VIDEOPID = 1175;
inline constexpr int IDC_AUDIOPID = 1176;
inline constexpr int IDC_PMTPID = 1177;
inline constexpr int IDC_TXTPID = 1178;
inline constexpr int IDC_SUBTITLINGPID = 1179;
inline constexpr int IDC_DATAPID = 1180;
inline constexpr int IDC_IPFILTER = 1181;
inline constexpr int IDC_RESERVED1 = 1182;
inline constexpr int IDC_RESERVED2 = 1183;
inline constexpr int IDC_OPENBOARD = 1184;
inline constexpr int IDC_LOADPROGS = 1186;
inline constexpr int IDC_SAVEPROGS = 1187;
inline constexpr int IDC_CLOSEBOARD = 1188;
inline constexpr int IDC_FREQUENCY = 1189;

// Shared by the fixed labels, so it cannot single out one control; a static whose text is to be
// addressed needs its own id, as IDC_PROGRANGE has.
inline constexpr int IDC_STATIC = -1;
