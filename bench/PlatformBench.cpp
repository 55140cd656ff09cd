// The platform layer: string copies, assignments, copy-on-write and Format;
// decimal parsing; and one UpdateData pass each way over the editor's dialog.

#include "app/EditorDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/QueueScript.h"
#include "platform/base/CString.h"
#include "platform/base/DecimalText.h"
#include "platform/classlib/AfxBackend.h"
#include "platform/window/DialogWindow.h"

#include <benchmark/benchmark.h>

#include <array>
#include <climits>
#include <string_view>

namespace {

void stringCopy(benchmark::State& state)
{
    const CString shared("Das Erste HD");
    for (auto _ : state) {
        CString copy(shared);  // NOLINT(performance-unnecessary-copy-initialization): the copy is what is measured
        benchmark::DoNotOptimize(copy.handle());
    }
}
BENCHMARK(stringCopy);

void stringAssignText(benchmark::State& state)
{
    CString s;
    for (auto _ : state) {
        s = "Das Erste HD";
        benchmark::DoNotOptimize(s.handle());
    }
}
BENCHMARK(stringAssignText);

void stringCopyOnWrite(benchmark::State& state)
{
    const CString shared("Das Erste HD");
    for (auto _ : state) {
        CString copy(shared);
        copy += " (Test)";
        benchmark::DoNotOptimize(copy.handle());
    }
}
BENCHMARK(stringCopyOnWrite);

void stringFormat(benchmark::State& state)
{
    CString s;
    UINT value = 0;
    for (auto _ : state) {
        s.Format("Error on DVB_GetDBProgData: %u", value++);
        benchmark::DoNotOptimize(s.handle());
    }
}
BENCHMARK(stringFormat);

void parseDecimalTexts(benchmark::State& state)
{
    constexpr std::array<std::string_view, 6> texts = {
        "0",
        "  11953000\t",
        "+65535",
        "-2147483648",
        "4294967296",
        "12a",
    };
    for (auto _ : state) {
        for (const std::string_view text : texts)
            benchmark::DoNotOptimize(parseDecimal(text, INT_MIN, UINT32_MAX));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(parseDecimalTexts);

// The editor's dialog, opened on the headless backend with an empty script:
// its modal loop ends at once and the model stays for the exchange.
class OpenEditor {
public:
    OpenEditor()
    {
        AfxSetBackend(&m_backend);
        m_dlg.DoModal();
        // Numbers that fit every field, the byte-wide ones included.
        for (const auto& control : m_dlg.model()->controls()) {
            if (control->isEdit())
                control->setText(" 123 ");
        }
        m_dlg.model()->control(IDC_NAME)->setText("Das Erste HD");
    }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;
    ~OpenEditor() { AfxSetBackend(nullptr); }

    CEditorDlg& dialog() { return m_dlg; }

private:
    QueueScript m_script;
    HeadlessBackend m_backend{m_script};
    CEditorDlg m_dlg;
};

void editorUpdateDataSave(benchmark::State& state)
{
    OpenEditor editor;
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.dialog().UpdateData(TRUE));
    if (editor.dialog().m_nChannel != 123)
        state.SkipWithError("the form was refused");
}
BENCHMARK(editorUpdateDataSave);

void editorUpdateDataLoad(benchmark::State& state)
{
    OpenEditor editor;
    editor.dialog().UpdateData(TRUE);
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.dialog().UpdateData(FALSE));
}
BENCHMARK(editorUpdateDataLoad);

}  // namespace
