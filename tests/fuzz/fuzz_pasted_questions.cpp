// libFuzzer target: any input as the pasted rich text of the question import,
// read into questions and rows, without a crash or a hang; what reads holds the
// reader's promises (one to ten answers, texts present, valid correct answers).
#include "MainMenu/RtfQuestionImport.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/fuzz/FuzzGuiApp.h"

#include <cstdint>
#include <cstdlib>

VTS_FUZZ_GUI_APP("fuzz_pasted_questions")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString in = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    rtf::RichTextModel source, work;
    source.setTextRTF(in);
    const RtfQuestionImport::Result r = RtfQuestionImport::Parse(source, work);
    if (!r.problem.isEmpty() && !r.questions.isEmpty())
        abort();
    QuestionImport::Options o;
    o.no = QStringLiteral("0");
    for (const RtfQuestionImport::Question& q : r.questions) {
        if (q.text.isEmpty() || q.answers.isEmpty() || q.answers.size() > 10)
            abort();
        for (const RtfQuestionImport::Answer& a : q.answers)
            if (a.text.isEmpty() && !a.rich.contains(QLatin1String("\\pict")))
                abort();
        const QuestionImport::NewRow row = RtfQuestionImport::RowOf(q, o);
        if (row.cells.size() != QuestionImport::kGridCols || row.answers != q.answers.size())
            abort();
        const QString& correct = row.cells[15];
        if (row.cells[1] == QLatin1String("CheckBoxes") ? correct.size() != 10 : correct.size() > 1)
            abort();
    }
    return 0;
}
