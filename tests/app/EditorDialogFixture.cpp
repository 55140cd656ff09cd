/*
 * Drives the editor dialog for the tests: it installs a headless backend, makes a dialog the
 * application's main window and turns requests into script steps that run() plays inside the modal
 * loop. The queueing methods only store lambdas, so their assertions fire during run(). The
 * methods that read the window model do so at once and need a dialog that has already run. Backend
 * and main window are registered as raw pointers to objects the fixture owns, so set-up and
 * tear-down must stay paired.
 */
#include "tests/app/EditorDialogFixture.h"

#include "platform/classlib/AfxBackend.h"
#include "res/resource.h"

#include <cstdlib>
#include <utility>

// The names also end up in parameterised test names, where GoogleTest accepts only letters, digits
// and underscores, so a new state needs a name of that form.
const char* stateName(BoardState state)
{
    switch (state) {
    case BoardState::Closed:
        return "Closed";
    case BoardState::Opened:
        return "Opened";
    case BoardState::Loaded:
        return "Loaded";
    }
    return "?";
}

void EditorDialogFixture::SetUp()
{
    theApp.setTitleFromPath("/usr/bin/quorvel");
    AfxSetBackend(&m_backend);
    newDialog();
}

void EditorDialogFixture::TearDown()
{
    theApp.m_pMainWnd = nullptr;
    // The backend is a member and dies with the fixture, after this method, so the global pointer
    // must be cleared here.
    AfxSetBackend(nullptr);
}

std::intptr_t EditorDialogFixture::run()
{
    return m_dialog->DoModal();
}

void EditorDialogFixture::newDialog()
{
    // Assigning m_dialog below destroys the previous dialog; clearing the pointer first keeps it
    // from dangling meanwhile.
    theApp.m_pMainWnd = nullptr;
    m_dialog = std::make_unique<CEditorDlg>();
    theApp.m_pMainWnd = m_dialog.get();
}

DialogWindow& EditorDialogFixture::model()
{
    DialogWindow* model = m_dialog->model();
    if (model == nullptr) {
        ADD_FAILURE() << "the dialog has not run yet";
        std::abort();  // a broken test, not a finding: stop before a null dereference
    }
    return *model;
}

std::string EditorDialogFixture::shown(const DialogWindow& model, int id)
{
    const Control* control = model.control(id);
    // The empty result looks just like an empty edit, so the recorded failure is what tells the
    // two apart.
    if (control == nullptr) {
        ADD_FAILURE() << "no control " << id;
        return {};
    }
    if (control->isCheckBox())
        return control->checked() ? "1" : "0";
    return control->text();
}

void EditorDialogFixture::queueSet(int id, const std::string& value)
{
    // The step runs later, inside run(), so id and value are captured by copy.
    m_script.then([id, value](DialogWindow& d) {
        Control* control = d.control(id);
        ASSERT_NE(control, nullptr) << "no control " << id;
        if (control->isCheckBox()) {
            // A click toggles, so a box already in the wanted state is left alone. Any value but
            // "1" means clear.
            if (control->checked() != (value == "1"))
                d.click(id);
            return;
        }
        d.setFocus(control, FocusReason::Mouse);
        // With everything selected, typing replaces the old text. An empty value has no characters
        // to type and would leave the old text standing, hence the Delete key.
        control->selectAll();
        if (value.empty())
            d.key(KeyEvent{Key::Delete, ModNone});
        else
            d.typeText(value);
    });
}

void EditorDialogFixture::queueFocus(int id)
{
    m_script.then([id](DialogWindow& d) {
        d.setFocus(d.control(id));
        // Stops this step if the focus landed elsewhere, as later key steps depend on it.
        ASSERT_NE(d.focus(), nullptr);
        ASSERT_EQ(d.focus()->id(), id);
    });
}

std::vector<std::string> EditorDialogFixture::boxTexts() const
{
    std::vector<std::string> texts;
    for (const RecordedMessageBox& box : m_backend.messageBoxes()) {
        // EXPECT rather than ASSERT: a fatal assertion cannot be used in a function that returns a
        // value, and every text is still collected.
        EXPECT_EQ(box.caption, "quorvel") << "box: " << box.text;
        // An OK box without an icon flag: the class library's warning sign.
        EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION) << "box: " << box.text;
        texts.push_back(box.text);
    }
    return texts;
}

void EditorDialogFixture::expectState(const DialogWindow& model, BoardState state)
{
    SCOPED_TRACE(std::string("state ") + stateName(state));
    constexpr bool on = true;
    constexpr bool off = false;
    // clang-format off
    static const struct {
        BoardState state;
        bool ok, openBoard, closeBoard, loadProgs, saveProgs, load, save;
    } kTable[] = {
        //                   OK   Open Close LoadP SaveP Load Save
        {BoardState::Closed, on,  on,  off,  off,  off,  off, off},
        {BoardState::Opened, off, off, on,   on,   off,  off, off},
        {BoardState::Loaded, off, off, on,   on,   on,   on,  on},
    };
    // clang-format on
    for (const auto& row : kTable) {
        // One row matches each state; a new state needs its own row, or no button would be
        // compared.
        if (row.state != state)
            continue;
        const struct {
            int id;
            const char* name;
            bool enabled;
        } buttons[] = {
            {static_cast<int>(IDOK), "OK", row.ok},
            {IDC_OPENBOARD, "Open Board", row.openBoard},
            {IDC_CLOSEBOARD, "Close Board", row.closeBoard},
            {IDC_LOADPROGS, "Load Prog's", row.loadProgs},
            {IDC_SAVEPROGS, "Save Prog's", row.saveProgs},
            {IDC_LOAD, "Load", row.load},
            {IDC_SAVE, "Save", row.save},
        };
        for (const auto& button : buttons) {
            const Control* control = model.control(button.id);
            ASSERT_NE(control, nullptr) << button.name;
            EXPECT_EQ(control->enabled(), button.enabled) << button.name;
        }
    }
    for (const auto& control : model.controls()) {
        if (control->isEdit() || control->isCheckBox()) {
            EXPECT_TRUE(control->enabled()) << "control " << control->id();
        }
    }
}

void EditorDialogFixture::queueExpectState(BoardState state)
{
    // expectState is static, so the step needs no pointer to the fixture.
    m_script.then([state](DialogWindow& d) { expectState(d, state); });
}
