// Dialog template 102: the editor's one dialog, one control a line, in
// template (tab) order, positions and sizes in dialog units. Each label sits
// at its column's label x, 3 units below its edit's top, as wide as its text.

#include "res/EditorResources.h"
#include "res/resource.h"

#include <array>

namespace {

// Shared by the edit rows. Horizontal scrolling lets a text outgrow its box, which matters most
// for the name. The edits form two columns, x 68 to 125 and x 230 to 287, and the name spans both
// (68 + 219 = 287). From y 49 on the rows are 16 units apart, so a new field takes the next
// multiple: 49, 65, 81 and so on. The dialog's width of 294 leaves 7 units to the right of 287,
// the same margin as on the left.
constexpr unsigned kEdit = StyleBorder | StyleTabStop | StyleAutoHScroll;
// Without StyleTabStop, so labels are not marked as stops between the fields. The fixed labels
// share IDC_STATIC, while IDC_PROGRANGE has its own id and starts empty, so that its text can be
// addressed separately. It takes x 131 to 176, between the channel edit, which ends at 125, and
// the Load button, which starts at 184; a wider text there has only 8 units to grow before it
// meets the button.
constexpr unsigned kLabel = StyleLeftAlign;
// The table's order decides when a button gets its turn, not its place on screen: Save is drawn at
// the top right but follows the last data field, and Open Board and Load Prog's come first
// although they sit in the bottom row. Moving a row in the table therefore changes the keyboard
// order even if its coordinates stay. The bottom row steps by 54 units, 50 for the button and 4
// for the gap (7, 61, 115, 169), and OK stands apart at 237 to end at 287.
constexpr unsigned kButton = StyleTabStop;
// A check box carries its own text, so it has no separate label row. With the text on the left,
// the box comes at the right end of the control, which is x 7 + 69 = 76 and so reaches into the
// edit column that begins at 68. The two rows at y 193 and 209 continue the 16-unit spacing after
// the FEC edit at 177.
constexpr unsigned kCheck = StyleAutoCheck | StyleLeftText | StyleTabStop;

using K = ControlKind;

// clang-format off
constexpr std::array kControls = std::to_array<ControlTemplate>({
    // kind        id                 text                x    y    cx   cy  style
    {K::PushButton, IDC_OPENBOARD,    "Open Board",        7, 237,  50, 14, kButton},
    {K::PushButton, IDC_LOADPROGS,    "Load Prog's",      61, 237,  50, 14, kButton},
    {K::Static,     IDC_STATIC,       "Channel:",          7,  10,  29,  8, kLabel},
    {K::Edit,       IDC_CHANNEL,      "",                 68,   7,  57, 14, kEdit},
    {K::PushButton, IDC_LOAD,         "Load",            184,   7,  50, 14, kButton},
    {K::Static,     IDC_STATIC,       "Name:",             7,  33,  22,  8, kLabel},
    {K::Edit,       IDC_NAME,         "",                 68,  30, 219, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Frequency:",        7,  52,  36,  8, kLabel},
    {K::Edit,       IDC_FREQUENCY,    "",                 68,  49,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Standard:",         7,  68,  32,  8, kLabel},
    {K::Edit,       IDC_STANDARD,     "",                 68,  65,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Extra-Info:",       7,  84,  36,  8, kLabel},
    {K::Edit,       IDC_EXTRAINFO,    "",                 68,  81,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Prog-Nr::",         7, 100,  31,  8, kLabel},
    {K::Edit,       IDC_PROGNR,       "",                 68,  97,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "TS-ID:",            7, 116,  24,  8, kLabel},
    {K::Edit,       IDC_TSID,         "",                 68, 113,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "NW-ID:",            7, 132,  25,  8, kLabel},
    {K::Edit,       IDC_NWID,         "",                 68, 129,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Service-ID:",       7, 148,  38,  8, kLabel},
    {K::Edit,       IDC_SERVICEID,    "",                 68, 145,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Modulation:",       7, 164,  39,  8, kLabel},
    {K::Edit,       IDC_MODULATION,   "",                 68, 161,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "FEC outer/inner:",  7, 180,  56,  8, kLabel},
    {K::Edit,       IDC_FEC,          "",                 68, 177,  57, 14, kEdit},
    {K::CheckBox,   IDC_22KHZ,        "22 kHz:",           7, 193,  69, 14, kCheck},
    {K::CheckBox,   IDC_VERTICALPOS,  "Vertical Pos:",     7, 209,  69, 14, kCheck},
    {K::Static,     IDC_STATIC,       "Symbolrate:",     169,  52,  40,  8, kLabel},
    {K::Edit,       IDC_SYMBOLRATE,   "",                230,  49,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Prog-Type:",      169,  68,  36,  8, kLabel},
    {K::Edit,       IDC_PROGTYPE,     "",                230,  65,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Video-PID:",      169,  84,  36,  8, kLabel},
    {K::Edit,       IDC_VIDEOPID,     "",                230,  81,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Audio-PID:",      169, 100,  36,  8, kLabel},
    {K::Edit,       IDC_AUDIOPID,     "",                230,  97,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "PMT-PID:",        169, 116,  32,  8, kLabel},
    {K::Edit,       IDC_PMTPID,       "",                230, 113,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Txt-PID:",        169, 132,  28,  8, kLabel},
    {K::Edit,       IDC_TXTPID,       "",                230, 129,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Subtitling-PID:", 169, 148,  51,  8, kLabel},
    {K::Edit,       IDC_SUBTITLINGPID, "",               230, 145,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Data-PID:",       169, 164,  33,  8, kLabel},
    {K::Edit,       IDC_DATAPID,      "",                230, 161,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "IP-Filter:",      169, 180,  32,  8, kLabel},
    {K::Edit,       IDC_IPFILTER,     "",                230, 177,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Reserved 1:",     169, 196,  39,  8, kLabel},
    {K::Edit,       IDC_RESERVED1,    "",                230, 193,  57, 14, kEdit},
    {K::Static,     IDC_STATIC,       "Reserved 2:",     169, 212,  39,  8, kLabel},
    {K::Edit,       IDC_RESERVED2,    "",                230, 209,  57, 14, kEdit},
    {K::PushButton, IDC_SAVE,         "Save",            237,   7,  50, 14, kButton},
    {K::PushButton, IDC_SAVEPROGS,    "Save Prog's",     115, 237,  50, 14, kButton},
    {K::PushButton, IDC_CLOSEBOARD,   "Close Board",     169, 237,  50, 14, kButton},
    {K::PushButton, IDOK,             "OK",              237, 237,  50, 14, kButton},
    {K::Static,     IDC_PROGRANGE,    "",                131,  10,  45,  8, kLabel},
    {K::Static,     IDC_STATIC,       "Channel list editor for DVB cards", 74, 264, 145, 8, kLabel},
});
// clang-format on

constexpr unsigned kDialogStyle = DialogPopup | DialogCaption | DialogSysMenu | DialogModalFrame;

}  // namespace

// clang-format off
const DialogTemplate kEditorDialog = {
    IDD_EDITOR_DIALOG, "Quorvel v1.0", "MS Sans Serif", 8, 0x0407,
    0, 0, 294, 279, kDialogStyle, kControls,
};
// clang-format on
